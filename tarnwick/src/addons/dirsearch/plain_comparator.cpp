// The plain comparator: position by position, with the wildcard codes of
// names, and a closing test that the score is more than a quarter of the
// ideal score.
#include "addons/dirsearch/comparators.h"

namespace dse {

namespace {

bool IsPlainDigitCode(std::uint8_t code) { return code >= kFirstDigitCode && code <= kLastDigitCode; }

// The worth of name code e at a key position. Compare takes zero or more as a match and only a
// negative value as a mismatch, so a 0 moves on without changing score or ideal score.
std::int32_t PlainPositionValue(std::uint8_t e, const KeySpan& span) {
  if (span.count == 1) {
    const std::uint8_t k = span.codes[0];
    if (e == k) return 6;
    if (k == kUnreadableCode || e == kAnyCode) return 0;
    if (e == kAnyKeepCode) return 6;
    if (e == kAnyLetterCode && !IsPlainDigitCode(k)) return 6;
    if (e == kAnyDigitCode && IsPlainDigitCode(k)) return 6;
    return -1;
  }
  if (e == kAnyCode) return 0;
  if (e == kAnyKeepCode) return 5;
  for (std::uint32_t i = 0; i < span.count; ++i) {
    const std::uint8_t a = span.codes[i];
    if (a == e || (e == kAnyLetterCode && !IsPlainDigitCode(a)) || (e == kAnyDigitCode && IsPlainDigitCode(a))) return 5;
  }
  return -1;
}

// The skip tests compare plainly, without wildcard codes.
std::int32_t PlainSpanValue(std::uint8_t x, const KeySpan& span) {
  if (span.count == 1) return x == span.codes[0] ? 6 : -1;
  for (std::uint32_t i = 0; i < span.count; ++i) {
    if (span.codes[i] == x) return 5;
  }
  return -1;
}

}  // namespace

// firstSpan must be set beforehand. lastSpan is the last position itself, not one past it.
void DirectorySearchComparitor::Prepare(std::int32_t spanCount) {
  state_.lastSpan = state_.firstSpan + spanCount - 1;
  state_.span = state_.firstSpan;
}

bool DirectorySearchComparitor::SkipEntry() {
  DirectorySearchMatchState& s = state_;
  // TakeEntrySkip sets keySkips to 2 and TakeKeySkip sets entrySkips to 2, and nothing in Compare
  // lowers either, so with both starting at zero a comparison has at most two skips, both of one
  // kind.
  if (s.entrySkips >= 2 || s.text >= s.textLast) return false;
  const std::int32_t v = PlainSpanValue(s.text[1], *s.span);
  positionValue = v;
  if (v < 0) return false;
  s.TakeEntrySkip(v);
  return true;
}

bool DirectorySearchComparitor::SkipKey(std::uint8_t e) {
  DirectorySearchMatchState& s = state_;
  if (s.keySkips >= 2 || s.span >= s.lastSpan || e == kSpaceCode) return false;
  const std::int32_t v = PlainSpanValue(e, s.span[1]);
  positionValue = v;
  if (v < 0) return false;
  // Passing over a position that begins with the word space costs 7, any other 8.
  s.TakeKeySkip(v, s.span->count > 0 && s.span->codes[0] == kSpaceCode ? 7 : 8);
  return true;
}

void DirectorySearchComparitor::Substitute(std::uint8_t e) {
  DirectorySearchMatchState& s = state_;
  const bool spaceFirst = s.span->count > 0 && s.span->codes[0] == kSpaceCode;
  std::int32_t value = 0, penalty = 7;
  if (e != kSpaceCode) {
    if (s.span->count == 1) {
      value = 6;
      penalty = spaceFirst ? 7 : 6;
    } else {
      value = 5;
      penalty = spaceFirst ? 7 : 5;
    }
  }
  // The ideal score grows although the code is lost, which lowers the ratio tested at the end; a
  // word space in the name adds nothing to it.
  s.idealScore += value;
  s.score -= penalty;
  s.keyIndex += 1;
  s.text += 1;
  s.span += 1;
}

bool DirectorySearchComparitor::Compare(std::int32_t skipHint) {
  DirectorySearchMatchState& s = state_;
  // Leaves text, span and both skip counts alone. Compare moves or raises them, so they need
  // setting again before each name.
  s.StartComparison();
  if (skipHint < 0) s.keySkips = 2;
  if (skipHint > 0) s.entrySkips = 2;
  positionValue = 0;
  while (s.text <= s.textLast) {
    if (s.span > s.lastSpan) {
      // A single code left past the key's end costs 7, more reject the name. Key positions left
      // when the name ends cost nothing.
      if (s.text == s.textLast) {
        s.score -= 7;
        s.edits += 1;
      } else {
        s.score = 0;
      }
      break;
    }
    const std::uint8_t e = *s.text;
    const std::int32_t v = PlainPositionValue(e, *s.span);
    positionValue = v;
    if (v >= 0) {
      s.TakeMatch(v);
      continue;
    }
    if (SkipEntry() || SkipKey(e)) continue;
    Substitute(e);
  }
  // The division truncates, so the quotient must reach 26: 6 of 24 gives 25 and fails, 7 of 24
  // gives 29 and passes.
  if (s.score > 0 && s.idealScore > 0 && s.score * 100 / s.idealScore > 25) return true;
  s.score = 0;
  return false;
}

}  // namespace dse
