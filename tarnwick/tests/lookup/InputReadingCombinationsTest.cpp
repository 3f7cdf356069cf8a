// The readings of a run of input positions (every combination, or packed)
// and the letter pattern of a run, over scanned lines.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "last_line_fixture.h"
#include "lookup/input_code.h"

namespace {

using tarnwicktest::LastLineEngine;

// Every combination written by the plain form, one string each.
std::vector<std::string> Combinations(LastLineEngine& engine, int start, int count, int most, bool skip, int& answer) {
  std::array<char, 512> out{};
  answer = engine.EnumerateReadings(start, count, out.data(), static_cast<int>(out.size()), most, skip, false);
  std::vector<std::string> groups;
  for (int i = 0; i < answer; ++i) groups.emplace_back(out.data() + i * count, static_cast<std::size_t>(count));
  return groups;
}

TEST(InputReadingCombinationsTest, EveryCombinationComesInReadingOrderTheLowestPositionFastest) {
  LastLineEngine engine({"BOX (12)(345)(67)"});
  ASSERT_TRUE(engine.scanned);
  int answer = 0;
  // A run of readings is kept last reading first.
  const std::vector<std::string> expected = {"257", "256", "247", "246", "237", "236",
                                             "157", "156", "147", "146", "137", "136"};
  EXPECT_EQ(Combinations(engine, engine.WordLow(0), 3, 12, false, answer), expected);
  EXPECT_EQ(answer, 12);
  Combinations(engine, engine.WordLow(0), 3, 8, false, answer);
  EXPECT_EQ(answer, -3);
  // Room for eleven combinations only.
  std::array<char, 35> small{};
  EXPECT_EQ(engine.EnumerateReadings(engine.WordLow(0), 3, small.data(), 35, 12, false, false), -2);
}

TEST(InputReadingCombinationsTest, PositionsRunsAndFailures) {
  const struct {
    const char* line;
    int startWord;
    int count;
    bool skip;
    int answer;
    std::vector<std::string> groups;
  } cases[] = {
      {"BOX 12", 0, 2, false, 1, {"12"}},
      {"BOX 12", 0, 3, false, -1, {}},      // the blank between the words
      {"BOX 12", 0, 3, true, 1, {"X12"}},   // passed over
      {"BOX 1(27)", 0, 2, false, 2, {"17", "12"}},
      {"BOX 12", 0, 10, true, -4, {}},
  };
  for (const auto& c : cases) {
    LastLineEngine engine({c.line});
    ASSERT_TRUE(engine.scanned) << c.line;
    int answer = 0;
    const auto groups = Combinations(engine, engine.WordLow(c.startWord), c.count, 64, c.skip, answer);
    EXPECT_EQ(answer, c.answer) << c.line << " " << c.count;
    EXPECT_EQ(groups, c.groups) << c.line << " " << c.count;
  }
}

TEST(InputReadingCombinationsTest, RunsPastTheTableEndAndDamagedRuns) {
  LastLineEngine engine({"BOX 12"});
  ASSERT_TRUE(engine.scanned);
  InputTextTable& table = engine.TextTable();
  int answer = 0;
  Combinations(engine, table.positionCount + 3, 2, 64, true, answer);
  EXPECT_EQ(answer, -7);
  // Only the last wanted position is missing: the walk ends quietly.
  const int last = engine.WordHigh(1);
  Combinations(engine, last, 2, 64, true, answer);
  EXPECT_EQ(answer, 1);
  Combinations(engine, last, 3, 64, true, answer);
  EXPECT_EQ(answer, -7);

  // The first digit's code carries both run flags.
  const int p = engine.WordLow(0);
  const auto k = static_cast<std::size_t>(table.positions[static_cast<std::size_t>(p)].packedIndex);
  const std::uint8_t kept = table.packedText[k];
  table.packedText[k] = static_cast<std::uint8_t>(kept | kReadingOpens | kReadingCloses);
  Combinations(engine, p, 1, 64, false, answer);
  EXPECT_EQ(answer, -6);
  table.packedText[k] = kept;
}

TEST(InputReadingCombinationsTest, SixReadingsOfAPositionAreTooMany) {
  LastLineEngine engine({"BOX 1"});
  ASSERT_TRUE(engine.scanned);
  InputTextTable& table = engine.TextTable();
  const int p = engine.WordLow(0);
  // Six readings written over the run from the position's code on.
  const auto k = static_cast<std::size_t>(table.positions[static_cast<std::size_t>(p)].packedIndex);
  for (std::size_t i = 0; i < 6; ++i) table.packedText[k + i] = static_cast<std::uint8_t>(kFirstDigitCode + i);
  table.packedText[k] |= kReadingOpens;
  table.packedText[k + 5] |= kReadingCloses;
  int answer = 0;
  Combinations(engine, p, 1, 64, false, answer);
  EXPECT_EQ(answer, -5);
  table.packedText[k + 5] = kFirstDigitCode | kReadingCloses;
  table.packedText[k + 4] |= kReadingCloses;
  Combinations(engine, p, 1, 64, false, answer);
  EXPECT_EQ(answer, 5);
}

TEST(InputReadingCombinationsTest, ThePackedFormIsCheckedAgainstItsBufferToo) {
  LastLineEngine engine({"BOX 1(27)3"});
  ASSERT_TRUE(engine.scanned);
  std::array<char, 8> out{};
  out.fill('#');
  EXPECT_EQ(engine.EnumerateReadings(engine.WordLow(0), 3, out.data(), 8, 1, false, true), 0);
  std::string text;
  for (int i = 0; i < 4; ++i) {
    const auto byte = static_cast<std::uint8_t>(out[static_cast<std::size_t>(i)]);
    if ((byte & kReadingOpens) != 0) text += '<';
    text += InputCodeChar(byte & 0x3F);
    if ((byte & kReadingCloses) != 0) text += '>';
  }
  // Reversed whole: the run reads in printed order with its flags turned.
  EXPECT_EQ(text, "12><73");
  EXPECT_EQ(out[4], '#');
  // Four bytes do not fit in three: nothing is written.
  out.fill('#');
  EXPECT_EQ(engine.EnumerateReadings(engine.WordLow(0), 3, out.data(), 3, 1, false, true), -2);
  EXPECT_EQ(std::string(out.data(), 4), "####");

  // Single readings give the plain reading in reading order.
  LastLineEngine plain({"BOX 123"});
  EXPECT_EQ(plain.EnumerateReadings(plain.WordLow(0), 3, out.data(), 8, 1, false, true), 0);
  std::string codes;
  for (int i = 0; i < 3; ++i) codes += InputCodeChar(static_cast<std::uint8_t>(out[static_cast<std::size_t>(i)]));
  EXPECT_EQ(codes, "123");
}

TEST(InputReadingCombinationsTest, TheLetterPatternReadsTheHighestPositionFirst) {
  const struct {
    const char* line;
    int count;
    std::uint32_t pattern;
  } cases[] = {
      {"BOX A1B2", 4, 0b1010},
      {"BOX A1B2", 2, 0b10},
      {"BOX 12A", 3, 0b001},
      {"BOX ABCDEFGHIJK", 10, 0x3FF},
      {"BOX ABCDEFGHIJK", 11, 0},
  };
  for (const auto& c : cases) {
    LastLineEngine engine({c.line});
    ASSERT_TRUE(engine.scanned) << c.line;
    EXPECT_EQ(engine.PositionClassPattern(engine.WordLow(0), c.count), c.pattern) << c.line << " " << c.count;
  }
}

}  // namespace
