/*
 * Decides whether a house number, given as a letter reading and a digit reading, lies within a
 * directory range whose ends are split into runs of digits and of other characters. Match tries
 * the ends in their written order and then rotated, first as they stand and then with leading
 * zeros skipped. For a range it runs MatchLowBound before MatchHighBound, because the low end
 * fills the position classes and the chosen characters that the high end reads from the candidate.
 * A lone number goes to MatchSingleBound instead. The bounds leave a state in each segment they
 * compare, which a final scan turns into a verdict, and a success is recorded on the candidate.
 */
#include "street/ranges/number_range_matcher.h"

#include <algorithm>
#include <cstdint>

#include "lookup/lookup_options.h"

namespace {

// A reading byte holds a character code in its low six bits, and a zero byte ends the reading.
// Alternatives for one position follow each other with bit 7 set, the last of them also with bit
// 6: 0xB1 0xF2 is one position that reads as code 49 or 50.
constexpr std::uint8_t kReadingAlternative = 0x80;
constexpr std::uint8_t kReadingLastAlternative = 0x40;
constexpr std::uint8_t kReadingCode = 0x3F;
constexpr int kNoReadingEntry = -1;

// The bytes of one reading entry: [begin, end).
struct ReadingEntry {
  int begin = kNoReadingEntry;
  int end = kNoReadingEntry;
  bool Exists() const { return begin != kNoReadingEntry; }
  // Must be given the same reading the entry was found in, since the entry holds offsets alone.
  bool Several(const std::uint8_t* reading) const { return Exists() && (reading[begin] & kReadingAlternative) != 0; }
};

bool InReadingBytes(const std::uint8_t* reading, int at) { return at < kInputReadingBytes && reading[at] != 0; }

// The end of the entry starting at the byte, never past byte 40 or the
// terminator; an unclosed run ends before the byte that breaks it.
int ReadingEntryEnd(const std::uint8_t* reading, int at) {
  // A plain byte is an entry by itself, so positions and byte offsets drift apart once a position
  // has alternatives.
  if ((reading[at] & kReadingAlternative) == 0) return at + 1;
  while (InReadingBytes(reading, at) && (reading[at] & kReadingAlternative) != 0) {
    if ((reading[at++] & kReadingLastAlternative) != 0) return at;
  }
  return at;
}

// Counts entries from the start, as a position cannot be turned into a byte offset directly. A
// null reading, a negative position or one past the last entry gives an entry that does not exist.
ReadingEntry ReadingEntryOf(const std::uint8_t* reading, std::int32_t position) {
  if (reading == nullptr || position < 0) return {};
  int at = 0;
  for (std::int32_t p = 0; p < position; ++p) {
    if (!InReadingBytes(reading, at)) return {};
    at = ReadingEntryEnd(reading, at);
  }
  if (!InReadingBytes(reading, at)) return {};
  return {at, ReadingEntryEnd(reading, at)};
}

// The entry after the given one; none after none.
ReadingEntry NextReadingEntry(const std::uint8_t* reading, const ReadingEntry& entry) {
  if (!entry.Exists() || !InReadingBytes(reading, entry.end)) return {};
  return {entry.end, ReadingEntryEnd(reading, entry.end)};
}

bool InReadingClass(std::uint8_t code, int charClass) { return charClass == kDigitClass ? code >= 48 : code < 48; }

bool IsRangeDigitCode(std::uint8_t code) { return code >= kPackedZero && code <= kPackedNine; }

bool IsPlainReadingHyphen(const std::uint8_t* reading, std::int32_t position) {
  const ReadingEntry entry = ReadingEntryOf(reading, position);
  // Compares the whole byte, so a hyphen that is one of several alternatives does not count as
  // plain.
  return entry.Exists() && reading[entry.begin] == kPackedHyphen;
}

// The position's classes; none for a position outside the ten.
const InputPositionClass& PositionClassAt(const StreetCandidate& candidate, std::int32_t position) {
  // An empty class for positions out of range lets callers look at the position after the last one
  // without a check of their own.
  static const InputPositionClass kNone{};
  if (position < 0 || position >= kPackedFieldCharacters) return kNone;
  return candidate.inputClasses[static_cast<std::size_t>(position)];
}

void ChooseCharacter(StreetCandidate& candidate, std::int32_t position, std::uint8_t code) {
  if (position >= 0 && position < kPackedFieldCharacters)
    candidate.chosenCharacters[static_cast<std::size_t>(position)] = code;
}

std::uint8_t ChosenCharacterAt(const StreetCandidate& candidate, std::int32_t position) {
  if (position < 0 || position >= kPackedFieldCharacters) return kNoChosenCharacter;
  return candidate.chosenCharacters[static_cast<std::size_t>(position)];
}

bool AlternativesWithLetters(const InputPositionClass& k) { return k.severalReadings != 0 && k.letterReadings > 0; }
bool AlternativesWithDigits(const InputPositionClass& k) { return k.severalReadings != 0 && k.digitReadings > 0; }
bool AlternativesWithBoth(const InputPositionClass& k) {
  return k.severalReadings != 0 && k.letterReadings > 0 && k.digitReadings > 0;
}

bool IsLetterRangeSegment(const RangeSegment& segment) { return segment.charClass == kOtherClass; }

// Leading zeros of the digit reading passed over by the zero-skipping
// attempt, and the letter-reading bytes their positions take.
struct SkippedLeadingZeros {
  std::int32_t zeros = 0;
  std::int32_t bytes = 0;
  // Bits 4 to 11 hold the bytes and bits 12 to 19 the zeros, as TakeSkippedCounts unpacks them;
  // two zeros in two bytes give 0x2021. The lowest bit is set even when nothing was skipped, so
  // the word can serve as a bound's success, with 0 left for failure.
  std::uint32_t Word() const {
    return ((static_cast<std::uint32_t>(zeros & 0xFF) * 256 + static_cast<std::uint32_t>(bytes & 0xFF)) * 16) + 1;
  }
};

SkippedLeadingZeros CountSkippedLeadingZeros(int mode, const NumberReadings& input) {
  SkippedLeadingZeros result;
  if ((mode & kSkipLeadingZeros) == 0 || input.digits == nullptr || input.digits[0] != kPackedZero) return result;
  while (result.zeros < kInputReadingBytes && input.digits[result.zeros] == kPackedZero) ++result.zeros;
  // The byte count comes from the letter reading, where a skipped position may take several bytes;
  // the end of the last skipped entry covers them all.
  const ReadingEntry last = ReadingEntryOf(input.letters, result.zeros - 1);
  result.bytes = last.Exists() ? last.end : 0;
  return result;
}

// Walks a side's characters in cyclic order from a starting segment.
struct RangeSegmentWalk {
  // Refers to the side rather than copying it, so the side must outlive the walk.
  const CandidateRangeSide& side;
  std::int32_t first = 0;      // the segment compared first
  std::int32_t character = 0;  // the running character index

