// Whether the house number lies inside one text range of a type-2 street
// record. Both bounds are split into runs, the run that varies between
// them decides the bound pattern, and the pattern's matcher compares the
// bounds with the number position by position through its two packed
// readings, so that a doubtful position matches when one reading fits.

#include "street/ranges/text_range_stage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "lookup/input_code.h"
#include "lookup/lookup_options.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/numbers/house_number_numeric_part.h"
#include "street/ranges/packed_position_readings.h"
#include "street/ranges/text_range_bound_cache.h"
#include "street/ranges/text_range_bounds.h"

namespace {

// The value in input.textClasses by which MatchLetterRun knows that the input has a hyphen of its
// own at a position where both bounds hold one.
constexpr std::uint8_t kHyphenClassByte = 13;
// The least number of runs in the low bound before MatchLetterRun lets the input end one position
// short of the letter run and reports a fraction instead.
constexpr int kFractionRuns = 5;

// The code at bound position k (0-9) of the low or high bound; 0 outside.
std::uint8_t TextBoundCode(std::span<const std::uint8_t> entry, int side, int k) {
  // The check keeps a read past one bound from landing in the other: low position 10 would be byte
  // 6 + 10 = 16, the first byte of the high bound. Callers rely on the 0, since they look one
  // character ahead without checking.
  if (k < 0 || k >= kTextBoundCharacters) return 0;
  return entry[static_cast<std::size_t>((side == kLowSide ? kTextLowBoundOffset : kTextHighBoundOffset) + k)];
}

// The first position from `from` (never 0: a hyphen there splits nothing)
// among n positions whose letter reading is a hyphen.
bool FindInputHyphen(const std::uint8_t* letters, int from, int n, std::int32_t& position) {
  const int first = std::max(from, 1);
  int offset = PackedPositionOffset(letters, first);
  // The end is counted from `from`, not from the raised start, so from 0 with n 5 tests positions
  // 1 to 4. The scan also stops at a zero byte or at the end of the packed buffer.
  for (int p = first; p < from + n && offset < kPackedReadingBytes && letters[offset] != 0; ++p) {
    if (letters[offset] == kTextHyphenCode) {
      position = p;
      return true;
    }
    // A position can take several bytes, so the offset moves by that position's own width while p
    // counts positions.
    offset += PackedPositionWidth(letters, offset);
  }
  // Without a hyphen, position keeps its earlier value, so a caller that reads it afterwards must
  // have set it to 0 beforehand.
  return false;
}

// Several matchers use this to let a '0' at the front of the input stand in for a hyphen that
// opens the bounds.
bool BeginsWithZero(const StreetSearchInput& input) {
  return PackedPositionByte(input.textDigitReadings.data(), 0) == kTextZeroCode;
}

bool IsInputHyphen(const StreetSearchInput& input, int p) {
  return PackedPositionByte(input.textReadings.data(), p) == kTextHyphenCode;
}

// A digit run must be compared with the digit readings and any other run with the letter readings,
// because the same input position may be read differently in each.
const std::uint8_t* ReadingOfClass(StreetSearchInput& input, int charClass) {
  return charClass == kTextDigitClass ? input.textDigitReadings.data() : input.textReadings.data();
}

// The order of the runs in alignment a: from run 0, from the last run, or
// from run 1, wrapping once round.
int AlignmentFirstRun(int a, int runs) {
  // With three runs, alignment 0 takes them as 0, 1, 2, alignment 1 as 2, 0, 1 and alignment 2 as
  // 1, 2, 0. The callers stop at a < runs, so run 1 exists whenever alignment 2 is tried, and two
  // runs do not repeat alignment 1.
  if (a == 0) return 0;
  return a == 1 ? runs - 1 : 1;
}

// The run taken n-th in alignment a: both parts lie below runs, so one
// subtraction wraps it (no division in the matchers' inner loops).
int AlignmentRun(int a, int n, int runs) {
  const int k = AlignmentFirstRun(a, runs) + n;
  return k >= runs ? k - runs : k;
}

// The input positions the varying run is expected to take when it is the
// n-th run of alignment a and the input stands at position ip. The bounds
// and the input move together one character per position; a bound hyphen
// the input does not have moves the bounds alone, an input '0' absorbed or
// an input hyphen the bounds do not have moves the input alone. So the run
// takes what is left of the input less what the runs after it take: their
// characters, less their hyphens while the input has none, plus an input
// hyphen still ahead.
int ExpectedRunLength(std::span<const std::uint8_t> entry, const TextRangeBound& low, int a, int n, int ip,
                      int positions, const TextRangeMatchState& state) {
  // For bounds of the runs 12, hyphen, 34 with the first run varying, the input 1234 gives later =
  // 1 + 2 - 1 = 2 and an expected length of 4 - 0 - 2 = 2. The input 12-34 keeps the hyphen in the
  // count: 5 - 0 - 3 = 2.
  int later = 0;
  for (int m = n + 1; m < low.segmentCount; ++m) {
    const int k = AlignmentRun(a, m, low.segmentCount);
    const int length = low.runs[static_cast<std::size_t>(k)].length;
    later += length;
    if (state.hyphenInInput != 0) continue;
    for (int j = 0; j < length; ++j)
      if (TextBoundCode(entry, kLowSide, low.RunStart(k) + j) == kTextHyphenCode) --later;
  }
  if (state.hyphenPosition > ip) ++later;
  // This can be negative when the later runs need more positions than the input has left;
  // MatchNumericRun then refuses the count as shorter than the low run.
  return positions - ip - later;
}

// A number one position shorter than the high run that still lies above
// it. Both tests read the high bound's first two characters compared and
// the input from its first position compared (p): at the input's first
// position, a high run reading hyphen then '0' lies below an input that
// begins with '0' followed by a byte above '0'; at a later position, a
// high run reading '0' then '0' (a padded small high end) lies below an
// input digit above '0'.
bool ShorterNumberAboveHigh(std::span<const std::uint8_t> entry, int highStart, const std::uint8_t* digits, int p) {
  // With a high run opening hyphen, '0', the input 05 at position 0 counts as above it. With a
  // high run opening 00, an input digit 3 at a later position does.
  const std::uint8_t first = TextBoundCode(entry, kHighSide, highStart);
  const std::uint8_t second = TextBoundCode(entry, kHighSide, highStart + 1);
  if (p == 0)
    return first == kTextHyphenCode && second == kTextZeroCode && PackedPositionByte(digits, 0) == kTextZeroCode &&
           PackedPositionByte(digits, 1) > kTextZeroCode;
  const std::uint8_t digit = PackedPositionByte(digits, p);
  return first == kTextZeroCode && second == kTextZeroCode && IsTextDigitCode(digit) && digit > kTextZeroCode;
}

// The texts of the position after the numeric part as a decoded record
// for the street candidate matcher: its count, the raw codes and the digit
// alternatives (each cut to the record's 39 characters and a terminator).
DecodedStreetRecord RecordOfFollowingTexts(const NumberPartTexts& texts) {
  DecodedStreetRecord record;
  record.length = texts.count;
  // The last byte of each name field is left out of the copy, so it keeps what the record's own
  // initialization put there.
  constexpr std::size_t kMost = sizeof(record.firstName) - 1;
  std::memcpy(record.firstName, texts.text.data(), std::min(texts.text.size(), kMost));
  std::memcpy(record.secondName, texts.digitAlternatives.data(), std::min(texts.digitAlternatives.size(), kMost));
  return record;
}

}  // namespace

