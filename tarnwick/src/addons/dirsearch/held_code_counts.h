#pragma once
// How often each name of an index holds each code, a byte a name, and for
// each name the fewest positions that must hold a code the key holds for
// it to score above zero under the credit bound (name_score_bound.h), a
// byte a name for each of the bound's ways. A search adds up the rows of
// the key's codes only, sixteen names a step: that gives each name's count
// of held positions, and so whether its credit sum is above zero, without
// reading its codes. Built once with its index; read-only afterwards.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "addons/dirsearch/name_bytes.h"
#include "addons/dirsearch/name_score_bound.h"

namespace dse {

class HeldCodeCounts {
 public:
  static constexpr std::size_t kIndexedCodes = 64;

  // The rows of the names' codes, in the index's order. A name given no
  // codes is not counted: it reaches any count (its codes are weighed where
  // they are read).
  void Count(std::span<const std::span<const std::uint8_t>> names);

  // How often each name holds the code (below 64), a byte a name, and a
  // whole step of zeros more, so that a walk may read them a step at a
  // time. A name holds at most kLongestName codes, so the sum of the rows of
  // any codes stays below 128 in each byte.
  const std::uint8_t* TimesHeld(std::uint8_t code) const { return timesHeld_.data() + rowOf_[code]; }
  // The fewest held positions of each name the bound's way given, and a
  // whole step of bytes more that no count reaches.
  const std::uint8_t* LeastHeld(std::size_t way) const { return leastHeld_[way].data(); }
  // The rows of the held codes (below 64, a bit each) that some name
  // holds into rows; how many.
  std::size_t HeldRows(std::uint64_t codes, std::array<const std::uint8_t*, kIndexedCodes>& rows) const;

  // The lanes (bit 7 set) of the names from the first of the step whose
  // count of held positions, the sum of the rows, reaches their least one.
  // Both are below 128, so that neither the sum nor each byte's difference
  // with its bit 7 set carries into the next.
  static NameBytes Reached(std::span<const std::uint8_t* const> rows, std::size_t first, const std::uint8_t* least) {
    NameBytes held{};
    for (const std::uint8_t* row : rows) held += LoadNameBytes(row + first);
    return ((held | 0x80) - LoadNameBytes(least + first)) & 0x80;
  }

 private:
  void ListTimesHeld(std::span<const std::span<const std::uint8_t>> names);
  void ListLeastHeld(std::span<const std::span<const std::uint8_t>> names);

  // One row a code some name holds, after a row of zeros that the codes no
  // name holds share.
  std::vector<std::uint8_t> timesHeld_;
  std::array<std::size_t, kIndexedCodes> rowOf_{};
  std::array<std::vector<std::uint8_t>, NameScoreBound::kCountedWays> leastHeld_;
};

}  // namespace dse
