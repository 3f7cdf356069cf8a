/*
 * Walks the packed name lists by byte offset: group directories, street-list entries and the
 * shared names they refer to. Each walk steps from one length or mark byte to the next and gives
 * up once an item does not fit its span. The three directory walks share PassGroupNames to get
 * over a group's names, and FindDirectoryGroup alone follows a shared reference, through
 * SharedNameLists. Spans handed back are views of the caller's lists or of the shared data, which
 * must outlive them.
 */
#include "addons/dirsearch/name_lists.h"

#include "addons/dirsearch/match_state.h"

namespace dse {

namespace {

// Passes over the names of a group and its closing zero byte; false when a
// mark, a length above 32 or the end of the list comes first.
bool PassGroupNames(std::span<const std::uint8_t> list, std::size_t& at) {
  while (at < list.size()) {
    const std::uint8_t length = list[at];
    if (length == 0) {
      ++at;
      return true;
    }
    // The marks 0x40, 0x80 and 0xC0 are all above 32, so the length test stops at them too. The
    // offset then stays at the byte that stopped the walk, past the names already read.
    if (length > kLongestName || list.size() - at - 1 < length) return false;
    at += 1 + length;
  }
  return false;
}

bool IsGroupDirectoryStart(std::span<const std::uint8_t> directory) {
  return !directory.empty() && (directory[0] == kEndMark || directory[0] == kSectionMark);
}

}  // namespace

std::span<const std::uint8_t> SharedNameLists::SharedGroup(std::uint32_t n) const {
  std::size_t start = 0;
  if (n != 0) {
    // A number equal to the count of ends passes and starts at the last end; the check below gives
    // nothing when that is also the end of the data.
    if (n > firmGroupEnds.size()) return {};
    start = firmGroupEnds[n - 1];
  }
  if (start >= firmNames.size()) return {};
  return firmNames.subspan(start);
}

std::span<const std::uint8_t> SharedNameLists::CommonStreet(std::uint32_t n) const {
  // Calling an empty std::function would throw.
  if (!commonStreet) return {};
  return commonStreet(n);
}

bool ReadStreetEntry(std::span<const std::uint8_t> list, std::size_t& at, const SharedNameLists* shared,
                     std::span<const std::uint8_t>& names) {
  if (at >= list.size()) return false;
  const std::size_t left = list.size() - at;
  const std::uint8_t head = list[at];
  // Tested before the 0x40 bit, which this head has set as well; a two-byte head therefore gives
  // at most 0x3E * 256 + 255 = 16127 bytes.
  if ((head & kCommonStreetHead) == kCommonStreetHead) {
    if (left < 3) return false;
    const auto number = static_cast<std::uint32_t>(list[at + 1] << 8 | list[at + 2]);
    names = shared != nullptr ? shared->CommonStreet(number) : std::span<const std::uint8_t>{};
    at += 3;
    return true;
  }
  std::size_t headBytes = 1;
  std::size_t size = head & 0x3F;
  if ((head & 0x40) != 0) {
    if (left < 2) return false;
    headBytes = 2;
    // Head 0x41 and next byte 0x05 give 1 * 256 + 5 = 261 bytes of names, and the offset moves by
    // 263.
    size = size * 256 + list[at + 1];
  }
  if (left - headBytes < size) return false;
  // A zero head comes out as an entry without names, so a caller has to look for the list's
  // closing zero itself.
  names = list.subspan(at + headBytes, size);
  at += headBytes + size;
  return true;
}

std::int32_t CharacterIndexSlot(std::uint8_t code) {
  if (code >= kFirstDigitCode && code <= kLastDigitCode) return code - kFirstDigitCode;
  // The letters' codes lie in three runs with gaps between them: 1 to 9 go to slots 10 to 18, 17
  // to 25 to 19 to 27, and 34 to 41 to 28 to 35.
  if (code >= 1 && code <= 9) return 10 + code - 1;
  if (code >= 17 && code <= 25) return 19 + code - 17;
  if (code >= 34 && code <= 41) return 28 + code - 34;
  return -1;
}

bool SameNameCodes(const std::uint8_t* a, const std::uint8_t* b, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == 0) return true;
  }
  return true;
}

