/*
 * Locates, steps through and checks the variable-length groups of a street-name list, working
 * directly on the caller's bytes. A walk begins at a position from FirstStreetNameEntry or
 * FindStreetNameGroup; NextStreetNameEntry then moves it on, and StreetNameEntryText gives the
 * names at each stop. Stepping, text and the check all measure a group through ExtentOf, so they
 * agree on where it ends. Nothing is kept between calls, and positions point into the list itself,
 * so they last no longer than its memory.
 */
#include "database/access/street_name_list.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "database/access/directory_access.h"
#include "database/access/name_text_alphabet.h"

namespace {

// One opening byte plus 36 slots of 6 bytes: 1 + 216 = 217.
constexpr std::size_t kHeaderSize = 217;
constexpr std::size_t kCheckpointSlots = 36;
constexpr std::size_t kCheckpointSize = 6;
constexpr std::uint32_t kEmptySlot = 0xFFFFFFFF;
constexpr std::uint8_t kCommonReference = 0x7F;
constexpr std::size_t kCommonReferenceSize = 3;
constexpr std::uint8_t kLongHead = 0x40;

std::uint32_t Little32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool IsCommonReference(std::uint8_t head) { return (head & kCommonReference) == kCommonReference; }

// The bytes before the group's names, and the bytes of the whole group; 0
// when its head is cut by the end.
struct GroupExtent {
  std::size_t head;
  std::size_t size;
};

// Needs group before end, since the head byte is read at once. The size is what the head claims
// and may run past end, so callers compare it with the room left.
GroupExtent ExtentOf(const std::uint8_t* group, const std::uint8_t* end) {
  const std::size_t room = static_cast<std::size_t>(end - group);
  // Tested before the long form because 0x7F and 0xFF also have the 0x40 bit set. This limits a
  // long group to head bits 0x3E: 0x7E 0xFF gives 0x3EFF, or 16127 name bytes.
  if (IsCommonReference(group[0])) return {kCommonReferenceSize, kCommonReferenceSize};
  if ((group[0] & kLongHead) == 0) return {1, 1 + (group[0] & 0x3Fu)};
  if (room < 2) return {0, 0};
  return {2, 2 + ((group[0] & 0x3Fu) << 8 | group[1])};
}

}  // namespace

std::size_t StreetNameListHeaderSize() { return kHeaderSize; }

const std::uint8_t* FirstStreetNameEntry(std::span<const std::uint8_t> list, std::int32_t& number) {
  if (list.size() < kHeaderSize) return nullptr;
  for (std::size_t slot = 0; slot < kCheckpointSlots; ++slot) {
    const std::uint8_t* entry = list.data() + 1 + kCheckpointSize * slot;
    const std::uint32_t offset = Little32(entry);
    if (offset == kEmptySlot) continue;
    // The first used slot decides alone: an offset past the list ends the search here, while
    // NearestCheckpoint passes over such a slot.
    if (offset >= list.size()) return nullptr;
    number = static_cast<std::int32_t>(entry[4] | entry[5] << 8);
    return list.data() + offset;
  }
  return nullptr;
}

const std::uint8_t* NextStreetNameEntry(const std::uint8_t* group, const std::uint8_t* end) {
  if (group == nullptr || group >= end) return nullptr;
  const GroupExtent extent = ExtentOf(group, end);
  if (extent.size == 0 || extent.size > static_cast<std::size_t>(end - group)) return nullptr;
  // After a last group that ends exactly at end this is end itself, not null; it must not be read,
  // and the next step from it gives null.
  return group + extent.size;
}

std::span<const std::uint8_t> StreetNameEntryText(const std::uint8_t* group, const std::uint8_t* end,
                                                  const DirectoryAccess* directory) {
  if (group == nullptr || group >= end) return {};
  const GroupExtent extent = ExtentOf(group, end);
  const std::size_t room = static_cast<std::size_t>(end - group);
  if (IsCommonReference(group[0])) {
    if (directory == nullptr || room < kCommonReferenceSize) return {};
    return directory->GetCommonStreetName(static_cast<std::uint32_t>(group[1] << 8 | group[2]));
  }
  // Rules out a head with no byte after it, which also keeps the subtraction below from wrapping.
  if (extent.head == 0 || extent.head >= room) return {};
  return {group + extent.head, std::min(extent.size, room) - extent.head};
}

// The checkpoint of the highest number up to n that points into the list
// (the first of equal ones), its number in number; null for none.
const std::uint8_t* NearestCheckpoint(std::span<const std::uint8_t> list, std::int32_t n, std::int32_t& number) {
  if (list.size() < kHeaderSize) return nullptr;
  const std::uint8_t* nearest = nullptr;
  for (std::size_t slot = 0; slot < kCheckpointSlots; ++slot) {
    const std::uint8_t* entry = list.data() + 1 + kCheckpointSize * slot;
    const std::uint32_t offset = Little32(entry);
    if (offset == kEmptySlot || offset >= list.size()) continue;
    const auto at = static_cast<std::int32_t>(entry[4] | entry[5] << 8);
    // number is compared only once a checkpoint has been taken, so the caller's initial value
    // never matters. Requiring a strictly higher number keeps the first of equal ones.
    if (at > n || (nearest != nullptr && at <= number)) continue;
    nearest = list.data() + offset;
    number = at;
  }
  return nearest;
}

