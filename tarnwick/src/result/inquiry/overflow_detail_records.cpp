// The candidates of a cached record list past the tenth, as ZIP+4 detail
// records the scroll inquiry pages through. The rules are those of a stack
// entry, written through the record's setters.
#include <cstdint>
#include <memory>
#include <string>

#include "database/open/ams_database.h"
#include "lookup/lookup_result.h"
#include "result/inquiry/response_stack.h"
#include "result/inquiry/stack_directory_codes.h"
#include "support/fixed_text.h"

namespace {
namespace overflow_records {

// Zip4 holds the ZIP times 10000, leaving four digits for the add-on: 12345 is stored as
// 123450000, and ZipOf divides it back to 12345.
constexpr std::uint32_t kZip4Factor = 10000;
constexpr std::size_t kPrimaryWidth = 11;
constexpr std::size_t kSecondaryWidth = 9;

std::string Padded(const std::string& source, std::size_t width) {
  // The buffer has the primary width, the larger of the two, so width must not exceed 11. When the
  // text comes out empty, the callers skip the setter and the record keeps its value.
  char field[kPrimaryWidth] = {};
  PadField(source, field, width, '0');
  return std::string(FixedText(field, width));
}

std::int32_t ZipOf(const Zip4DetailRecord& q) { return static_cast<std::int32_t>(q.Zip4 / kZip4Factor); }

StreetOfEntry StreetOf(const Zip4DetailRecord& q) { return {q.PreDirection, q.PrimaryName, q.PostDirection, q.Suffix}; }

void PrimaryRangeToDetail(const vqm::PrimaryRangeInformation& primary, const LookupResult& result,
                          Zip4DetailRecord& q) {
  if (const std::string low = Padded(primary.lowText, kPrimaryWidth); !low.empty()) q.SetPrimaryLowText(low);
  if (const std::string high = Padded(primary.highText, kPrimaryWidth); !high.empty()) q.SetPrimaryHighText(high);
  char code = ' ';
  // Reads PrimaryLow from the record, so the low number has to be set before this. The blank in
  // code stands if no parity is assigned.
  PrimaryOddEvenCode(q.PrimaryLow, result, code);
  q.SetParity(code);
  q.SetLeftTrimmedField(primary.DesignatorTextOf());
}

}  // namespace overflow_records
}  // namespace

void SecondaryRangeToDetail(const vqm::RangeInformation& secondary, Zip4DetailRecord& q) {
  if (const std::string low = overflow_records::Padded(secondary.lowText, overflow_records::kSecondaryWidth);
      !low.empty())
    q.SetRoomLow(low);
  if (const std::string high = overflow_records::Padded(secondary.highText, overflow_records::kSecondaryWidth);
      !high.empty())
    q.SetRoomHigh(high);
  // A zero code means no parity for this range kind, and the flag keeps what it had.
  if (const char code = RangeParityCode(secondary.rangeKind); code != 0) q.SetRoomOddEvenFlag(code);
  q.SetLeftTrimmedField(secondary.DesignatorTextOf());
}

void AddressRecordNamesToDetail(const vqm::AddressRecord& record, Zip4DetailRecord& q) {
  // The name fields are fixed-width arrays, so each is read with its size as the bound.
  q.SetPrimaryName(std::string(FixedText(record.streetName, sizeof record.streetName)));
  q.SetSuffix(std::string(FixedText(record.suffix, sizeof record.suffix)));
  q.SetPreDirection(std::string(FixedText(record.predirectional, sizeof record.predirectional)));
  q.SetPostDirection(std::string(FixedText(record.postdirectional, sizeof record.postdirectional)));
  q.SetLastLineKey(RecordLastLineText(record));
  q.SetDetailCode(record.header.kind);
  // Either alternate flag is enough for 'A'; 'B' needs both to be zero.
  q.SetBaseAlternate(record.alternateFlag1 != 0 || record.alternateFlag2 != 0 ? 'A' : 'B');
}