  std::int32_t SegmentAt(std::int32_t step) const { return (first + step) % side.segmentCount; }
  // Reads the next directory character; answers its class.
  std::int32_t Read(std::uint8_t& code) {
    const std::int32_t count = std::min(side.characterCount, kPackedFieldCharacters);
    if (count <= 0) {
      code = 0;
      return 0;
    }
    // Wraps to the first character after the last, so a rotated walk runs on from the final
    // segment into the first without a gap.
    if (character >= count || character < 0) character = 0;
    const std::int32_t charClass = GetPackedCharacter(side.packedField, character, code);
    character = character + 1 >= count ? 0 : character + 1;
    return charClass;
  }
};

// The starting point of a mode: false when the side has too few segments.
bool StartRangeSegmentWalk(RangeSegmentWalk& walk, int mode, std::int32_t fewestForRotation) {
  const CandidateRangeSide& side = walk.side;
  if (side.segmentCount <= 0) return false;
  // Mode 1 starts at the last segment, so 12A is compared as A, then 12, and can meet an input of
  // A12. Mode 2 starts at the second segment and ends with the first, so A12 is compared as 12,
  // then A. Mode 0 keeps the walk's zero defaults.
  if (mode == 1) {
    walk.first = side.segmentCount - 1;
    walk.character = side.characterCount - side.segments[static_cast<std::size_t>(walk.first)].length;
  } else if (mode == 2) {
    if (side.segmentCount < fewestForRotation) return false;
    walk.first = 1;
    walk.character = side.segments[0].length;
  }
  return true;
}

// The answer places the input relative to the directory: directory 6 against a chosen 8 is
// kInputAbove. A choice of the other character class cannot be ordered against the segment.
int CompareChosenCharacter(std::uint8_t directory, std::uint8_t chosen, const RangeSegment& segment) {
  if (IsLetterRangeSegment(segment) ? chosen >= 48 : chosen < 48) return kNotComparable;
  if (chosen == directory) return kPositionEqual;
  return directory > chosen ? kInputBelow : kInputAbove;
}

// The final scan of a bound: cursor words and whether the states match.
bool ScanSegmentStates(CandidateRangeSide& side, std::int32_t compared, bool highEnd) {
  // Has to follow the comparison of all segments, since a later segment can still change the state
  // of the one before it.
  if (compared >= 2 && side.segments[1].cursorA == kPositionEqual) side.cursorWord2 = 1;
  std::int32_t equal = 0;
  std::int32_t deciding = 0;
  for (std::int32_t i = 0; i < compared && i < kPackedFieldCharacters; ++i) {
    const std::int32_t state = side.segments[static_cast<std::size_t>(i)].cursorA;
    if (state == kPositionEqual) {
      ++equal;
      side.cursorWord1 = compared;
      continue;
    }
    // State 6 is set by MatchHighBound when the input ends before a segment, which places it below
    // the high end just as a smaller character does.
    const bool decides = highEnd ? (state == kInputBelow || state == 6) : state == kInputAbove;
    const bool fails = highEnd ? state == kInputAbove : state == kInputBelow;
    if (fails) return false;
    if (decides) {
      side.cursorWord1 = i;
      // At most one segment may differ from the end. For a low end of 12A, input 12C has one equal
      // and one deciding segment and passes, while 14C has two deciding ones and fails.
      if (++deciding > 1) return false;
    }
  }
  // With several segments compared, at least one must be equal; a single segment may pass on its
  // difference alone.
  return equal > 0 || compared <= 1;
}

}  // namespace

