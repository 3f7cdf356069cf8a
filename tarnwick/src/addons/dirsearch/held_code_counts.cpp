#include "addons/dirsearch/held_code_counts.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "addons/dirsearch/match_state.h"
#include "addons/dirsearch/name_lists.h"

namespace dse {

void HeldCodeCounts::Count(std::span<const std::span<const std::uint8_t>> names) {
  ListTimesHeld(names);
  ListLeastHeld(names);
}

std::size_t HeldCodeCounts::HeldRows(std::uint64_t codes, std::array<const std::uint8_t*, kIndexedCodes>& rows) const {
  // A code no name holds adds nothing: its row is the row of zeros.
  std::size_t count = 0;
  for (; codes != 0; codes &= codes - 1) {
    const auto code = static_cast<std::size_t>(std::countr_zero(codes));
    if (rowOf_[code] != 0) rows[count++] = timesHeld_.data() + rowOf_[code];
  }
  return count;
}

// For each code below 64 that some name holds, how often each name holds
// it; the row of zeros first.
void HeldCodeCounts::ListTimesHeld(std::span<const std::span<const std::uint8_t>> names) {
  const std::size_t stride = names.size() + kNamesAStep;
  std::array<bool, kIndexedCodes> held{};
  for (const std::span<const std::uint8_t> codes : names) {
    for (const std::uint8_t c : codes) {
      if (c < kIndexedCodes) held[c] = true;
    }
  }
  std::size_t rows = 1;
  for (std::size_t c = 0; c < kIndexedCodes; ++c) rowOf_[c] = held[c] ? stride * rows++ : 0;
  timesHeld_.assign(stride * rows, 0);
  for (std::size_t n = 0; n < names.size(); ++n) {
    for (const std::uint8_t c : names[n]) {
      if (c < kIndexedCodes) ++timesHeld_[rowOf_[c] + n];
    }
  }
}

void HeldCodeCounts::ListLeastHeld(std::span<const std::span<const std::uint8_t>> names) {
  // Above any count of held positions, and below 128 so that a byte-wise
  // comparison of counts against it borrows nothing.
  constexpr std::uint8_t kNeverReached = 127;
  for (std::vector<std::uint8_t>& least : leastHeld_) least.assign(names.size() + kNamesAStep, kNeverReached);
  // The least counts by word spaces and length, each worked out once.
  constexpr std::size_t kLengths = kLongestName + 1;
  constexpr std::uint8_t kUnknown = UINT8_MAX;
  std::vector<std::uint8_t> known(leastHeld_.size() * kLengths * kLengths, kUnknown);
  for (std::size_t n = 0; n < names.size(); ++n) {
    const std::span<const std::uint8_t> codes = names[n];
    const auto spaces = static_cast<std::size_t>(std::count(codes.begin(), codes.end(), kSpaceCode));
    for (std::size_t way = 0; way < leastHeld_.size(); ++way) {
      std::uint8_t& least = leastHeld_[way][n];
      if (codes.empty()) {
        least = 0;
      } else if (codes.size() >= kLengths) {
        least = NameScoreBound::LeastHeldPositions(way, static_cast<std::int32_t>(spaces), codes.size());
      } else {
        std::uint8_t& count = known[(way * kLengths + spaces) * kLengths + codes.size()];
        if (count == kUnknown)
          count = NameScoreBound::LeastHeldPositions(way, static_cast<std::int32_t>(spaces), codes.size());
        least = count;
      }
    }
  }
}

}  // namespace dse
