// The street-name entries of alternate-name records.

#include "result/standardization/alternate_street_names.h"

#include <array>
#include <span>

#include "database/access/directory_text.h"
#include "database/access/loaded_directory.h"
#include "database/access/street_name_list.h"
#include "database/open/ams_database.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "street/binary/header_info.h"
#include "support/fixed_text.h"

namespace {

// The record at the header's signed offset from the list, with its three
// code bytes in the list's section; null otherwise.
const std::uint8_t* RecordOf(const vqm::HeaderInfo& record, std::int32_t zip, AmsDatabase& database) {
  const std::span<const std::uint8_t> at = database.ZipStreetDataAt(zip, record.dataOffset);
  // Callers read bytes 0 to 2 without a check of their own, so a shorter remainder counts as no
  // record.
  return at.size() >= 3 ? at.data() : nullptr;
}

// The compact list's group the record names.
const std::uint8_t* GroupOf(const vqm::HeaderInfo& record, std::int32_t zip, AmsDatabase& database,
                            std::span<const std::uint8_t> list) {
  // A number of zero or more is looked up in the list; a negative one means the record is found by
  // its offset, and is accepted only if it lies inside this list.
  if (record.number >= 0) return FindStreetNameGroup(list, record.number);
  const std::uint8_t* at = RecordOf(record, zip, database);
  return at != nullptr && at >= list.data() && at < list.data() + list.size() ? at : nullptr;
}

}  // namespace

StreetNameEntryCodes PointAtStreetNameEntry(vqm::HeaderInfo& record, std::int32_t zip, AmsDatabase& database) {
  const std::uint8_t* entry = RecordOf(record, zip, database);
  // Without a readable record the codes already held in the header are returned and its
  // recordPointer is left unchanged.
  if (entry == nullptr) return {record.firstByte, record.lowNibble2, record.lowNibble3};
  record.recordPointer = entry;
  // Only the low half of the second and third bytes is code: 0x2B gives 0x0B.
  return {entry[0], entry[1] & 0x0F, entry[2] & 0x0F};
}

std::string StreetNameOfRecord(const vqm::HeaderInfo& record, std::int32_t zip, AmsDatabase& database) {
  const std::span<const std::uint8_t> list = database.ZipStreetNameList(zip, false);
  std::array<char, kDirectoryNameLength + 1> out{};
  // The compact form needs both the option and a list whose first byte is 0; any other list is
  // read through name offsets.
  if (lookupOptions.Get(Option::kCompactLists) != 0 && !list.empty() && list[0] == 0) {
    const std::uint8_t* group = GroupOf(record, zip, database, list);
    if (group == nullptr) return {};
    // The end of the list is passed along as the bound for reading the entry.
    const std::span<const std::uint8_t> text = StreetNameEntryText(group, list.data() + list.size(), &LoadedDirectory());
    if (!text.empty()) DecodeDirectoryText(text, 0, out.data(), false);
  } else {
    const std::int32_t offset = GetNameOffset(list, record.number);
    if (offset >= 0) DecodeDirectoryText(list, offset, out.data(), false);
  }
  // The buffer starts zeroed, so a name that was not found or not decoded comes back as an empty
  // string.
  return std::string(FixedText(out));
}