void RangeTypeAndAddonToDetail(const vqm::PrimaryRangeInformation* primary, const vqm::RangeInformation* secondary,
                               Zip4DetailRecord& q) {
  // The secondary range, when there is one, supplies the type and both add-ons, and the primary's
  // values are then ignored. Without either range the record stays as it is.
  const vqm::RangeInformation* range = secondary != nullptr ? secondary : primary;
  if (range == nullptr) return;
  // A nonzero value3 wins over the level of the range. Otherwise a secondary range gives "H" and a
  // primary range alone gives "S".
  q.SetType(range->value3 != 0 ? "F" : secondary != nullptr ? "H" : "S");
  // The no-delivery mark is tested first, so that it is stored as the text "ND" and not as a
  // number.
  if (range->value1 == kNoDeliveryAddon)
    q.SetAddonLowText("ND");
  else if (range->value1 > 0)
    q.SetAddonLow(range->value1);
  if (range->value2 > 0) q.SetAddonHigh(range->value2);
}

void DetailCongressionalDistrict(Zip4DetailRecord& q) {
  // Without a positive add-on no lookup is made and district 0 is stored. A negative answer from
  // the lookup leaves the field unchanged.
  const std::int32_t addon = q.AddonLow.empty() ? 0 : AddonValueOf(q.AddonLow);
  const std::int32_t district =
      addon > 0 ? DistrictOfZip4(overflow_records::ZipOf(q), addon, overflow_records::StreetOf(q), q.PrimaryLow) : 0;
  if (district >= 0) q.SetCongressionalDistrict(static_cast<std::uint8_t>(district));
}

void DetailCounty(Zip4DetailRecord& q, const LookupResult& /*result*/) {
  const std::int32_t addon = AddonValueOf(q.AddonLow);
  // No county is looked up without a numbered add-on, and an answer below 1 is not stored.
  if (addon < 1 || addon == kNoDeliveryAddon) return;
  const std::int32_t county = AmsDatabase::GetCountyCode(overflow_records::ZipOf(q), addon, q.StateIndex, q.PrimaryLow);
  if (county >= 1) q.SetCountyCode(static_cast<std::int16_t>(county));
}

void DetailCarrierRoute(Zip4DetailRecord& q, AmsDatabase& database) {
  const char kind = q.Type.empty() ? '\0' : q.Type[0];
  const std::int32_t code = RouteCodeOfZip4(database, overflow_records::ZipOf(q), AddonValueOf(q.AddonLow),
                                            overflow_records::StreetOf(q), q.PrimaryLow, q.PrimaryHigh, kind);
  q.SetCarrierRoute(static_cast<std::uint16_t>(code));
}

void DetailLacsStatus(Zip4DetailRecord& q, AmsDatabase& database) {
  const std::int32_t kind = LacsKindOfType(q.Type.empty() ? '\0' : q.Type[0]);
  // Blank is the answer for each path that finds no match, including a zero ZIP or an empty
  // add-on, where the database isn't asked.
  q.SetLacsIndicator(' ');
  if (overflow_records::ZipOf(q) == 0 || q.AddonLow.empty()) return;
  if (database.MatchLacsAddress(overflow_records::ZipOf(q), DecimalValueOf(q.AddonLow), kind, q.PrimaryLow.c_str(),
                                q.RoomLow))
    q.SetLacsIndicator('Y');
}

void AddressRecordToDetailRecord(const std::shared_ptr<vqm::AddressRecord>& record, const LookupResult& result,
                                 const vqm::PrimaryRangeInformation* primary, Zip4DetailRecord& q,
                                 const vqm::RangeInformation* secondary, AmsDatabase& database) {
  if (!record) return;
  // The ZIP goes in first because the district, county, route and LACS steps all read it back from
  // q. For the same reason the ranges, names and add-on are set before those steps: they look up
  // by street, low number and add-on. A null record leaves q untouched.
  q.SetZip4(static_cast<std::uint32_t>(record->zip) * overflow_records::kZip4Factor);
  if (primary != nullptr) overflow_records::PrimaryRangeToDetail(*primary, result, q);
  if (secondary != nullptr) SecondaryRangeToDetail(*secondary, q);
  AddressRecordNamesToDetail(*record, q);
  RangeTypeAndAddonToDetail(primary, secondary, q);
  DetailCongressionalDistrict(q);
  DetailCounty(q, result);
  // The carrier route is stored whatever the lookup returns, so the step is skipped altogether
  // without an add-on.
  if (!q.AddonLow.empty()) DetailCarrierRoute(q, database);
  q.SetStateAbbreviation(std::string(FixedText(record->state, sizeof record->state)));
  DetailLacsStatus(q, database);
  if (record->financeNumber > 0) q.SetFinanceNumber(record->financeNumber);
}
