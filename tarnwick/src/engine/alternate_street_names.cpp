// The street-name entries of alternate-name records.

#include "engine/alternate_street_names.h"

#include <array>
#include <span>

#include "engine/ams_database.h"
#include "engine/directory_text.h"
#include "engine/fixed_text.h"
#include "engine/header_info.h"
#include "engine/loaded_directory.h"
#include "engine/lookup_options.h"
#include "engine/lookup_result.h"
#include "engine/street_name_list.h"

namespace {

// Finds a record's entry in its ZIP's street-name list, to read the entry's codes or decode its
// name. Entries are reached by the record's byte offset, or by its number when the list is not in
// the compact form.
constexpr int kCompactNameListPosition = 51;

// The record's entry within the list, or null.
const std::uint8_t* EntryOf(const vqm::HeaderInfo& record, std::span<const std::uint8_t> list) {
  if (record.dataOffset < 0) return nullptr;
  const auto offset = static_cast<std::size_t>(record.dataOffset);
  // The three bytes read by PointAtStreetNameEntry must lie inside the list.
  if (offset + 3 > list.size()) return nullptr;
  return list.data() + offset;
}

}  // namespace

// Without a usable entry the codes already in the record are returned and recordPointer is
// unchanged. Otherwise recordPointer points into the list and owns nothing.
StreetNameEntryCodes PointAtStreetNameEntry(vqm::HeaderInfo& record, std::int32_t zip, AmsDatabase& database) {
  const std::uint8_t* entry = EntryOf(record, database.ZipStreetNameList(zip, false));
  if (entry == nullptr) return {record.firstByte, record.lowNibble2, record.lowNibble3};
  record.recordPointer = entry;
  return {entry[0], entry[1] & 0x0F, entry[2] & 0x0F};
}

std::string StreetNameOfRecord(const vqm::HeaderInfo& record, std::int32_t zip, AmsDatabase& database) {
  const std::span<const std::uint8_t> list = database.ZipStreetNameList(zip, false);
  std::array<char, kDirectoryNameLength + 1> out{};
  // The compact form needs both the option and a zero first byte in the list.
  if (lookupOptions.Get(kCompactNameListPosition) != 0 && !list.empty() && list[0] == 0) {
    const std::uint8_t* entry = EntryOf(record, list);
    if (entry == nullptr) return {};
    const std::span<const std::uint8_t> text = StreetNameEntryText(entry, list.data() + list.size(), &LoadedDirectory());
    if (!text.empty()) DecodeDirectoryText(text, 0, out.data(), false);
  } else {
    const std::int32_t offset = GetNameOffset(list, record.number);
    // When no name is found, the zero-filled buffer yields an empty string.
    if (offset >= 0) DecodeDirectoryText(list, offset, out.data(), false);
  }
  return std::string(FixedText(out));
}
