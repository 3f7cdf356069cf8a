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
    heldBelow64_ = true;
    for (std::int32_t i = 0; i < count; ++i) {
      const KeySpan& span = first[i];
      for (std::uint32_t c = 0; c < span.count; ++c) {
        credit_[span.codes[c]] = kHeldCredit;
        held_ |= CodeBit(span.codes[c]);
        heldBelow64_ = heldBelow64_ && span.codes[c] < 64;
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
  // The same from how many of the name's positions hold a code the key
  // holds (the word space among them when the key holds it) and how many
  // hold the word space: every other position holds a code whose credit is
  // the lost one, so the sum is the one of the codes themselves.
  bool CanScoreCounted(std::int32_t heldPositions, std::int32_t spaces, std::size_t length) const {
    if (!bounded_) return true;
    const std::int32_t unheldSpaces = (held_ & CodeBit(kSpaceCode)) != 0 ? 0 : spaces;
    const std::int32_t lost = static_cast<std::int32_t>(length) - heldPositions - unheldSpaces;
    return kHeldCredit * heldPositions + kUnheldSpaceCredit * unheldSpaces + lostCredit_ * lost > 0;
  }
  bool Bounded() const { return bounded_; }
  // The codes whose credit is the held one (the key's codes and the name's
  // any-code), a bit each; whether they are all below 64, so that the bits
  // name every one.
  std::uint64_t HeldCodes() const { return held_; }
  bool HeldCodesBelow64() const { return bounded_ && heldBelow64_; }

 private:
  static constexpr std::int8_t kHeldCredit = 6;
  static constexpr std::int8_t kUnheldSpaceCredit = -1;
  static constexpr std::int8_t kLostAtSingleCredit = -6;
  static constexpr std::int8_t kLostAtAlternativesCredit = -5;

  static constexpr std::uint64_t CodeBit(std::uint8_t code) { return code < 64 ? std::uint64_t{1} << code : 0; }

  std::array<std::int8_t, 256> credit_{};
  std::uint64_t held_ = 0;  // a bit for each held code below 64
  bool heldBelow64_ = true;
  std::int8_t lostCredit_ = kLostAtSingleCredit;
  bool bounded_ = false;
};

}  // namespace dse
