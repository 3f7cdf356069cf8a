/*
 * Grades a lookup result in three steps: the assigned code is checked, the record code picks a
 * value, and the default conditions of the record may replace that value with 3. The answer 4 has
 * two sources, an assigned code that fails the check and a record code that has no rule of its
 * own. Apart from the optional LACS output, nothing is changed.
 */
#include "result/record/lookup_classification.h"

#include <cstdint>

#include "lookup/lookup_options.h"

namespace {

// The values: 1 and 3 are default matches, 0 and 2 plain ones.
constexpr int kPlainMatch = 0;
constexpr int kDefaultMatch = 1;
constexpr int kPlainMatchOfKind = 2;
constexpr int kDefaultMatchOfRecord = 3;
constexpr int kNotValid = 4;

bool On(Option position) { return lookupOptions.Get(position) != 0; }

bool IsValidCode(const ZipCodeTriple& code, std::int32_t recordCode) {
  const bool complete = code.zip >= 1 && code.zip <= 99999 && code.zip4 >= 1 && code.zip4 <= 9999 &&
                        code.deliveryPoint >= 0 && code.deliveryPoint <= 99;
  // Under the profile nine rules a nonzero record code is enough, even when the ZIP Code, add-on
  // or delivery point is out of range.
  return complete || (On(Option::kProfileNineRules) && recordCode != 0);
}

// The value by record code alone.
int ByRecordCode(std::int32_t recordCode, const ZipCodeTriple& code) {
  // Without those rules, record code 20 with a delivery point other than 99 falls through to 4.
  if (recordCode == 20 && (On(Option::kProfileNineRules) || code.deliveryPoint == 99)) return kDefaultMatch;
  if (recordCode == 49 || recordCode == 50) return kPlainMatchOfKind;
  return recordCode == 36 ? kPlainMatch : kNotValid;
}

bool IsRecordDefault(const LookupResultView& result, std::int32_t recordCode, const ZipCodeTriple& code) {
  if (result.HighriseWithoutUnit() && (recordCode == 33 || recordCode == 34)) {
    // With profile nine on and bracket substitution off, the delivery point is not asked for. In
    // every other setting it must be 99.
    if (On(Option::kProfileNineRules) && !On(Option::kBracketSubstitution)) {
      if (!result.BareDesignator()) return true;
    } else if (code.deliveryPoint == 99 && !result.BareDesignator()) {
      return true;
    }
  }
  if (result.ListedAddress() && recordCode == 33) return true;
  if (!result.UniqueZipMatch()) return false;
  if (code.zip4 != 1 && result.NoCarrierRoute() && !On(Option::kInputAddOnRules) && !On(Option::kCycleNRules))
    return true;
  return result.IsHighriseZip4Listed();
}

}  // namespace

int ClassifyLookupResult(const LookupResultView& result, std::uint8_t* lacsListed) {
  const ZipCodeTriple code = result.AssignedCode();
  const std::int32_t recordCode = result.RecordTypeCode() & 0x3F;
  // Written before the validity check, so the caller gets the flag even when the answer is 4.
  if (lacsListed != nullptr) *lacsListed = result.LacsListed() ? 1 : 0;
  if (!IsValidCode(code, recordCode)) return kNotValid;
  const int value = ByRecordCode(recordCode, code);
  // The default test wins over the value by record code: code 33 alone gives 4, but with a listed
  // address it gives 3.
  return IsRecordDefault(result, recordCode, code) ? kDefaultMatchOfRecord : value;
}
