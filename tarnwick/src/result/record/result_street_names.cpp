// Street names of a lookup result, decoded from the street-name list of a
// ZIP Code's street data.

#include <array>
#include <span>

#include "database/access/directory_text.h"
#include "database/access/loaded_directory.h"
#include "database/access/street_name_list.h"
#include "database/open/ams_database.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"

namespace {

// The group of the wanted number in a compact list; null when the list
// ends before it.
const std::uint8_t* CompactGroup(std::span<const std::uint8_t> list, std::int32_t wanted) {
  const std::uint8_t* end = list.data() + list.size();
  std::int32_t number = 0;
  const std::uint8_t* group = FirstStreetNameEntry(list, number);
  // The first entry may already stand past the wanted number, or there may be none; the walk then
  // restarts right behind the header at number 0. Otherwise it goes on from the entry found:
  // wanted 7 from entry 4 takes three steps. A list no longer than its header has no groups.
  if (group == nullptr || wanted < number) {
    if (list.size() <= StreetNameListHeaderSize()) return nullptr;
    group = list.data() + StreetNameListHeaderSize();
    number = 0;
  }
  while (group != nullptr && number < wanted) {
    group = NextStreetNameEntry(group, end);
    ++number;
  }
  return group;
}

}  // namespace

bool LookupResult::WantsStreetNames() const {
  // The status is compared with its trailing blank, so a text holding just "A" does not match.
  const std::string_view status = FixedText(lacsStatusText);
  return namesWanted != 0 || status == "A " || status == "92" || suiteLinkCodes[kSuiteLinkIndicator] == 'Y';
}

void LookupResult::GetZipStreetName(std::int32_t number, std::int32_t zip, AmsDatabase& database, char* out) const {
  // Cleared first, so that each early return leaves an empty text. The caller must provide at
  // least kDirectoryNameLength bytes.
  std::fill(out, out + kDirectoryNameLength, '\0');
  if (number < 0 || !WantsStreetNames()) return;
  const std::span<const std::uint8_t> list = database.ZipStreetNameList(zip, false);
  if (list.empty()) return;
  if (lookupOptions.Get(Option::kCompactLists) == 0) {
    const std::int32_t offset = GetNameOffset(list, number);
    if (offset >= 0) DecodeDirectoryText(list, offset, out, false);
    return;
  }
  if (list[0] != 0) return;
  const std::uint8_t* group = CompactGroup(list, number);
  if (group == nullptr) return;
  const std::span<const std::uint8_t> text = StreetNameEntryText(group, list.data() + list.size(), &LoadedDirectory());
  if (!text.empty()) DecodeDirectoryText(text, 0, out, false);
}

// A negative code empties both copies of the preferred name. The ZIP Code comes from
// assignedCodes, which must be set before this call.
void LookupResult::SetPreferredStreetName(std::int32_t code, std::int32_t /*index*/, AmsDatabase& database) {
  std::array<char, 64> name{};
  if (code >= 0) GetZipStreetName(code, assignedCodes.zip, database, name.data());
  SetFixedText(preferredStreetName, FixedText(name));
  SetFixedText(preferredStreet.name, FixedText(name));
}

void LookupResult::ReloadHeaderRecords(AmsDatabase& database) {
  if (assignedCodes.zip == 0) return;
  const std::span<const std::uint8_t> streetData = database.ZipStreetNameList(assignedCodes.zip, false);
  if (streetData.empty()) return;
  // Records are appended to addressRecords in this order, header 0 first and then 4 down to 1.
  // Records already there are kept.
  for (const std::size_t at : {0U, 4U, 3U, 2U, 1U}) {
    if (headers[at]) AddHeaderRecord(headers[at], streetData, database);
  }
}

void LookupResult::AddHeaderRecord(const std::shared_ptr<vqm::HeaderInfo>& header,
                                   std::span<const std::uint8_t> streetData, AmsDatabase& database) {
  if (!header) return;
  const std::span<const std::uint8_t> at = database.ZipStreetDataAt(assignedCodes.zip, header->dataOffset);
  // Three bytes are read below, so a shorter remainder adds no record.
  if (at.size() < 3) return;
  const std::uint8_t* record = at.data();
  header->recordPointer = record;
  header->firstByte = record[0];
  header->lowNibble2 = record[1] & 0x0F;
  header->lowNibble3 = record[2] & 0x0F;
  // Built after the header's fields are refreshed, since it takes the header as its source.
  addressRecords.push_back(std::make_shared<vqm::AddressRecord>(*header, streetData, &LoadedDirectory()));
}

void LookupResult::SetFirmNameText(std::int32_t firm, AmsDatabase& database) {
  if (namesWanted == 0) return;
  // One byte is held back so that the last place can take the terminator.
  database.GetFirmNameText(firm, streetNameText.data(), streetNameText.size() - 1);
  streetNameText.back() = '\0';
}