bool FindDirectoryGroup(std::span<const std::uint8_t> directory, std::int32_t n, const SharedNameLists& shared,
                        std::span<const std::uint8_t>& group, std::span<const std::uint8_t>& resume) {
  if (directory.empty() || directory[0] != kEndMark || n < 0) return false;
  std::size_t at = 1;
  for (std::int32_t i = 0; i < n; ++i) {
    if (at >= directory.size()) return false;
    const std::uint8_t first = directory[at];
    if (first == kSharedGroupMark) {
      // This jump may pass the end of the data; the size check of the next turn, or the one after
      // the loop, catches it.
      at += kSharedGroupReferenceBytes;
    } else if (first == 0) {
      at += 1;
    } else if (first == kEndMark || first == kSectionMark || !PassGroupNames(directory, at)) {
      return false;
    }
  }
  if (at >= directory.size() || directory[at] == kEndMark || directory[at] == kSectionMark) return false;
  if (directory[at] != kSharedGroupMark) {
    group = directory.subspan(at);
    return true;
  }
  if (directory.size() - at < kSharedGroupReferenceBytes) return false;
  const std::span<const std::uint8_t> target =
      shared.SharedGroup(static_cast<std::uint32_t>(directory[at + 1] | directory[at + 2] << 8));
  if (target.empty()) return false;
  group = target;
  // Written for a shared reference only: for a group held in the directory itself resume keeps the
  // caller's value.
  resume = directory.subspan(at + kSharedGroupReferenceBytes);
  return true;
}

void CollectGroupFirstNames(std::vector<std::string>& names, std::span<const std::uint8_t> directory) {
  if (!IsGroupDirectoryStart(directory)) return;
  std::size_t at = 1;
  while (at < directory.size()) {
    const std::uint8_t first = directory[at];
    if (first == 0) {
      ++at;
      continue;
    }
    // A section mark ends the collection too, so only names ahead of the first one are added; what
    // was collected stays.
    if (first == kEndMark || first == kSectionMark) return;
    if (first == kSharedGroupMark) {
      // Not resolved here: the group keeps its place with an empty name.
      names.emplace_back();
      at += kSharedGroupReferenceBytes;
      continue;
    }
    if (first > kLongestName || directory.size() - at - 1 < first) return;
    names.emplace_back(reinterpret_cast<const char*>(directory.data() + at + 1), first);
    // The offset still stands at the first name's length byte, so the whole group is passed from
    // its beginning.
    if (!PassGroupNames(directory, at)) return;
  }
}

bool BuildSectionStartMap(std::map<std::int32_t, std::int32_t>& starts, std::span<const std::uint8_t> directory) {
  if (!IsGroupDirectoryStart(directory)) return false;
  starts.insert({0, 0});
  std::int32_t section = 0, group = 0;
  std::size_t at = 1;
  while (at < directory.size()) {
    const std::uint8_t first = directory[at];
    if (first == 0) {
      ++at;
    } else if (first == kEndMark) {
      return true;
    } else if (first == kSectionMark) {
      // Maps the new section to the number of groups counted so far: a mark after three groups
      // adds {1, 3}. insert keeps an entry that is already there, so the map should come in empty.
      starts.insert({++section, group});
      ++at;
    } else if (first == kSharedGroupMark) {
      at += kSharedGroupReferenceBytes;
      ++group;
    } else {
      if (!PassGroupNames(directory, at)) return false;
      ++group;
    }
  }
  // The data ran out before an end mark; the sections found until then remain in the map.
  return false;
}

bool FindNameInGroup(std::span<const std::uint8_t> names, const std::uint8_t* codes, std::int32_t length,
                     std::int32_t& number) {
  std::size_t at = 0;
  for (std::int32_t i = 0; at < names.size(); ++i) {
    const std::uint8_t size = names[at];
    if (size == 0 || size > kLongestName || names.size() - at - 1 < size) return false;
    if (size == length && SameNameCodes(names.data() + at + 1, codes, size)) {
      // The name's place in the group, from 0; the first of equal names wins, and number is
      // untouched when none fits.
      number = i;
      return true;
    }
    at += 1 + size;
  }
  return false;
}

}  // namespace dse