// Keeps what can be read at position n as the input's suffix text. The old text is cleared before
// the position is checked, so an empty position leaves an empty suffix and not the one of an
// earlier entry.
void TextRangeStage::StoreSuffixAlternatives(std::int32_t n, StreetSearchInput& input) {
  const std::uint8_t* letters = input.textReadings.data();
  const int offset = PackedPositionOffset(letters, n);
  const int width = PackedPositionWidth(letters, offset);
  input.suffixText.clear();
  if (width == 0 || letters[offset] == 0) return;
  // A position one byte wide holds the plain code and is kept whatever it is. In a wider one the
  // mask must first strip the bits beside each code, and only codes below that of '0' are kept.
  if (width == 1) {
    input.suffixText.push_back(InputCodeChar(letters[offset]));
    return;
  }
  for (int i = offset; i < offset + width; ++i) {
    const auto code = static_cast<std::uint8_t>(letters[i] & kPackedAlternativeCode);
    if (code < kTextZeroCode) input.suffixText.push_back(InputCodeChar(code));
  }
}

// Compares count input positions, from consumed on, with one digit run. The lengths are settled
// first, then one of four loops runs, depending on whether the number is as long as the low run,
// the high run, both or neither. A bound of another length is already decided by length and its
// order is not compared. On success consumed moves past the positions used; on failure it is
// unchanged, though fields of textRangeMatch may have been set.
int TextRangeStage::MatchNumericRun(std::span<const std::uint8_t> entry, const TextRangeBound& low,
                                    const TextRangeBound& high, std::int32_t lowStart, std::int32_t highStart,
                                    std::int32_t run, std::int32_t count, std::int32_t& consumed,
                                    StreetSearchInput& input, std::int32_t& hyphenSplit, std::int32_t matchCount,
                                    bool zeroVariant) {
  if (run < 0 || run >= kTextBoundCharacters) return 0;
  TextRangeMatchState& st = textRangeMatch;
  const TextBoundRun& lr = low.runs[static_cast<std::size_t>(run)];
  const TextBoundRun& hr = high.runs[static_cast<std::size_t>(run)];
  int lowLength = lr.length;
  int highLength = hr.length;
  if (zeroVariant) {
    // An input '0' has already been matched against the bounds, so the run's own opening '0' may
    // have no position left. A run of length 3 with a count of 2 drops its first character on both
    // sides, and the remaining two are compared with the two input positions.
    if (st.leadingZeroMatches != 0 && lr.leadingZeros != 0 &&
        (st.leadingZeroCount == st.leadingZeroMatches || lr.leadingZeros == st.leadingZeroCount) &&
        lr.length == count + 1) {
      --lowLength;
      --highLength;
      ++lowStart;
      ++highStart;
      ++st.zeroShiftCount;
      st.zeroAbsorbed = 1;
    }
  } else {
    // Padding zeros do not count towards the size of the number: a low run of length 3 with two
    // leading zeros is compared as one digit, starting two positions later.
    lowLength -= lr.leadingZeros;
    highLength -= hr.leadingZeros;
    lowStart += lr.leadingZeros;
    highStart += lr.leadingZeros;
  }
  const std::uint8_t* letters = input.textReadings.data();
  const std::uint8_t* digits = input.textDigitReadings.data();
  const int positions = input.positionCount;
  // Gives up one input position. The bounds are right-aligned, so the starts must move with the
  // count: 123A has count 4 and start 6, and without its letter the three digits are compared from
  // position 7.
  const auto moveOn = [&] {
    --count;
    ++lowStart;
    ++highStart;
  };
  // A letter at the end of the input is set aside before the lengths are judged, or it would count
  // as a digit. For 100 to 199, 123A has count 4, one above both lengths; for 8 to 120, 45A has
  // count 3, equal to the high length, and goes on as the two digits 45.
  if (low.segmentCount == 1 && consumed == 0 &&
      (count == highLength || (count == lowLength + 1 && count == highLength + 1) ||
       (count < highLength && count == lowLength + 1)) &&
      EndsInLetter(letters, positions)) {
    st.trailingLetterTaken = 1;
    moveOn();
  }
  // Fewer digits than the low run means a smaller number: 99 has count 2 and fails against a low
  // end of 100.
  if (count < lowLength) return 0;
  if (count > highLength) {
    // One position too many may be a hyphen inside the number. For a four-digit high end, 12-34
    // has count 5; the hyphen is found at position 2 and the count falls to 4. The last position
    // is not searched.
    if (count == highLength + 1 && FindInputHyphen(letters, consumed, count - 1, st.hyphenPosition)) {
      moveOn();
    } else if (st.rangeMatched == 0) {
      // Only when the run covers the whole input can its last position be dropped as a suffix. A
      // last position that has digit readings refuses the match, except for a single reading when
      // the input has a suffix and is just one position too long.
      if (count != positions) return 0;
      const int readings = DigitReadingsAt(digits, positions - 1);
      if (readings != 0 && !(readings == 1 && input.suffixPresent != 0 && count == highLength + 1)) return 0;
      st.trailingLetterTaken = 1;
      moveOn();
      // Both extras can occur together. With a high end of 1234, the input 12-34A has count 6;
      // dropping the letter gives 5, and the hyphen at position 2 gives 4. This second step is
      // taken only when matchCount is not 0, and hyphenSplit tells the caller about it.
      if (matchCount != 0 && count == highLength + 1 &&
          FindInputHyphen(letters, consumed, count - 1, st.hyphenPosition)) {
        hyphenSplit = 1;
        moveOn();
      }
    } else {
      return 0;
    }
    if (count > highLength) return 0;
  }
  int p = consumed;
  // Steps over the input's hyphen where the number was split.
  const auto skipHyphen = [&] {
    // The hyphen is passed without using up a bound character, so the final p counts it: 12-34
    // compares four digits but ends at p = 5.
    if (st.hyphenPosition != 0 && p == st.hyphenPosition && IsInputHyphen(input, p)) ++p;
  };
  // The number is longer than the low run and so above it; only the high run is compared. For 8 to
  // 120, 115 is equal at the first digit and below at the second, after which the remaining digit
  // only has to be readable as one.
  if (count >= highLength && lowLength < count) {
    bool equal = true;
    for (int i = 0; i < count; ++i, ++p) {
      skipHyphen();
      const std::uint8_t bound = TextBoundCode(entry, kHighSide, highStart + i);
      const int r = CompareAtPosition(bound, digits, kHighSide, kTextDigitClass, p);
      if (r == kReadingUnfit || (equal && r == kReadingAbove)) return 0;
      if (equal && r == kReadingBelow) {
        equal = false;
        // Notes that the number fell below the high end at its first digit while the input begins
        // with '0', as 045 does against 120.
        if (BeginsWithZero(input) && i == 0 && bound != kTextHyphenCode) st.leadingZeroBelow = 1;
      }
    }
  } else if (count >= highLength) {
    // All three lengths agree, so both bounds are followed until each is decided. For 100 to 250,
    // 199 falls below the high end at its first digit and rises above the low end at its second;
    // the last 9 can then no longer refuse it.
    bool lowEqual = true;
    bool highEqual = true;
    for (int i = 0; i < count && lowStart + i < kTextBoundCharacters; ++i, ++p) {
      skipHyphen();
      const int rl =
          CompareAtPosition(TextBoundCode(entry, kLowSide, lowStart + i), digits, kLowSide, kTextDigitClass, p);
      const int rh =
          CompareAtPosition(TextBoundCode(entry, kHighSide, highStart + i), digits, kHighSide, kTextDigitClass, p);
      if (rl == kReadingUnfit || rh == kReadingUnfit) return 0;
      if (lowEqual && rl == kReadingBelow) return 0;
      if (highEqual && rh == kReadingAbove) return 0;
      lowEqual = lowEqual && rl == kReadingEqual;
      highEqual = highEqual && rh == kReadingEqual;
    }
    // Equal to both ends means the range is this single number, and a number followed by a
    // fraction word is not accepted for it.
    if (lowEqual && highEqual && input.fractionWord != 0) return 0;
  } else if (lowLength < count) {
    // The length lies strictly between those of the two runs, which already places the number
    // inside. The loop therefore only rejects unfit positions, apart from the padded high ends
    // that ShorterNumberAboveHigh recognizes.
    for (int i = 0; i < count; ++i, ++p) {
      skipHyphen();
      if (i == 0 && highLength == count + 1 && ShorterNumberAboveHigh(entry, highStart, digits, p)) return 0;
      if (CompareAtPosition(TextBoundCode(entry, kHighSide, highStart + i), digits, kHighSide, kTextDigitClass, p) ==
          kReadingUnfit)
        return 0;
    }
  } else {
    // The number is shorter than the high run and so only has to reach the low one. For 15 to 120,
    // 12 is equal at the first digit and below at the second, and fails.
    bool equal = true;
    for (int i = 0; i < count; ++i, ++p) {
      skipHyphen();
      const int r =
          CompareAtPosition(TextBoundCode(entry, kLowSide, lowStart + i), digits, kLowSide, kTextDigitClass, p);
      if (r == kReadingUnfit || (equal && r == kReadingBelow)) return 0;
      equal = equal && r == kReadingEqual;
    }
  }
  consumed = p;
  return 1;
}

