// Text ranges of type-2 street records: the bounds split into runs and
// classified by the run that varies, and house numbers (read from scanned
// lines, or with doubtful positions written as groups) matched against
// them, with the numeric part each match leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lookup/lookup_options.h"
#include "lookup/zip5.h"
#include "street/ranges/packed_position_readings.h"
#include "street/ranges/text_range_bounds.h"
#include "street/ranges/text_range_stage.h"
#include "street/text_range_fixture.h"

namespace {

using tarnwicktest::TextNumberEngine;
using tarnwicktest::TextRangeEntry;

struct ClassifiedBounds {
  int pattern = 0;
  std::int32_t span = 0;
  TextRangeBound low, high;
};

ClassifiedBounds ClassifyEntry(const std::vector<std::uint8_t>& entry) {
  ClassifiedBounds out;
  SegmentRangeBound(entry.data() + kTextLowBoundOffset, out.low);
  SegmentRangeBound(entry.data() + kTextHighBoundOffset, out.high);
  out.pattern = ClassifyRangeBounds(out.low, out.high, out.span);
  return out;
}

TEST(TextRangeMatchTest, BoundsAreClassifiedByTheRunThatVaries) {
  const struct {
    const char *low, *high;
    char pad;
    int pattern;
    std::int32_t span;
    int runs;
    int digitIndex, letterIndex;
  } cases[] = {
      {"100", "199", ' ', kNumericPattern, 99, 1, 0, 0},
      {"100", "199", '0', kNumericPattern, 99, 1, 0, 0},
      {"N100", "N199", ' ', kVaryingDigitPattern, 100, 2, 1, 0},
      {"12A", "12F", '0', kVaryingLetterPattern, 1, 2, 0, 1},
      {"1A", "9Z", ' ', kLetterAndDigitPattern, 9, 2, 0, 1},
      {"A", "Z", ' ', kLetterPattern, 26, 1, 0, 0},
      {"AA", "AZ", ' ', kLetterPattern, 26, 1, 0, 0},
      {"AA", "BB", ' ', kNoPattern, 0, 1, 0, 0},
      {"120-01", "120-99", '0', kVaryingDigitPattern, 99, 3, 2, 0},
      // The runs differ in class or number.
      {"A1", "1A", ' ', kNoPattern, 0, 2, 0, 0},
      {"N100", "100", ' ', kNoPattern, 0, 2, 0, 0},
      // A letter run of two characters varying with a digit run.
      {"1AA", "2AB", ' ', kNoPattern, 0, 2, 0, 0},
      // A fourth run to the left of three differing runs.
      {"1A1A", "1B2B", ' ', kNoPattern, 0, 4, 0, 0},
      {"A1A1", "B2B2", ' ', kNoPattern, 0, 4, 0, 0},
      // Nothing varies: the last run is a letter run.
      {"12A", "12A", ' ', kVaryingLetterPattern, 1, 2, 1, 1},
  };
  for (const auto& c : cases) {
    const ClassifiedBounds b = ClassifyEntry(TextRangeEntry(c.low, c.high, c.pad));
    const std::string name = std::string(c.low) + ".." + c.high;
    EXPECT_EQ(b.pattern, c.pattern) << name;
    EXPECT_EQ(b.span, c.span) << name;
    EXPECT_EQ(b.low.segmentCount, c.runs) << name;
    if (c.pattern != kNoPattern) {
      EXPECT_EQ(b.low.varyingDigitIndex, c.digitIndex) << name;
      EXPECT_EQ(b.low.varyingLetterIndex, c.letterIndex) << name;
    }
  }
  // The letter values: AA 28, AZ 53.
  const ClassifiedBounds aa = ClassifyEntry(TextRangeEntry("AA", "AZ", ' '));
  EXPECT_EQ(aa.low.runs[0].value, 28);
  EXPECT_EQ(aa.high.runs[0].value, 53);
}

// A bound of only '0' and blank codes: the scan for its first significant
// character stops at the field's end and never reads the next field.
TEST(TextRangeMatchTest, BoundsWithoutSignificantCharactersStayInTheirField) {
  const ClassifiedBounds zeroLow = ClassifyEntry(TextRangeEntry("0", "99", '0'));
  EXPECT_EQ(zeroLow.low.segmentCount, 1);
  EXPECT_EQ(zeroLow.low.significantLength, 1);
  EXPECT_EQ(zeroLow.low.runs[0].value, 0);
  EXPECT_EQ(zeroLow.pattern, kNumericPattern);
  EXPECT_EQ(zeroLow.span, 99);

  // Ten blanks: no run, no pattern, whatever the high bound holds.
  std::vector<std::uint8_t> entry = TextRangeEntry("", "99", ' ');
  const ClassifiedBounds blankLow = ClassifyEntry(entry);
  EXPECT_EQ(blankLow.low.segmentCount, 0);
  EXPECT_EQ(blankLow.low.significantLength, 0);
  EXPECT_EQ(blankLow.pattern, kNoPattern);

  // The high bound alone, as the last ten bytes of its buffer: nothing
  // past them is read (the sanitizer would report it).
  std::vector<std::uint8_t> field(entry.begin() + kTextHighBoundOffset, entry.end());
  for (std::uint8_t& code : field) code = testkit::TarnwickCode('0');
  TextRangeBound alone;
  SegmentRangeBound(field.data(), alone);
  EXPECT_EQ(alone.segmentCount, 1);
  EXPECT_EQ(alone.runs[0].value, 0);
}

struct MatchOutcome {
  int result = 0;
  std::int32_t pattern = 0;
  std::int32_t hyphenPosition = 0;
  int trailingLetter = 0;
  std::uint32_t value = 0;
};

MatchOutcome MatchNumber(ZIP5& engine, StreetSearchInput& input, const std::vector<std::uint8_t>& entry) {
  engine.TextRanges().textRangeMatch = TextRangeMatchState();
  MatchOutcome out;
  std::int32_t span = 0;
  std::int32_t choiceAdded = 0;
  out.result = engine.TextRanges().MatchTextRange(entry, out.pattern, span, input, choiceAdded, 0);
  out.hyphenPosition = engine.TextRanges().textRangeMatch.hyphenPosition;
  out.trailingLetter = engine.TextRanges().textRangeMatch.trailingLetterTaken;
  out.value = engine.TextRanges().textRangeMatch.numericValues[0];
  return out;
}

// Damaged data: ten letters or ten digits in a run wrap their values
// instead of overflowing (the sanitizer would report it).
TEST(TextRangeMatchTest, RunsOfTenCharactersWrapTheirValues) {
  const ClassifiedBounds letters = ClassifyEntry(TextRangeEntry("AZZZZZZZZZ", "ZZZZZZZZZZ", ' '));
  EXPECT_EQ(letters.low.segmentCount, 1);
  EXPECT_EQ(letters.low.runs[0].length, 10);
  const ClassifiedBounds digits = ClassifyEntry(TextRangeEntry("1000000000", "9999999999", ' '));
  EXPECT_EQ(digits.pattern, kNumericPattern);
  EXPECT_EQ(digits.high.runs[0].length, 10);
  TextNumberEngine number("C");
  EXPECT_EQ(MatchNumber(*number.engine, number.input, TextRangeEntry("AZZZZZZZZZ", "ZZZZZZZZZZ", ' ')).result, 0);
}

TEST(TextRangeMatchTest, NumbersFromScannedLinesAgainstEachPattern) {
  const struct {
    const char* number;
    const char *low, *high;
    char pad;
    int result;
    std::int32_t pattern;
    std::int32_t hyphenPosition;
    int trailingLetter;
    std::uint32_t value;
  } cases[] = {
      {"125", "100", "199", ' ', 1, 1, 0, 0, 0x125},
      {"100", "100", "199", '0', 1, 1, 0, 0, 0x100},
      {"199", "100", "199", ' ', 1, 1, 0, 0, 0x199},
      {"200", "100", "199", ' ', 0, 1, 0, 0, 0},
      {"99", "100", "199", ' ', 0, 1, 0, 0, 0},
      {"1250", "100", "199", ' ', 0, 1, 0, 0, 0},
      // The hyphen is taken out and the number matched as 125.
      // The scanner's digit reading holds no digit at the hyphen (nibble F).
      {"12-5", "100", "199", ' ', 1, 1, 2, 0, 0x12F5},
      {"125B", "100", "199", ' ', 1, 1, 0, 1, 0x125},
      {"5", "0", "99", '0', 1, 1, 0, 0, 0x5},
      {"N150", "N100", "N199", ' ', 1, 3, 0, 0, 0x150},
      {"N250", "N100", "N199", ' ', 0, 3, 0, 0, 0},
      {"S150", "N100", "N199", ' ', 0, 3, 0, 0, 0},
      {"120-15", "120-01", "120-99", '0', 1, 3, 0, 0, 0x15},
      {"121-15", "120-01", "120-99", '0', 0, 3, 0, 0, 0},
      {"12C", "12A", "12F", '0', 1, 5, 0, 0, 0x12},
      {"12G", "12A", "12F", '0', 0, 5, 0, 0, 0},
      {"13C", "12A", "12F", '0', 0, 5, 0, 0, 0},
      {"5C", "1A", "9Z", ' ', 1, 4, 0, 0, 0x5},
      {"C", "A", "Z", ' ', 1, 2, 0, 0, 0},
      {"AC", "AA", "AZ", ' ', 1, 2, 0, 0, 0},
      {"BC", "AA", "AZ", ' ', 0, 2, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TextNumberEngine number(c.number);
    ASSERT_EQ(number.copied, 1) << c.number;
    const MatchOutcome out = MatchNumber(*number.engine, number.input, TextRangeEntry(c.low, c.high, c.pad));
    const std::string name = std::string(c.number) + " in " + c.low + ".." + c.high;
    EXPECT_EQ(out.result, c.result) << name;
    EXPECT_EQ(out.pattern, c.pattern) << name;
    if (c.result == 0) continue;
    EXPECT_EQ(out.hyphenPosition, c.hyphenPosition) << name;
    EXPECT_EQ(out.trailingLetter, c.trailingLetter) << name;
    EXPECT_EQ(out.value, c.value) << name;
  }
}

TEST(TextRangeMatchTest, AlignmentsSkippedHyphensAndAbsorbedZeros) {
  const struct {
    const char* number;
    const char *low, *high;
    int result;
    std::uint32_t value;
    int letterRunFirst, hyphenSkipped, zeroPadPreferred;
  } cases[] = {
      // The bounds' hyphen is stepped over when the input has none.
      {"12015", "120-01", "120-99", 1, 0x15, 0, 1, 0},
      // The letter stands first in the input: the alignment from the last run.
      {"N15", "1N", "99N", 1, 0x15, 1, 0, 0},
      {"15N", "1N", "99N", 1, 0x15, 0, 0, 0},
      // The input's leading '0' stands for the bounds' hyphen: once is a
      // zero-padded match, twice (a second '0' run) ends the walk.
      {"00150", "-0100", "-0199", 1, 0x150, 0, 1, 1},
      {"00A150", "-0A100", "-0A199", 2, 0x150, 0, 1, 0},
  };
  for (const auto& c : cases) {
    TextNumberEngine number(c.number);
    ASSERT_EQ(number.copied, 1) << c.number;
    const MatchOutcome out = MatchNumber(*number.engine, number.input, TextRangeEntry(c.low, c.high, ' '));
    const std::string name = std::string(c.number) + " in " + c.low + ".." + c.high;
    EXPECT_EQ(out.result, c.result) << name;
    EXPECT_EQ(out.pattern, kVaryingDigitPattern) << name;
    EXPECT_EQ(out.value, c.value) << name;
    const TextRangeMatchState& st = number.engine->TextRanges().textRangeMatch;
    EXPECT_EQ(st.letterRunFirst, c.letterRunFirst) << name;
    EXPECT_EQ(st.hyphenSkipped, c.hyphenSkipped) << name;
    EXPECT_EQ(st.zeroPadPreferred, c.zeroPadPreferred) << name;
    EXPECT_EQ(st.letterRunMode, 1) << name;
  }
}

TEST(TextRangeMatchTest, ASuffixLetterBecomesTheInputsSuffixAndAChoice) {
  TextNumberEngine number("125B");
  const MatchOutcome out = MatchNumber(*number.engine, number.input, TextRangeEntry("100", "199", ' '));
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(number.input.suffixText, "B");
  ASSERT_EQ(number.engine->CandidateMatcher().choices.size(), 1u);
}

TEST(TextRangeMatchTest, ADoubtfulPositionMatchesThroughOneOfItsReadings) {
  const struct {
    const char *letters, *digits;
    int positions;
    const char *low, *high;
    int result;
    std::uint32_t allDigits, certainDigits;
  } cases[] = {
      // 12 followed by 5 or S: the digit reading holds the 5.
      {"12[5S]", "12[S5]", 3, "100", "199", 1, 0x125, 0x12},
      {"1[2Z]5", "1[Z2]5", 3, "100", "199", 1, 0x125, 0x15},
      // Neither reading of the doubtful position fits a digit range.
      {"12[XY]", "12[XY]", 3, "100", "199", 0, 0, 0},
      // The unreadable position never matches.
      {"12?", "12?", 3, "100", "199", 0, 0, 0},
      // The letter range takes the S.
      {"12[5S]", "12[S5]", 3, "12A", "12T", 1, 0x12, 0x12},
  };
  for (const auto& c : cases) {
    ZIP5 engine;
    StreetSearchInput input;
    tarnwicktest::WriteReadings(input, c.letters, c.digits, c.positions);
    const MatchOutcome out = MatchNumber(engine, input, TextRangeEntry(c.low, c.high, ' '));
    EXPECT_EQ(out.result, c.result) << c.letters << " in " << c.low;
    if (c.result == 0) continue;
    EXPECT_EQ(engine.TextRanges().textRangeMatch.numericValues[0], c.allDigits) << c.letters;
    EXPECT_EQ(engine.TextRanges().textRangeMatch.numericValues[1], c.certainDigits) << c.letters;
  }
}

TEST(TextRangeMatchTest, EntriesOfBlanksOrTooShortNeverMatch) {
  TextNumberEngine number("5");
  const std::vector<std::uint8_t> blanks = TextRangeEntry("", "", ' ');
  EXPECT_EQ(MatchNumber(*number.engine, number.input, blanks).result, 0);
  std::vector<std::uint8_t> cut = TextRangeEntry("0", "99", '0');
  EXPECT_EQ(MatchNumber(*number.engine, number.input, cut).result, 1);
  cut.pop_back();
  EXPECT_EQ(MatchNumber(*number.engine, number.input, cut).result, 0);
}

}  // namespace

namespace {

// A number one position shorter than the high run of its range lies above
// it when the high run is padded: N15 is above N009, N5 and N05 are not.
TEST(TextRangeMatchTest, AShorterNumberAboveAPaddedHighRunIsOutside) {
  const struct {
    const char* number;
    int result;
    std::uint32_t value;
  } cases[] = {
      {"N15", 0, 0}, {"N10", 0, 0}, {"N5", 1, 0x5}, {"N05", 1, 0x05}, {"N9", 1, 0x9}, {"N009", 1, 0x009},
  };
  for (const auto& c : cases) {
    TextNumberEngine number(c.number);
    const MatchOutcome out = MatchNumber(*number.engine, number.input, TextRangeEntry("N1", "N009", ' '));
    EXPECT_EQ(out.pattern, kVaryingDigitPattern) << c.number;
    EXPECT_EQ(out.result, c.result) << c.number;
    if (c.result != 0) {
      EXPECT_EQ(out.value, c.value) << c.number;
    }
  }
}

// The same rule at the input's first position: a high run compared from a
// hyphen then '0' lies below an input of '0' and a digit above it.
TEST(TextRangeMatchTest, AtTheFirstPositionAHyphenThenZeroLiesBelowZeroAndADigit) {
  const std::vector<std::uint8_t> entry = TextRangeEntry("5", "A-09", ' ');
  TextRangeBound low;
  SegmentRangeBound(entry.data() + kTextLowBoundOffset, low);
  TextRangeBound high;
  high.segmentCount = 1;
  high.significantLength = 3;
  high.runs[0] = TextBoundRun{kTextDigitClass, 3, 9, 0, 0};
  const int hyphenAt = kTextBoundCharacters - 3;  // "-09" of the high bound
  const struct {
    const char* number;
    int result;
  } cases[] = {{"05", 0}, {"00", 1}, {"50", 1}, {"09", 0}};
  for (const auto& c : cases) {
    TextNumberEngine number(c.number);
    number.engine->TextRanges().textRangeMatch = TextRangeMatchState();
    std::int32_t consumed = 0;
    std::int32_t split = 0;
    const int result = number.engine->TextRanges().MatchNumericRun(entry, low, high, hyphenAt, hyphenAt, 0, 2, consumed,
                                                                   number.input, split, 0, false);
    EXPECT_EQ(result, c.result) << c.number;
  }
}

}  // namespace
