#pragma once
// The names the word-list comparator (split_comparator.cpp) is sure to
// score zero from their first codes alone.
//
// Where the key's first positions hold one code each and the next holds
// one code as well, the comparator's step at such a position takes a code
// unlike the position, in a name whose code after it is unlike the
// position too, as a lost letter (a substitution) unless the code is like
// the next position, the code or the position is the word space, the code
// is the name's any-code or the position or the next is the unreadable
// code. A lost letter moves one code and one position on, so the step at
// position i reads the name's codes i and i + 1 and the key's positions i
// and i + 1. A name reaches its substitution limit (SubstitutionLimitTable:
// two lost letters for four to six codes, three from seven) when that many
// first steps lose: its comparison then ends with the score zero, whatever
// the key's skips allow and whatever its later codes are.

#include <array>
#include <cstddef>
#include <cstdint>

#include "addons/dirsearch/comparators.h"
#include "addons/dirsearch/match_state.h"
#include "addons/dirsearch/name_bytes.h"

namespace dse {

class FirstStepsLoss {
 public:
  // The name codes the test reads.
  static constexpr std::size_t kReadCodes = 4;

  // How many first steps must lose for a name of the codes (at least
  // kReadCodes of them read) to score zero; 0 when the test does not hold
  // for the name (fewer than four codes, or a word space or any-code among
  // the codes the losing steps take).
  static std::uint8_t StepsFor(const std::uint8_t* codes, std::size_t length) {
    if (length < kReadCodes) return 0;
    const auto steps = static_cast<std::uint8_t>(SubstitutionLimitTable[length]);
    if (steps < 2 || steps > 3) return 0;
    for (std::size_t i = 0; i < steps; ++i) {
      if (codes[i] == kSpaceCode || codes[i] == kAnyCode) return 0;
    }
    return steps;
  }

  // The key's first positions, for the word-list comparator. Taking s
  // steps needs positions 0 to s of one code each, none of them the
  // unreadable code, and none of 0 to s - 1 the word space; the test holds
  // for no name when not even two steps may be taken.
  void Prepare(const KeySpan* first, std::int32_t count) {
    keySteps_ = 0;
    if (first == nullptr) return;
    std::array<std::uint8_t, kReadCodes> key{};
    std::size_t singles = 0;
    for (; singles < kReadCodes && static_cast<std::int32_t>(singles) < count; ++singles) {
      const KeySpan& span = first[singles];
      if (span.codes == nullptr || span.count != 1 || span.codes[0] == kUnreadableCode) break;
      key[singles] = span.codes[0];
    }
    std::size_t steps = 0;
    while (steps + 1 < singles && key[steps] != kSpaceCode) ++steps;
    keySteps_ = steps >= 2 ? static_cast<std::uint8_t>(steps) : 0;
    for (std::size_t i = 0; i < kReadCodes; ++i) keyLanes_[i] = NameBytesOf(key[i]);
  }
  void Clear() { keySteps_ = 0; }

  // Whether the name of the codes, whose steps StepsFor gave, scores zero.
  bool Loses(const std::uint8_t* codes, std::uint8_t steps) const {
    if (steps == 0 || steps > keySteps_) return false;
    for (std::size_t i = 0; i < steps; ++i) {
      const std::uint8_t k = keyLanes_[i][0], next = keyLanes_[i + 1][0];
      if (codes[i] == k || codes[i + 1] == k || codes[i] == next) return false;
    }
    return true;
  }
  // The same for sixteen names at once, from their first four codes and
  // steps, a row each: bit 7 set in the lanes of the names that score zero.
  NameBytes Losing(const std::array<NameBytes, kReadCodes>& codes, NameBytes steps) const {
    const auto loses = [&](std::size_t i) {
      return static_cast<NameBytes>((codes[i] != keyLanes_[i]) & (codes[i + 1] != keyLanes_[i]) &
                                    (codes[i] != keyLanes_[i + 1]));
    };
    if (keySteps_ == 0) return NameBytes{};
    const NameBytes firstTwo = loses(0) & loses(1);
    if (keySteps_ == 2) return firstTwo & static_cast<NameBytes>(steps == 2);
    return firstTwo & (static_cast<NameBytes>(steps == 2) | (static_cast<NameBytes>(steps == 3) & loses(2)));
  }
  // Whether the key lets the test hold for any name.
  bool Holds() const { return keySteps_ != 0; }

 private:
  std::array<NameBytes, kReadCodes> keyLanes_{};  // each key code in every lane
  std::uint8_t keySteps_ = 0;  // how many first steps the key's positions let the test take: 0, 2 or 3
};

}  // namespace dse
