#pragma once
// The names the optimized and the word-list comparator (split_comparator.cpp)
// are sure to score zero, whatever way their steps align the name with the
// key: a walk over the name's codes that follows every alignment at once.
//
// A comparison is a path of steps, each moving on by at least one name code
// (j, from the name's first) and at least one key position (i, from the
// key's first), so that i never falls below zero:
//   a like code          j + 1, i + 1  (the code alike the position: one of
//                                       its alternatives, any code at the
//                                       unreadable code alone, the name's
//                                       any-code anywhere)
//   a lost code          j + 1, i + 1
//   a key skip           j + 1, i + 2  (the code alike position i + 1; also
//                                       the key's missing word space)
//   an entry skip        j + 2, i + 1  (code j + 1 alike position i; also
//                                       the name's extra word space)
//   a transposition      j + 2, i + 2  (code j + 1 alike i, code j alike
//                                       i + 1)
//   a missing key space  j + 3, i + 2  (code j + 1 the word space)
//   before the unreadable code  j + 2, i + 3  (position i + 1 the
//                                       unreadable code alone)
// The skips' counters, the word rules' switch and the early exit's hint
// only close some of these steps; the walk keeps them all open. A lost code
// is a substitution, counted, exactly when it is not the word space and
// positions i and i + 1 both hold one code, i not the word space (the only
// steps that count one); a comparison whose count reaches the limit for
// the name's length (SubstitutionLimitTable) ends with the score zero.
// Every other end with a score above zero has taken every code of the name
// (j reaches the length) or has run past the key's last position (i reaches
// the key's count: the end of the key keeps or drops what was scored).
// So a name scores zero when no path of these steps that counts fewer
// substitutions than the limit reaches either end: the walk keeps, for
// each j, the set of key positions and counts (below the limit) some such
// path reaches, and gives up (the name may score) as soon as a position
// past the key's last (or past those it holds) is reached. Every path of the comparator is one of
// the walk's with the same counts, and the walk ends no path the
// comparator does not end, so a name it loses scores zero under every
// rule.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "addons/dirsearch/comparators.h"
#include "addons/dirsearch/match_state.h"

namespace dse {

class AlignedLoss {
 public:
  // The key's positions as the walk reads them: of a longer key, the
  // first kWalkedPositions, and the walk gives up where it reaches the next.
  void Prepare(const KeySpan* first, std::int32_t count) {
    prepared_ = false;
    if (first == nullptr || count <= 0) return;
    const auto keyPositions = static_cast<std::size_t>(count);
    const std::size_t positions = std::min(keyPositions, kWalkedPositions);
    alike_.fill(0);
    uncounted_ = beforeUnreadable_ = keySpaces_ = 0;
    const auto single = [&](std::size_t i) { return i < keyPositions && first[i].count == 1; };
    for (std::size_t i = 0; i < positions; ++i) {
      const KeySpan& span = first[i];
      if (span.codes == nullptr || span.count == 0) return;
      const std::uint64_t bits = PositionBits(i);
      for (std::uint32_t c = 0; c < span.count; ++c) alike_[SlotOf(span.codes[c])] |= bits;
      alike_[kAnyCode] |= bits;
      if (single(i) && span.codes[0] == kUnreadableCode) {
        for (std::uint64_t& codes : alike_) codes |= bits;
      }
      if (single(i) && span.codes[0] == kSpaceCode) keySpaces_ |= bits;
      if (!(single(i) && single(i + 1) && span.codes[0] != kSpaceCode)) uncounted_ |= bits;
      if (single(i + 1) && first[i + 1].codes != nullptr && first[i + 1].codes[0] == kUnreadableCode)
        beforeUnreadable_ |= bits;
    }
    pastKey_ = kHeld & ~((std::uint64_t{1} << (kCounts * positions)) - 1);
    prepared_ = true;
  }
  void Clear() { prepared_ = false; }
  bool Prepared() const { return prepared_; }

  // Whether the name of the codes (length of them) scores zero.
  bool Loses(const std::uint8_t* codes, std::size_t length) const {
    if (!prepared_ || length == 0) return false;
    const auto limit =
        static_cast<std::size_t>(SubstitutionLimitTable[std::min(length, SubstitutionLimitTable.size() - 1)]);
    // The counts a lost letter may still raise: those below the limit less one.
    const std::uint64_t raised = kCountsBelow[std::min(limit, kCounts) - 1];
    // The states at j, j + 1 and j + 2.
    std::uint64_t at = PositionBits(0) & kCountsBelow[1], ahead = 0, further = 0;
    std::uint64_t alike = alike_[SlotOf(codes[0])];
    for (std::size_t j = 0; j < length; ++j) {
      const bool more = j + 1 < length;
      const std::uint64_t alikeNext = more ? alike_[SlotOf(codes[j + 1])] : 0;
      std::uint64_t next = ahead, skipped = further, spaced = 0;
      if (at != 0) {
        if ((at & pastKey_) != 0) return false;
        // A like code; a key skip (or the key's missing word space).
        next |= (at & alike) << kStep | (at & alike >> kStep) << (2 * kStep);
        if (codes[j] == kSpaceCode) {
          next |= at << kStep;
        } else {
          next |= (at & uncounted_) << kStep | (at & ~uncounted_ & raised) << (kStep + 1);
        }
        if (more) {
          // An entry skip (or the name's extra word space); a transposition;
          // a wrong code before the unreadable one.
          skipped |= (at & alikeNext) << kStep | (at & alikeNext & alike >> kStep) << (2 * kStep) |
                     (at & beforeUnreadable_) << (3 * kStep);
          if (codes[j + 1] == kSpaceCode && j + 2 < length)
            spaced = (at & keySpaces_ & alike >> kStep & alike_[SlotOf(codes[j + 2])] >> kStep) << (2 * kStep);
        }
        if ((next | skipped | spaced) == 0) return true;
      }
      at = next;
      ahead = skipped;
      further = spaced;
      alike = alikeNext;
    }
    return at == 0;
  }

 private:
  // A set of the walk's states: key position i and count c at bit
  // kCounts x i + c, for the positions walked and the three a step may
  // reach past the last of them.
  static constexpr std::size_t kCounts = 3;  // the highest limit
  static constexpr std::size_t kStep = kCounts;  // one key position on
  static constexpr std::size_t kWalkedPositions = 64 / kCounts - 3;
  static constexpr std::uint64_t kHeld = (std::uint64_t{1} << (kCounts * (kWalkedPositions + 3))) - 1;
  static constexpr std::uint64_t PositionBits(std::size_t i) {
    return std::uint64_t{(1u << kCounts) - 1} << (kCounts * i);
  }
  // The states of the counts below 0 to 3, at every position.
  static constexpr std::array<std::uint64_t, kCounts + 1> kCountsBelow = {
      0, kHeld / 7 * 1, kHeld / 7 * 3, kHeld};

  static constexpr std::size_t kOtherSlot = 64;  // any byte above the six-bit codes
  static std::size_t SlotOf(std::uint8_t code) { return code < kOtherSlot ? code : kOtherSlot; }

  std::array<std::uint64_t, kOtherSlot + 1> alike_{};  // by the name's code: the positions it is alike
  std::uint64_t uncounted_ = 0;         // the positions where a lost code is no substitution
  std::uint64_t beforeUnreadable_ = 0;  // the positions followed by the unreadable code alone
  std::uint64_t keySpaces_ = 0;         // the positions of the word space alone
  std::uint64_t pastKey_ = 0;           // the positions a step may reach past the last walked
  bool prepared_ = false;
};

}  // namespace dse
