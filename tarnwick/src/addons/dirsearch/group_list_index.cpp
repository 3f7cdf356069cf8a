#include "addons/dirsearch/group_list_index.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "addons/dirsearch/match_state.h"
#include "addons/dirsearch/name_lists.h"
#include "addons/dirsearch/name_score_bound.h"

namespace dse {

GroupListIndex::GroupListIndex(std::span<const std::uint8_t> list) : data_(list.data()), size_(list.size()) {
  std::size_t at = 1;
  for (;;) {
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
  ListTimesHeld(list);
  ListLeastHeld();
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
    if (length > kLongestName || list.size() - at - 1 < length) break;
    IndexedGroupName name;
    name.at = static_cast<std::uint32_t>(at);
    name.group = number;
    name.length = length;
    for (std::size_t i = at + 1; i < at + 1 + length; ++i) {
      if (list[i] == kSpaceCode) ++name.spaces;
    }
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

// For each code below 64 that some name holds, how often each name holds
// it; the row of zeros first.
void GroupListIndex::ListTimesHeld(std::span<const std::uint8_t> list) {
  const std::size_t stride = names_.size() + kNamesAStep;
  std::array<bool, kIndexedCodes> held{};
  for (const IndexedGroupName& name : names_) {
    for (const std::uint8_t c : list.subspan(name.at + 1u, name.length)) {
      if (c < kIndexedCodes) held[c] = true;
    }
  }
  std::size_t rows = 1;
  for (std::size_t c = 0; c < kIndexedCodes; ++c) rowOf_[c] = held[c] ? stride * rows++ : 0;
  timesHeld_.assign(stride * rows, 0);
  for (std::size_t n = 0; n < names_.size(); ++n) {
    for (const std::uint8_t c : list.subspan(names_[n].at + 1u, names_[n].length)) {
      if (c < kIndexedCodes) ++timesHeld_[rowOf_[c] + n];
    }
  }
}

void GroupListIndex::ListLeastHeld() {
  // Above any count of held positions, and below 128 so that a byte-wise
  // comparison of counts against it borrows nothing.
  constexpr std::uint8_t kNeverReached = 127;
  for (std::size_t way = 0; way < leastHeld_.size(); ++way) {
    std::vector<std::uint8_t>& least = leastHeld_[way];
    least.assign(names_.size() + kNamesAStep, kNeverReached);
    for (std::size_t n = 0; n < names_.size(); ++n) {
      least[n] = NameScoreBound::LeastHeldPositions(way, names_[n].spaces, names_[n].length);
    }
  }
}

}  // namespace dse
