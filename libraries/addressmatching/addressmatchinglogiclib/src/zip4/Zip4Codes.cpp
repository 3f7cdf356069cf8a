/*
 * Copies the chosen ZIP+4 answer into a CMatchingOutput: add-on, delivery point, check digit,
 * carrier route, district and county, then the LOT and RDI results looked up from those fields.
 * AssignZip4Codes writes the full set, while AssignDPVKeyCodes writes just the add-on and route
 * parts through the same helpers. AssignLotAndRDI takes no answer; it reads back the ZIP Code,
 * add-on, suppression flag, route and delivery point from the output, so it has to run after they
 * are written.
 */
#include <cstdlib>
#include <string>

#include "datafiles/CityStateFile.h"
#include "datafiles/ELotFile.h"
#include "datafiles/Plus4Data.h"
#include "datafiles/RDIFile.h"
#include "generalcode/StringUtilities.h"
#include "matchinglogic/AnswerCandidate.h"
#include "matchinglogic/DeliveryPointDigits.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/OutputCasing.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"
#include "platform/comerror.h"
#include "platform/cstring.h"
#include "platform/text.h"
#include "zip4/ChangeFlagBits.h"

namespace AddressMatching::MatchingLogic {

namespace {

// Marks a record that has no add-on. It has to be tested before addOnLow is formatted or used in a
// check digit, because it is not a number to print.
constexpr std::int32_t kNoAddOnValue = -2;
constexpr std::int32_t kNoCounty = 4095;
constexpr int kPoBoxRecordKind = 5;
constexpr std::int32_t kHighRiseExactResultType = 2;

bool IsPhantomRoute(const std::string& route) {
  return platform::EqualsNoCaseAscii(route, "R777") || platform::EqualsNoCaseAscii(route, "R779");
}

// The record's carrier route, the add-on suppressed on a phantom route.
void WriteCarrierRoute(const DataFiles::CPlus4Data& record, CMatchingOutput& output) {
  output.CarrierRoute = record.carrierRoute;
  // Suppression leaves the AddOn text in place; the flag is what makes AssignLotAndRDI return
  // early.
  output.AddOnSuppressed = IsPhantomRoute(record.carrierRoute) ? 1 : 0;
}

// The add-on of a record with an add-on, a high-rise default at a unique ZIP
// Code passed through as high-rise; the record kind its delivery-point
// digits are counted by.
int WriteAddOn(const CAnswerCandidate& answer, CMatchingOutput& output) {
  const DataFiles::CPlus4Data& record = answer.Record;
  // Padded as text so that leading zeros survive: an add-on of 99 becomes "0099".
  output.AddOn = GeneralCode::FormatZeroPadded(record.addOnLow, 4).str();
  int kind = record.recordType;
  if (output.LastLineFlag != 0) {
    if (record.IsHighRiseDefault()) {
      output.MatchedToDefault = 1;
      output.MatchType = kHighRiseExactResultType;
    } else if (!answer.UnitMatch.emptyRangeAccepted && answer.UnitMatch.Format().empty()) {
      // Changes just the returned kind, and so the way the delivery point is counted. The match
      // type in the output stays as it was.
      kind = kPoBoxRecordKind;
    }
  }
  return kind;
}

// Add-on, delivery-point digits and check digit of a record with an add-on.
void WriteAddOnAndDeliveryPoint(const CAnswerCandidate& answer, CMatchingOutput& output) {
  const DataFiles::CPlus4Data& record = answer.Record;
  // Besides writing the add-on, this call yields the kind the digits need, which can differ from
  // record.recordType.
  const int kind = WriteAddOn(answer, output);
  const int point = DeliveryPointDigits(kind, answer.PrimaryMatch.matchedNumber.Format(), answer.UnitMatch.Format(),
                                        answer.PrimaryMatch.emptyRangeAccepted);
  output.DeliveryPoint = GeneralCode::FormatZeroPadded(point, 2).str();
  output.DeliveryPointNumber = point;
  output.CassOrigDeliveryPoint = output.DeliveryPoint;
  // Covers ZIP Code, add-on and delivery point together, so it needs the point computed above; a
  // record without an add-on gets its digit from the ZIP Code alone.
  output.CheckDigit = std::to_string(CheckDigit3(answer.number24, record.addOnLow, point));
}

}  // namespace

void CZip4CandidateMatcher::AssignZip4Codes(const CMatchingPrefs& prefs, const CAnswerCandidate& answer,
                                            DataFiles::CCityStateDataInterface* cityState, CMatchingOutput& output) {
  const DataFiles::CPlus4Data& record = answer.Record;
  if (record.addOnLow == kNoAddOnValue) {
    output.CheckDigit = std::to_string(CheckDigit(answer.number24));
    output.CassOrigDeliveryPoint.clear();
  } else {
    WriteAddOnAndDeliveryPoint(answer, output);
  }
  // Or-ed in, so status bits set earlier are kept.
  if (answer.AddOnMatched == 0) output.JobFileStatusCode |= ChangeBits::AddOnNotMatched;
  WriteCarrierRoute(record, output);
  output.LACSCoded = record.lacsStatus;
  FillCountyAndDistrict(prefs, record, cityState, output);
}

void CZip4CandidateMatcher::AssignDPVKeyCodes(const CAnswerCandidate& answer, CMatchingOutput& output) {
  const DataFiles::CPlus4Data& record = answer.Record;
  // The returned kind is dropped because no delivery point is computed here, but MatchedToDefault
  // and MatchType may still be set.
  if (record.addOnLow != kNoAddOnValue) WriteAddOn(answer, output);
  WriteCarrierRoute(record, output);
}

void CZip4CandidateMatcher::FillCountyAndDistrict(const CMatchingPrefs& prefs, const DataFiles::CPlus4Data& record,
                                                  DataFiles::CCityStateDataInterface* cityState,
                                                  CMatchingOutput& output) {
  // Written before the early return, so a record without a county still gets its district.
  output.CongressionalDistrict = record.GetCongressionalDistrictText();
  if (record.county == kNoCounty || cityState == nullptr) return;
  const Parsing::CSemanticStringTable* table = Parsing::GetSemanticStringTable();
  // Reached just when there is a county to name, so a missing word table raises an error for those
  // records alone.
  if (table == nullptr) throw platform::ComError(platform::E_FAIL);
  DataFiles::CNormStringKeyList name;
  std::int32_t code = 0;
  cityState->GetCounty(record.county, name, code);
  std::string county = table->GetKeyListText(name);
  ApplyOutputCasing(prefs, prefs.CASING, CasingKinds::Plain, county);
  output.CountyName = county;
  output.SetCountyNumber(code);
}

void CZip4CandidateMatcher::AssignLotAndRDI(const CMatchingPrefs& prefs, DataFiles::CELotDataInterface* lot,
                                            DataFiles::CRDIDataInterface* rdi, CMatchingOutput& output) {
  // Nothing is looked up for a suppressed, absent or withdrawn add-on; LotNumber and Residential
  // then keep the values they had.
  if (output.AddOnSuppressed != 0 || output.AddOn.empty() || output.ZipPlus4Withdrawn != 0) return;
  if (prefs.lotRequested && lot != nullptr) {
    // An uncoded output is looked up under ZIP Code 0. atoi also drops the padding, so "0099" is
    // passed on as 99, and an empty delivery point as 0.
    const std::int32_t zip = output.Coded != 0 ? std::atoi(output.ZipCode.c_str()) : 0;
    std::string text;
    lot->GetLOT(zip, output.CarrierRoute, std::atoi(output.AddOn.c_str()), std::atoi(output.DeliveryPoint.c_str()),
                text);
    output.LotNumber = text;
  }
  if (prefs.rdiRequested && rdi != nullptr) {
    // The list is read in reverse: an address found in it gives 0, one not found gives 1.
    output.Residential = rdi->IsListed(output.ZipCode, output.AddOn, output.DeliveryPoint) ? 0 : 1;
  }
}

}  // namespace AddressMatching::MatchingLogic