// Orders one input position against a directory character and reports in chosen the code it used.
// An exact match among the alternatives wins over any ordering. The reading is not const because a
// slash may be rewritten in it.
int NumberRangeMatcher::ComparePosition(std::uint8_t directory, std::uint8_t* reading, bool reportAbove, int charClass,
                                        std::int32_t position, std::uint8_t& chosen, std::uint8_t& slashFlag) {
  const ReadingEntry entry = ReadingEntryOf(reading, position);
  // A position past the reading counts as code 0: not comparable with a digit, and below any
  // higher code of the other class.
  const std::uint8_t x = entry.Exists() ? reading[entry.begin] & kReadingCode : 0;
  chosen = x;
  if (x == kPackedUnknown) return kNotComparable;
  if (x == kPackedSlash && directory == kPackedHyphen) {
    // The slash is turned into a hyphen in the caller's reading, with its alternative bits kept,
    // so later comparisons and passes see a hyphen there too.
    reading[entry.begin] = static_cast<std::uint8_t>((reading[entry.begin] & ~kReadingCode) | kPackedHyphen);
    slashFlag = 1;
    return kPositionEqual;
  }
  if (x == directory) return kPositionEqual;
  if (!entry.Several(reading)) {
    if (!InReadingClass(x, charClass)) return kNotComparable;
    return directory < x ? kInputAbove : kInputBelow;
  }
  // Of the alternatives above the directory character the smallest is kept, and of those below it
  // also the smallest. With directory 5 and alternatives 1, 3 and 8, these are 8 and 1;
  // reportAbove then answers kInputAbove with 8, otherwise kInputBelow with 1. The low end asks
  // for above and the high end for below, each the side that lies within the range.
  int above = -1;
  int below = -1;
  for (int at = entry.begin; at < entry.end; ++at) {
    const std::uint8_t m = reading[at] & kReadingCode;
    chosen = m;
    if (m == directory) return kPositionEqual;
    if (!InReadingClass(m, charClass)) continue;
    if (m > directory && (above < 0 || m < above)) above = m;
    if (m < directory && (below < 0 || m < below)) below = m;
  }
  if (reportAbove && above >= 0) {
    chosen = static_cast<std::uint8_t>(above);
    return kInputAbove;
  }
  if (below >= 0) {
    chosen = static_cast<std::uint8_t>(below);
    return kInputBelow;
  }
  return kNotComparable;
}

// Records for each position how many letter and digit codes it can stand for. Only the first
// length positions, at most kPackedFieldCharacters, are cleared and filled, so MatchLowBound
// clears the whole array beforehand.
void NumberRangeMatcher::BuildPositionClasses(const std::uint8_t* letters, const std::uint8_t* digits,
                                              std::int32_t length, InputPositionClass* classes) {
  const std::int32_t count = std::min(length, kPackedFieldCharacters);
  // Both readings are walked entry by entry, once.
  ReadingEntry letter = ReadingEntryOf(letters, 0);
  ReadingEntry digit = ReadingEntryOf(digits, 0);
  for (std::int32_t p = 0; p < count; ++p) {
    InputPositionClass& k = classes[p];
    k.Clear();
    if (p > 0) {
      letter = NextReadingEntry(letters, letter);
      digit = NextReadingEntry(digits, digit);
    }
    if (letter.Several(letters)) {
      k.severalReadings = 1;
      for (int at = letter.begin; at < letter.end; ++at) k.letterReadings += (letters[at] & kReadingCode) < 48 ? 1 : 0;
    } else if (letter.Exists() && letters[letter.begin] < 48 && letters[letter.begin] != kPackedUnknown) {
      k.letterReadings = 1;
    }
    if (digit.Several(digits)) {
      k.severalReadings = 1;
      for (int at = digit.begin; at < digit.end; ++at) k.digitReadings += (digits[at] & kReadingCode) >= 48 ? 1 : 0;
    } else if (digit.Exists() && digits[digit.begin] >= 48) {
      k.digitReadings = 1;
    }
    // Ends as 0, 1 or 2: the number of character classes the position can belong to.
    k.positionClass = (k.letterReadings > 0 ? 1 : 0) + (k.digitReadings > 0 ? 1 : 0);
  }
}