// Matches the letter run that varies. Characters are compared until one differs from either bound,
// and that character decides whether the input lies between them. The same start is used in both
// bounds, so the run must stand at the same position in each.
int TextRangeStage::MatchLetterRun(std::span<const std::uint8_t> entry, const TextRangeBound& low, std::int32_t start,
                                   std::int32_t run, std::int32_t& consumed, std::int32_t& fraction,
                                   StreetSearchInput& input) {
  if (start < 0 || start >= kTextBoundCharacters || run < 0 || run >= kTextBoundCharacters) return 0;
  TextRangeMatchState& st = textRangeMatch;
  const int positions = input.positionCount;
  const std::uint8_t* letters = input.textReadings.data();
  const int runLength = low.runs[static_cast<std::size_t>(run)].length;
  const int begin = consumed;
  const int end = consumed + runLength;
  consumed = end - 1;
  // The input ends one position before the run does. This is accepted only when both bounds hold a
  // blank where the run starts, and consumed stays at end - 1 because no input character was used
  // for that last position.
  if (positions == end - 1 && low.segmentCount >= kFractionRuns) {
    if (TextBoundCode(entry, kLowSide, start) != kTextBlankCode ||
        TextBoundCode(entry, kHighSide, start) != kTextBlankCode)
      return 0;
    fraction = 1;
    return 1;
  }
  bool hyphenSeen = false;
  bool inputHyphen = false;
  int rl = kReadingEqual;
  int rh = kReadingEqual;
  int bp = start;
  for (int ip = begin; ip < end; ++ip) {
    std::uint8_t lc = TextBoundCode(entry, kLowSide, bp);
    std::uint8_t hc = TextBoundCode(entry, kHighSide, bp);
    if (lc == kTextHyphenCode && hc == kTextHyphenCode) {
      hyphenSeen = true;
      if (ip < StreetSearchInput::kTextCharacters &&
          input.textClasses[static_cast<std::size_t>(ip)] == kHyphenClassByte)
        inputHyphen = true;
      // A '0' opening the input takes the place of the hyphen that opens the bounds, and one
      // position is reported as used.
      if (run == 0 && begin == 0 && ip == 0 && BeginsWithZero(input)) {
        consumed = 1;
        return 1;
      }
      if (!inputHyphen && bp > 0 && ip > 0) {
        // A run that is nothing but a hyphen has no character left to compare once the input lacks
        // it, so it counts as equal and is noted as skipped.
        if (runLength == 1) {
          st.hyphenSkipped = 1;
          rl = rh = kReadingEqual;
          break;
        }
        ++bp;  // the bound's hyphen is stepped over, the input position compared again
        lc = TextBoundCode(entry, kLowSide, bp);
        hc = TextBoundCode(entry, kHighSide, bp);
      }
    }
    // After a bound hyphen, an input of a single position fits only as '0'. The results stay at
    // equal, so the range test after the loop passes.
    if (hyphenSeen && positions == 1) {
      if (PackedPositionByte(input.textDigitReadings.data(), ip) != kTextZeroCode) return 0;
      ++bp;
      continue;
    }
    rl = CompareAtPosition(lc, letters, kLowSide, kTextOtherClass, ip);
    rh = CompareAtPosition(hc, letters, kHighSide, kTextOtherClass, ip);
    ++bp;
    if (rl != kReadingEqual || rh != kReadingEqual) break;
  }
  consumed = end;
  // With bounds A and F, C reads above the low and below the high end and is inside; G reads above
  // the high end and is refused.
  if (!(rl == kReadingEqual || rl == kReadingAbove) || !(rh == kReadingEqual || rh == kReadingBelow)) return 0;
  if (hyphenSeen) st.hyphenBound = 1;
  if (lookupOptions.Get(Option::kSuffixAndUnitRules) != 0 && positions > low.significantLength && st.hyphenBound == 0 &&
      st.hyphenPosition == 0)
    st.trailingLetterTaken = 1;
  return 1;
}

