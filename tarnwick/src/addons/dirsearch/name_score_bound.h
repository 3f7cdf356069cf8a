#pragma once
// The most a name can score against a key under the optimized and the
// word-list comparator, from the name's codes alone: a name whose bound is
// not above zero can never be accepted, so a scan passes over it without
// comparing.
//
// Every step of those comparators moves over one to three of the name's
// codes, and what it adds to the score never exceeds the sum of the
// credits of the codes it moves over:
//   6   a code some key position holds, or the name's any-code ("<"):
//       a step gains at most 6 per code (a match 6, a transposition 12
//       for two, a missing or extra word space at most 5);
//   -1  a word space the key holds nowhere: it is passed over (an extra
//       space, 5 with the code after it, or an entry skip) or lost (-7);
//   -c  any other code: it is lost (-5 at a position of alternatives, -6
//       or -7 at a single code) or passed over beside a code worth at
//       most 6 (-2 or less for the two); c is 6 when every key position
//       holds a single code, else 5.
// A comparison ends with the name's last code taken, with one code left
// at the key's end (-7 for it), or with the score set to zero. The bound
// does not hold for a key position that is the unreadable code alone (any
// code is taken there for nothing); such keys get no bound.

#include <array>
#include <cstddef>
#include <cstdint>

#include "addons/dirsearch/match_state.h"

namespace dse {

class NameScoreBound {
 public:
  // The credits for the key's spans; no bound when a span is the
  // unreadable code alone or holds no code.
  void Prepare(const KeySpan* first, std::int32_t count) {
    bounded_ = false;
    if (first == nullptr || count <= 0) return;
    bool singles = true;
    for (std::int32_t i = 0; i < count; ++i) {
      const KeySpan& span = first[i];
      if (span.codes == nullptr || span.count == 0) return;
      if (span.count == 1 && span.codes[0] == kUnreadableCode) return;
      singles = singles && span.count == 1;
    }
    lostCredit_ = singles ? kLostAtSingleCredit : kLostAtAlternativesCredit;
    credit_.fill(lostCredit_);
    credit_[kSpaceCode] = kUnheldSpaceCredit;
    credit_[kAnyCode] = kHeldCredit;
    held_ = CodeBit(kAnyCode);
    for (std::int32_t i = 0; i < count; ++i) {
      const KeySpan& span = first[i];
      for (std::uint32_t c = 0; c < span.count; ++c) {
        credit_[span.codes[c]] = kHeldCredit;
        held_ |= CodeBit(span.codes[c]);
      }
    }
    bounded_ = true;
  }
  void Clear() { bounded_ = false; }

  // Whether the name of the codes given may score above zero.
  bool CanScore(const std::uint8_t* codes, std::size_t length) const {
    if (!bounded_) return true;
    std::int32_t sum = 0;
    for (std::size_t i = 0; i < length; ++i) sum += credit_[codes[i]];
    return sum > 0;
  }
  // The same from the set of codes the name holds (a bit for each code
  // below 64) and its length: every code not held is there at least once,
  // so the bound is never below the one of the codes themselves.
  bool MayScore(std::uint64_t codes, std::size_t length) const {
    if (!bounded_) return true;
    if (!HoldsAny(codes)) return false;  // every code's credit is below zero
    const std::uint64_t unheld = codes & ~held_;
    const std::uint64_t space = CodeBit(kSpaceCode);
    auto sum = static_cast<std::int32_t>(kHeldCredit * length);
    sum -= (kHeldCredit - lostCredit_) * CountBits(unheld & ~space);
    if ((unheld & space) != 0) sum -= kHeldCredit - kUnheldSpaceCredit;
    return sum > 0;
  }
  // Whether some name of a set holding these codes (a bit for each code
  // below 64) may hold a code of the key: without one no name may score.
  bool HoldsAny(std::uint64_t codes) const { return !bounded_ || (codes & held_) != 0; }
  bool Bounded() const { return bounded_; }

 private:
  static constexpr std::int8_t kHeldCredit = 6;
  static constexpr std::int8_t kUnheldSpaceCredit = -1;
  static constexpr std::int8_t kLostAtSingleCredit = -6;
  static constexpr std::int8_t kLostAtAlternativesCredit = -5;

  static constexpr std::int32_t CountBits(std::uint64_t bits) {
    bits -= (bits >> 1) & 0x5555555555555555u;
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<std::int32_t>((bits * 0x0101010101010101u) >> 56);
  }
  static constexpr std::uint64_t CodeBit(std::uint8_t code) { return code < 64 ? std::uint64_t{1} << code : 0; }

  std::array<std::int8_t, 256> credit_{};
  std::uint64_t held_ = 0;  // a bit for each held code below 64
  std::int8_t lostCredit_ = kLostAtSingleCredit;
  bool bounded_ = false;
};

}  // namespace dse
