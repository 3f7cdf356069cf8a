// The streets and ranges a lookup's ZIP+4 assignment looked at, kept in the
// running inquiry's candidate list when the caller asked for them.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/address_record.h"
#include "engine/ams_database.h"
#include "engine/street_data_records.h"
#include "engine/range_information.h"
#include "engine/street_record_candidate.h"
#include "engine/street_record_detail.h"
#include "engine/zip5.h"

void ZIP5::RecordStreetForRangeInfo(std::int32_t zip, const StreetRecordCandidate& candidate) {
  // Without a list from the caller nothing is recorded, and this test is the whole cost.
  if (!rangeRecords) return;
  auto record = std::make_shared<vqm::AddressRecord>();
  record->zip = zip;
  record->header.Assign(candidate.primaryRange);
  record->directoryData = Database().ZipStreetNameList(zip, false);
  const std::uint8_t* street = candidate.primaryRange.recordPointer;
  // Reading the byte at offset kRecordFlags takes kRecordFlags + 1 bytes of street data; when they
  // are not held, twoSlot keeps its default.
  if (street != nullptr && Database().HoldsStreetData(street, kRecordFlags + 1))
    record->twoSlot = (street[kRecordFlags] & kRangedAlternateRecord) != 0 ? 1 : 0;
  rangeRecords->push_back(std::move(record));
}

void ZIP5::RecordRangeInformation(std::uint8_t kind, const StreetRecordDetail& detail, const std::string& highText,
                                  const std::string& lowText) {
  // A range belongs to the street pushed last, so RecordStreetForRangeInfo has to run first for
  // that street. With no list, an empty list or a null last record the range is dropped.
  if (!rangeRecords || rangeRecords->empty() || !rangeRecords->back()) return;
  vqm::PrimaryRangeInformation range;
  range.rangeKind = kind;
  range.value1 = detail.addOnLow;
  range.value2 = detail.addOnHigh;
  range.highText = highText;
  range.lowText = lowText;
  rangeRecords->back()->ranges.push_back(std::move(range));
}
