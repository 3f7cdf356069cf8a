// The optimized and word-list comparators: one step per key position,
// chosen once per key by the number of alternatives of the position and of
// the one after it (one to four each; any other size takes the generic
// step), reached by one indexed call per position.
#include <algorithm>
#include <cstddef>

#include "addons/dirsearch/comparators.h"

namespace dse {

namespace {

// A span size of 0 stands for "read the count from the span".
template <int M>
std::uint32_t CountOf(const KeySpan& span) {
  if constexpr (M == 0) {
    return span.count;
  } else {
    return static_cast<std::uint32_t>(M);
  }
}

template <int M>
std::int32_t PositionValueOf(std::uint8_t e, const KeySpan& span) {
  const std::uint32_t count = CountOf<M>(span);
  if (count == 1) {
    const std::uint8_t k = span.codes[0];
    if (e == k) return 6;
    return k == kUnreadableCode || e == kAnyCode ? 0 : -1;
  }
  if (e == kAnyCode) return 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (span.codes[i] == e) return 5;
  }
  return -1;
}

template <int M>
std::int32_t MatchSpanOf(std::uint8_t x, const KeySpan& span) {
  const std::uint32_t count = CountOf<M>(span);
  if (count == 1) return x == span.codes[0] ? 6 : -1;
  if (x == kAnyCode) return 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (span.codes[i] == x) return 5;
  }
  return -1;
}

constexpr std::int32_t ValueOfSize(int size) { return size == 1 ? 6 : 5; }

bool IsDigitCode(std::uint8_t code) { return code >= kFirstDigitCode && code <= kLastDigitCode; }
bool IsSpaceSpan(const KeySpan& span) { return span.count > 0 && span.codes[0] == kSpaceCode; }

bool Abandoned(DirectorySearchMatchState& s) {
  if (s.entryLength < s.keyIndex) return false;
  const auto index = static_cast<std::size_t>(s.entryLength - s.keyIndex);
  if (index >= RemainingValueTable.size() || RemainingValueTable[index] + s.score > 0) return false;
  s.score = 0;
  return true;
}

std::int32_t SubstitutionLimitOf(std::int32_t entryLength) {
  const auto length = static_cast<std::size_t>(entryLength < 0 ? 0 : entryLength);
  return SubstitutionLimitTable[std::min(length, SubstitutionLimitTable.size() - 1)];
}

bool SubstitutionLimitReached(const DirectorySearchMatchState& s) {
  return s.substitutions >= SubstitutionLimitOf(s.entryLength);
}

}  // namespace

template <bool WordList>
void SplitComparitor<WordList>::Prepare(std::int32_t spanCount) {
  std::fill(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(stepsSet_), nullptr);
  stepsSet_ = 0;
  singleRun_ = 0;
  state_.span = state_.firstSpan;
  if (spanCount <= 0) {
    state_.lastSpan = state_.firstSpan;
    return;
  }
  state_.lastSpan = state_.firstSpan + spanCount - 1;
  const auto count = static_cast<std::size_t>(spanCount);
  std::size_t run = 0;
  for (std::size_t i = 0; i < count && i < kStepSlots; ++i) {
    const std::uint32_t m = state_.firstSpan[i].count;
    const std::uint32_t n = i + 1 < count ? state_.firstSpan[i + 1].count : 0;
    steps[i] = StepFor(m, n);
    if (run == i && m == 1 && n == 1) run = i + 1;
    if constexpr (WordList) runCodes_[i] = state_.firstSpan[i].codes[0];
  }
  if (count < kStepSlots) steps[count] = &SplitComparitor::GenericStep;
  stepsSet_ = std::min(count + 1, kStepSlots);
  if constexpr (WordList) singleRun_ = static_cast<std::int32_t>(std::min(run, kStepSlots - 1));
}

