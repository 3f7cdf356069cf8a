// An uncertain input number against a directory number or range.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lookup/lookup_options.h"
#include "packed_number_samples.h"
#include "street/ranges/number_range_matcher.h"
#include "street/ranges/street_candidate.h"
#include "testing/tarnwick_directory.h"

namespace {

using packed_samples::Field;
using packed_samples::Reading;
using packed_samples::ReadingOf;

// Runs the house number matcher over packed directory fields and two readings of one input, one
// for letters and one for digits. The matching tests attach a low and usually a high end to a
// StreetCandidate, call Match, and read back what it left in the candidate, the slash flag and the
// readings themselves. Other tests call the helpers directly to compare one position, class the
// positions or handle digit text. Match writes into its arguments, so each call gets a new
// candidate; one test also changes the global options and has to put them back.
struct MatchRow {
  std::string low, high;        // high empty: a single number
  std::string letters, digits;  // the two readings
  bool match;
  std::int32_t kind = 0, extent = 0, pass = 0, zeros = 0, bytes = 0, separator = 0;
  std::uint8_t slash = 0;
  std::vector<std::int32_t> lowStates{}, highStates{};  // per segment; empty: not looked at
};

// Counts positions, not bytes, up to the first code 0. A byte with 0x80 set and 0x40 clear adds
// nothing, so the opening byte of a run waits for the byte that closes it, and 1[27] counts as two
// positions. A run that is never closed counts as none.
std::int32_t Length(const Reading& reading) {
  std::int32_t positions = 0;
  for (std::size_t at = 0; at < reading.size() && reading[at] != 0; ++at) {
    if ((reading[at] & 0x80) == 0 || (reading[at] & 0x40) != 0) ++positions;
  }
  return positions;
}

TEST(NumberRangeMatcherTest, InputNumbersAgainstNumbersAndRanges) {
  // Kind is 1 for digits, 2 for letters and 3 for both; A12 against 12A-12F gives 7 and pass 1,
  // because its two parts come in the other order. For the digit ranges extent is high minus low,
  // 99 - 1 = 98, and for a lone number it is 1. A leading zero is skipped for 07 within 1-9, but
  // 012 does not match the lone 12.
  const MatchRow rows[] = {
      {"12", "", "12", "12", true, 1, 1},
      {"12", "", "012", "012", false},
      {"1", "9", "07", "07", true, 1, 8, 0, 1, 1},
      {"12-A", "", "12A", "12A", true, 3, 1, 0, 0, 0, 1},
      {"12-A", "", "12/A", "12/A", true, 3, 1, 0, 0, 0, 0, 1},
      {"1", "99", "50", "50", true, 1, 98, 0, 0, 0, 0, 0, {3}, {2}},
      {"1", "99", "100", "100", false},
      {"10", "99", "5", "5", false},
      {"12A", "12F", "12C", "12C", true, 3, 0, 0, 0, 0, 0, 0, {1, 3}, {1, 2}},
      {"12A", "12F", "A12", "A12", true, 7, 1, 1},
      {"12A", "12F", "12G", "12G", false},
      {"1", "", "123", "123", false},
      {"1", "", "12", "12", false},
      {"5", "6", "S", "5", true, 1, 1},
      {"S", "T", "S", "5", true, 2, 1},
      {"1", "9", "?", "?", false},
      {"", "", "1", "1", false},
      {"10", "19", "1[27]", "1[27]", true, 1, 9},
      {"10", "19", "2[27]", "2[27]", false},
      {"100", "199", "1A5", "1A5", false},
      {"A", "", "A", "A", true, 2, 1},
      {"0", "", "0", "0", true, 1, 1},
  };
  const NumberRangeMatcher matcher;
  for (const MatchRow& row : rows) {
    const std::vector<std::uint8_t> low = Field(row.low);
    const std::vector<std::uint8_t> high = Field(row.high);
    // Rebuilt for each row, since Match may overwrite a slash in the letters reading.
    Reading letters = ReadingOf(row.letters), digits = ReadingOf(row.digits);
    StreetCandidate candidate;
    candidate.low.Attach(low.data());
    // A null high end makes the candidate a single number. The test looks at row.high itself, so
    // it does not depend on what Field returns for an empty string.
    candidate.high.Attach(row.high.empty() ? nullptr : high.data());
    // Leftovers as if from an earlier match. Match has to reset them to -1 and the empty string
    // even when it refuses the number, which is why both are checked before the refused rows are
    // passed over.
    candidate.remainderScore = 5;
    candidate.remainderText = "X";
    std::uint8_t slash = 0;
    const std::string name = row.low + "-" + row.high + " " + row.letters;
    ASSERT_EQ(matcher.Match(candidate, Length(letters), letters.data(), digits.data(), 0, slash), row.match) << name;
    EXPECT_EQ(candidate.remainderScore, -1) << name;
    EXPECT_EQ(candidate.remainderText, "") << name;
    if (!row.match) continue;
    EXPECT_EQ(candidate.matchKind, row.kind) << name;
    EXPECT_EQ(candidate.extent, row.extent) << name;
    EXPECT_EQ(candidate.matchPass, row.pass) << name;
    EXPECT_EQ(candidate.zerosSkipped, row.zeros) << name;
    EXPECT_EQ(candidate.bytesSkipped, row.bytes) << name;
    EXPECT_EQ(candidate.separatorSkipped, row.separator) << name;
    EXPECT_EQ(slash, row.slash) << name;
    // cursorA shows how the segment compared, in the values of ComparePosition: 1 equal, 2 below,
    // 3 above. For 12C in 12A-12F the low end gives {1, 3}, as 12 is equal and C above A, and the
    // high end gives {1, 2}, as C is below F.
    for (std::size_t s = 0; s < row.lowStates.size(); ++s) {
      EXPECT_EQ(candidate.low.segments[s].cursorA, row.lowStates[s]) << name << " low segment " << s;
    }
    for (std::size_t s = 0; s < row.highStates.size(); ++s) {
      EXPECT_EQ(candidate.high.segments[s].cursorA, row.highStates[s]) << name << " high segment " << s;
    }
  }
}

// Match accepts 12/A for 12-A and leaves a hyphen over the slash in the letters reading, while the
// digits reading keeps the slash. Code that needs the input as it was given must not take it from
// the letters reading afterwards.
TEST(NumberRangeMatcherTest, ASlashTakenForAHyphenStaysInTheReading) {
  const std::vector<std::uint8_t> low = Field("12-A");
  Reading letters = ReadingOf("12/A"), digits = ReadingOf("12/A");
  StreetCandidate candidate;
  candidate.low.Attach(low.data());
  std::uint8_t slash = 0;
  ASSERT_TRUE(NumberRangeMatcher().Match(candidate, 4, letters.data(), digits.data(), 0, slash));
  EXPECT_EQ(letters[2], testkit::TarnwickCode('-'));
  EXPECT_EQ(digits[2], testkit::TarnwickCode('/'));
}

// The directory's characters decide which reading is kept: the same input, S or 5, leaves 5
// against 5-6 and S against S-T. For 1[27] in 10-19 both 12 and 17 would fit, and the 2 is kept.
TEST(NumberRangeMatcherTest, TheChosenReadingOfEachPositionIsKept) {
  const struct {
    std::string low, high, letters, digits;
    std::vector<char> chosen;
  } cases[] = {{"5", "6", "S", "5", {'5'}},
               {"S", "T", "S", "5", {'S'}},
               {"10", "19", "1[27]", "1[27]", {'1', '2'}},
               {"1", "99", "50", "50", {'5', '0'}}};
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> low = Field(c.low), high = Field(c.high);
    Reading letters = ReadingOf(c.letters), digits = ReadingOf(c.digits);
    StreetCandidate candidate;
    candidate.low.Attach(low.data());
    candidate.high.Attach(high.data());
    std::uint8_t slash = 0;
    ASSERT_TRUE(NumberRangeMatcher().Match(candidate, Length(letters), letters.data(), digits.data(), 0, slash))
        << c.low;
    for (std::size_t p = 0; p < c.chosen.size(); ++p) {
      EXPECT_EQ(candidate.chosenCharacters[p], testkit::TarnwickCode(c.chosen[p])) << c.low << " position " << p;
    }
    // The entry after the last position holds the end mark, so the length of the kept text can be
    // found without the input.
    EXPECT_EQ(candidate.chosenCharacters[c.chosen.size()], kNoChosenCharacter) << c.low;
  }
}

