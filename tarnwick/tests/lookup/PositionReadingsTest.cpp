// The class of one input position and the codes of its readings, walked
// from the last character to the first, with parentheses passed over except
// under profile 9.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lookup/lookup_options.h"
#include "lookup/position_readings.h"
#include "lookup_fixtures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(PositionReadingsTest, PositionsAreClassifiedByTheirReadings) {
  tarnwicktest::SavedOptions saved;
  const struct {
    bool profileNine;
    std::string position;
    int result;
    Bytes classes;
    Bytes codes;
    Bytes digits;
  } cases[] = {
      {false, "7", 1, {1}, {55}, {55}},
      {false, "a", 3, {3}, {1}, {47}},
      {false, "Z", 2, {2}, {41}, {47}},
      {false, "(5S)", 5, {2, 1}, {34, 53}, {53}},
      {true, "(5S)", 14, {14, 2, 1, 14}, {47, 34, 53, 47}, {53}},
      {false, "(Il1)", 5, {1, 3, 2}, {49, 19, 9}, {49}},
      {false, "(OQ)", 4, {2, 2}, {24, 22}, {47}},
      {false, "(05)", 15, {1, 1}, {53, 48}, {53, 48}},
      {false, "(5/)", 14, {12, 1}, {33, 53}, {53}},
      {false, "(", 14, {14}, {}, {47}},
      {true, "(", 14, {14}, {47}, {47}},
      {false, "#", 11, {11}, {59}, {47}},
      {false, "%", 10, {10}, {44}, {47}},
      {false, "&", 9, {9}, {16}, {47}},
      {false, "-", 13, {13}, {32}, {47}},
      {false, ".", 16, {16}, {43}, {47}},
      {false, ";", 16, {16}, {43}, {47}},
      {false, "!", 19, {19}, {29}, {47}},
      {false, "`", 20, {20}, {30}, {47}},
      {false, "'", 23, {23}, {31}, {47}},
      {false, "\x10", 21, {21}, {45}, {47}},
      {false, "\x11", 22, {22}, {46}, {47}},
      {false, "\x18", 50, {50}, {50}, {47}},
      {false, "\x12", 14, {14}, {47}, {47}},
      {false, "$", 14, {14}, {47}, {47}},
      {false, "?", 14, {14}, {47}, {47}},
      {false, "\x7f", 14, {14}, {47}, {47}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    lookupOptions = LookupOptions{};
    if (c.profileNine) {
      ASSERT_TRUE(lookupOptions.InitProfile(9));
    }
    PositionReadings readings;
    EXPECT_EQ(readings.Classify(c.position.data() + c.position.size() - 1, static_cast<int>(c.position.size())),
              c.result);
    EXPECT_EQ(readings.classes, c.classes);
    EXPECT_EQ(readings.codes, c.codes);
    EXPECT_EQ(readings.digits, c.digits);
  }
}

TEST(PositionReadingsTest, ClassifyingAgainStartsAfresh) {
  PositionReadings readings;
  const std::string group = "(AB)";
  readings.Classify(group.data() + 3, 4);
  const std::string digit = "4";
  EXPECT_EQ(readings.Classify(digit.data(), 1), 1);
  EXPECT_EQ(readings.codes, (Bytes{52}));
  EXPECT_EQ(readings.classes, (Bytes{1}));
}

// A lone character is read from a table made once; the same character
// behind a parenthesis that is passed over is read character by character.
// Both must give the same class, codes and digits for every byte.
TEST(PositionReadingsTest, EveryLoneCharacterReadsAsItDoesBehindAPassedOverParenthesis) {
  tarnwicktest::SavedOptions saved;
  lookupOptions = LookupOptions{};
  PositionReadings lone;
  PositionReadings walked;
  for (int c = 0; c < 256; ++c) {
    if (c == '(' || c == ')') continue;
    SCOPED_TRACE(c);
    const std::string group = {'(', static_cast<char>(c)};
    const int walkedClass = walked.Classify(group.data() + 1, 2);
    EXPECT_EQ(lone.Classify(group.data() + 1, 1), walkedClass);
    EXPECT_EQ(lone.codes, walked.codes);
    EXPECT_EQ(lone.digits, walked.digits);
    EXPECT_EQ(lone.classes, walked.classes);
  }
}

}  // namespace
