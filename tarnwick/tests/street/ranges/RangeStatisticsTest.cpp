// Grid numbers, range texts and the statistics a street's grid and text
// ranges leave.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "street/ranges/range_statistics.h"

namespace {

// Checks the helpers that measure single bounds of grid and text ranges, and the statistics
// gathered from them. Table cases first fix the lengths, digit counts and masks. The Note
// functions then take whole entries: each grid entry gets a fresh statistics object, while two
// text entries share one so that the accumulation shows. Low bounds supply the least figures and
// high bounds the most.
TEST(RangeStatisticsTest, RangeTextsMeasureTheirSignificantPart) {
  const std::uint8_t F = 0x1C;
  const struct {
    std::array<std::uint8_t, 10> text;
    // Bit 0 of a mask stands for the last of the ten characters. In "00N12-34F5" the N, the hyphen
    // and the F set bits 7, 4 and 1, giving 0x092. Leading '0' and 0x1C codes do not count towards
    // the length, but a leading blank does.
    std::uint32_t maskBefore;
    int length;
    std::uint32_t mask;
    std::uint8_t blankFirst;
  } cases[] = {
      {{F, F, F, F, F, F, '1', '2', 'A', ' '}, 0, 4, 0x003, 0},
      {{'0', '0', '0', '0', '0', '0', '0', '0', '0', '0'}, 0x100, 0, 0x100, 0},
      {{F, F, F, F, F, F, F, ' ', '1', '2'}, 0, 3, 0x004, 1},
      {{'0', '0', 'N', '1', '2', '-', '3', '4', 'F', '5'}, 0, 8, 0x092, 0},
      // A position whose bit is set is not examined: the next is first.
      {{F, F, F, F, F, F, F, 'A', ' ', '2'}, 0x004, 3, 0x006, 1},
      {{'1', '2', '3', '4', '5', '6', '7', '8', '9', '9'}, 0, 10, 0, 0},
  };
  for (const auto& c : cases) {
    std::uint32_t mask = c.maskBefore;
    std::uint8_t blank = 0;
    EXPECT_EQ(TextRangeSignificantLength(c.text.data(), mask, blank), c.length);
    EXPECT_EQ(mask, c.mask) << c.length;
    EXPECT_EQ(blank, c.blankFirst) << c.length;
    EXPECT_EQ(TextSignificantLength(c.text.data()), c.length);
  }
  std::uint8_t character = 0;
  const std::uint8_t text[] = {'1', 'A'};
  EXPECT_EQ(GetTextCharacterKind(text, 0, character), 1);
  EXPECT_EQ(GetTextCharacterKind(text, 1, character), 2);
  EXPECT_EQ(character, 'A');
}

TEST(RangeStatisticsTest, GridNumbersAndTheirStatistics) {
  // Entries: six bytes of head, the low grid number (bytes 6-10), the high
  // (11-15).
  const struct {
    // Five bytes hold ten nibbles, the high one first: 00 B0 00 00 12 starts at its third nibble
    // and so has 8 digits.
    std::array<std::uint8_t, 5> low, high;
    int lowDigits, highDigits;
    // A tail comes from the last three nibbles, and one above 9 drops what stands before it: BB5
    // leaves 0x005, C5E leaves 0x000.
    std::uint16_t lowTail, highTail;
    // Bit 7 stands for the low number's first nibble, so a B in the third gives 0x20. The A in the
    // high number sets no bit.
    std::uint8_t letterMask;
  } cases[] = {
      {{0x00, 0xB0, 0x00, 0x00, 0x12}, {0x00, 0x00, 0x00, 0xA1, 0x23}, 8, 4, 0x012, 0x123, 0x20},
      {{0x00, 0x00, 0x00, 0x00, 0x00}, {0x12, 0x34, 0x56, 0x78, 0x90}, 0, 10, 0x000, 0x890, 0x00},
      {{0xBB, 0xBB, 0xBB, 0xBB, 0xB5}, {0x00, 0x00, 0x00, 0x0C, 0x5E}, 10, 3, 0x005, 0x000, 0xFF},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> entry(16, 0);
    std::copy(c.low.begin(), c.low.end(), entry.begin() + 6);
    std::copy(c.high.begin(), c.high.end(), entry.begin() + 11);
    EXPECT_EQ(GridSignificantDigits(entry.data() + 6), c.lowDigits);
    EXPECT_EQ(GridSignificantDigits(entry.data() + 11), c.highDigits);
    EXPECT_EQ(GridLowTail(entry.data()), c.lowTail);
    EXPECT_EQ(GridHighTail(entry.data()), c.highTail);
    RangeStatistics statistics;
    std::uint8_t mask = 0;
    EXPECT_EQ(NoteGridRangeStatistics(entry.data(), mask, statistics), 0);
    EXPECT_EQ(mask, c.letterMask);
    EXPECT_EQ(statistics.gridSeen, 1);
    EXPECT_EQ(statistics.gridLeastDigits, std::min(10, c.lowDigits));
    EXPECT_EQ(statistics.gridMostDigits, std::max(1, c.highDigits));
  }
  const std::uint8_t grid[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
  EXPECT_EQ(GridNibble(grid, 0), 1);
  EXPECT_EQ(GridNibble(grid, 9), 10);
  for (const auto& [value, digits] :
       std::vector<std::pair<std::uint32_t, int>>{{0, 1}, {15, 1}, {16, 2}, {0x999999, 6}, {0xFFFFFFFF, 8}}) {
    EXPECT_EQ(CountHexDigits(value), digits) << value;
  }
}

TEST(RangeStatisticsTest, TextRangeStatisticsGatherOverEntries) {
  const auto entry = [](const char* low, const char* high) {
    std::vector<std::uint8_t> bytes(26, 0);
    std::copy(low, low + 10, bytes.begin() + 6);
    std::copy(high, high + 10, bytes.begin() + 16);
    return bytes;
  };
  RangeStatistics statistics;
  NoteTextRangeStatistics(entry("00000012A ", "0000000130").data(), statistics);
  EXPECT_EQ(statistics.textSeen, 1);
  EXPECT_EQ(statistics.textLeastLength, 4);
  // The least exceeds the most here because "12A " (4) is a low bound and "130" (3) a high one.
  EXPECT_EQ(statistics.textMostLength, 3);
  EXPECT_EQ(statistics.textNonDigitMask, 0x003u);
  EXPECT_EQ(statistics.textBlankFirst, 0);
  NoteTextRangeStatistics(entry("0000000 12", "N000012345").data(), statistics);
  EXPECT_EQ(statistics.textLeastLength, 3);
  EXPECT_EQ(statistics.textMostLength, 10);
  // The first entry's 0x003 stays; the second adds 0x004 for the blank in its low bound and 0x200
  // for the N.
  EXPECT_EQ(statistics.textNonDigitMask, 0x207u);
  EXPECT_EQ(statistics.textBlankFirst, 1);
}

}  // namespace
