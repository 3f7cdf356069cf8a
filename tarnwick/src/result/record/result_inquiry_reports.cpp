// What a lookup result reports to the inquiry block besides its texts: the
// DPV letters, the SuiteLink codes and the tests of the matched record's
// kind and components that the footnotes read.
#include <array>
#include <string>
#include <string_view>

#include "lookup/lookup_result.h"
#include "support/fixed_text.h"

namespace {
namespace inquiry_reports {

// Copies stored DPV and SuiteLink bytes out unchanged and judges the matched record by its type
// code, record kind and component texts. The two secondary tests share the record codes below and
// read the matched secondary number, while ComponentsDiffer sets the parsed texts against the
// standard ones. Nothing is written to the result, so the methods depend on its being filled but
// not on each other's order.
constexpr std::int32_t kRuralRecord = 20;
constexpr std::int32_t kHighriseRecordA = 33;
constexpr std::int32_t kHighriseRecordB = 34;
constexpr std::int32_t kHighriseRecordC = 49;
constexpr std::int32_t kHighriseRecordD = 50;
constexpr std::int32_t kPoBoxKind = 1;
constexpr std::int32_t kRouteKind = 4;

// A parsed text differs from the standard one when it was given and is not
// spelled the same.
bool ReportsDifferentText(std::string_view parsed, std::string_view standard) {
  // A given text with no standard one counts as different: ST against nothing is reported, nothing
  // against ST is not.
  return !parsed.empty() && parsed != standard;
}

}  // namespace inquiry_reports
}  // namespace

void LookupResult::GetDpvIndicators(std::array<char, 12>& letters) const {
  for (std::size_t i = 0; i < letters.size(); ++i) {
    // The order of the letters comes from kAssignmentBytes, not from the order of the bytes in the
    // record.
    letters[i] = static_cast<char>(dpv.bytes[DpvDetailRecord::kAssignmentBytes[i]]);
  }
}

void LookupResult::GetSuiteLinkCodes(char& indicator, std::array<char, 2>& code) const {
  indicator = suiteLinkCodes[kSuiteLinkIndicator];
  // The return code is two adjacent characters, copied without a terminator.
  code[0] = suiteLinkCodes[kSuiteLinkReturnCode];
  code[1] = suiteLinkCodes[kSuiteLinkReturnCode + 1];
}

bool LookupResult::SecondaryMissingOnKind() const {
  const bool highrise =
      recordTypeCode == inquiry_reports::kHighriseRecordA || recordTypeCode == inquiry_reports::kHighriseRecordB ||
      recordTypeCode == inquiry_reports::kHighriseRecordC || recordTypeCode == inquiry_reports::kHighriseRecordD;
  // Code 20 is missing whatever the number holds, so with a number present SecondaryMatchedOnKind
  // is true as well. Codes 49 and 50 count here but not there.
  return (highrise && FixedText(nineDigit.matchedSecondaryNumber).empty()) ||
         recordTypeCode == inquiry_reports::kRuralRecord;
}

bool LookupResult::SecondaryMatchedOnKind() const {
  const bool kind = recordTypeCode == inquiry_reports::kRuralRecord ||
                    recordTypeCode == inquiry_reports::kHighriseRecordA ||
                    recordTypeCode == inquiry_reports::kHighriseRecordB;
  return kind && !FixedText(nineDigit.matchedSecondaryNumber).empty();
}

bool LookupResult::ComponentsDiffer() const {
  if (recordKind == inquiry_reports::kPoBoxKind || recordKind == inquiry_reports::kRouteKind) return false;
  const std::string_view unit = FixedText(unitDesignator);
  const std::string_view parsedUnit = FixedText(parsed.parsedUnitDesignator);
  // A parsed # is judged apart from other designators: # against APT differs, # against no unit
  // does not, yet STE against no unit does.
  const bool numberSign = parsedUnit == "#" && !unit.empty() && unit != "#";
  return numberSign ||
         inquiry_reports::ReportsDifferentText(FixedText(parsed.parsedSuffix), SuffixTextOfCode(suffixCode)) ||
         inquiry_reports::ReportsDifferentText(FixedText(parsed.parsedPreDirectional),
                                               DirectionalTextOfCode(preDirectionalCode)) ||
         inquiry_reports::ReportsDifferentText(FixedText(parsed.parsedPostDirectional),
                                               DirectionalTextOfCode(postDirectionalCode)) ||
         (parsedUnit != "#" && inquiry_reports::ReportsDifferentText(parsedUnit, unit)) || addressChangedFlag != 0;
}
