// The numeric part of a house number read from positions of its digit
// reading, and the texts of the position that follows it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lookup/zip5.h"
#include "street/binary/street_search_input.h"
#include "street/numbers/house_number_numeric_part.h"
#include "street/ranges/text_range_stage.h"
#include "street/text_range_fixture.h"

namespace {

TEST(HouseNumberNumericPartTest, PositionsTakenIntoBothValues) {
  const struct {
    const char* digits;
    int from, to;  // to -1: the leading form over `from` positions
    int given;
    bool blankCounts;
    std::uint32_t all, certain;
    std::int32_t length;
  } cases[] = {
      {"125", 3, -1, 0, false, 0x125, 0x125, -1},
      // The group's last alternative counts into the digits only.
      {"12[5S]", 3, -1, 0, false, 0x122, 0x12, -1},
      {"12[S5]", 3, -1, 0, false, 0x125, 0x12, -1},
      {"12-5", 0, 4, 0, false, 0x1205, 0x1205, -1},
      {"125B", 3, -1, 0, false, 0x125, 0x125, 3},
      {"125 ", 3, -1, 0, true, 0x125, 0x125, 4},
      {"125 ", 3, -1, 0, false, 0x125, 0x125, 3},
      // The given position (extra length or hyphen position) equal to the
      // positions taken counts the next one too.
      {"125B", 3, -1, 3, false, 0x125, 0x125, 4},
      // The span form with from equal to to takes one position.
      {"125B", 1, 1, 0, false, 0x2, 0x2, 1},
      {"125B", 1, 3, 0, false, 0x25, 0x25, 2},
      // Fewer positions than asked: the reading ends.
      {"12", 5, -1, 0, false, 0x12, 0x12, -1},
  };
  for (const auto& c : cases) {
    StreetSearchInput input;
    tarnwicktest::WriteReadings(input, c.digits, c.digits, 4);
    vqm::NumericHouseNumberNumericPart part;
    if (c.to < 0) {
      EXPECT_EQ(part.ParseLeading(c.from, input.textDigitReadings.data(), c.given, c.blankCounts), 1);
    } else {
      EXPECT_EQ(part.ParseSpan(input, c.from, c.to, c.given, c.blankCounts), 1);
    }
    EXPECT_EQ(part.allDigits, c.all) << c.digits;
    EXPECT_EQ(part.certainDigits, c.certain) << c.digits;
    EXPECT_EQ(part.length, c.length) << c.digits << " " << c.from;
  }
}

TEST(HouseNumberNumericPartTest, PositionsAreCountedOverBytes) {
  std::uint8_t reading[40] = {};
  tarnwicktest::WriteReading("1[5S]2[AB]", reading);
  EXPECT_EQ(vqm::NumericHouseNumberNumericPart::CountPositions(reading, 1), 1);
  EXPECT_EQ(vqm::NumericHouseNumberNumericPart::CountPositions(reading, 3), 2);
  EXPECT_EQ(vqm::NumericHouseNumberNumericPart::CountPositions(reading, 4), 3);
  EXPECT_EQ(vqm::NumericHouseNumberNumericPart::CountPositions(reading, 40), 4);
  EXPECT_EQ(vqm::NumericHouseNumberNumericPart::CountPositions(reading, -1), 0);
}

TEST(HouseNumberNumericPartTest, TheFollowingPositionsTextsGoToTheEngine) {
  const struct {
    const char *letters, *digits;
    int positions;
    int from, to;
    bool blankCounts;
    std::uint32_t value;
    std::string text, digitAlternatives;
    std::int32_t count;
  } cases[] = {
      // 125 taken whole: nothing follows.
      {"125", "125", 3, 0, 3, false, 0x125, "", "", 0},
      {"125B", "1258", 4, 0, 3, false, 0x125, "B", "B", 1},
      // A doubtful suffix: the rest of the reading, and its digit readings.
      {"125[B8]", "125[8B]", 4, 0, 3, false, 0x125, "[B8]", "8", 1},
      {"12-5", "12-5", 4, 0, 2, false, 0x12, "-", "-", 1},
  };
  for (const auto& c : cases) {
    ZIP5 engine;
    StreetSearchInput input;
    tarnwicktest::WriteReadings(input, c.letters, c.digits, c.positions);
    NumberPartTexts texts;
    texts.SetFromPositions(engine.TextRanges().textRangeMatch, input, c.from, c.to, 0, c.blankCounts);
    EXPECT_EQ(engine.TextRanges().textRangeMatch.numericValues[0], c.value) << c.letters;
    EXPECT_EQ(engine.TextRanges().textRangeMatch.numericValues[2], 1u) << c.letters;
    std::uint8_t expected[40] = {};
    tarnwicktest::WriteReading(c.text, expected);
    EXPECT_EQ(texts.text, std::string(reinterpret_cast<const char*>(expected))) << c.letters;
    tarnwicktest::WriteReading(c.digitAlternatives, expected);
    EXPECT_EQ(texts.digitAlternatives, std::string(reinterpret_cast<const char*>(expected)) ) << c.letters;
    EXPECT_EQ(texts.count, c.count) << c.letters;
  }
}

TEST(HouseNumberNumericPartTest, TheWholeNumberOrAPlaceholder) {
  ZIP5 engine;
  StreetSearchInput input;
  tarnwicktest::WriteReadings(input, "125", "125", 3);
  NumberPartTexts texts;
  texts.SetFromWholeNumber(engine.TextRanges().textRangeMatch, engine.CandidateMatcher(), input, true);
  EXPECT_EQ(engine.TextRanges().textRangeMatch.numericValues[0], 0x125u);
  EXPECT_EQ(engine.TextRanges().textRangeMatch.numericValues[1], 0x125u);
  EXPECT_EQ(engine.TextRanges().textRangeMatch.numericValues[2], 1u);
  EXPECT_TRUE(texts.text.empty());
  texts.SetFromWholeNumber(engine.TextRanges().textRangeMatch, engine.CandidateMatcher(), input, false);
  EXPECT_EQ(engine.TextRanges().textRangeMatch.numericValues[0], 0u);
  EXPECT_EQ(engine.TextRanges().textRangeMatch.numericValues[2], 1u);
}

}  // namespace