// Ten characters are the limit for the high end and for the input; a later test matches ten
// positions against 1-9999999999. By value 5 lies inside 1-12345678901, so it is the length of the
// high end that refuses it. A segment count of 0 shows that the refusal comes before the ends are
// split.
TEST(NumberRangeMatcherTest, LongHighEndsAndInputsFailBeforeAnyComparison) {
  const std::vector<std::uint8_t> low = Field("1"), eleven = Field("12345678901"), ten = Field("1234567890");
  const struct {
    const std::vector<std::uint8_t>* high;
    std::string input;
  } cases[] = {{&eleven, "5"}, {&ten, "123456789012"}, {&ten, "12345678901"}};
  for (const auto& c : cases) {
    Reading letters = ReadingOf(c.input), digits = ReadingOf(c.input);
    StreetCandidate candidate;
    candidate.low.Attach(low.data());
    candidate.high.Attach(c.high->data());
    std::uint8_t slash = 0;
    EXPECT_FALSE(NumberRangeMatcher().Match(candidate, Length(letters), letters.data(), digits.data(), 0, slash));
    EXPECT_EQ(candidate.low.segmentCount, 0) << "nothing was split";
  }
}

// A5 to A99 against A05: the zero before the digits lies below the low
// end's 5 but reads as its zero; option position 26 refuses such a match.
TEST(NumberRangeMatcherTest, OptionTwentySixRefusesAZeroBeforeALaterSegment) {
  const std::uint8_t kept = lookupOptions.Get(Option::kStreetMatchRules);
  const std::vector<std::uint8_t> low = Field("A5"), high = Field("A99");
  for (const std::uint8_t option : {0, 1}) {
    lookupOptions.Set(Option::kStreetMatchRules, option);
    Reading letters = ReadingOf("A05"), digits = ReadingOf("A05");
    StreetCandidate candidate;
    candidate.low.Attach(low.data());
    candidate.high.Attach(high.data());
    std::uint8_t slash = 0;
    const bool matched = NumberRangeMatcher().Match(candidate, 3, letters.data(), digits.data(), 0, slash);
    // Restored before the checks in each round, as lookupOptions is global and would carry the
    // value into other tests.
    lookupOptions.Set(Option::kStreetMatchRules, kept);
    EXPECT_EQ(matched, option == 0) << "option 26 " << int(option);
    if (matched) {
      EXPECT_EQ(candidate.matchKind, 3);
    }
  }
}