// Tries up to three run orders and takes the first in which the varying digit run fits, the fixed
// runs are equal and the whole input is used. Returns 0 for no match, 1 for a match, and 2 when an
// opening '0' was absorbed and leadingZeroMatches is not exactly 1.
int TextRangeStage::MatchVaryingDigitRun(std::span<const std::uint8_t> entry, const TextRangeBound& low,
                                         const TextRangeBound& high, StreetSearchInput& input) {
  TextRangeMatchState& st = textRangeMatch;
  const int positions = input.positionCount;
  const int runs = low.segmentCount;
  std::int32_t hyphen = 0;
  if (FindInputHyphen(input.textReadings.data(), 0, positions, hyphen)) {
    st.hyphenInInput = 1;
    // The position is kept only when the bounds have no hyphen; it is then stepped over. When they
    // do have one, the input's hyphen is compared like any other character.
    if (low.hyphenFlag == 0) st.hyphenPosition = hyphen;
  }
  for (int a = 0; a < 3 && a < runs; ++a) {
    if (a == 1 && IsHyphenatedBound(low) && !EndsInLetter(input.textReadings.data(), positions)) continue;
    st.zeroAbsorbed = 0;
    st.zeroShiftCount = 0;
    st.letterRunMode = st.letterRunFirst = a == 1 ? 1 : 0;
    int ip = 0;
    int from = -1;
    int to = -1;
    bool absorbed = false;
    bool numericFailed = false;
    for (int n = 0; n < runs && !numericFailed; ++n) {
      const int k = AlignmentRun(a, n, runs);
      const TextBoundRun& run = low.runs[static_cast<std::size_t>(k)];
      const int lowPos = low.RunStart(k);
      const int highPos = high.RunStart(k);
      if (k == low.varyingDigitIndex) {
        std::int32_t consumed = ip;
        std::int32_t split = 0;
        // The length must be worked out here, since it depends on how far the runs already taken
        // have moved ip.
        const int expected = ExpectedRunLength(entry, low, a, n, ip, positions, st);
        if (MatchNumericRun(entry, low, high, lowPos, highPos, k, expected, consumed, input, split, 0, true) == 0) {
          // A misfit of the varying run only ends this alignment, whereas a misfit in a fixed run
          // further down returns 0 for the whole entry.
          numericFailed = true;
          continue;
        }
        from = ip;
        to = consumed;
        ip = consumed;
        continue;
      }
      const std::uint8_t* reading = ReadingOfClass(input, run.charClass);
      for (int j = 0; j < run.length; ++j) {
        if (st.hyphenPosition != 0 && ip == st.hyphenPosition) ++ip;
        const std::uint8_t lc = TextBoundCode(entry, kLowSide, lowPos + j);
        const std::uint8_t hc = TextBoundCode(entry, kHighSide, highPos + j);
        // The bounds hold a hyphen the input lacks, so only the bound position moves. At the very
        // front an input '0' is used up in its place, which also allows the next run's '0' to be
        // matched as padding.
        if (lc == kTextHyphenCode && hc == kTextHyphenCode && !IsInputHyphen(input, ip)) {
          if (n == 0 && j == 0 && ip == 0 && BeginsWithZero(input)) {
            ++ip;
            ++st.leadingZeroMatches;
            absorbed = true;
          }
          st.hyphenSkipped = 1;
          continue;
        }
        if (n == 1 && absorbed && lc == kTextZeroCode && hc == kTextZeroCode &&
            PackedPositionByte(input.textDigitReadings.data(), ip) == kTextZeroCode) {
          ++ip;
          ++st.zeroShiftCount;
          ++st.leadingZeroMatches;
          st.zeroAbsorbed = 1;
          continue;
        }
        if (CompareAtPosition(lc, reading, kLowSide, run.charClass, ip) != kReadingEqual ||
            CompareAtPosition(hc, reading, kHighSide, run.charClass, ip) != kReadingEqual)
          return 0;
        ++ip;
      }
    }
    // Input left over, or a varying run that was not reached, means this order did not explain the
    // number, and the next one is tried.
    if (numericFailed || from < 0 || ip != positions) continue;
    st.letterRunMode = 1;
    NumberPartTexts texts;
    texts.SetFromPositions(textRangeMatch, input, from, to, st.hyphenPosition, false);
    st.rangeMatched = 1;
    if (absorbed && BeginsWithZero(input)) {
      if (st.leadingZeroMatches != 1) return 2;
      st.zeroPadPreferred = 1;
    }
    return 1;
  }
  return 0;
}