std::uint8_t NumberRangeMatcher::SmallestAlternative(const std::uint8_t* reading, std::int32_t position) {
  const ReadingEntry entry = ReadingEntryOf(reading, position);
  // 0 means no such position.
  if (!entry.Exists()) return 0;
  std::uint8_t smallest = reading[entry.begin] & kReadingCode;
  for (int at = entry.begin + 1; at < entry.end; ++at)
    smallest = std::min<std::uint8_t>(smallest, reading[at] & kReadingCode);
  return smallest;
}

// Stops at the first non-digit or at max, whichever comes first. The copy gets no terminator, so
// the caller has to keep the count.
std::int32_t NumberRangeMatcher::CopyLeadingDigits(const std::uint8_t* text, std::int32_t max, std::uint8_t* out) {
  std::int32_t count = 0;
  while (count < max && !IsNotDigit(text[count])) {
    out[count] = text[count];
    ++count;
  }
  return count;
}

int DigitTextEquals(const std::uint8_t* a, const std::uint8_t* b, std::int32_t count) {
  // A negative count is taken as 0, and nothing compared counts as equal.
  return std::equal(a, a + std::max(count, 0), b) ? 1 : 0;
}

std::int32_t ReversedDigitValue(const std::uint8_t* text, std::int32_t count) {
  std::uint32_t value = 0;
  // The text has its units digit first, so the loop starts from the far end: the characters 321
  // give 1, then 12, then 123. The sum is unsigned, so a long text wraps instead of overflowing a
  // signed value.
  for (std::int32_t i = count - 1; i >= 0; --i) value = 10 * value + static_cast<std::uint32_t>(text[i] - 48);
  return static_cast<std::int32_t>(value);
}

std::uint32_t NumberRangeMatcher::MatchSingleBound(CandidateRangeSide& low, int mode, const NumberReadings& input,
                                                   SeparatorFlags& flags) const {
  RangeSegmentWalk walk{low};
  // Rotation by mode 2 needs three segments here, so a lone number such as A12 is compared in its
  // written order alone.
  if (!StartRangeSegmentWalk(walk, mode & 0x7F, 3)) return 0;
  const SkippedLeadingZeros zeros = CountSkippedLeadingZeros(mode, input);
  std::int32_t p = zeros.zeros;
  std::int32_t remaining = input.length;
  bool passed = false;
  for (std::int32_t step = 0; step < low.segmentCount; ++step) {
    const RangeSegment& segment = low.segments[static_cast<std::size_t>(walk.SegmentAt(step))];
    for (std::int32_t k = 0; k < segment.length; ++k) {
      std::uint8_t d = 0;
      const std::int32_t charClass = walk.Read(d);
      std::uint8_t chosen = 0;
      if (d == kPackedBlank || d == kPackedHyphen || d == kPackedPeriod) {
        // A separator of the directory that the input lacks is passed over without moving on in
        // the input. The passed mark also lifts the length comparison at the end, as the two
        // lengths then need not agree.
        if (ComparePosition(d, input.letters, true, kOtherClass, p, chosen, flags.slash) != kPositionEqual) {
          flags.input = 1;
          passed = true;
          continue;
        }
      } else {
        if (IsPlainReadingHyphen(input.letters, p)) {
          ++p;
          --remaining;
          flags.input = 1;
          passed = true;
        }
        std::uint8_t* reading = charClass == kDigitClass ? input.digits : input.letters;
        if (ComparePosition(d, reading, false, charClass, p, chosen, flags.slash) != kPositionEqual) return 0;
      }
      ++p;
    }
    remaining -= segment.length;
  }
  if (remaining > 0) return 0;
  if (!passed && input.length != low.characterCount) return 0;
  return zeros.Word();
}

namespace {

// The state of a low-end walk shared by its steps.
struct LowBoundWalk {
  std::int32_t p = 0;
  std::int32_t matchedSeparators = 0;
  bool zeroSeen = false;
  bool aboveSeen = false;
};

}  // namespace