TEST(NumberRangeMatcherTest, OnePositionAgainstADirectoryCharacter) {
  // Results are 1 for equal, 2 for input below, 3 for input above and 47 for no comparison, as
  // between 5 and A. [27] against 7 gives 1 although its 2 lies below. With no equal alternative,
  // reportAbove picks the side: against 5, [27] gives 3 and keeps the 7 when it is true, and gives
  // 2 and keeps the 2 when it is false.
  const struct {
    std::string reading;
    char directory;
    bool reportAbove;
    int charClass;
    int result;
    char chosen;
  } cases[] = {{"5", '5', false, 1, 1, '5'},    {"5", '3', false, 1, 3, '5'},    {"5", '7', false, 1, 2, '5'},
               {"5", 'A', false, 2, 47, '5'},   {"?", '5', true, 1, 47, '?'},    {"[27]", '5', true, 1, 3, '7'},
               {"[27]", '5', false, 1, 2, '2'}, {"[27]", '7', false, 1, 1, '7'}, {"[AB]", '5', true, 1, 47, 'B'},
               {"[S5]", 'S', false, 2, 1, 'S'}};
  for (const auto& c : cases) {
    Reading reading = ReadingOf(c.reading);
    std::uint8_t chosen = 0, slash = 0;
    EXPECT_EQ(NumberRangeMatcher::ComparePosition(testkit::TarnwickCode(c.directory), reading.data(), c.reportAbove,
                                                  c.charClass, 0, chosen, slash),
              c.result)
        << c.reading << " " << c.directory;
    EXPECT_EQ(chosen, testkit::TarnwickCode(c.chosen)) << c.reading << " " << c.directory;
  }
}

TEST(NumberRangeMatcherTest, PositionClassesCountTheReadingsOfEachPosition) {
  const Reading letters = ReadingOf("[S5]A?1"), digits = ReadingOf("[5]4?1");
  InputPositionClass classes[kPackedFieldCharacters];
  NumberRangeMatcher::BuildPositionClasses(letters.data(), digits.data(), 4, classes);
  // positionClass is 2 where a letter reading exists, 1 for digits alone and 0 for the question
  // mark. severalReadings tells of a run with more than one character, not of two readings that
  // differ: [S5] sets it, A beside 4 does not. The 5 found in both readings of position 0 still
  // counts as one digit.
  const struct {
    std::int32_t positionClass, letters, digits, several;
  } expected[] = {{2, 1, 1, 1}, {2, 1, 1, 0}, {0, 0, 0, 0}, {1, 0, 1, 0}};
  for (std::size_t p = 0; p < 4; ++p) {
    EXPECT_EQ(classes[p].positionClass, expected[p].positionClass) << p;
    EXPECT_EQ(classes[p].letterReadings, expected[p].letters) << p;
    EXPECT_EQ(classes[p].digitReadings, expected[p].digits) << p;
    EXPECT_EQ(classes[p].severalReadings, expected[p].several) << p;
  }
  EXPECT_EQ(NumberRangeMatcher::SmallestAlternative(letters.data(), 0), testkit::TarnwickCode('S'));
  // The index counts positions, not bytes, so 1 is the A that follows the whole run [S5].
  EXPECT_EQ(NumberRangeMatcher::SmallestAlternative(letters.data(), 1), testkit::TarnwickCode('A'));
}

