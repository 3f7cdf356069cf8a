/*
 * Cuts a search key into positions and sorts out, before any full comparison, the names that
 * cannot fit it. ParseSearchKey fills the control's codes and spans; the early exit built on that
 * control then lists where the key's words end and, for each name length, the word ends within two
 * of it. Check tests a name's first and last codes against these sets and may give a hint about
 * the length difference. The early exit keeps pointers into the control's spans, so it has to be
 * built after parsing, and the control must stay in place and unchanged while it is used.
 */
#include "addons/dirsearch/search_key.h"

#include <algorithm>
#include <cstdlib>

namespace dse {

namespace {

constexpr std::uint8_t kCodeBits = 0x3F;
constexpr std::uint8_t kGroupOpens = 0x40;
constexpr std::uint8_t kGroupCloses = 0x80;
constexpr std::int32_t kMostWordPositions = 32;  // at most one word end a position
// Larger than any distance weighed, which is at most 2, so the first word end in reach always
// becomes the nearest.
constexpr std::int32_t kNoDistance = 255;

}  // namespace

// Gives the number of key positions, or 0 for a key it refuses. A refusal partway leaves codes and
// spans partly overwritten without SetSpanCount being called.
std::int32_t ParseSearchKey(DirectorySearchControl& control, const std::uint8_t* key, std::int32_t length) {
  if (key == nullptr || length <= 0 || static_cast<std::size_t>(length) > kKeyBytes) return 0;
  bool groupOpen = false;
  std::size_t built = 0;
  for (std::int32_t j = 0; j < length; ++j) {
    const std::uint8_t byte = key[j];
    control.keyCodes[j] = byte & kCodeBits;
    if ((byte & kGroupOpens) != 0) {
      if (groupOpen || built == kKeySpans) return 0;
      // The span points into control.keyCodes, so it holds only until the next parse. A group's
      // codes lie side by side there, and raising the count is enough to add one: bytes 0x41,
      // 0x02, 0x83 become one position with codes 1, 2 and 3.
      control.spans[built++] = {&control.keyCodes[j], 1};
      groupOpen = true;
    } else if (groupOpen) {
      ++control.spans[built - 1].count;
      if ((byte & kGroupCloses) != 0) groupOpen = false;
    } else {
      if (built == kKeySpans) return 0;
      control.spans[built++] = {&control.keyCodes[j], 1};
    }
  }
  control.SetSpanCount(static_cast<std::int32_t>(built));
  return static_cast<std::int32_t>(built);
}

namespace {

// The range test comes first because shifting a 64-bit value by 64 or more is undefined.
bool HoldsCode(std::uint64_t codes, std::uint8_t code) { return code <= kCodeBits && ((codes >> code) & 1) != 0; }

}  // namespace

DirectorySearchEarlyExit::DirectorySearchEarlyExit(const DirectorySearchControl& control) : control_(control) {
  const std::int32_t first = control.firstSpan;
  firstSpan_ = first >= 0 && static_cast<std::size_t>(first) < kKeySpans ? &control.spans[first] : nullptr;
  if (firstSpan_ != nullptr) firstCodes_ = SpanCodeSet(*firstSpan_);
  std::int32_t n = control.spanCount - first;
  // n counts the positions from the first span on, cut to 32 and then to the end of the spans
  // array, so that the word-end arrays cannot overflow.
  if (n > kMostWordPositions) n = kMostWordPositions;
  if (firstSpan_ == nullptr || n <= 0) return;
  if (static_cast<std::size_t>(first + n) > kKeySpans) n = static_cast<std::int32_t>(kKeySpans) - first;
  static_assert(kMostWordPositions <= static_cast<std::int32_t>(kMostWordEnds));
  const auto add = [this](const KeySpan* last, std::int32_t position) {
    const auto at = static_cast<std::size_t>(wordEndCount_++);
    wordEnds_[at] = last;
    wordEndCodes_[at] = SpanCodeSet(*last);
    positions_[at] = position;
  };
  // A word ends just before a position whose first code is the word space, and its position is the
  // name length that would end exactly there. Six positions with a space in the third give word
  // ends 2 and 6. Starting at 1 leaves out a leading space, which has no word before it.
  for (std::int32_t k = 1; k < n; ++k) {
    const KeySpan& span = firstSpan_[k];
    if (span.count > 0 && span.codes[0] == kSpaceCode) add(&firstSpan_[k - 1], k);
  }
  // The end of the key closes the last word, so there is at least one word end here.
  add(&firstSpan_[n - 1], n);
  WeighLengths(n + 2);
}

// The nearest word end to the length among the first count and the
// second: the nearest before a nearer one was found, or one as near found
// later.
void DirectorySearchEarlyExit::FindNearest(std::int32_t length, std::int32_t count, std::int32_t& best,
                                           std::int32_t& second) const {
  best = second = kNoWordEnd;
  std::int32_t bestDistance = kNoDistance;
  // The word ends lie in the key's order.
  for (std::int32_t i = 0; i < count; ++i) {
    // With word ends at 4 and 6 and length 5, the first becomes best at -1 and the second, as near
    // at +1, becomes second.
    const std::int32_t d = positions_[static_cast<std::size_t>(i)] - length;
    if (d > 2) break;
    if (d < -2) continue;
    if (std::abs(d) < bestDistance) {
      if (best >= 0) second = best;
      best = i;
      bestDistance = std::abs(d);
    } else if (std::abs(d) == bestDistance) {
      second = i;
    }
  }
}

// The near word ends of every length up to the longest that may have one
// (the last word end lies at most two short of it): each word end is
// weighed, in the key's order, for the lengths within two of it, as
// FindNearest weighs it, so that each search's names are weighed against
// the same few.
void DirectorySearchEarlyExit::WeighLengths(std::int32_t longest) {
  static_assert(kNearLengths <= kKeySpans, "every length weighed has a key position");
  // Index 0 of the table is never filled, hence the - 1; lengths above weighed_ count as having no
  // near word end.
  weighed_ = std::min<std::int32_t>(longest, static_cast<std::int32_t>(kNearLengths) - 1);
  std::array<std::int32_t, kNearLengths> bestDistance;
  for (std::int32_t length = 1; length <= weighed_; ++length) {
    near_[static_cast<std::size_t>(length)] = {0, 0, kNoWordEnd, kNoWordEnd};
    bestDistance[static_cast<std::size_t>(length)] = kNoDistance;
  }
  for (std::int32_t i = 0; i < wordEndCount_; ++i) {
    const std::int32_t position = positions_[static_cast<std::size_t>(i)];
    // Both ends of the range are clipped to the lengths initialised above.
    const std::int32_t last = std::min(position + 2, weighed_);
    for (std::int32_t length = std::max(position - 2, 1); length <= last; ++length) {
      NearWordEnds& near = near_[static_cast<std::size_t>(length)];
      std::int32_t& nearest = bestDistance[static_cast<std::size_t>(length)];
      const std::int32_t d = std::abs(position - length);
      if (d < nearest) {
        if (near.best >= 0) near.second = near.best;
        near.best = static_cast<std::int8_t>(i);
        nearest = d;
      } else if (d == nearest) {
        near.second = static_cast<std::int8_t>(i);
      }
    }
  }
  for (std::int32_t length = 1; length <= weighed_; ++length) {
    NearWordEnds& near = near_[static_cast<std::size_t>(length)];
    if (near.best < 0) continue;
    if (positions_[static_cast<std::size_t>(near.best)] - length == 1) near.tail = SpanCodeSet(control_.spans[length - 1]);
    // Joins the sets Check tries the last code against, so LastCodesFor agrees with a Check whose
    // skipCount is 0. A change to one needs the same change in the other.
    near.lastCodes = wordEndCodes_[static_cast<std::size_t>(near.best)] | near.tail;
    if (near.second >= 0) near.lastCodes |= wordEndCodes_[static_cast<std::size_t>(near.second)];
  }
}

void DirectorySearchEarlyExit::GetWord(std::int32_t n, std::uint8_t& code, std::int32_t& position) const {
  // Out of range, both outputs keep the caller's values.
  if (n < 0 || n >= wordEndCount_) return;
  const KeySpan& last = *wordEnds_[static_cast<std::size_t>(n)];
  code = last.count > 0 ? last.codes[0] : 0;
  position = positions_[static_cast<std::size_t>(n)];
}

std::uint64_t SpanCodeSet(const KeySpan& span) {
  std::uint64_t codes = 0;
  // The mask keeps the shift below 64.
  for (std::uint32_t i = 0; i < span.count; ++i) codes |= std::uint64_t{1} << (span.codes[i] & kCodeBits);
  return codes;
}

// Check passes a name whose first code does not fit only by its last code:
// one of the nearest word end's or the second's, or the key's at the
// length when the nearest lies one past it.
std::uint64_t DirectorySearchEarlyExit::LastCodesFor(std::int32_t length) const {
  // An empty set means that no last code can help, and a name of this length passes by its first
  // code alone.
  if (length <= 0 || length > weighed_) return 0;
  return near_[static_cast<std::size_t>(length)].lastCodes;
}

bool DirectorySearchEarlyExit::Check(const DirectorySearchMatchState& state, std::int32_t& hint,
                                     std::int32_t skipCount) const {
  const std::int32_t length = state.entryLength;
  const std::uint8_t* t = state.text;
  if (length <= 0 || t == nullptr || firstSpan_ == nullptr) return false;
  std::int32_t best = kNoWordEnd, second = kNoWordEnd;
  std::uint64_t tail = 0;
  // The prepared table covers all word ends. A skipCount leaves out that many at the key's end, so
  // the nearest are then searched for anew.
  if (skipCount == 0) {
    if (length <= weighed_) {
      const NearWordEnds& near = near_[static_cast<std::size_t>(length)];
      best = near.best;
      second = near.second;
      tail = near.tail;
    }
  } else {
    FindNearest(length, wordEndCount_ - skipCount, best, second);
    if (best >= 0 && positions_[static_cast<std::size_t>(best)] - length == 1 &&
        static_cast<std::size_t>(length) <= kKeySpans)
      tail = SpanCodeSet(control_.spans[length - 1]);
  }
  const bool firstFits = HoldsCode(firstCodes_, t[0]);
  const auto distance = [&](std::int32_t i) { return positions_[static_cast<std::size_t>(i)] - length; };
  const auto codesOf = [&](std::int32_t i) { return wordEndCodes_[static_cast<std::size_t>(i)]; };
  if (best >= 0) {
    const std::uint8_t e = t[length - 1];
    const std::int32_t bestD = distance(best);
    if (HoldsCode(codesOf(best), e)) {
      // The hint is the word end's position less the name's length: negative when the name is
      // longer than the key up to there, positive when it is shorter.
      hint = bestD;
      return true;
    }
    // A name of exactly the word's length whose first code fits passes even with a wrong last
    // code, but only after the tests below had their chance to set another hint.
    const bool r = firstFits && bestD == 0;
    if (HoldsCode(tail, e)) {
      hint = 0;
      return true;
    }
    if (second >= 0 && HoldsCode(codesOf(second), e)) {
      const std::int32_t apart = positions_[static_cast<std::size_t>(best)] - positions_[static_cast<std::size_t>(second)];
      // With word ends at 4 and 6 and length 6, best is 6 and second is 4: they are 2 apart, so a
      // last code that fits the second gives hint -2 even when the first code fits. One apart, a
      // fitting first code keeps the hint at 0.
      hint = r && apart != 2 ? bestD : distance(second);
      return true;
    }
    if (r) {
      hint = bestD;
      return true;
    }
  }
  // The name's length falls midway between two word ends, as 5 does between 4 and 6, and its last
  // code fitted neither. A word space strictly inside the name settles the hint on the shorter
  // one.
  if (best >= 0 && second >= 0 && distance(second) == 1 && distance(best) == -1 && firstFits) {
    for (std::int32_t j = 1; j <= length - 2; ++j) {
      if (t[j] == kSpaceCode) {
        hint = -1;
        break;
      }
    }
  }
  // No last code fitted, so the first code decides; unless set just above, hint keeps the caller's
  // value.
  return firstFits;
}

}  // namespace dse