std::uint32_t NumberRangeMatcher::MatchLowBound(StreetCandidate& candidate, bool& decided, int mode,
                                                const NumberReadings& input, std::int32_t extraCount,
                                                std::int32_t& status, SeparatorFlags& flags) const {
  CandidateRangeSide& side = candidate.low;
  // The choices start out empty for each pass; left over from another pass, they would bind the
  // high end to characters that this low end did not use.
  candidate.chosenCharacters.fill(kNoChosenCharacter);
  for (InputPositionClass& k : candidate.inputClasses) k.Clear();
  BuildPositionClasses(input.letters, input.digits, input.length, candidate.inputClasses.data());
  side.cursorWord2 = 0;
  // A status of 1 is dropped, but 2 carries over from an earlier pass.
  if (status == 1) status = 0;
  const int rotation = mode & 0x7F;
  RangeSegmentWalk walk{side};
  if (!StartRangeSegmentWalk(walk, rotation, 2)) return 0;
  // Marks a rotated match of more than two segments as doubtful. If the status is still 1 after
  // the high end, RecordRangeSuccess turns the match down.
  if (rotation != 0 && side.segmentCount > 2) status = 1;
  const SkippedLeadingZeros zeros = input.length > 1 ? CountSkippedLeadingZeros(mode, input) : SkippedLeadingZeros{};
  const bool zerosEndLowEnd = lookupOptions.Get(Option::kStreetMatchRules) != 0;
  LowBoundWalk w;
  w.p = zeros.zeros;
  std::int32_t compared = 0;
  std::int32_t previous = -1;
  for (std::int32_t step = 0; step < side.segmentCount; ++step) {
    const std::int32_t s = walk.SegmentAt(step);
    RangeSegment& segment = side.segments[static_cast<std::size_t>(s)];
    if (w.p >= input.length) {
      segment.cursorA = kInputBelow;
      ++compared;
      break;
    }
    std::int32_t state = kPositionEqual;
    for (std::int32_t k = 0; k < segment.length;) {
      if (w.p >= input.length) {
        state = kInputBelow;
        break;
      }
      // Kept so that the same directory character can be compared again when the input turns out
      // to have a longer run.
      const std::int32_t remembered = walk.character;
      std::uint8_t d = 0;
      const std::int32_t charClass = walk.Read(d);
      std::uint8_t chosen = 0;
      int result = 0;
      if (d == kPackedBlank || d == kPackedHyphen) {
        result = ComparePosition(d, input.letters, true, kOtherClass, w.p, chosen, flags.slash);
        if (result != kPositionEqual) {
          flags.directory = 1;
          ++k;
          continue;
        }
        ++w.matchedSeparators;
      } else {
        if (IsPlainReadingHyphen(input.letters, w.p)) {
          ++w.p;
          flags.input = 1;
        }
        if (charClass == kOtherClass) {
          result = ComparePosition(d, input.letters, true, kOtherClass, w.p, chosen, flags.slash);
        } else {
          result = ComparePosition(d, input.digits, true, kDigitClass, w.p, chosen, flags.slash);
          // At the first digit of a later segment, a difference leads to a second look at whether
          // the input could be a zero there. Under the option read above, such a zero ends the low
          // end without a match.
          if (compared > 0 && k == 0 && result != kPositionEqual) {
            std::uint8_t zeroChosen = 0;
            if (ComparePosition(kPackedZero, input.digits, true, kDigitClass, w.p, zeroChosen, flags.slash) ==
                kPositionEqual) {
              w.zeroSeen = true;
            }
          }
        }
      }
      if (result == kPositionEqual) {
        ChooseCharacter(candidate, w.p, chosen);
      } else if (result == kInputBelow || result == kInputAbove) {
        // The first difference settles the segment, as earlier characters weigh more: against 150,
        // input 162 is above at its second digit and the third no longer counts.
        if (state == kPositionEqual) state = result;
        if (zerosEndLowEnd && w.zeroSeen) {
          decided = false;
          return 0;
        }
        ChooseCharacter(candidate, w.p, chosen);
      } else if (result == kNotComparable) {
        if (k != 0 || s == 0 || PositionClassAt(candidate, w.p).digitReadings == 0) return 0;
        // The input's previous run is longer than the directory's.
        ChooseCharacter(candidate, w.p, SmallestAlternative(input.digits, w.p));
        if (previous >= 0) side.segments[static_cast<std::size_t>(previous)].cursorA = kInputAbove;
        walk.character = remembered;
        ++w.p;
        continue;
      }
      ++w.p;
      ++k;
    }
    // A smaller first digit does not place the input below if its run is longer. For low end 95
    // and input 120, 1 against 9 says below, but the remaining digit turns the segment to above.
    if (state == kInputBelow && w.p < input.length) {
      const InputPositionClass& k = PositionClassAt(candidate, w.p);
      if (IsLetterRangeSegment(segment)) {
        if (k.letterReadings > 0 && side.segmentCount > 1) {
          ChooseCharacter(candidate, w.p, SmallestAlternative(input.letters, w.p));
          ++w.p;
          state = kInputAbove;
        }
      } else if (k.digitReadings != 0 && !(extraCount != 0 && side.segmentCount == 1)) {
        ChooseCharacter(candidate, w.p, SmallestAlternative(input.digits, w.p));
        ++w.p;
        w.aboveSeen = true;
        state = kInputAbove;
        status = 0;
      }
    }
    segment.cursorA = state;
    ++compared;
    previous = s;
  }
  // Input is left after the last segment. Further digits make the number larger, as 120 is above
  // 12. A letter, as in 12A against 12, is accepted as a suffix with status 1, but not in a
  // rotated pass, and a second letter after it fails unless the status is 2.
  if (w.p < input.length && previous >= 0) {
    RangeSegment& last = side.segments[static_cast<std::size_t>(previous)];
    if (last.cursorA != kInputBelow) {
      const InputPositionClass& k = PositionClassAt(candidate, w.p);
      const InputPositionClass& next = PositionClassAt(candidate, w.p + 1);
      if (AlternativesWithBoth(k) && !w.aboveSeen) status = 2;
      if (IsLetterRangeSegment(last)) return 0;
      if (AlternativesWithLetters(k) || k.digitReadings == 0) {
        if (rotation != 0) return 0;
        if (next.letterReadings > 0 && status != 2) return 0;
        if (status != 1 && status != 2 && next.digitReadings == 0) status = 1;
      } else {
        ChooseCharacter(candidate, w.p, SmallestAlternative(input.digits, w.p));
        last.cursorA = kInputAbove;
      }
    }
  }
  if (!ScanSegmentStates(side, compared, false)) return 0;
  bool above = false;
  for (std::int32_t i = 0; i < compared && i < kPackedFieldCharacters; ++i) {
    above = above || side.segments[static_cast<std::size_t>(i)].cursorA == kInputAbove;
  }
  // An input equal to the low end and of the same length settles the match, so the high end is not
  // compared. Otherwise decided keeps what the caller put in.
  if (side.characterCount - w.matchedSeparators == input.length && !above) decided = true;
  return zeros.Word();
}

