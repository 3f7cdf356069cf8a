// Stack entries made from the candidate records of the record cache: one
// entry per record and range, with the route, district, county and LACS
// status the directory gives the entry's ZIP+4.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ams_database.h"
#include "engine/database_tables.h"
#include "engine/fixed_text.h"
#include "engine/lookup_result.h"
#include "engine/response_stack.h"
#include "engine/stack_directory_codes.h"

namespace {

// Fills a stack entry from a candidate record and its ranges, then completes it from the
// directory. AddressRecordToAddrRec first writes the ZIP Code, ranges, names, record type and
// add-on; the district, county, route and LACS steps then read those texts back out of the entry,
// so they must come last. The entry is thus both the output and the input of the later steps. A
// range with value3 set is typed 'F' whether it is primary or secondary.
void WriteRangeType(ADDR_REC& entry, const vqm::RangeInformation& range, char plainType) {
  entry.rec_type = range.value3 != 0 ? 'F' : plainType;
  if (range.value1 == kNoDeliveryAddon)
    SetFixedText(entry.addon_low, "ND");
  else if (range.value1 > 0)
    WriteEntryNumber(entry.addon_low, "%04d", range.value1);
  if (range.value2 > 0) WriteEntryNumber(entry.addon_high, "%04d", range.value2);
}

void WritePrimaryRange(ADDR_REC& entry, const vqm::PrimaryRangeInformation& primary, const LookupResult& result) {
  PadField(primary.lowText, entry.prim_low, sizeof entry.prim_low, '0');
  PadField(primary.highText, entry.prim_high, sizeof entry.prim_high, '0');
  // Must follow the padding of prim_low, since the code is worked out from the text already in the
  // entry.
  PrimaryOddEvenCode(EntryText(entry.prim_low), result, entry.prim_code);
  SetFixedText(entry.unit, primary.DesignatorTextOf());
}

void WriteSecondaryRange(ADDR_REC& entry, const vqm::RangeInformation& secondary) {
  PadField(secondary.lowText, entry.sec_low, sizeof entry.sec_low, '0');
  PadField(secondary.highText, entry.sec_high, sizeof entry.sec_high, '0');
  // A range kind with no parity code leaves sec_code as the caller had it.
  if (const char code = RangeParityCode(secondary.rangeKind); code != 0) entry.sec_code = code;
  // Replaces the designator WritePrimaryRange may have put in the same field, so the secondary
  // range has to be written second.
  SetFixedText(entry.unit, secondary.DesignatorTextOf());
}

void WriteRecordNames(ADDR_REC& entry, const vqm::AddressRecord& record) {
  SetFixedText(entry.str_name, FixedText(record.streetName, sizeof record.streetName));
  SetFixedText(entry.suffix, FixedText(record.suffix, sizeof record.suffix));
  SetFixedText(entry.pre_dir, FixedText(record.predirectional, sizeof record.predirectional));
  SetFixedText(entry.post_dir, FixedText(record.postdirectional, sizeof record.postdirectional));
  SetFixedText(entry.last_line, RecordLastLineText(record));
  entry.detail_code = static_cast<char>(record.header.kind);
  // Either flag alone is enough to make the entry an alternate.
  entry.base_alt_code = record.alternateFlag1 != 0 || record.alternateFlag2 != 0 ? 'A' : 'B';
}

StreetOfEntry StreetOf(const ADDR_REC& entry) {
  return {EntryText(entry.pre_dir), EntryText(entry.str_name), EntryText(entry.post_dir), EntryText(entry.suffix)};
}

}  // namespace

// Needs the ZIP Code, add-on, street, primary range and rec_type already in the entry. It does not
// test for an empty add-on; AddressRecordToAddrRec does that before calling.
void AddrRecCarrierRoute(ADDR_REC& entry, AmsDatabase& database) {
  const std::int32_t zip = DecimalValueOf(EntryText(entry.zip_code));
  const std::int32_t addon = AddonValueOf(EntryText(entry.addon_low));
  const std::int32_t code = RouteCodeOfZip4(database, zip, addon, StreetOf(entry), std::string(EntryText(entry.prim_low)),
                                            std::string(EntryText(entry.prim_high)), entry.rec_type);
  SetFixedText(entry.carr_rt, EntryRouteText(code));
}

void AddrRecCongressionalDistrict(ADDR_REC& entry) {
  const std::int32_t addon = AddonValueOf(EntryText(entry.addon_low));
  // Without a positive add-on there is nothing to look up, and the entry gets "AL".
  if (EntryText(entry.addon_low).empty() || addon <= 0) {
    SetFixedText(entry.congress_dist, "AL");
    return;
  }
  const std::int32_t zip = DecimalValueOf(EntryText(entry.zip_code));
  WriteEntryDistrict(entry.congress_dist, DistrictOfZip4(zip, addon, StreetOf(entry), std::string(EntryText(entry.prim_low))));
}

void AddrRecCounty(ADDR_REC& entry, const LookupResult& result) {
  const std::int32_t addon = AddonValueOf(EntryText(entry.addon_low));
  // A missing or no-delivery add-on leaves county_no untouched, as does a county number below 1
  // further down. The state comes from the result, not from the entry.
  if (addon < 1 || addon == kNoDeliveryAddon) return;
  const std::int32_t zip = DecimalValueOf(EntryText(entry.zip_code));
  const std::int32_t county =
      AmsDatabase::GetCountyCode(zip, addon, result.stateIndex, std::string(EntryText(entry.prim_low)));
  if (county >= 1) WriteEntryNumber(entry.county_no, "%03d", county);
}

// A null record leaves the entry untouched, and either range may be null. With both given, the
// secondary range decides the record type and add-on, while the primary still supplies prim_low
// and prim_high.
void AddressRecordToAddrRec(const std::shared_ptr<vqm::AddressRecord>& record, const LookupResult& result,
                            const vqm::PrimaryRangeInformation* primary, ADDR_REC& entry,
                            const vqm::RangeInformation* secondary, AmsDatabase& database) {
  if (!record) return;
  // The precision keeps leading zeros, so 501 is written as "00501".
  WriteEntryNumber(entry.zip_code, "%5.5d", record->zip);
  if (primary != nullptr) WritePrimaryRange(entry, *primary, result);
  if (secondary != nullptr) WriteSecondaryRange(entry, *secondary);
  WriteRecordNames(entry, *record);
  // With neither range, rec_type and the add-on fields keep what the caller put there, and the
  // steps below work from that.
  if (secondary != nullptr)
    WriteRangeType(entry, *secondary, 'H');
  else if (primary != nullptr)
    WriteRangeType(entry, *primary, 'S');
  AddrRecCongressionalDistrict(entry);
  AddrRecCounty(entry, result);
  if (!EntryText(entry.addon_low).empty()) AddrRecCarrierRoute(entry, database);
  SetFixedText(entry.state_abbrev, FixedText(record->state, sizeof record->state).substr(0, 2));
  // The blank stands unless a ZIP Code and an add-on are both present and the directory lists the
  // address; the secondary number may be empty.
  entry.lacs_status = ' ';
  if (!EntryText(entry.zip_code).empty() && !EntryText(entry.addon_low).empty()) {
    const bool listed = database.MatchLacsAddress(DecimalValueOf(EntryText(entry.zip_code)),
                                                  AddonValueOf(EntryText(entry.addon_low)), LacsKindOfType(entry.rec_type),
                                                  entry.prim_low, std::string(EntryText(entry.sec_low)));
    if (listed) entry.lacs_status = 'Y';
  }
  if (record->financeNumber > 0) WriteEntryNumber(entry.finance, "%06d", record->financeNumber);
}
