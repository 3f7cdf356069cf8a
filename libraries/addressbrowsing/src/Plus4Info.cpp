/*
 * Wraps one ZIP+4 record as the lowest browse item. It builds the record's sort text, writes its
 * ranges and codes to an output or back to an input, and tests typed numbers against its ranges.
 * The ZIP is not taken from the record but set by the location item that creates it, so m_zip must
 * be filled before the output is.
 */
#include "addressbrowsing/Plus4Info.h"

#include "BrowseWords.h"
#include "addressbrowsing/BrowsingOutput.h"
#include "addressbrowsing/LocationItems.h"
#include "addressbrowsing/ZipQuery.h"
#include "generalcode/StringUtilities.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"

namespace AddressBrowsing {

namespace DF = AddressMatching::DataFiles;
namespace DT = AddressMatching::DataTypes;
using AddressMatching::MatchingLogic::CZip4CandidateMatcher;

namespace {

// The add-on of a record without an add-on range.
constexpr std::int32_t kNoAddOn = -2;

bool InRange(const DT::CAddressRange& range, const DT::CAddressNumber& number) {
  DT::CNumberMatch match;
  range.MatchNumber(number, match);
  // The answer is read from the match object, not from the return value of MatchNumber.
  return match.matched;
}

void FillRange(const DT::CAddressRange& range, CString& low, CString& high, int& parity) {
  // For an empty range only the parity is set; low and high keep what the output held, so a caller
  // that reuses an output should clear it first.
  if (range.IsEmpty()) {
    parity = kNoRange;
    return;
  }
  low = range.low.Format();
  high = range.high.Format();
  parity = range.oddEvenCode;
}

}  // namespace

CPlus4Info::CPlus4Info(const DF::CPlus4Data& record) : DF::CPlus4Data(record) {}

// The low ends, the unit word and the name are joined by bars in this order, so the primary number
// comes first in the text.
CString CPlus4Info::GetText(CZipQuery& query) {
  CString text;
  AppendField(text, primaryRange.low.Format().c_str());
  AppendField(text, CZip4CandidateMatcher::FormatUnitDesignatorWord(kPlainWordFormat, secondaryCode).c_str());
  AppendField(text, secondaryRange.low.Format().c_str());
  AppendField(text, query.GetKeyListText(nameKeys));
  return text;
}

void CPlus4Info::FillOutput(CBrowsingOutput& output, QueryPtr query) {
  FillRange(primaryRange, output.m_primaryLow, output.m_primaryHigh, output.m_primaryParity);
  FillRange(secondaryRange, output.m_secondaryLow, output.m_secondaryHigh, output.m_secondaryParity);
  // Without an add-on the output shows "ND" and its low and high add-on are left as they were.
  // Otherwise the number is padded to four digits, so 7 becomes "0007", and the high end is
  // written only if the record has one.
  if (addOnLow == kNoAddOn) {
    output.AddOn = "ND";
  } else {
    output.AddOn = GeneralCode::FormatZeroPadded(addOnLow, 4).str();
    output.AddOnLow = output.AddOn;
    if (addOnHigh != kNoAddOn) output.AddOnHigh = GeneralCode::FormatZeroPadded(addOnHigh, 4).str();
  }
  output.RecordKindCode = flag8;
  output.ZipCode = ZipCodeText(m_zip).str();
  output.m_recordType = recordType;
  output.CarrierRoute = carrierRoute;
  output.DefaultRecord = IsHighRiseDefault() ? 1 : 0;
  // The county needs the query's City-State lookup, so it is skipped when there is no query.
  if (query) output.SetCountyNumber(query->GetCountyCode(county));
  output.LACSCoded = lacsStatus;
  output.CongressionalDistrict = GetCongressionalDistrictText();
  if (query) output.Urbanization = query->GetKeyListText(firstKeyKeys).str();
  output.m_financeNumber = GetFinanceNumberText();
}

void CPlus4Info::FillInput(AddressMatching::MatchingLogic::CMatchingInput& input, QueryPtr query) {
  // The whole range is written as one text, unlike the output, which takes the two ends
  // separately.
  input.PrimaryNumber = primaryRange.Format();
  input.UnitNumber = secondaryRange.Format();
  input.UnitDesignator =
      CZip4CandidateMatcher::FormatUnitDesignatorWord(PrefsOf(query).UNIT_DESIGNATOR_FORMAT, secondaryCode);
  if (query) {
    input.Urbanization = query->GetCityNameOfKey(firstKeyNumber).str();
    input.Business = query->GetKeyListText(nameKeys).str();
  }
}

// Tests the primary number alone; a typed unit plays no part in selecting a record.
bool CPlus4Info::MatchesPrimary(const CZipQuery& query) const { return InRange(primaryRange, query.m_primaryNumber); }

// The primary number decides whenever one was typed: for 120 with unit 5, a record 100 to 198 fits
// whatever its units are. The unit counts only without a primary number, and a unit designator
// alone fits no record.
bool CPlus4Info::MatchesTypedNumbers(const DT::CAddressNumber& primary, const DT::CAddressNumber& unitNumber,
                                     int unitDesignatorId) const {
  const bool hasPrimary = primary.GetSectionCount() != 0;
  const bool hasUnit = unitNumber.GetSectionCount() != 0;
  // A number with no sections was not typed. With nothing typed at all, every record fits, so the
  // full list is shown.
  if (!hasPrimary && !hasUnit && unitDesignatorId == -1) return true;
  if (hasPrimary) return InRange(primaryRange, primary);
  if (hasUnit) return InRange(secondaryRange, unitNumber);
  return false;
}

}  // namespace AddressBrowsing
