#pragma once
// An index over one group list (name_lists.h) as a scan of every group
// reads it: each group with the place of its first byte, the codes and
// length of each of its names, and what lies between it and the next
// group. A search with a score bound (name_score_bound.h) visits only the
// groups holding a name the bound lets score, with the same result as the
// scan of every group. Built once per list; read-only afterwards, so any
// number of searches may share it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "addons/dirsearch/name_lists.h"

namespace dse {

// One name of a group: a bit for each code below 64 it holds, and its length.
struct IndexedGroupName {
  std::uint64_t codes = 0;
  std::uint8_t length = 0;
};

// What the scan meets between a group and the next one.
inline constexpr std::uint8_t kGapHoldsZero = 1;
inline constexpr std::uint8_t kGapHoldsSection = 2;
inline constexpr std::uint8_t kGapEndsList = 4;

struct IndexedGroup {
  std::uint32_t at = 0;         // the group's first byte, from the list's first byte
  std::uint32_t firstName = 0;  // its names in Names()
  std::uint32_t endName = 0;
  std::uint64_t codes = 0;      // every code below 64 its names hold
  std::uint8_t after = 0;       // the gap marks after it
  bool wide = false;            // a name holds a code of 64 or more: always compared
  bool stops = false;           // the scan ends inside it (a damaged name): nothing offered
};

inline constexpr std::uint8_t kWidestMaskedGroupCode = 63;

class GroupListIndex {
 public:
  // The index of the list from its first byte (the scan starts after it).
  explicit GroupListIndex(std::span<const std::uint8_t> list);

  // Whether the index was built from these bytes and a scan of them reads
  // no shared-group reference (a scan that enters one is not indexed).
  bool Covers(std::span<const std::uint8_t> list) const {
    return covered_ && list.data() == data_ && list.size() == size_;
  }
  std::span<const std::uint8_t> List() const { return {data_, size_}; }
  std::span<const IndexedGroup> Groups() const { return groups_; }
  std::span<const IndexedGroupName> Names() const { return names_; }

 private:
  bool ReadGroup(std::span<const std::uint8_t> list, std::size_t& at, IndexedGroup& group);
  static std::uint8_t ReadGap(std::span<const std::uint8_t> list, std::size_t& at);

  std::vector<IndexedGroup> groups_;
  std::vector<IndexedGroupName> names_;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  bool covered_ = true;
};

inline GroupListIndex::GroupListIndex(std::span<const std::uint8_t> list) : data_(list.data()), size_(list.size()) {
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
    if (!whole || (group.after & kGapEndsList) != 0) return;
  }
}

// The names of the group at the place, as the scan of one group reads
// them: false when the scan ends inside it.
inline bool GroupListIndex::ReadGroup(std::span<const std::uint8_t> list, std::size_t& at, IndexedGroup& group) {
  group.at = static_cast<std::uint32_t>(at);
  group.firstName = group.endName = static_cast<std::uint32_t>(names_.size());
  for (;;) {
    if (at >= list.size()) break;
    const std::uint8_t length = list[at];
    if (length == 0) {
      ++at;
      return true;
    }
    if (length > kLongestName || list.size() - at - 1 < length) break;
    IndexedGroupName name;
    name.length = length;
    for (std::size_t i = at + 1; i < at + 1 + length; ++i) {
      if (list[i] > kWidestMaskedGroupCode) {
        group.wide = true;
      } else {
        name.codes |= std::uint64_t{1} << list[i];
      }
    }
    names_.push_back(name);
    group.codes |= name.codes;
    group.endName = static_cast<std::uint32_t>(names_.size());
    at += 1 + length;
  }
  group.stops = true;
  return false;
}

// The marks up to the next group's first byte, as the scan passes them.
inline std::uint8_t GroupListIndex::ReadGap(std::span<const std::uint8_t> list, std::size_t& at) {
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

}  // namespace dse