// Walks the runs once in their written order, with no other alignment and no skipping of hyphens.
// The digit run and the letter run may vary; every other run must equal both bounds.
int TextRangeStage::MatchLetterAndDigitRuns(std::span<const std::uint8_t> entry, const TextRangeBound& low,
                                            const TextRangeBound& high, StreetSearchInput& input) {
  TextRangeMatchState& st = textRangeMatch;
  const int positions = input.positionCount;
  int ip = 0;
  bool digitMatched = false;
  bool letterMatched = false;
  for (int k = 0; k < low.segmentCount; ++k) {
    const TextBoundRun& run = low.runs[static_cast<std::size_t>(k)];
    // Each run starts at its own position in each bound, so bounds whose
    // varying digit runs differ in length stay aligned.
    const int lowPos = low.RunStart(k);
    const int highPos = high.RunStart(k);
    if (k == low.varyingDigitIndex) {
      std::int32_t consumed = ip;
      std::int32_t split = 0;
      // The other runs have fixed lengths, so any difference in total length belongs to the digit
      // run. For 9A to 15C, the input 12B gives 3 + 1 - 2 = 2 digits.
      const int expected = positions + run.length - low.significantLength;
      if (MatchNumericRun(entry, low, high, lowPos, highPos, k, expected, consumed, input, split, 0, false) == 0)
        return 0;
      NumberPartTexts texts;
      texts.SetFromPositions(textRangeMatch, input, ip, consumed, 0, false);
      ip = consumed;
      digitMatched = true;
      continue;
    }
    if (k == low.varyingLetterIndex) {
      // The varying letter is judged by a single character, so ip moves by exactly one here.
      const int rl = CompareAtPosition(TextBoundCode(entry, kLowSide, lowPos), input.textReadings.data(), kLowSide,
                                       kTextOtherClass, ip);
      const int rh = CompareAtPosition(TextBoundCode(entry, kHighSide, highPos), input.textReadings.data(), kHighSide,
                                       kTextOtherClass, ip);
      if (!(rl == kReadingEqual || rl == kReadingAbove) || !(rh == kReadingEqual || rh == kReadingBelow)) return 0;
      ++ip;
      letterMatched = true;
      continue;
    }
    const std::uint8_t* reading = ReadingOfClass(input, run.charClass);
    for (int j = 0; j < run.length; ++j, ++ip) {
      if (CompareAtPosition(TextBoundCode(entry, kLowSide, lowPos + j), reading, kLowSide, run.charClass, ip) !=
              kReadingEqual ||
          CompareAtPosition(TextBoundCode(entry, kHighSide, highPos + j), reading, kHighSide, run.charClass, ip) !=
              kReadingEqual)
        return 0;
    }
  }
  // Both varying runs must have been met and the whole input used; otherwise a number with extra
  // characters would pass.
  if (!digitMatched || !letterMatched || ip != positions) return 0;
  if (st.rangeMatched == 0) st.rangeMatched = 1;
  return 1;
}

