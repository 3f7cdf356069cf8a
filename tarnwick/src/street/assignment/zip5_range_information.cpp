// The streets and ranges a lookup's ZIP+4 assignment looked at, kept in the
// running inquiry's candidate list when the caller asked for them.
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "database/access/packed_code.h"
#include "database/access/six_bit_code.h"
#include "database/access/street_data_records.h"
#include "database/open/ams_database.h"
#include "result/inquiry/address_record.h"
#include "street/assignment/street_record_detail.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/street_record_candidate.h"
#include "street/ranges/range_information.h"

namespace {

// Keeps, for a caller that asked for range records, one address record per street looked at and,
// under it, the ranges read from that street. RecordStreetForRangeInfo appends a record to
// rangeRecords and RecordRangeInformation adds ranges to the last one, so a street has to be
// recorded before its ranges. When rangeRecords is not set, both return without doing anything.
constexpr std::size_t kCityKeyBytes = StreetDataRecords::kRecordCityKeyBytes;
constexpr std::size_t kCityKeyCharacters = 6;

// The city of the street record: its key text into the candidate, and the
// state abbreviation and finance number of the ZIP Code's city entry with
// that key into the record.
void RecordStreetCity(const AmsDatabase& database, const std::uint8_t* street, std::int32_t zip,
                      StreetRecordCandidate& candidate, vqm::AddressRecord& record) {
  const std::array<std::uint8_t, kCityKeyBytes> key = database.GetRecordCityKey(street, zip);
  std::array<char, kCityKeyCharacters + 1> text{};
  if (key != std::array<std::uint8_t, kCityKeyBytes>{}) UnpackSixBitCodes(text.data(), key.data());
  PackedCode code;
  code.Init(text.data(), candidate.primaryRange.code.flag);
  candidate.SetPrimaryCode(code);
  std::int32_t city = -1, state = -1;
  // The candidate has its primary code by now; a key without a city entry leaves only the record's
  // state and finance number unset.
  if (AmsDatabase::FindZipCityByKey(zip, key.data(), &city, &state) != 0 || city < 0 || state < 0) return;
  char abbreviation[sizeof record.state] = {};
  if (AmsDatabase::GetStateAbbreviation(state, abbreviation, sizeof abbreviation - 1))
    std::memcpy(record.state, abbreviation, sizeof record.state);
  record.financeNumber = AmsDatabase::FindSegmentForZip(state, city, zip);
}

}  // namespace

void Zip4AssignmentStage::RecordStreetForRangeInfo(std::int32_t zip, StreetRecordCandidate& candidate,
                                                   const std::uint8_t* street) {
  if (!in_.lookup.rangeRecords) return;
  AmsDatabase& database = Database();
  auto record = std::make_shared<vqm::AddressRecord>();
  record->zip = zip;
  if (street == nullptr) street = candidate.primaryRange.recordPointer;
  if (database.StreetDataFormat() != 0) RecordStreetCity(database, street, zip, candidate, *record);
  record->header.Assign(candidate.primaryRange);
  record->directoryData = database.ZipStreetNameList(zip, false);
  if (street != nullptr && database.HoldsStreetData(street, kRecordFlags + 1))
    record->twoSlot = (street[kRecordFlags] & kRangedAlternateRecord) != 0 ? 1 : 0;
  in_.lookup.rangeRecords->push_back(std::move(record));
}

void Zip4AssignmentStage::RecordRangeInformation(std::uint8_t kind, const StreetRecordDetail& detail,
                                                 const std::string& highText, const std::string& lowText) {
  if (!in_.lookup.rangeRecords || in_.lookup.rangeRecords->empty() || !in_.lookup.rangeRecords->back()) return;
  vqm::PrimaryRangeInformation range;
  range.rangeKind = kind;
  range.value1 = detail.addOnLow;
  range.value2 = detail.addOnHigh;
  range.highText = highText;
  range.lowText = lowText;
  in_.lookup.rangeRecords->back()->ranges.push_back(std::move(range));
}
