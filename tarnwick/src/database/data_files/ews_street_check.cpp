/*
 * Looks up a ZIP Code in the index image and tests a street against that ZIP Code's entries.
 * FindEwsEntry comes first and yields the node whose offset and count MatchesEwsStreet uses to
 * walk the entries image; each entry in turn points into the names image. The table is only read
 * here.
 */
#include "database/data_files/ews_street_check.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "database/access/coded_words.h"

namespace {

constexpr int kExactMatchLevel = 18;
constexpr std::size_t kNameLimit = 41;
constexpr std::size_t kEntryHead = 8;

std::uint32_t ReadLe(const std::vector<std::uint8_t>& image, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  // Starts at the highest byte: the bytes 34 12 give 0x12, then 0x1234. The caller checks the
  // bounds.
  for (std::size_t i = width; i > 0; --i) value = value << 8 | image[at + i - 1];
  return value;
}

// The stored name at the offset: up to its NUL, at most 41 characters,
// never past the image.
std::string_view StoredName(const std::vector<std::uint8_t>& names, std::uint32_t offset) {
  if (offset >= names.size()) return {};
  const char* begin = reinterpret_cast<const char*>(names.data()) + offset;
  std::size_t length = 0;
  while (length < kNameLimit && offset + length < names.size() && begin[length] != '\0') ++length;
  return {begin, length};
}

// A stored 0 accepts whatever the input has: item 0, 5, 0 matches input 3, 5, 1 if 5 is a known
// suffix code.
bool PartMatches(int stored, int input, bool (*known)(int)) { return stored == 0 || (stored == input && known(stored)); }

bool ItemMatches(const EwsItem& item, const EwsPartCodes& input) {
  return PartMatches(item.pre, input.pre, IsDirectionalCode) && PartMatches(item.suffix, input.suffix, IsSuffixCode) &&
         PartMatches(item.post, input.post, IsDirectionalCode);
}

}  // namespace

std::optional<EwsIndexEntry> FindEwsEntry(const EwsTable& table, std::int32_t zip) {
  // A shorter image would make the unsigned subtraction below wrap round to a huge node count.
  if (table.index.size() < EwsHeader::ByteSize()) return std::nullopt;
  std::size_t low = 0, high = (table.index.size() - EwsHeader::ByteSize()) / EwsZipEntry::ByteSize();
  while (low < high) {
    // The search needs ascending ZIP Codes. An image of 36 bytes holds (36 - 6) / 10 = 3 nodes,
    // and the first probe is node 1 at byte 16.
    const std::size_t middle = low + (high - low) / 2;
    const std::size_t at = EwsHeader::ByteSize() + EwsZipEntry::ByteSize() * middle;
    const std::int32_t found = static_cast<std::int32_t>(ReadLe(table.index, at, 4));
    if (found == zip)
      return EwsIndexEntry{found, ReadLe(table.index, at + 4, 4), static_cast<std::uint16_t>(ReadLe(table.index, at + 8, 2))};
    if (found < zip) low = middle + 1;
    else high = middle;
  }
  return std::nullopt;
}

bool MatchesEwsStreet(const EwsTable& table, const EwsIndexEntry& entry, const EwsPartCodes& input,
                      std::string_view streetName, const EwsPartCodes& matched, int matchLevel) {
  if (matchLevel >= kExactMatchLevel || input == matched) return false;
  const std::vector<std::uint8_t>& entries = table.entries;
  std::size_t offset = entry.first;
  for (std::uint16_t n = 0; n < entry.count && offset + kEntryHead <= entries.size(); ++n) {
    const std::size_t size = ReadLe(entries, offset, 2);
    const std::size_t items = ReadLe(entries, offset + 2, 2);
    // The size must cover the items, since the constructor below reads by count alone; being at
    // least 8, it also moves the walk forward each time.
    if (size < kEntryHead + 3 * items || offset + size > entries.size()) return false;
    if (StoredName(table.names, ReadLe(entries, offset + 4, 4)) == streetName) {
      const EwsEntry stored(entries.data() + offset);
      for (std::size_t i = 0; i < stored.Count(); ++i)
        if (ItemMatches(stored.GetItem(i), input)) return true;
      // ParseEwsRecords makes one entry per name within a ZIP Code, so no later entry needs a
      // look.
      return false;
    }
    offset += size;
  }
  return false;
}
