/*
 * Decodes the packed fields of street records and detail entries, and checks that a record's whole
 * chain of entries stays inside the current street data. The decoders read raw bytes with no
 * bounds check of their own. DetailEntriesInside therefore first makes sure that the record's
 * fixed bytes are held, then steps through the entries by their computed sizes and has
 * AssignedListInside check the list of each.
 */
#include "street/assignment/zip4_assignment.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "database/access/street_data_records.h"

namespace {

// The entry bytes of the four record types, before the extension.
constexpr std::size_t kAssignedEntryBytes[] = {12, 16, 26, 14};
constexpr std::size_t kAssignedExtensionBytes = 3;
// Bytes 0-5 are read to size an entry.
constexpr std::size_t kAssignedEntryHead = 6;

// An entry that lists nothing passes; otherwise the lookup must find the list and report exactly
// the count that the entry gives.
bool AssignedListInside(const StreetDataRecords& data, const std::uint8_t* entry) {
  const std::int32_t listed = DetailEntryListCount(entry);
  if (listed == 0) return true;
  std::int32_t held = 0;
  return data.GetStreetRecordSlot(entry, held) != nullptr && held == listed;
}

}  // namespace

int RecordRangeType(const std::uint8_t* record) { return record[1] >> 4; }

std::int32_t DetailEntryCount(const std::uint8_t* record) { return record[11] | record[12] << 8; }

std::size_t DetailEntrySize(int type, const std::uint8_t* entry) {
  // The mask keeps any type nibble inside the four-element table. A type 2 entry with bit 6 set
  // takes 26 + 3 = 29 bytes.
  const std::size_t base = kAssignedEntryBytes[type & 3];
  return (entry[5] & kEntryExtension) != 0 ? base + kAssignedExtensionBytes : base;
}

std::uint16_t DetailEntryWord(const std::uint8_t* entry) {
  return static_cast<std::uint16_t>(entry[0] << 8 | entry[1]);
}

std::int32_t DetailEntryListCount(const std::uint8_t* entry) { return entry[2] | entry[3] << 8; }

bool DetailEntriesInside(const StreetDataRecords& data, const std::uint8_t* record) {
  if (!data.HoldsStreetData(record, kStreetRecordBytes)) return false;
  const std::int32_t listed = DetailEntryCount(record);
  if (listed == 0) return true;
  std::int32_t count = 0;
  const std::uint8_t* first = data.GetDetailRecord(record, count);
  if (first == nullptr) return false;
  const std::span<const std::uint8_t> area = data.StreetDataFrom(first);
  const int type = RecordRangeType(record);
  std::size_t at = 0;
  for (std::int32_t i = 0; i < listed; ++i) {
    // Byte 5 decides the size, so six bytes must remain before it is read. The offset never passes
    // the area's size, so the unsigned subtraction cannot wrap.
    if (area.size() - at < kAssignedEntryHead) return false;
    const std::uint8_t* entry = area.data() + at;
    const std::size_t size = DetailEntrySize(type, entry);
    if (area.size() - at < size || !AssignedListInside(data, entry)) return false;
    at += size;
  }
  return true;
}