// Walked to from the nearest checkpoint before it, each trusted for its
// number, or from the first entry.
const std::uint8_t* FindStreetNameGroup(std::span<const std::uint8_t> list, std::int32_t n) {
  // A plain list opens with 0x80 or 0xC0 and has no groups to number, so it is turned away here.
  if (n < 0 || list.empty() || list[0] != 0) return nullptr;
  const std::uint8_t* end = list.data() + list.size();
  std::int32_t number = 0;
  const std::uint8_t* group = NearestCheckpoint(list, n, number);
  if (group == nullptr) {
    if (list.size() <= kHeaderSize) return nullptr;
    group = list.data() + kHeaderSize;
    number = 0;
  }
  // Steps forward only, which works because the start is never numbered above n: for n = 120 with
  // checkpoints at 100 and 150, it takes 20 steps from 100.
  for (; group != nullptr && number < n; ++number) group = NextStreetNameEntry(group, end);
  // The walk may stop at end when the list holds exactly n groups, numbered 0 to n - 1; that is no
  // group either.
  return group != nullptr && group < end ? group : nullptr;
}

namespace {

// The alphabet marks the codes it does not use with '~'.
constexpr char kUnusedNameCode = '~';
constexpr std::uint8_t kPlainMarkerA = 0x80, kPlainMarkerB = 0xC0;
constexpr std::uint8_t kLongestPlainPiece = 127;

// The names of an own group: counted strings of name codes, back to back.
bool NamesWhole(std::span<const std::uint8_t> names) {
  for (std::size_t at = 0; at < names.size();) {
    const std::size_t count = names[at];
    // The count must fit in the bytes after it: with 5 bytes from at, a count of 4 is the largest
    // allowed. A group without any names passes.
    if (count == 0 || count > names.size() - at - 1) return false;
    for (std::size_t i = at + 1; i <= at + count; ++i) {
      if (names[i] >= NameTextAlphabet.size() || NameTextAlphabet[names[i]] == kUnusedNameCode) return false;
    }
    at += 1 + count;
  }
  return true;
}

// The plain form of a list: a marker, each street's names as one name
// (pieces of 1 to 127 bytes, a zero byte after them), a closing marker.
bool PlainNamesWhole(std::span<const std::uint8_t> list, std::int32_t streets) {
  std::size_t at = 1;
  for (std::int32_t street = 0; street < streets; ++street) {
    if (at >= list.size() || list[at] == 0) return false;
    while (at < list.size() && list[at] != 0) {
      // Both markers are above 127, so a closing marker met before enough names have been read
      // fails here.
      if (list[at] > kLongestPlainPiece) return false;
      at += 1 + std::size_t{list[at]};
    }
    // A piece length that jumps past the list ends the inner loop and is caught here, before the
    // zero byte is stepped over.
    if (at >= list.size()) return false;
    ++at;
  }
  return at < list.size() && (list[at] == kPlainMarkerA || list[at] == kPlainMarkerB);
}

}  // namespace

std::string StreetNameListProblem(std::span<const std::uint8_t> list, std::int32_t streets, std::size_t commonGroups) {
  if (!list.empty() && (list[0] == kPlainMarkerA || list[0] == kPlainMarkerB)) {
    return PlainNamesWhole(list, streets) ? std::string() : "a plain street-name list that breaks its markers";
  }
  if (list.size() < kHeaderSize || list[0] != 0) return "a street-name list without its head";
  for (std::size_t slot = 0; slot < kCheckpointSlots; ++slot) {
    const std::uint32_t offset = Little32(list.data() + 1 + kCheckpointSize * slot);
    if (offset != kEmptySlot && (offset < kHeaderSize || offset >= list.size())) {
      return "a street-name list checkpoint past the list";
    }
  }
  const std::uint8_t* end = list.data() + list.size();
  std::int32_t groups = 0;
  // Starts at group 0 and ignores the checkpoints, so every group is measured and counted.
  for (const std::uint8_t* group = list.data() + kHeaderSize; group < end; ++groups) {
    const GroupExtent extent = ExtentOf(group, end);
    // Must come before the group's content is looked at: it guarantees that the two reference
    // bytes or the names read below lie within the list.
    if (extent.size == 0 || extent.size > static_cast<std::size_t>(end - group)) return "a street-name group cut by the end";
    if (IsCommonReference(group[0])) {
      // Without common groups loaded (earlier formats) a reference reads as
      // no names.
      if (commonGroups != 0 && static_cast<std::size_t>(group[1] << 8 | group[2]) >= commonGroups) {
        return "a reference to a common street group the directory does not hold";
      }
    } else if (!NamesWhole({group + extent.head, extent.size - extent.head})) {
      return "a street name of no codes or of codes the name alphabet does not hold";
    }
    group += extent.size;
  }
  if (groups != streets) return "another number of street-name groups than streets";
  return {};
}
