#pragma once
// The names the word-list comparator (split_comparator.cpp) is sure to
// score zero from their first codes alone.
//
// The comparator walks the key's leading run of positions of one code each
// (those followed by a position of one code as well) in one loop
// (SingleCodeRun), from the name's first code. At position i it takes the
// name's code i as alike when it equals the position's code or is the
// name's any-code, and moves on to position i + 1 and code i + 1. It takes
// the code as a lost letter (a substitution), and moves on just as well,
// when the code is not the word space, the code is unlike the next
// position and the name's code after it (if there is one) is unlike this
// position, provided neither this position is the word space or the
// unreadable code nor the next one is the unreadable code. Anything else
// (the word space, a code that may be a skipped or swapped letter, the end
// of the name) leaves the loop, and then the comparison may still score.
// A name reaches its substitution limit (SubstitutionLimitTable, by the
// name's length: one lost letter for up to three codes, two for four to
// six, three from seven) when that many letters are lost in the loop: its
// comparison then ends with the score zero, whatever the key's skips allow
// and whatever its later codes are. A comparison the loop abandons earlier
// (no score left to gain) scores zero as well.
//
// The test follows the same walk over the name's first kReadCodes codes: at
// most kReadCodes - 1 positions, as far as the key's run reaches and up to
// the first position that is the word space or the unreadable code or is
// followed by the unreadable code.

#include <algorithm>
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
  static constexpr std::size_t kReadCodes = 8;
  // What the rows of Losing hold past a name's end. A name code or key
  // code of this value ends the walk there, as the end of the name does.
  static constexpr std::uint8_t kPastTheName = 0xFF;
  // What the rows hold for a name's code: the word space ends the walk as
  // the name's end does, and no key code the walk takes is either, so the
  // rows hold both alike.
  static std::uint8_t RowCode(std::uint8_t code) { return code == kSpaceCode ? kPastTheName : code; }

  // The lost letters that end the comparison of a name of the length.
  static std::uint8_t LimitFor(std::size_t length) {
    return static_cast<std::uint8_t>(SubstitutionLimitTable[std::min(length, SubstitutionLimitTable.size() - 1)]);
  }

  // The key's first positions, for the word-list comparator: the positions
  // the walk may take.
  void Prepare(const KeySpan* first, std::int32_t count) {
    keySteps_ = 0;
    if (first == nullptr) return;
    const auto single = [&](std::size_t i) {
      return static_cast<std::int32_t>(i) < count && first[i].codes != nullptr && first[i].count == 1;
    };
    std::size_t steps = 0;
    while (steps + 1 < kReadCodes && single(steps) && single(steps + 1)) {
      const std::uint8_t k = first[steps].codes[0], next = first[steps + 1].codes[0];
      if (k == kSpaceCode || k == kUnreadableCode || k == kPastTheName || next == kUnreadableCode ||
          next == kPastTheName)
        break;
      ++steps;
    }
    keySteps_ = static_cast<std::uint8_t>(steps);
    keyCodes_.fill(0);
    for (std::size_t i = 0; i <= steps && steps > 0; ++i) keyCodes_[i] = first[i].codes[0];
    for (std::size_t i = 0; i < kReadCodes; ++i) keyLanes_[i] = NameBytesOf(keyCodes_[i]);
  }
  void Clear() { keySteps_ = 0; }

  // Whether the name of the codes (length of them) scores zero.
  bool Loses(const std::uint8_t* codes, std::size_t length) const {
    const std::uint8_t limit = LimitFor(length);
    std::uint8_t lost = 0;
    for (std::size_t i = 0; i < keySteps_ && i < length; ++i) {
      const std::uint8_t e = codes[i], k = keyCodes_[i];
      if (e == k || e == kAnyCode) continue;
      if (e == kSpaceCode || e == kPastTheName || e == keyCodes_[i + 1] || (i + 1 < length && codes[i + 1] == k))
        return false;
      if (++lost >= limit) return true;
    }
    return false;
  }
  // The same for the names of the marked lanes (bit 7 set) of sixteen, from
  // their first codes (a row for each of the first CodesRead(), as RowCode
  // gives them, kPastTheName past a name's end) and limits (LimitFor, or 0 for a name the test may
  // not read): bit 7 set in the lanes of the names that score zero.
  NameBytes Losing(NameBytes lanes, const std::array<NameBytes, kReadCodes>& codes, NameBytes limits) const {
    NameBytes walking = static_cast<NameBytes>(((lanes & 0x80) != 0) & (limits != 0));
    NameBytes left = limits, losing{};
    for (std::size_t i = 0; i < keySteps_; ++i) {
      const NameBytes e = codes[i];
      const NameBytes alike = static_cast<NameBytes>((e == keyLanes_[i]) | (e == kAnyCode));
      const NameBytes letterLost =
          static_cast<NameBytes>((e != kPastTheName) & (e != keyLanes_[i + 1]) & (codes[i + 1] != keyLanes_[i]));
      walking &= alike | letterLost;
      const NameBytes lostHere = walking & ~alike;
      left += lostHere;  // each marked lane is 0xFF: one lost letter fewer left
      losing |= lostHere & static_cast<NameBytes>(left == 0);
      walking &= ~losing;
      if (NoLaneMarked(walking)) break;
    }
    return losing;
  }
  // Whether the key lets the test hold for any name.
  bool Holds() const { return keySteps_ != 0; }
  // The name codes Losing reads: the codes of the key's steps and one more.
  std::size_t CodesRead() const { return keySteps_ + 1u; }

 private:
  std::array<std::uint8_t, kReadCodes> keyCodes_{};  // the codes of the key's steps and the one after
  std::array<NameBytes, kReadCodes> keyLanes_{};     // each of them in every lane
  std::uint8_t keySteps_ = 0;  // the positions the walk may take: 0 to kReadCodes - 1
};

}  // namespace dse