// Must follow MatchLowBound on the same candidate and input, whose position classes and chosen
// characters it uses.
std::uint32_t NumberRangeMatcher::MatchHighBound(StreetCandidate& candidate, int mode, const NumberReadings& input,
                                                 std::int32_t& status, SeparatorFlags& flags) const {
  CandidateRangeSide& side = candidate.high;
  side.cursorWord2 = 0;
  std::int32_t previousClass = kDigitClass;
  RangeSegmentWalk walk{side};
  // With 0 as the fewest segments, mode 2 also accepts a one-segment end; the walk then wraps back
  // to its start and compares it in the written order.
  if (!StartRangeSegmentWalk(walk, mode & 0x7F, 0)) return 0;
  const SkippedLeadingZeros zeros = CountSkippedLeadingZeros(mode, input);
  std::int32_t p = zeros.zeros;
  std::int32_t compared = 0;
  std::int32_t previous = -1;
  for (std::int32_t step = 0; step < side.segmentCount; ++step) {
    const std::int32_t s = walk.SegmentAt(step);
    RangeSegment& segment = side.segments[static_cast<std::size_t>(s)];
    if (p >= input.length) {
      // For high end 12C and input 12, the first segment is equal and the second gets 6, so the
      // input lies within the end.
      segment.cursorA = 6;
      ++compared;
      break;
    }
    std::int32_t state = kPositionEqual;
    for (std::int32_t k = 0; k < segment.length;) {
      if (p >= input.length) {
        state = kInputBelow;
        break;
      }
      const std::int32_t remembered = walk.character;
      std::uint8_t d = 0;
      walk.Read(d);
      std::uint8_t chosen = 0;
      int result = 0;
      if (d == kPackedBlank || d == kPackedHyphen) {
        if (ComparePosition(d, input.letters, true, kOtherClass, p, chosen, flags.slash) != kPositionEqual) {
          ++k;
          continue;
        }
        result = kPositionEqual;
      } else {
        if (IsPlainReadingHyphen(input.letters, p)) {
          ++p;
          flags.input = 1;
        }
        const std::uint8_t kept = ChosenCharacterAt(candidate, p);
        // A character chosen at the low end is binding here. With alternatives 1 and 8 against the
        // range 5 to 6, the low end takes 8 as above; a free choice of 1 here would let both ends
        // pass, though neither reading lies in the range.
        if ((kept & 0x80) == 0) {
          result = CompareChosenCharacter(d, kept, segment);
        } else if (IsLetterRangeSegment(segment)) {
          result = ComparePosition(d, input.letters, false, kOtherClass, p, chosen, flags.slash);
        } else {
          result = ComparePosition(d, input.digits, false, kDigitClass, p, chosen, flags.slash);
        }
      }
      if ((result == kInputBelow || result == kInputAbove) && state == kPositionEqual) state = result;
      if (result == kNotComparable) {
        // A shorter run is the smaller number whatever its digits said so far: for high end 100A
        // and input 12A, the 2 is above 0, but the A against the last 0 turns the segment to
        // below. The input position stays, as the next segment begins there.
        if (k != 0) {
          // The input's run is shorter than the directory's.
          state = kInputBelow;
          break;
        }
        const InputPositionClass& kp = PositionClassAt(candidate, p);
        const bool hasPrevious = previousClass == kOtherClass ? kp.letterReadings > 0 : kp.digitReadings > 0;
        if (s == 0 || !hasPrevious) return 0;
        // The input's run goes on where the directory's has ended, as 123A does against 12A, so
        // the input is above. The directory character is put back for the next input position.
        state = kInputAbove;
        walk.character = remembered;
        ++p;
        continue;
      }
      ++p;
      ++k;
    }
    segment.cursorA = state;
    ++compared;
    previous = s;
    previousClass = segment.charClass;
  }
  if (p < input.length && previous >= 0) {
    RangeSegment& last = side.segments[static_cast<std::size_t>(previous)];
    const InputPositionClass& k = PositionClassAt(candidate, p);
    if (IsLetterRangeSegment(last)) {
      // More of the same class after the last segment makes the input larger: against 95, input
      // 120 starts out below, but its third digit turns that to above.
      if (!AlternativesWithDigits(k) && k.letterReadings > 0) last.cursorA = kInputAbove;
    } else if (k.digitReadings > 0 && !AlternativesWithLetters(k)) {
      last.cursorA = kInputAbove;
    } else if (!AlternativesWithDigits(k) && k.letterReadings > 0) {
      // A single trailing letter, as in 12A against 12, is taken as a suffix and noted in the
      // status instead of failing the end.
      if (p == input.length - 1 || status != 0) {
        status = 1;
      } else {
        last.cursorA = kInputAbove;
      }
    }
    if (AlternativesWithBoth(k)) {
      if (status == 2 && side.segmentCount == 1 && PositionClassAt(candidate, p + 1).digitReadings == 0 &&
          last.cursorA != kPositionEqual) {
        // The leftover position may be a digit or a letter. Its last alternative decides: a digit
        // makes the number longer and so above, anything else is treated as a suffix.
        const ReadingEntry entry = ReadingEntryOf(input.letters, p);
        const std::uint8_t lastAlternative = entry.Exists() ? input.letters[entry.end - 1] & kReadingCode : 0;
        if (IsRangeDigitCode(lastAlternative)) {
          last.cursorA = kInputAbove;
        } else {
          status = 1;
        }
      } else {
        last.cursorA = kInputAbove;
      }
    }
  }
  if (!ScanSegmentStates(side, compared, true)) return 0;
  return zeros.Word();
}

