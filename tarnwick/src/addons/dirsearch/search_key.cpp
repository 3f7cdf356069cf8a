#include "addons/dirsearch/search_key.h"

#include <cstdlib>

namespace dse {

namespace {

constexpr std::uint8_t kCodeBits = 0x3F;
constexpr std::uint8_t kGroupOpens = 0x40;
constexpr std::uint8_t kGroupCloses = 0x80;
constexpr std::int32_t kMostWordPositions = 32;  // at most one word end a position
constexpr std::int32_t kNoDistance = 255;

}  // namespace

std::int32_t ParseSearchKey(DirectorySearchControl& control, const std::uint8_t* key, std::int32_t length) {
  if (key == nullptr || length <= 0 || static_cast<std::size_t>(length) > kKeyBytes) return 0;
  bool groupOpen = false;
  std::size_t built = 0;
  for (std::int32_t j = 0; j < length; ++j) {
    const std::uint8_t byte = key[j];
    control.keyCodes[j] = byte & kCodeBits;
    if ((byte & kGroupOpens) != 0) {
      if (groupOpen || built == kKeySpans) return 0;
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

DirectorySearchEarlyExit::DirectorySearchEarlyExit(const DirectorySearchControl& control) : control_(control) {
  const std::int32_t first = control.firstSpan;
  firstSpan_ = first >= 0 && static_cast<std::size_t>(first) < kKeySpans ? &control.spans[first] : nullptr;
  std::int32_t n = control.spanCount - first;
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
  for (std::int32_t k = 1; k < n; ++k) {
    const KeySpan& span = firstSpan_[k];
    if (span.count > 0 && span.codes[0] == kSpaceCode) add(&firstSpan_[k - 1], k);
  }
  add(&firstSpan_[n - 1], n);
}

void DirectorySearchEarlyExit::GetWord(std::int32_t n, std::uint8_t& code, std::int32_t& position) const {
  if (n < 0 || n >= wordEndCount_) return;
  const KeySpan& last = *wordEnds_[static_cast<std::size_t>(n)];
  code = last.count > 0 ? last.codes[0] : 0;
  position = positions_[static_cast<std::size_t>(n)];
}

std::uint64_t SpanCodeSet(const KeySpan& span) {
  std::uint64_t codes = 0;
  for (std::uint32_t i = 0; i < span.count; ++i) codes |= std::uint64_t{1} << (span.codes[i] & kCodeBits);
  return codes;
}

std::uint64_t DirectorySearchEarlyExit::FirstCodes() const {
  return firstSpan_ != nullptr ? SpanCodeSet(*firstSpan_) : 0;
}

// Check passes a name whose first code does not fit only by its last code:
// one of a word end's within two positions of the length, or the key's at
// the length when a word end lies one past it.
std::uint64_t DirectorySearchEarlyExit::LastCodesFor(std::int32_t length) const {
  if (firstSpan_ == nullptr || length <= 0) return 0;
  std::uint64_t codes = 0;
  bool near = false;
  // The word ends lie in the key's order.
  for (std::size_t i = 0; i < static_cast<std::size_t>(wordEndCount_); ++i) {
    const std::int32_t d = positions_[i] - length;
    if (d > 2) break;
    if (d < -2) continue;
    near = true;
    codes |= wordEndCodes_[i];
  }
  if (near && static_cast<std::size_t>(length) <= kKeySpans) codes |= SpanCodeSet(control_.spans[length - 1]);
  return codes;
}

bool DirectorySearchEarlyExit::Check(const DirectorySearchMatchState& state, std::int32_t& hint,
                                     std::int32_t skipCount) const {
  const std::int32_t length = state.entryLength;
  const std::uint8_t* t = state.text;
  if (length <= 0 || t == nullptr || firstSpan_ == nullptr) return false;
  const std::int32_t m = wordEndCount_ - skipCount;
  std::int32_t best = -1, second = -1;
  std::int32_t bestDistance = kNoDistance;
  for (std::int32_t i = 0; i < m; ++i) {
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
  const bool firstFits = SpanHolds(*firstSpan_, t[0]);
  const auto distance = [&](std::int32_t i) { return positions_[static_cast<std::size_t>(i)] - length; };
  const auto lastOf = [&](std::int32_t i) -> const KeySpan& { return *wordEnds_[static_cast<std::size_t>(i)]; };
  if (best >= 0) {
    const std::uint8_t e = t[length - 1];
    const std::int32_t bestD = distance(best);
    if (SpanHolds(lastOf(best), e)) {
      hint = bestD;
      return true;
    }
    const bool r = firstFits && bestD == 0;
    if (bestD == 1 && static_cast<std::size_t>(length) <= kKeySpans && SpanHolds(control_.spans[length - 1], e)) {
      hint = 0;
      return true;
    }
    if (second >= 0 && SpanHolds(lastOf(second), e)) {
      const std::int32_t apart = positions_[static_cast<std::size_t>(best)] - positions_[static_cast<std::size_t>(second)];
      hint = r && apart != 2 ? bestD : distance(second);
      return true;
    }
    if (r) {
      hint = bestD;
      return true;
    }
  }
  if (best >= 0 && second >= 0 && distance(second) == 1 && distance(best) == -1 && firstFits) {
    for (std::int32_t j = 1; j <= length - 2; ++j) {
      if (t[j] == kSpaceCode) {
        hint = -1;
        break;
      }
    }
  }
  return firstFits;
}

}  // namespace dse
