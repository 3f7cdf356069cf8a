// Stack entries made from the candidate records of the record cache: one
// entry per record and range, with the route, district, county and LACS
// status the directory gives the entry's ZIP+4.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "database/open/ams_database.h"
#include "lookup/lookup_result.h"
#include "result/inquiry/inquiry_field_copy.h"
#include "result/inquiry/inquiry_formatting.h"
#include "result/inquiry/response_stack.h"
#include "result/inquiry/stack_directory_codes.h"
#include "support/fixed_text.h"

namespace {
namespace record_entries {

using inquiry_fields::CopyBounded;
using inquiry_fields::FieldText;

constexpr std::size_t kAddonDigits = 4;
constexpr std::size_t kCountyDigits = 3;
constexpr std::size_t kFinanceDigits = 6;
constexpr std::size_t kZipDigits = 5;

// A nonzero value3 makes the type 'F' whatever plain type the caller passes. A value1 or value2 of
// 0 or less leaves its add-on field untouched, which later steps notice as an empty low add-on.
void WriteRangeType(ADDR_REC& entry, const vqm::RangeInformation& range, char plainType) {
  entry.rec_type = range.value3 != 0 ? 'F' : plainType;
  // Tested ahead of the plain number so that the no-delivery value becomes "ND" and is never
  // printed as digits.
  if (range.value1 == kNoDeliveryAddon)
    CopyBounded(entry.addon_low, "ND");
  else if (range.value1 > 0)
    WriteEntryNumber(entry.addon_low, range.value1, kAddonDigits);
  if (range.value2 > 0) WriteEntryNumber(entry.addon_high, range.value2, kAddonDigits);
}

// The odd/even code is worked out from the padded prim_low in the entry, so the low number has to
// be written before it.
void WritePrimaryRange(ADDR_REC& entry, const vqm::PrimaryRangeInformation& primary, const LookupResult& result) {
  PadField(primary.lowText, entry.prim_low, sizeof entry.prim_low, '0');
  PadField(primary.highText, entry.prim_high, sizeof entry.prim_high, '0');
  PrimaryOddEvenCode(FieldText(entry.prim_low), result, entry.prim_code);
  CopyBounded(entry.unit, primary.DesignatorTextOf());
}

// Writes the same unit field as the primary range does, so the designator written last is the one
// that stays. A range kind without a parity code leaves sec_code alone.
void WriteSecondaryRange(ADDR_REC& entry, const vqm::RangeInformation& secondary) {
  PadField(secondary.lowText, entry.sec_low, sizeof entry.sec_low, '0');
  PadField(secondary.highText, entry.sec_high, sizeof entry.sec_high, '0');
  if (const char code = RangeParityCode(secondary.rangeKind); code != 0) entry.sec_code = code;
  CopyBounded(entry.unit, secondary.DesignatorTextOf());
}

// Either alternate flag is enough for 'A'; 'B' needs both to be 0. The record's arrays are passed
// with their sizes, which bounds the reading of each text.
void WriteRecordNames(ADDR_REC& entry, const vqm::AddressRecord& record) {
  CopyBounded(entry.str_name, FixedText(record.streetName, sizeof record.streetName));
  CopyBounded(entry.suffix, FixedText(record.suffix, sizeof record.suffix));
  CopyBounded(entry.pre_dir, FixedText(record.predirectional, sizeof record.predirectional));
  CopyBounded(entry.post_dir, FixedText(record.postdirectional, sizeof record.postdirectional));
  CopyBounded(entry.last_line, RecordLastLineText(record));
  entry.detail_code = static_cast<char>(record.header.kind);
  entry.base_alt_code = record.alternateFlag1 != 0 || record.alternateFlag2 != 0 ? 'A' : 'B';
}

// Takes the street from the entry and not from the record, so the names must already have been
// written there.
StreetOfEntry StreetOf(const ADDR_REC& entry) {
  return {FieldText(entry.pre_dir), FieldText(entry.str_name), FieldText(entry.post_dir), FieldText(entry.suffix)};
}

std::int32_t ZipOf(const ADDR_REC& entry) { return DecimalValueOf(FieldText(entry.zip_code)); }

// The status starts blank and becomes 'Y' only on a match, so an entry without a ZIP or low add-on
// stays blank and no search is made. The match also depends on the record type and both low
// numbers already being in the entry.
void WriteLacsStatus(ADDR_REC& entry, AmsDatabase& database) {
  entry.lacs_status = ' ';
  if (FieldText(entry.zip_code).empty() || FieldText(entry.addon_low).empty()) return;
  const std::string low(FieldText(entry.prim_low));
  if (database.MatchLacsAddress(ZipOf(entry), AddonValueOf(FieldText(entry.addon_low)), LacsKindOfType(entry.rec_type),
                                low.c_str(), std::string(FieldText(entry.sec_low))))
    entry.lacs_status = 'Y';
}

}  // namespace record_entries
}  // namespace