template <bool WordList>
bool SplitComparitor<WordList>::Compare(std::int32_t skipHint) {
  DirectorySearchMatchState& s = state_;
  s.StartComparison();
  if constexpr (WordList) {
    switch (skipHint) {
      case -2: s.entrySkips = 0; s.keySkips = 2; break;
      case -1: s.entrySkips = 1; s.keySkips = 2; break;
      case 0: s.entrySkips = 2; s.keySkips = 2; break;
      case 1: s.entrySkips = 2; s.keySkips = 1; break;
      case 2: s.entrySkips = 2; s.keySkips = 0; break;
      default: s.entrySkips = 0; s.keySkips = 0; break;
    }
  } else {
    if (skipHint < 0) s.keySkips = 2;
    if (skipHint > 0) s.entrySkips = 2;
  }
  // The word-list walk takes the leading run of single codes in one loop
  // (from the start and wherever a step leaves it inside the run); a
  // position the loop leaves to its step is stepped next.
  std::int32_t limit = 0;
  if constexpr (WordList) {
    limit = SubstitutionLimitOf(s.entryLength);
    if (singleRun_ > 0 && s.text <= s.textLast && SingleCodeRun(limit) != 0) return true;
  }
  while (s.text <= s.textLast) {
    if (s.keyIndex < 0 || static_cast<std::size_t>(s.keyIndex) >= kStepSlots) return false;
    const Step step = steps[static_cast<std::size_t>(s.keyIndex)];
    if (step == nullptr) return false;
    if ((this->*step)() != 0) return true;
    if constexpr (WordList) {
      if (s.keyIndex < singleRun_ && s.text <= s.textLast && SingleCodeRun(limit) != 0) return true;
    }
  }
  return false;
}

template <bool WordList>
int SplitComparitor<WordList>::EndOfKey() {
  DirectorySearchMatchState& s = state_;
  if (s.text == s.textLast) {
    s.score -= 7;
    s.edits += 1;
  } else {
    s.score = 0;
  }
  return 1;
}

// The position is lost: value and penalty as the step decided, then the
// early abandonment test.
template <bool WordList>
int SplitComparitor<WordList>::Substitute(std::uint8_t, std::int32_t value, std::int32_t penalty) {
  DirectorySearchMatchState& s = state_;
  positionValue = value;
  s.score -= penalty;
  s.keyIndex += 1;
  if (Abandoned(s)) return 1;
  s.idealScore += value;
  s.text += 1;
  s.span += 1;
  return 0;
}

template <bool WordList>
int SplitComparitor<WordList>::GenericStep() {
  DirectorySearchMatchState& s = state_;
  if (s.span > s.lastSpan) return EndOfKey();
  const std::uint8_t e = *s.text;
  std::int32_t v = PositionValueOf<0>(e, *s.span);
  positionValue = v;
  if (v >= 0) {
    s.TakeMatch(v);
    return 0;
  }
  if (s.entrySkips < 2 && s.text < s.textLast && (v = MatchSpanOf<0>(s.text[1], *s.span)) >= 0) {
    positionValue = v;
    s.TakeEntrySkip(v);
    return 0;
  }
  if (s.keySkips < 2 && s.span < s.lastSpan && e != kSpaceCode && (v = MatchSpanOf<0>(e, s.span[1])) >= 0) {
    positionValue = v;
    s.TakeKeySkip(v, IsSpaceSpan(*s.span) ? 7 : 8);
    return 0;
  }
  if (e == kSpaceCode) return Substitute(e, 0, 7);
  if (s.span->count == 1) return Substitute(e, 6, s.span->codes[0] == kSpaceCode ? 7 : 6);
  return Substitute(e, 5, 5);
}

template <bool WordList>
template <int M>
int SplitComparitor<WordList>::LastSpanStep() {
  DirectorySearchMatchState& s = state_;
  if (s.span > s.lastSpan) return EndOfKey();
  const std::uint8_t e = *s.text;
  std::int32_t v = PositionValueOf<M>(e, *s.span);
  positionValue = v;
  if (v >= 0) {
    s.TakeMatch(v);
    return 0;
  }
  if (s.entrySkips < 2 && s.text < s.textLast && (v = MatchSpanOf<M>(s.text[1], *s.span)) >= 0) {
    positionValue = v;
    s.TakeEntrySkip(v);
    return 0;
  }
  if (e == kSpaceCode) return Substitute(e, 0, 7);
  if constexpr (M == 1) return Substitute(e, 6, s.span->codes[0] == kSpaceCode ? 7 : 6);
  return Substitute(e, 5, 5);
}