// Tries the same run orders as MatchVaryingDigitRun, but here the digit runs are fixed and
// MatchLetterRun judges the varying one. A mismatch moves on to the next order. One input letter
// may be left over when the bounds are hyphenated.
int TextRangeStage::MatchVaryingLetterRun(std::span<const std::uint8_t> entry, const TextRangeBound& low,
                                          const TextRangeBound& high, StreetSearchInput& input,
                                          std::int32_t& choiceAdded) {
  TextRangeMatchState& st = textRangeMatch;
  const int positions = input.positionCount;
  const int runs = low.segmentCount;
  const std::uint8_t* letters = input.textReadings.data();
  // Cleared first because FindInputHyphen writes only when it finds one. An input longer than the
  // high bound is allowed only if it is one position longer and a hyphen accounts for it.
  st.hyphenPosition = 0;
  if (high.significantLength < positions &&
      (positions != high.significantLength + 1 || !FindInputHyphen(letters, 1, positions - 1, st.hyphenPosition)))
    return 0;
  const bool unreadableStepped = lookupOptions.Get(Option::kSuffixAndUnitRules) != 0;
  for (int a = 0; a < 3 && a < runs; ++a) {
    st.zeroAbsorbed = 0;
    st.zeroShiftCount = 0;
    st.letterRunMode = st.letterRunFirst = a == 1 ? 1 : 0;
    int ip = 0;
    int from = -1;
    int to = -1;
    std::int32_t fraction = 0;
    bool absorbed = false;
    bool failed = false;
    for (int n = 0; n < runs && !failed && fraction == 0; ++n) {
      const int k = AlignmentRun(a, n, runs);
      const TextBoundRun& run = low.runs[static_cast<std::size_t>(k)];
      const int lowPos = low.RunStart(k);
      const int highPos = high.RunStart(k);
      if (k == low.varyingLetterIndex) {
        std::int32_t consumed = ip;
        if (MatchLetterRun(entry, low, lowPos, k, consumed, fraction, input) == 0) failed = true;
        // The short match that MatchLetterRun reports as a fraction holds only if the input really
        // has a fraction word.
        if (fraction != 0 && input.fractionWord == 0) failed = true;
        ip = consumed;
        continue;
      }
      if (run.charClass == kTextDigitClass) {
        // Each digit run restarts the numeric part, so the last one taken in this order supplies
        // from and to. A hyphen noted before it no longer counts.
        st.hyphenBound = 0;
        from = ip;
      }
      const std::uint8_t* reading = ReadingOfClass(input, run.charClass);
      for (int j = 0; j < run.length && !failed; ++j) {
        if (st.hyphenPosition != 0 && ip == st.hyphenPosition) ++ip;
        const std::uint8_t lc = TextBoundCode(entry, kLowSide, lowPos + j);
        const std::uint8_t hc = TextBoundCode(entry, kHighSide, highPos + j);
        if (lc == kTextHyphenCode && hc == kTextHyphenCode && n == 0 && j == 0 && ip == 0 && BeginsWithZero(input)) {
          ++ip;
          ++st.leadingZeroMatches;
          absorbed = true;
          continue;
        }
        // The second '0' is taken as padding only when the bound is exactly one character longer
        // than the input, such as a length of 5 against 4 positions.
        if (n == 1 && absorbed && lc == kTextZeroCode && hc == kTextZeroCode &&
            low.significantLength == positions + 1 &&
            PackedPositionByte(input.textDigitReadings.data(), ip) == kTextZeroCode) {
          ++ip;
          ++st.zeroShiftCount;
          ++st.leadingZeroMatches;
          st.zeroAbsorbed = 1;
          continue;
        }
        if (unreadableStepped && lc == hc && ip == st.hyphenPosition && st.hyphenPosition != 0 &&
            PackedPositionByte(letters, ip) == kTextUnreadableCode) {
          ++ip;
          continue;
        }
        failed = CompareAtPosition(lc, reading, kLowSide, run.charClass, ip) != kReadingEqual ||
                 CompareAtPosition(hc, reading, kHighSide, run.charClass, ip) != kReadingEqual;
        ++ip;
      }
      if (run.charClass == kTextDigitClass) to = ip;
    }
    if (failed || ip > positions) continue;
    NumberPartTexts texts;
    if (fraction == 0 && ip < positions) {
      // A single input position may remain, and only as a letter after hyphenated bounds. Anything
      // else left over sends the search to the next order.
      if (ip + 1 != positions || !IsHyphenatedBound(low) || !EndsInLetter(letters, positions)) continue;
      texts.SetFromPositions(textRangeMatch, input, std::max(from, 0), std::max(to, 0), st.hyphenPosition,
                             st.trailingLetterTaken != 0);
      if (!texts.text.empty()) {
        st.trailingLetterTaken = 1;
        const DecodedStreetRecord record = RecordOfFollowingTexts(texts);
        StreetCandidateMatcher& matcher = matcher_;
        matcher.AddRecordCandidate(record);
        // The simple candidate is the fallback when the matcher has no choice. choiceAdded reports
        // it to the caller, and the letter left at ip becomes the suffix.
        if (matcher.choices.empty()) {
          matcher.AddRecordCandidateSimple(record);
          choiceAdded = 1;
          StoreSuffixAlternatives(ip, input);
        }
      }
    }
    st.letterRunMode = 1;
    if (from >= 0) {
      texts.SetFromPositions(textRangeMatch, input, from, to, st.hyphenPosition, false);
    } else {
      // No digit run was met, so the state records one numeric value, and that value is 0.
      textRangeMatch.numericValues = {0, 0, 1};
    }
    st.rangeMatched = 1;
    st.fractionFollows = static_cast<std::uint8_t>(fraction);
    return 1;
  }
  st.rangeMatched = 0;
  return 0;
}