namespace {

// The mode of a pass and what the passes share.
struct RangePass {
  int number = 0;  // 0 or 1
  int mode = 0;    // rotation mode plus the zero-skipping bit
};

void TakeSkippedCounts(StreetCandidate& candidate, std::uint32_t word) {
  candidate.bytesSkipped = static_cast<std::int32_t>((word >> 4) & 0xFF);
  candidate.zerosSkipped = static_cast<std::int32_t>((word >> 12) & 0xFF);
}

// The segment values have to be computed on both sides before they are subtracted.
std::int32_t FirstSegmentValueSpan(StreetCandidate& candidate) {
  candidate.low.ComputeSegmentValues();
  candidate.high.ComputeSegmentValues();
  return candidate.high.segments[0].value - candidate.low.segments[0].value;
}

// Writes a success's kind; false when a doubtful rotated match turns it.
bool RecordRangeSuccess(StreetCandidate& candidate, const RangePass& pass, std::int32_t segments, bool bothEnds,
                        std::uint32_t word) {
  const bool hasHigh = candidate.high.characterCount != 0;
  if (segments <= 1) {
    // Kinds 1 and 2 are single runs of digits and of other characters, 3 is several segments in
    // written order and 7 several segments rotated.
    candidate.matchKind = IsLetterRangeSegment(candidate.low.segments[0]) ? 2 : 1;
    candidate.extent = hasHigh ? FirstSegmentValueSpan(candidate) : 1;
    candidate.matchPass = 0;
  } else {
    candidate.matchKind = pass.number == 0 ? 3 : 7;
    candidate.matchPass = static_cast<std::uint8_t>(pass.number);
    // The kind and pass are already written at this point, so they say nothing about success when
    // Match returns false.
    if (candidate.matchStatus == 1 && pass.number == 1) return false;
    if (bothEnds) {
      candidate.extent = FirstSegmentValueSpan(candidate);
      // Set when the second segment equals that of both ends, as for 14A in 12A to 20A, where the
      // range runs over the first segment alone.
      if (candidate.low.cursorWord2 != 0 && candidate.high.cursorWord2 != 0) candidate.multiSegment = 1;
    } else {
      candidate.extent = 1;
      candidate.multiSegment = 1;
    }
  }
  TakeSkippedCounts(candidate, word);
  return true;
}

}  // namespace