template <bool WordList>
template <int M, int N>
int SplitComparitor<WordList>::SpecialisedStep() {
  DirectorySearchMatchState& s = state_;
  const std::uint8_t e = *s.text;
  std::int32_t v = PositionValueOf<M>(e, *s.span);
  positionValue = v;
  if (v >= 0) {
    s.TakeMatch(v);
    return 0;
  }
  if (s.entrySkips < 2 && s.text < s.textLast && (v = MatchSpanOf<M>(s.text[1], *s.span)) >= 0) {
    positionValue = v;
    s.TakeEntrySkip(v);
    return 0;
  }
  if (s.keySkips < 2 && e != kSpaceCode && (v = MatchSpanOf<N>(e, s.span[1])) >= 0) {
    positionValue = v;
    constexpr bool kSpaced = M == 1 || N == 1;
    s.TakeKeySkip(v, kSpaced && IsSpaceSpan(*s.span) ? 7 : 8);
    return 0;
  }
  if (e == kSpaceCode) return Substitute(e, 0, 7);
  if constexpr (M == 1) {
    const bool keySpace = s.span->codes[0] == kSpaceCode;
    if constexpr (N == 1) {
      if (!keySpace) {
        s.substitutions += 1;
        if (SubstitutionLimitReached(s)) {
          s.score = 0;
          return 1;
        }
      }
    }
    return Substitute(e, 6, keySpace ? 7 : 6);
  }
  return Substitute(e, 5, 5);
}

// A code other than the word space lost where the key holds one code, not
// the word space: one more substitution, which ends the comparison at the
// limit for the entry's length.
template <bool WordList>
int SplitComparitor<WordList>::LoseSingle(std::uint8_t e) {
  DirectorySearchMatchState& s = state_;
  s.substitutions += 1;
  if (SubstitutionLimitReached(s)) {
    s.score = 0;
    return 1;
  }
  if (IsDigitCode(e)) s.digitSubstitutions += 1;
  return Substitute(e, 6, 6);
}

// The word-list step of one code followed by one code, for the positions
// of the leading run from the current one on: a match, the unreadable key
// code or the name's any-code is taken and a code that no rule takes is
// lost (as LoseSingle), with the walk's values held here; at the first
// position where a rule may apply, the run's end or the name's end the
// values go back to the state and the position's own step goes on. 1 when
// the comparison ended.
template <bool WordList>
[[gnu::always_inline]] inline int SplitComparitor<WordList>::SingleCodeRun(std::int32_t limit) {
  DirectorySearchMatchState& s = state_;
  const std::uint8_t* const text = s.text;
  const std::int32_t first = s.keyIndex;
  const std::uint8_t* const key = runCodes_.data() + first;
  // Taking the i-th code from here leaves the name's length less the key
  // index (the index of the most that can still be gained) at left - i.
  const std::int32_t left = s.entryLength - first - 1;
  const std::ptrdiff_t codesLeft = s.textLast - text + 1;
  const std::ptrdiff_t end = std::min<std::ptrdiff_t>(codesLeft, singleRun_ - first);
  std::int32_t score = s.score, idealScore = s.idealScore;
  std::int32_t substitutions = s.substitutions, digitSubstitutions = s.digitSubstitutions;
  std::int32_t value = positionValue;
  std::ptrdiff_t i = 0;
  int ended = 0;
  for (; i < end; ++i) {
    const std::uint8_t e = text[i];
    const std::uint8_t k = key[i];
    if (e == k || k == kUnreadableCode || e == kAnyCode) {
      value = e == k ? 6 : 0;
      idealScore += value;
      score += value;
      continue;
    }
    const std::uint8_t n = key[i + 1];
    if (e == kSpaceCode || k == kSpaceCode || e == n || n == kUnreadableCode || (i + 1 < codesLeft && text[i + 1] == k))
      break;
    if (++substitutions >= limit) {
      value = -1;
      score = 0;
      ended = 1;
      break;
    }
    if (IsDigitCode(e)) digitSubstitutions += 1;
    value = 6;
    score -= 6;
    // Abandoned when what can still be gained no longer lifts the score.
    const auto remaining = static_cast<std::uint32_t>(left - static_cast<std::int32_t>(i));
    if (remaining < RemainingValueTable.size() && RemainingValueTable[remaining] + score <= 0) {
      score = 0;
      ended = 2;
      break;
    }
    idealScore += 6;
  }
  // A comparison ended at the limit stops before the lost code's key index
  // moves; one abandoned stops after it, before the code is taken.
  const std::ptrdiff_t taken = i;
  const std::int32_t moved = static_cast<std::int32_t>(taken) + (ended == 2 ? 1 : 0);
  s.text = text + taken;
  s.span += taken;
  s.keyIndex = first + moved;
  s.score = score;
  s.idealScore = idealScore;
  s.substitutions = substitutions;
  s.digitSubstitutions = digitSubstitutions;
  positionValue = value;
  return ended != 0 ? 1 : 0;
}