// Works from the entry's own fields alone: ZIP, low add-on, street, primary range and record type
// must all be filled in first.
void AddrRecCarrierRoute(ADDR_REC& entry, AmsDatabase& database) {
  using inquiry_fields::FieldText;
  const std::int32_t code = RouteCodeOfZip4(
      database, record_entries::ZipOf(entry), AddonValueOf(FieldText(entry.addon_low)), record_entries::StreetOf(entry),
      std::string(FieldText(entry.prim_low)), std::string(FieldText(entry.prim_high)), entry.rec_type);
  FormatCarrierRouteCode(entry.carr_rt, sizeof entry.carr_rt, code);
}

// An entry whose low add-on is empty or not positive gets "AL" without a district search.
void AddrRecCongressionalDistrict(ADDR_REC& entry) {
  using inquiry_fields::FieldText;
  const std::int32_t addon = AddonValueOf(FieldText(entry.addon_low));
  if (FieldText(entry.addon_low).empty() || addon <= 0) {
    inquiry_fields::CopyBounded(entry.congress_dist, "AL");
    return;
  }
  WriteEntryDistrict(entry.congress_dist,
                     DistrictOfZip4(record_entries::ZipOf(entry), addon, record_entries::StreetOf(entry),
                                    std::string(FieldText(entry.prim_low))));
}

// The county field is left as it was when the add-on is below 1 or is the no-delivery value, and
// also when the directory answers a county below 1.
void AddrRecCounty(ADDR_REC& entry, const LookupResult& result) {
  using inquiry_fields::FieldText;
  const std::int32_t addon = AddonValueOf(FieldText(entry.addon_low));
  if (addon < 1 || addon == kNoDeliveryAddon) return;
  const std::int32_t county = AmsDatabase::GetCountyCode(record_entries::ZipOf(entry), addon, result.stateIndex,
                                                         std::string(FieldText(entry.prim_low)));
  if (county >= 1) WriteEntryNumber(entry.county_no, county, record_entries::kCountyDigits);
}

// Fills the entry in two stages: first the record's and ranges' own data, then the values looked
// up by ZIP+4, which read the first stage back out of the entry. A null record leaves the entry
// untouched, and either range may be null.
void AddressRecordToAddrRec(const std::shared_ptr<vqm::AddressRecord>& record, const LookupResult& result,
                            const vqm::PrimaryRangeInformation* primary, ADDR_REC& entry,
                            const vqm::RangeInformation* secondary, AmsDatabase& database) {
  using namespace record_entries;
  if (!record) return;
  WriteEntryNumber(entry.zip_code, record->zip, kZipDigits);
  if (primary != nullptr) WritePrimaryRange(entry, *primary, result);
  // Comes after the primary range so that the secondary designator replaces the primary one in the
  // shared unit field.
  if (secondary != nullptr) WriteSecondaryRange(entry, *secondary);
  WriteRecordNames(entry, *record);
  // The add-on comes from the narrowest range given: the secondary one if present, otherwise the
  // primary. With neither, no type or add-on is written here.
  if (secondary != nullptr)
    WriteRangeType(entry, *secondary, 'H');
  else if (primary != nullptr)
    WriteRangeType(entry, *primary, 'S');
  // From here on the steps read zip_code, the add-on, the primary numbers and the street from the
  // entry; moving one of them above the writes would make it search with unfilled fields.
  AddrRecCongressionalDistrict(entry);
  AddrRecCounty(entry, result);
  if (!FieldText(entry.addon_low).empty()) AddrRecCarrierRoute(entry, database);
  CopyBounded(entry.state_abbrev, FixedText(record->state, sizeof record->state).substr(0, 2));
  WriteLacsStatus(entry, database);
  if (record->financeNumber > 0) WriteEntryNumber(entry.finance, record->financeNumber, kFinanceDigits);
}