// Both readings must be writable, and a slash rewritten as a hyphen stays so after the call,
// whatever the result. The first pass that succeeds ends the search, and so does a doubtful one
// that RecordRangeSuccess rejects.
bool NumberRangeMatcher::Match(StreetCandidate& candidate, std::int32_t inputLength, std::uint8_t* letters,
                               std::uint8_t* digits, std::int32_t extraCount, std::uint8_t& slashFlag) const {
  candidate.remainderScore = -1;
  candidate.remainderText.clear();
  std::int32_t status = 0;
  const NumberReadings input{letters, digits, inputLength};
  const std::int32_t effective =
      lookupOptions.Get(Option::kProfileNineRules) != 0 ? inputLength - extraCount : inputLength;
  const std::int32_t h = candidate.high.characterCount;
  int rotation = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (int number = 0; number < 2; ++number) {
      // A number with no letter segment at either end has no rotation to try.
      if (number == 1 && rotation == 0) break;
      const RangePass pass{number, (number == 0 ? 0 : rotation) | (attempt == 1 ? kSkipLeadingZeros : 0)};
      if (h > kPackedFieldCharacters) return false;
      if (h != 0 && (effective > h + 1 || inputLength > kPackedFieldCharacters)) return false;
      // Cleared because a lone number does not split the high side, and an old count would distort
      // the maximum taken below.
      candidate.high.segmentCount = 0;
      candidate.low.SplitSegments();
      const RangeSegment& first = candidate.low.segments[0];
      // In the first pass this leaves rotation at 0, so the rotated pass is dropped as well.
      if (first.length > inputLength) continue;
      if (number == 0) {
        const RangeSegment& lastSegment =
            candidate.low.segments[static_cast<std::size_t>(candidate.low.segmentCount - 1)];
        // A12 gives 2 and 12A gives 1, the mode that makes the walk begin with the other segment.
        rotation = IsLetterRangeSegment(first) ? 2 : IsLetterRangeSegment(lastSegment) ? 1 : 0;
      }
      SeparatorFlags flags;
      bool decided = false;
      std::uint32_t lowWord = 0;
      if (h != 0) {
        candidate.high.SplitSegments();
        // An input shorter than the first run of the high end cannot exceed it: for 50 to 100 and
        // input 75, three digits against two settle the high end, and the low end alone has to
        // pass.
        decided = candidate.high.segments[0].length > effective;
        lowWord = MatchLowBound(candidate, decided, pass.mode, input, extraCount, status, flags);
        if (status == 0) candidate.matchStatus = 0;
      } else {
        if (candidate.low.segmentCount == 1 && first.charClass == kDigitClass && effective > first.length + 1)
          return false;
        lowWord = MatchSingleBound(candidate.low, pass.mode, input, flags);
        decided = true;
      }
      const std::int32_t segments = std::max(candidate.low.segmentCount, candidate.high.segmentCount);
      std::uint32_t highWord = 0;
      if (lowWord != 0 && !decided) {
        highWord = MatchHighBound(candidate, pass.mode, input, status, flags);
        if (status == 0 || status == 1) candidate.matchStatus = static_cast<std::uint8_t>(status);
      }
      // Copied before the verdict, so marks set by a failed pass stay on the candidate when a
      // later pass succeeds.
      if (flags.input != 0) candidate.separatorSkipped = flags.input;
      if (flags.directory != 0) candidate.directorySeparatorSkipped = flags.directory;
      if (flags.slash != 0) slashFlag = flags.slash;
      if (lowWord != 0 && decided) return RecordRangeSuccess(candidate, pass, segments, false, lowWord);
      if (lowWord != 0 && highWord != 0) return RecordRangeSuccess(candidate, pass, segments, true, highWord);
    }
  }
  return false;
}
