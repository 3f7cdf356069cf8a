#pragma once
// The directory's name lists as the directory search reads them. A name is
// a length byte (1 to 32) and that many six-bit codes.
//
// Group directory: byte 0 a mark (0xC0, 0x80 or 0), then groups: one or
// more names closed by a zero byte, or a 4-byte shared-group reference
// (0x40, the group number low byte then high byte, a byte not read) into
// the common firm names. Between groups 0x80 marks a new section and 0xC0
// ends the directory; a zero byte where a group should begin is an empty
// group.
//
// Street-name list: byte 0 is 0, then a 216-byte character index (36
// entries for 0-9 and A-Z: a little-endian 32-bit offset of the character's
// section, 0xFFFFFFFF when empty, and the little-endian 16-bit number of its
// first entry), then the entries from byte 217 until a zero byte. An entry's
// head byte h: (h & 0x7F) == 0x7F is a 3-byte reference to a common street
// name (h, number high byte, low byte); otherwise its names take h & 0x3F
// bytes after h, or with 0x40 set (h & 0x3F) * 256 + the next byte after a
// 2-byte head. 0x80 flags an entry for the whole-list word search.
//
// Every read stays inside the list or name data it was given.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace dse {

inline constexpr std::uint8_t kEndMark = 0xC0;
inline constexpr std::uint8_t kSectionMark = 0x80;
inline constexpr std::uint8_t kSharedGroupMark = 0x40;
inline constexpr std::size_t kSharedGroupReferenceBytes = 4;
inline constexpr std::uint8_t kLongestName = 32;
inline constexpr std::size_t kStreetListHeadBytes = 217;
inline constexpr std::size_t kCharacterIndexEntries = 36;
inline constexpr std::size_t kCharacterIndexEntryBytes = 6;
inline constexpr std::uint8_t kCommonStreetHead = 0x7F;
inline constexpr std::uint8_t kWordSearchFlag = 0x80;

// The name data that lists refer to: the common firm names with the end
// offset of each shared group (group n from the end of group n - 1, group 0
// at the start), and the common street names by number.
struct SharedNameLists {
  std::span<const std::uint8_t> firmNames{};
  std::span<const std::uint32_t> firmGroupEnds{};
  std::function<std::span<const std::uint8_t>(std::uint32_t)> commonStreet{};

  // Shared group n up to the end of the firm name data; empty when there is
  // no such group.
  std::span<const std::uint8_t> SharedGroup(std::uint32_t n) const;
  std::span<const std::uint8_t> CommonStreet(std::uint32_t n) const;
};

// The names of the street-list entry at the offset, which moves past the
// entry (a common street name's from the shared lists, none when they lack
// it); false when the entry does not lie whole in the list.
bool ReadStreetEntry(std::span<const std::uint8_t> list, std::size_t& at, const SharedNameLists* shared,
                     std::span<const std::uint8_t>& names);

// The index slot of a code (0-9 then A-Z), or -1 for any other code.
std::int32_t CharacterIndexSlot(std::uint8_t code);

// Two names' codes are equal up to the length, or up to a zero code at the
// same place in both.
bool SameNameCodes(const std::uint8_t* a, const std::uint8_t* b, std::size_t length);

// Group n of a directory beginning with 0xC0, up to the end of its data (for
// a shared reference the shared group's, with resume the rest of the
// directory after the reference).
bool FindDirectoryGroup(std::span<const std::uint8_t> directory, std::int32_t n, const SharedNameLists& shared,
                        std::span<const std::uint8_t>& group, std::span<const std::uint8_t>& resume);
void CollectGroupFirstNames(std::vector<std::string>& names, std::span<const std::uint8_t> directory);
bool BuildSectionStartMap(std::map<std::int32_t, std::int32_t>& starts, std::span<const std::uint8_t> directory);
bool FindNameInGroup(std::span<const std::uint8_t> names, const std::uint8_t* codes, std::int32_t length,
                     std::int32_t& number);

}  // namespace dse
