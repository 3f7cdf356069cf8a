/*
 * Walks a group list once and records each group, its names and the marks after it as offsets into
 * the list. The constructor alternates between reading a group and the gap behind it, both
 * advancing one shared position, until the list ends or a group breaks off. The visited and code
 * counts come last because they need the finished tables.
 */
#include "addons/dirsearch/group_list_index.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "addons/dirsearch/name_lists.h"

namespace dse {

GroupListIndex::GroupListIndex(std::span<const std::uint8_t> list) : data_(list.data()), size_(list.size()) {
  std::size_t at = 1;
  for (;;) {
    // Returning here keeps the groups read so far but leaves the visited counts at zero, so
    // callers must check Covers first.
    if (at < list.size() && list[at] == kSharedGroupMark) {
      covered_ = false;
      return;
    }
    IndexedGroup group;
    const bool whole = ReadGroup(list, at, group);
    if (whole) group.after = ReadGap(list, at);
    groups_.push_back(group);
    if (!whole || (group.after & kGapEndsList) != 0) break;
  }
  CountVisitedGroups();
  CountCodes(list);
}

// The names of the group at the place, as the scan of one group reads
// them: false when the scan ends inside it.
bool GroupListIndex::ReadGroup(std::span<const std::uint8_t> list, std::size_t& at, IndexedGroup& group) {
  group.at = static_cast<std::uint32_t>(at);
  group.firstName = group.endName = static_cast<std::uint32_t>(names_.size());
  const auto number = static_cast<std::uint32_t>(groups_.size());
  for (;;) {
    if (at >= list.size()) break;
    const std::uint8_t length = list[at];
    if (length == 0) {
      ++at;
      return true;
    }
    // The subtraction cannot wrap, as at is below the size: with 10 bytes and at 7, two bytes
    // follow, so a length of 3 breaks off.
    if (length > kLongestName || list.size() - at - 1 < length) break;
    IndexedGroupName name;
    name.at = static_cast<std::uint32_t>(at);
    name.group = number;
    name.length = length;
    names_.push_back(name);
    group.endName = static_cast<std::uint32_t>(names_.size());
    at += 1 + length;
  }
  group.stops = true;
  return false;
}

// The marks up to the next group's first byte, as the scan passes them.
std::uint8_t GroupListIndex::ReadGap(std::span<const std::uint8_t> list, std::size_t& at) {
  std::uint8_t marks = 0;
  for (; at < list.size(); ++at) {
    const std::uint8_t b = list[at];
    if (b == 0) {
      marks |= kGapHoldsZero;
    } else if (b == kEndMark) {
      return marks | kGapEndsList;
    } else if (b == kSectionMark) {
      marks |= kGapHoldsSection;
    } else {
      return marks;
    }
  }
  return marks | kGapEndsList;
}

void GroupListIndex::CountVisitedGroups() {
  // Bit 0 stands for stopping at zero and bit 1 for sections, matching the sum in VisitedGroups:
  // way 2 passes a gap holding only zeros.
  for (std::size_t way = 0; way < visited_.size(); ++way) {
    const bool stopAtZero = (way & 1u) != 0, stopAtSection = (way & 2u) != 0;
    std::size_t count = 0;
    for (const IndexedGroup& group : groups_) {
      if (group.stops) break;
      ++count;
      if ((group.after & kGapEndsList) != 0 || ((group.after & kGapHoldsZero) != 0 && stopAtZero) ||
          ((group.after & kGapHoldsSection) != 0 && stopAtSection))
        break;
    }
    visited_[way] = count;
  }
}

void GroupListIndex::CountCodes(std::span<const std::uint8_t> list) {
  std::vector<std::span<const std::uint8_t>> codes;
  codes.reserve(names_.size());
  // Skips the length byte and keeps the order of names_, which Counts() relies on.
  for (const IndexedGroupName& name : names_) codes.push_back(list.subspan(name.at + 1u, name.length));
  counts_.Count(codes);
}

}  // namespace dse