// The word-list steps for a span of M alternatives followed by one of N.
template <bool WordList>
template <int M, int N>
int SplitComparitor<WordList>::WordListStep() {
  DirectorySearchMatchState& s = state_;
  constexpr bool kOneOne = M == 1 && N == 1;
  constexpr bool kCurrentOne = M == 1;
  constexpr bool kNextOne = N == 1;
  const std::uint8_t e = *s.text;
  const KeySpan& current = *s.span;
  const KeySpan& next = s.span[1];
  std::int32_t v = PositionValueOf<M>(e, current);
  positionValue = v;
  if (v >= 0) {
    s.TakeMatch(v);
    return 0;
  }
  positionValue = -1;
  const std::uint8_t k = current.codes[0];
  const bool more = s.text < s.textLast;
  if constexpr (kOneOne) {
    // No rule below takes the code when neither it nor the key position is
    // the word space, it is unlike the next position (not the unreadable
    // code), and the code after it is unlike this position: it is lost.
    if (e != kSpaceCode && k != kSpaceCode && e != next.codes[0] && next.codes[0] != kUnreadableCode &&
        !(more && s.text[1] == k))
      return LoseSingle(e);
  }
  const bool rules = wordRules != 0;
  // R1: the key's word space is missing from the entry.
  if constexpr (kCurrentOne) {
    if (rules && k == kSpaceCode && MatchSpanOf<N>(e, next) >= 0) {
      std::int32_t value = ValueOfSize(N);
      if (s.entrySkips == 1 && s.text + 2 <= s.textLast && s.text[1] == kSpaceCode &&
          MatchSpanOf<N>(s.text[2], next) >= 0) {
        value = 6 + ValueOfSize(N);
        s.text += 3;
        s.score += value - 8;
      } else {
        s.text += 1;
        if (s.entrySpaceSubstitutions != 0) {
          s.score += value - 7;
        } else {
          s.score += value - 1;
          s.spaceShifted = 1;
        }
      }
      s.edits += 1;
      s.keyIndex += 2;
      s.span += 2;
      s.idealScore += value;
      if (s.keySkips == 2) {
        if (s.entrySkips == 2) s.entrySkips = 1;
      } else if (s.keySkips < 2) {
        s.keySkips += 1;
      }
      return 0;
    }
  }
  // R2: an extra space in the entry.
  if (rules && e == kSpaceCode && more && MatchSpanOf<M>(s.text[1], current) >= 0) {
    const std::int32_t value = ValueOfSize(M);
    s.edits += 1;
    s.keyIndex += 1;
    s.text += 2;
    s.span += 1;
    s.score += value - 1;
    s.spaceShifted = 1;
    s.idealScore += value;
    if (s.keySkips == 2 && s.entrySkips == 2) {
      s.keySkips = 1;
    } else if (s.entrySkips < 2) {
      s.entrySkips += 1;
    } else if (kOneOne && s.keySkips == 1) {
      s.keySkips = 0;
    }
    return 0;
  }
  // R3: two neighbouring letters in the wrong order.
  if (rules && s.entrySkips == 2 && s.keySkips == 2 && k < kFirstDigitCode && next.codes[0] < kFirstDigitCode &&
      more && MatchSpanOf<M>(s.text[1], current) >= 0 && MatchSpanOf<N>(e, next) >= 0) {
    const std::int32_t value = ValueOfSize(M) + ValueOfSize(N);
    s.keyIndex += 2;
    s.text += 2;
    s.span += 2;
    s.score += value;
    s.idealScore += value;
    s.transpositions += 1;
    return 0;
  }
  // R4: a wrong key character followed by an unreadable one.
  if constexpr (kNextOne) {
    if (s.entrySkips == 2 && s.keySkips < 2 && next.codes[0] == kUnreadableCode && more && s.span + 2 <= s.lastSpan) {
      const KeySpan& after = s.span[2];
      std::int32_t w = -1;
      if (after.count == 1) {
        w = after.codes[0] == s.text[1] ? 6 : -1;
      } else if (after.count >= 2 && after.count <= 4) {
        for (std::uint32_t i = 0; i < after.count; ++i) {
          if (after.codes[i] == s.text[1]) w = 5;
        }
      }
      if (w >= 0) {
        s.idealScore += w;
        s.score += w - 8;
        s.keyIndex += 3;
        s.text += 2;
        s.span += 3;
        s.entrySkips = 2;
        s.keySkips += 1;
        s.edits += 1;
        return 0;
      }
    }
  }
  // R5: an extra entry character.
  if (s.entrySkips < 2 && more && (v = MatchSpanOf<M>(s.text[1], current)) >= 0) {
    s.TakeEntrySkip(v);
    return 0;
  }
  // R6: an extra key position; never inside a run of the entry's digits
  // when the next span is a single code.
  bool gate = s.keySkips < 2 && e != kSpaceCode;
  if constexpr (kNextOne) {
    if (gate && e >= kFirstDigitCode && s.keyIndex != 0 && s.text[-1] >= kFirstDigitCode) gate = false;
  }
  if (gate && (v = MatchSpanOf<N>(e, next)) >= 0) {
    constexpr bool kSpaced = M == 1 || N == 1;
    s.TakeKeySkip(v, kSpaced && k == kSpaceCode ? 7 : 8);
    return 0;
  }
  // R7: the position is lost.
  if (e == kSpaceCode) {
    if constexpr (kOneOne) s.entrySpaceSubstitutions += 1;
    return Substitute(e, 0, 7);
  }
  if constexpr (kOneOne) {
    if (k == kSpaceCode) {
      s.keySpaceReplaced = 1;
      return Substitute(e, 6, 7);
    }
    return LoseSingle(e);
  } else if constexpr (kCurrentOne) {
    return Substitute(e, 6, k == kSpaceCode ? 7 : 6);
  } else {
    return Substitute(e, 5, 5);
  }
}

