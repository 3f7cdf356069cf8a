// The text form of a house number: each character with its class and its
// readings, over scanned lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "last_line_fixture.h"
#include "lookup/input_code.h"
#include "street/binary/street_search_input.h"
#include "street/numbers/house_number_stage.h"
#include "street/street_stage.h"

namespace {

struct TextCase {
  const char* line;
  int offset;   // the number's first position below the line's first
  int count;    // positions copied
  std::uint32_t letterMask;
  int answer;
  std::vector<int> classes;
  const char* digits;  // the digit readings copied, '?' for code 47
  int blanks, unreadable, length;
};

std::string DecodedTextBytes(const std::uint8_t* bytes, int n) {
  std::string text;
  for (int i = 0; i < n && bytes[i] != 0; ++i) text += InputCodeChar(bytes[i] & 0x3F);
  return text;
}

// The position of the line's first character.
int NumberLineStart(tarnwicktest::LastLineEngine& engine) {
  const ::WordGroup& group = engine.TextTable().groups[0];
  return group.words[static_cast<std::size_t>(group.wordCount - 1)].LastPosition();
}

TEST(TextHouseNumberTest, EachCharacterIsCopiedWithItsClassAndReadings) {
  const TextCase cases[] = {
      {"123 MAIN ST", 0, 3, 0, 1, {1, 1, 1}, "123", 0, 0, 3},
      // Blanks separate the hyphen from the 12 and from the A.
      {"12-A MAIN ST", 0, 6, 0, 1, {1, 1, 13, 2}, "12??", 2, 0, 4},
      {"1?3 MAIN ST", 0, 3, 0, 1, {1, 14, 1}, "1?3", 0, 1, 3},
      // The line 123 1/2 MAIN ST copied from 123 to the 2.
      {"123 1/2 MAIN ST", 0, 7, 0, 1, {1, 1, 1, 1, 12, 1}, "1231?2", 1, 0, 6},
      // A leading blank is trimmed.
      {"X 123 MAIN ST", 1, 4, 0, 1, {1, 1, 1}, "123", 0, 0, 3},
      // The span is cut after its third blank.
      {"1 2 3 4 MAIN ST", 0, 7, 0, 1, {1, 1, 1}, "123", 3, 0, 3},
      {"1 2 3 4 5 6 MAIN ST", 0, 11, 0, 0, {}, "", 0, 0, 0},
      // More than ten characters.
      {"12345678901 MAIN ST", 0, 11, 0, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "1234567890", 0, 0, 0},
  };
  for (const TextCase& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    ASSERT_TRUE(engine.scanned) << c.line;
    StreetSearchInput input;
    input.statistics.textNonDigitMask = c.letterMask;
    const int a = NumberLineStart(engine) - c.offset;
    EXPECT_EQ(engine.Street().Numbers().CopyTextHouseNumber(a, c.count, input), c.answer) << c.line;
    for (std::size_t i = 0; i < c.classes.size(); ++i) {
      EXPECT_EQ(input.textClasses[i], c.classes[i]) << c.line << " character " << i;
    }
    EXPECT_EQ(DecodedTextBytes(input.textDigitReadings.data(), 40), c.digits) << c.line;
    EXPECT_EQ(input.textBlankCount, c.blanks) << c.line;
    EXPECT_EQ(input.textUnreadableCount, c.unreadable) << c.line;
    EXPECT_EQ(input.textLength, c.length) << c.line;
    if (c.answer == 1) {
      EXPECT_EQ(input.textStartWord, a) << c.line;
    }
  }
}

TEST(TextHouseNumberTest, SignsInTheNumberAreNoted) {
  tarnwicktest::LastLineEngine hyphen({"12-A MAIN ST"});
  StreetSearchInput input;
  ASSERT_EQ(hyphen.Street().Numbers().CopyTextHouseNumber(NumberLineStart(hyphen), 6, input), 1);
  EXPECT_EQ(input.hyphenFlag, 1);
  EXPECT_EQ(input.fractionMark, 0);
  EXPECT_EQ(DecodedTextBytes(input.textReadings.data(), 40), "12-A");

  tarnwicktest::LastLineEngine fraction({"1/2 MAIN ST"});
  StreetSearchInput half;
  ASSERT_EQ(fraction.Street().Numbers().CopyTextHouseNumber(NumberLineStart(fraction), 3, half), 1);
  const int slash = NumberLineStart(fraction) - 1;
  EXPECT_EQ(half.fractionMark, fraction.TextTable().positions[static_cast<std::size_t>(slash)].digitIndex + 1);
  EXPECT_EQ(half.hyphenFlag, 0);
}

TEST(TextHouseNumberTest, AMixedPositionInsideIsADigitWhereTheStreetsRangesHoldNone) {
  // 1(5S)3: the middle character is bit 1 counted from the last. A copied
  // run of readings begins with its closing byte.
  const struct {
    std::uint32_t mask;
    int cls;
    const char* readings;
  } cases[] = {{0, 1, "153"}, {0x1, 1, "153"}, {0x2, 5, "15S3"}};
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({"1(5S)3 MAIN ST"});
    StreetSearchInput input;
    input.statistics.textNonDigitMask = c.mask;
    ASSERT_EQ(engine.Street().Numbers().CopyTextHouseNumber(NumberLineStart(engine), 3, input), 1) << c.mask;
    EXPECT_EQ(input.textClasses[1], c.cls) << c.mask;
    EXPECT_EQ(DecodedTextBytes(input.textReadings.data(), 40), c.readings) << c.mask;
    EXPECT_EQ(DecodedTextBytes(input.textDigitReadings.data(), 40), "153") << c.mask;
  }
  // At the first or last character a mixed position keeps its class.
  tarnwicktest::LastLineEngine edge({"(5S)13 MAIN ST"});
  StreetSearchInput input;
  ASSERT_EQ(edge.Street().Numbers().CopyTextHouseNumber(NumberLineStart(edge), 3, input), 1);
  EXPECT_EQ(input.textClasses[0], 5);
}

}  // namespace