// Positions past the reading's 40 bytes read as code 0, whatever the
// caller's position arithmetic asks for.
TEST(NumberRangeMatcherTest, PositionsBeyondTheReadingReadAsCodeZero) {
  std::vector<std::uint8_t> plain(kInputReadingBytes, testkit::TarnwickCode('7'));
  // Each byte has the run bit 0x80 and none closes the run, so all the bytes belong to position 0
  // and position 39 is already past the end.
  std::vector<std::uint8_t> unclosed(kInputReadingBytes, static_cast<std::uint8_t>(0x80 | testkit::TarnwickCode('7')));
  for (std::vector<std::uint8_t>* reading : {&plain, &unclosed}) {
    for (const std::int32_t position : {39, 40, 41, 1000}) {
      // Preset to a nonzero value, so a 0 afterwards must have been written by ComparePosition.
      std::uint8_t chosen = 0xEE, slash = 0;
      const int result = NumberRangeMatcher::ComparePosition(testkit::TarnwickCode('5'), reading->data(), false, 1,
                                                             position, chosen, slash);
      // The plain reading has one position per byte, so 39 is its last, and its 7 lies above 5.
      if (reading == &plain && position == 39) {
        EXPECT_EQ(result, kInputAbove);
        continue;
      }
      EXPECT_EQ(chosen, 0) << position;
      EXPECT_EQ(result, kNotComparable) << position;
      EXPECT_EQ(NumberRangeMatcher::SmallestAlternative(reading->data(), position), 0) << position;
    }
  }
  // Ten positions are announced below although the reading holds one, so the matcher meets code 0
  // from position 1 on and still has to give a result.
  const std::vector<std::uint8_t> low = Field("1"), high = Field("9999999999");
  StreetCandidate candidate;
  candidate.low.Attach(low.data());
  candidate.high.Attach(high.data());
  std::uint8_t slash = 0;
  // Its one readable position lies above the low end and below the high.
  EXPECT_TRUE(NumberRangeMatcher().Match(candidate, 10, unclosed.data(), unclosed.data(), 0, slash));
  EXPECT_EQ(candidate.chosenCharacters[0], testkit::TarnwickCode('7'));
  InputPositionClass classes[kPackedFieldCharacters];
  NumberRangeMatcher::BuildPositionClasses(unclosed.data(), unclosed.data(), 10, classes);
  EXPECT_EQ(classes[0].digitReadings, kInputReadingBytes) << "the unclosed run takes the whole reading";
  EXPECT_EQ(classes[0].severalReadings, 1);
  EXPECT_EQ(classes[1].positionClass, 0);
  EXPECT_EQ(classes[1].severalReadings, 0);
}

// The digits are plain characters with the lowest first: 3, 2, 1 is worth 3 + 20 + 100 = 123.
// CopyLeadingDigits stops at its limit or at the first character that is not a digit, so a limit
// of 5 still copies 3 and the 5 behind the A is not reached.
TEST(NumberRangeMatcherTest, DigitTextHelpers) {
  const std::uint8_t text[] = {'3', '2', '1', 'A', '5'};
  std::uint8_t out[5] = {};
  EXPECT_EQ(NumberRangeMatcher::CopyLeadingDigits(text, 2, out), 2);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(DigitTextEquals(text, out, 3), 0) << "the third digit was not copied";
  EXPECT_EQ(NumberRangeMatcher::CopyLeadingDigits(text, 5, out), 3);
  EXPECT_EQ(ReversedDigitValue(text, 3), 123);
  EXPECT_EQ(DigitTextEquals(text, out, 3), 1);
  EXPECT_TRUE(NumberRangeMatcher::IsNotDigit('A'));
  EXPECT_TRUE(NumberRangeMatcher::IsNotDigit(0));
  EXPECT_FALSE(NumberRangeMatcher::IsNotDigit('9'));
}

}  // namespace