template <bool WordList>
typename SplitComparitor<WordList>::Step SplitComparitor<WordList>::StepFor(std::uint32_t m, std::uint32_t n) {
  using Self = SplitComparitor<WordList>;
  static constexpr Step kLast[4] = {&Self::template LastSpanStep<1>, &Self::template LastSpanStep<2>,
                                    &Self::template LastSpanStep<3>, &Self::template LastSpanStep<4>};
  static constexpr Step kSpecialised[4][4] = {
      {&Self::template SpecialisedStep<1, 1>, &Self::template SpecialisedStep<1, 2>,
       &Self::template SpecialisedStep<1, 3>, &Self::template SpecialisedStep<1, 4>},
      {&Self::template SpecialisedStep<2, 1>, &Self::template SpecialisedStep<2, 2>,
       &Self::template SpecialisedStep<2, 3>, &Self::template SpecialisedStep<2, 4>},
      {&Self::template SpecialisedStep<3, 1>, &Self::template SpecialisedStep<3, 2>,
       &Self::template SpecialisedStep<3, 3>, &Self::template SpecialisedStep<3, 4>},
      {&Self::template SpecialisedStep<4, 1>, &Self::template SpecialisedStep<4, 2>,
       &Self::template SpecialisedStep<4, 3>, &Self::template SpecialisedStep<4, 4>}};
  static constexpr Step kWordList[4][4] = {
      {&Self::template WordListStep<1, 1>, &Self::template WordListStep<1, 2>, &Self::template WordListStep<1, 3>,
       &Self::template WordListStep<1, 4>},
      {&Self::template WordListStep<2, 1>, &Self::template WordListStep<2, 2>, &Self::template WordListStep<2, 3>,
       &Self::template WordListStep<2, 4>},
      {&Self::template WordListStep<3, 1>, &Self::template WordListStep<3, 2>, &Self::template WordListStep<3, 3>,
       &Self::template WordListStep<3, 4>},
      {&Self::template WordListStep<4, 1>, &Self::template WordListStep<4, 2>, &Self::template WordListStep<4, 3>,
       &Self::template WordListStep<4, 4>}};
  if (m < 1 || m > 4 || n > 4) return &Self::GenericStep;
  if (n == 0) return kLast[m - 1];
  if constexpr (WordList) return kWordList[m - 1][n - 1];
  return kSpecialised[m - 1][n - 1];
}

template class SplitComparitor<false>;
template class SplitComparitor<true>;

}  // namespace dse
