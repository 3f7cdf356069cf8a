#pragma once
// An index over one group list (name_lists.h) as a scan of every group
// reads it: each group with its names and what lies between it and the
// next group, each name with its place and length, and the counts of the
// codes each name holds (held_code_counts.h): with them a search with a
// credit bound compares only the names whose credit sum is above zero (the
// scan compares no other), with the same result as the scan of every
// group. Built once per list; read-only afterwards, so any number of
// searches may share it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "addons/dirsearch/held_code_counts.h"
#include "addons/dirsearch/name_lists.h"

namespace dse {

// One name of a group, in the scan's order.
struct IndexedGroupName {
  std::uint32_t at = 0;     // its length byte, from the list's first byte
  std::uint32_t group = 0;  // its group's place in Groups()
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
  std::uint8_t after = 0;       // the gap marks after it
  bool stops = false;           // the scan ends inside it (a damaged name): nothing offered
};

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
  // How many groups the scan of every group visits: it ends at a group it
  // cannot read whole, or after the group followed by the end mark, by a
  // zero byte when it stops at zero or by a section mark when it stops at
  // sections.
  std::size_t VisitedGroups(bool stopAtZero, bool stopAtSection) const {
    return visited_[(stopAtZero ? 1u : 0u) + (stopAtSection ? 2u : 0u)];
  }
  // How often each name holds each code, in Names()'s order.
  const HeldCodeCounts& Counts() const { return counts_; }

 private:
  bool ReadGroup(std::span<const std::uint8_t> list, std::size_t& at, IndexedGroup& group);
  static std::uint8_t ReadGap(std::span<const std::uint8_t> list, std::size_t& at);
  void CountVisitedGroups();
  void CountCodes(std::span<const std::uint8_t> list);

  std::vector<IndexedGroup> groups_;
  std::vector<IndexedGroupName> names_;
  std::array<std::size_t, 4> visited_{};
  HeldCodeCounts counts_;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  bool covered_ = true;
};

}  // namespace dse
