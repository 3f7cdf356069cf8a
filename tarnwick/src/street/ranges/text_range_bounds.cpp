/*
 * Breaks the ten-character bounds of a text range into runs of one character class and decides
 * which runs change between the low and the high bound. SegmentRangeBound gives each run a length
 * and a numeric value; ClassifyRangeBounds then compares the runs pairwise and answers a pattern,
 * a span and the indexes of the varying runs. Both bounds must be segmented before they are
 * classified.
 */
#include "street/ranges/text_range_bounds.h"

#include <cstdint>

#include "lookup/input_code.h"
#include "street/ranges/packed_position_readings.h"

namespace {

// Letters A to Z have the numbers 1 to 26, so 32 keeps a lone hyphen apart from a lone letter.
constexpr std::int32_t kHyphenRunValue = 32;
constexpr std::int32_t kLetterBase = 27;
// With letters counted from 1, base 27 keeps A (1) and AA (28) distinct; AB is 1 * 27 + 2 = 29.
constexpr std::int32_t kLetterSpread = 26;
constexpr std::int32_t kMostDifferingRuns = 3;

std::int32_t OpeningValue(std::uint8_t code) {
  if (IsTextDigitCode(code)) return code & 0x0F;
  if (code == kTextHyphenCode) return kHyphenRunValue;
  return TextLetterNumber(code);
}

// value * base + next; ten digits or long letter runs of damaged data wrap
// instead of overflowing.
std::int32_t WrappedRunValue(std::int32_t value, std::uint32_t base, std::int32_t next) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) * base + static_cast<std::uint32_t>(next));
}

enum class VaryState { kNone, kDigit, kSingleLetter, kLetterRun };

}  // namespace

std::int32_t TextLetterNumber(std::uint8_t code) { return static_cast<unsigned char>(InputCodeChar(code)) - 64; }

// Counts from the start of the ten-character field: for 12A34 the significant part starts at 5 and
// run 1 at 7. A k past the last run gives the field's end, 10.
std::int32_t TextRangeBound::RunStart(std::int32_t k) const {
  std::int32_t start = kTextBoundCharacters - significantLength;
  for (std::int32_t i = 0; i < k && i < segmentCount; ++i) start += runs[static_cast<std::size_t>(i)].length;
  return start;
}

void SegmentRangeBound(const std::uint8_t* codes, TextRangeBound& bound) {
  bound = TextRangeBound();
  int first = 0;
  bool zeroSeen = false;
  // The scan stops at the field's end: ten '0' or blank codes leave no
  // significant character.
  while (first < kTextBoundCharacters && (codes[first] == kTextZeroCode || codes[first] == kTextBlankCode)) {
    zeroSeen = zeroSeen || codes[first] == kTextZeroCode;
    ++first;
  }
  if (first == kTextBoundCharacters) {
    // A field of blanks alone stays a fresh bound, while one with a zero in it keeps its last
    // position as a single run.
    if (!zeroSeen) return;
    first = kTextBoundCharacters - 1;  // the bound reads as the digit 0
  }
  bound.significantLength = kTextBoundCharacters - first;
  TextBoundRun open{TextCodeClass(codes[first]), 1, OpeningValue(codes[first]), 0, 0};
  int count = 0;
  // The opening character is already in the open run, so only hyphens after it set hyphenFlag.
  for (int i = first + 1; i < kTextBoundCharacters; ++i) {
    const std::uint8_t code = codes[i];
    if (code == kTextHyphenCode) bound.hyphenFlag = 1;
    if (TextCodeClass(code) == open.charClass) {
      ++open.length;
      if (open.charClass == kTextDigitClass) {
        // A value still 0 means that the digits so far were all zeros: 007 counts two leading
        // zeros, and 00 counts one because its last zero is the number itself.
        if (open.value == 0) ++open.leadingZeros;
        open.value = WrappedRunValue(open.value, 10, code & 0x0F);
      } else if (code != kTextHyphenCode) {
        open.value = WrappedRunValue(open.value, kLetterBase, TextLetterNumber(code));
      }
      continue;
    }
    bound.runs[static_cast<std::size_t>(count++)] = open;
    open = TextBoundRun{TextCodeClass(code), 1, OpeningValue(code), 0, 0};
  }
  // The loop stores a run only when the class changes, so the last one is stored here.
  bound.runs[static_cast<std::size_t>(count++)] = open;
  bound.segmentCount = count;
}