// Classifies the entry and passes it to the matcher for its pattern. pattern and span are set even
// when the number does not match. The matchers read and write textRangeMatch, which is not reset
// here, so it must be reset before each entry.
int TextRangeStage::MatchTextRange(std::span<const std::uint8_t> entry, std::int32_t& pattern, std::int32_t& span,
                                   StreetSearchInput& input, std::int32_t& choiceAdded, std::int32_t matchCount) {
  pattern = kNoPattern;
  span = 0;
  // Twenty blank bound codes split into no run and give no pattern.
  if (entry.size() < static_cast<std::size_t>(kTextRangeEntryBytes)) return 0;
  const ClassifiedTextBounds& bounds = textBoundCache.Classify(entry.data());
  const TextRangeBound& low = bounds.low;
  const TextRangeBound& high = bounds.high;
  pattern = bounds.pattern;
  span = bounds.span;
  const int positions = input.positionCount;
  // An input longer than ten positions has no place in a bound; this also keeps start within 0 to
  // 10.
  if (pattern == kNoPattern || positions > kTextBoundCharacters || positions < 0) return 0;
  TextRangeMatchState& st = textRangeMatch;
  // Lines the end of the input up with the end of the bounds: three positions start at bound
  // position 7.
  const int start = kTextBoundCharacters - positions;
  switch (pattern) {
    case kNumericPattern: {
      std::int32_t consumed = 0;
      std::int32_t split = 0;
      if (MatchNumericRun(entry, low, high, start, start, 0, positions, consumed, input, split, matchCount, false) == 0)
        return 0;
      st.rangeMatched = 1;
      NumberPartTexts texts;
      texts.SetFromPositions(textRangeMatch, input, 0, consumed, st.hyphenPosition, st.trailingLetterTaken != 0);
      // Nothing follows the number, so the numeric match is enough and the candidate matcher is
      // not asked.
      if (texts.text.empty()) return 1;
      const DecodedStreetRecord record = RecordOfFollowingTexts(texts);
      StreetCandidateMatcher& matcher = matcher_;
      matcher.AddRecordCandidate(record);
      if (matcher.choices.empty() && st.trailingLetterTaken != 0) {
        matcher.AddRecordCandidateSimple(record);
        choiceAdded = 1;
        StoreSuffixAlternatives(consumed, input);
        // When both a hyphen and a letter were dropped to make the number fit, neither is kept.
        // This must come after StoreSuffixAlternatives, which has just filled the suffix.
        if (split != 0) {
          st.hyphenPosition = 0;
          input.suffixText.clear();
        }
      }
      return 1;
    }
    case kLetterPattern: {
      std::int32_t consumed = 0;
      std::int32_t fraction = 0;
      const int matched = MatchLetterRun(entry, low, start, 0, consumed, fraction, input);
      st.rangeMatched = matched;
      return matched;
    }
    case kVaryingDigitPattern:
      return MatchVaryingDigitRun(entry, low, high, input);
    case kLetterAndDigitPattern:
      return MatchLetterAndDigitRuns(entry, low, high, input);
    default: {
      const int matched = MatchVaryingLetterRun(entry, low, high, input, choiceAdded);
      // If the letter reading fails, the entry is tried once more as a varying digit run, but only
      // when its third run opens with padding zeros. The result can then also be 2.
      if (matched != 0 || low.segmentCount < 3 || low.runs[2].leadingZeros == 0) return matched;
      return MatchVaryingDigitRun(entry, low, high, input);
    }
  }
}
