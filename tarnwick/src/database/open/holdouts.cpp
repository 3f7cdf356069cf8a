/*
 * Unpacks fixed-size holdout records into one flat array with an index by ZIP Code, and answers
 * whether a number is listed. FillHoldoutTable decodes into a local table and moves it into the
 * shared holdoutTable only once everything fits; IsHoldoutWithoutDefault then scans the run of a
 * single ZIP Code. The early exits of that scan need each run ordered by value and then by level.
 * Neither function takes a lock.
 */
#include "database/open/holdouts.h"

#include <cctype>
#include <cstring>
#include <string>

HoldoutTable holdoutTable;

namespace {

constexpr std::size_t kHoldoutRecordBytes = 15;
constexpr std::size_t kKeyBytes = 10;

bool IsFifthFormat(std::int32_t formatVersion) { return formatVersion <= 5; }

HoldoutRecord DecodeHoldout(const unsigned char* bytes, std::uint32_t& zip) {
  // The low byte comes first, and bit 0 of the third byte is bit 16 of the ZIP Code: 0x45 0x23
  // 0x03 gives 0x12345 (74565), with level 1 from the next four bits.
  zip = bytes[0] | (bytes[1] << 8) | ((bytes[2] & 0x01u) << 16);
  HoldoutRecord record{};
  record.level = static_cast<std::uint8_t>((bytes[2] >> 1) & 0x0F);
  record.value = static_cast<std::uint16_t>((bytes[3] | (bytes[4] << 8)) & 0x0FFF);
  std::memcpy(record.key, bytes + 5, kKeyBytes);
  return record;
}

// The number as the records hold it: a ten-character number without its
// leading zeros, a shorter text that is not a number right-aligned in ten
// blanks, anything else as it is; NUL-padded to ten bytes.
std::string NormaliseHoldoutNumber(std::string_view number) {
  std::string text(number.substr(0, number.find('\0')));
  // "0000000123" becomes "123"; ten zeros keep their last one and become "0".
  if (text.size() == kKeyBytes && text[0] == '0') {
    const std::size_t first = text.find_first_not_of('0');
    text.erase(0, first == std::string::npos ? kKeyBytes - 1 : first);
  } else if (text.size() < kKeyBytes && !text.empty() && !std::isdigit(static_cast<unsigned char>(text[0]))) {
    text.insert(0, kKeyBytes - text.size(), ' ');
  }
  text.resize(kKeyBytes, '\0');
  return text;
}

}  // namespace

std::size_t HoldoutIndexCapacity(std::int32_t formatVersion) {
  // One entry per ZIP Code of the format's index area and the end entry.
  return (IsFifthFormat(formatVersion) ? 100000u : 300000u) + 1u;
}

std::size_t HoldoutRecordCapacity(std::int32_t formatVersion) {
  return IsFifthFormat(formatVersion) ? 150000u : 600000u;
}

HoldoutFill FillHoldoutTable(std::string_view bytes, std::int32_t formatVersion) {
  holdoutTable.Clear();
  const std::size_t count = bytes.size() / kHoldoutRecordBytes;
  const std::size_t entries = HoldoutIndexCapacity(formatVersion);
  if (count > HoldoutRecordCapacity(formatVersion)) return HoldoutFill::kBeyondCapacity;
  HoldoutTable table;
  table.index.assign(entries, 0);
  table.records.reserve(count);
  std::size_t next = 0;
  for (std::size_t r = 0; r < count; ++r) {
    std::uint32_t zip = 0;
    const HoldoutRecord record =
        DecodeHoldout(reinterpret_cast<const unsigned char*>(bytes.data()) + r * kHoldoutRecordBytes, zip);
    if (zip + 1u >= entries) return HoldoutFill::kBeyondCapacity;
    // Also gives the skipped ZIP Codes empty runs. Records for ZIP Codes 3, 3 and 5 set entries 0
    // to 3 to 0 and entries 4 and 5 to 2; the loop after the records sets the rest to 3. A
    // repeated ZIP Code adds no entry.
    for (; next <= zip; ++next) table.index[next] = static_cast<std::uint32_t>(table.records.size());
    table.records.push_back(record);
  }
  // Every entry after the last ZIP Code ends the runs before it.
  for (; next < entries; ++next) table.index[next] = static_cast<std::uint32_t>(table.records.size());
  holdoutTable = std::move(table);
  return HoldoutFill::kFilled;
}

bool IsHoldoutWithoutDefault(std::int32_t zip, std::string_view number, std::int32_t value, std::int32_t level) {
  // The run's end is read from entry zip + 1, so that entry must exist; an empty table answers
  // false here.
  if (zip < 0 || static_cast<std::size_t>(zip) + 1 >= holdoutTable.index.size()) return false;
  const std::string key = NormaliseHoldoutNumber(number);
  const std::uint32_t end = holdoutTable.index[static_cast<std::size_t>(zip) + 1];
  for (std::uint32_t at = holdoutTable.index[static_cast<std::size_t>(zip)]; at < end && at < holdoutTable.records.size();
       ++at) {
    const HoldoutRecord& record = holdoutTable.records[at];
    if (record.value > value) return false;
    if (record.value < value) continue;
    if (record.level > level) return false;
    if (record.level < level) continue;
    // A ten-character key has no terminating NUL in the record, so the comparison must stop at ten
    // bytes.
    if (std::strncmp(key.c_str(), record.key, kKeyBytes) == 0) return true;
  }
  return false;
}