namespace {

int ClassifyRuns(TextRangeBound& low, TextRangeBound& high, std::int32_t& span) {
  span = 0;
  const int runs = low.segmentCount;
  if (runs < 1 || runs != high.segmentCount) return kNoPattern;
  for (int k = 0; k < runs; ++k)
    if (low.runs[static_cast<std::size_t>(k)].charClass != high.runs[static_cast<std::size_t>(k)].charClass)
      return kNoPattern;
  if (runs == 1) {
    // Wrapped values can lie anywhere in 32 bits, so the difference is taken in 64.
    const std::int64_t difference = std::int64_t{high.runs[0].value} - low.runs[0].value;
    if (low.runs[0].charClass == kTextDigitClass) {
      // A lone digit run reports the plain difference, 98 for 100 to 198, whereas the other spans
      // computed from a difference add 1: A to D gives 4.
      span = static_cast<std::int32_t>(difference);
      return kNumericPattern;
    }
    if (difference >= kLetterSpread) return kNoPattern;
    span = static_cast<std::int32_t>(difference + 1);
    return kLetterPattern;
  }
  VaryState state = VaryState::kNone;
  int differing = 0;
  bool digitVaries = false;
  int letterIndex = -1;
  int digitIndex = -1;
  // The runs are compared from right to left, and state records what kind of run has varied so
  // far.
  for (int k = runs - 1; k >= 0; --k) {
    const TextBoundRun& l = low.runs[static_cast<std::size_t>(k)];
    const TextBoundRun& h = high.runs[static_cast<std::size_t>(k)];
    const std::int64_t difference = std::int64_t{h.value} - l.value;
    const bool digits = l.charClass == kTextDigitClass;
    // Once three runs have differed, any run further left ends the search, even an equal one.
    if (differing == kMostDifferingRuns) return kNoPattern;
    // A digit run whose high value is below its low value is treated as not varying.
    if (difference == 0 || (digits && difference < 0)) continue;
    ++differing;
    const bool singleLetter = !digits && l.length == 1 && h.length == 1 && difference > 0 && difference < kLetterSpread;
    switch (state) {
      case VaryState::kNone:
        if (digits) {
          // For 12A1 to 12A9 the last run differs by 8, so span is 9.
          span = static_cast<std::int32_t>(difference + 1);
          digitIndex = k;
          digitVaries = true;
          state = VaryState::kDigit;
        } else {
          if (difference < 0 || difference >= kLetterSpread || l.length != h.length) return kNoPattern;
          letterIndex = k;
          state = l.length == 1 ? VaryState::kSingleLetter : VaryState::kLetterRun;
        }
        break;
      case VaryState::kDigit:
        // Beside a varying digit run, only a single letter that rises by less than 26 may vary.
        if (!singleLetter) return kNoPattern;
        letterIndex = k;
        state = VaryState::kSingleLetter;
        break;
      case VaryState::kSingleLetter:
        // A second varying letter is accepted only once a digit run varies, and the leftmost
        // letter wins: A1B to C9D ends with letterIndex 0 and digitIndex 1.
        if (singleLetter && digitVaries) {
          letterIndex = k;
        } else if (digits && !digitVaries) {
          span = static_cast<std::int32_t>(difference + 1);
          digitIndex = k;
          digitVaries = true;
        } else {
          return kNoPattern;
        }
        break;
      case VaryState::kLetterRun:
        // A varying run of several letters allows no other run to vary.
        return kNoPattern;
    }
  }
  int pattern = kVaryingLetterPattern;
  if (state == VaryState::kDigit) {
    pattern = kVaryingDigitPattern;
  } else if (state == VaryState::kSingleLetter) {
    pattern = digitVaries ? kLetterAndDigitPattern : kVaryingLetterPattern;
    // With only a single letter varying, as in 12A to 12C, no digit run has set span, so it
    // becomes 1.
    if (!digitVaries && span == 0) span = 1;
  } else if (state == VaryState::kNone) {
    span = 1;
    const int last = runs - 1;
    // This picks a non-digit run. Neighbouring runs differ in class, so if the last run and run 1
    // are both digits there are at least four runs and run 2 is not digits.
    const int index = low.runs[static_cast<std::size_t>(last)].charClass != kTextDigitClass ? last
                      : runs == 2                                                            ? 0
                      : low.runs[1].charClass != kTextDigitClass                             ? 1
                                                                                             : 2;
    letterIndex = digitIndex = index;
  }
  // The indexes are written only here, so a refused pair leaves those of both bounds untouched.
  for (TextRangeBound* bound : {&low, &high}) {
    if (letterIndex >= 0) bound->varyingLetterIndex = letterIndex;
    if (digitIndex >= 0) bound->varyingDigitIndex = digitIndex;
  }
  return pattern;
}

}  // namespace

int ClassifyRangeBounds(TextRangeBound& low, TextRangeBound& high, std::int32_t& span) {
  const int pattern = ClassifyRuns(low, high, span);
  // A run further left can refuse the pair after span was already set, so span is cleared again.
  if (pattern == kNoPattern) span = 0;
  return pattern;
}

bool IsHyphenatedBound(const TextRangeBound& bound) {
  if (bound.hyphenFlag == 0) return false;
  for (int k = bound.segmentCount - 1; k >= 0; --k) {
    const TextBoundRun& run = bound.runs[static_cast<std::size_t>(k)];
    // Trailing digits are skipped and the last non-digit run decides: 12-34 is hyphenated, 12-3A
    // is not.
    if (run.charClass == kTextDigitClass) continue;
    return run.length == 1 && run.value == kHyphenRunValue;
  }
  return false;
}
