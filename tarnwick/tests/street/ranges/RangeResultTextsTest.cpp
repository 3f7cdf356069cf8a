// The texts an accepted type-2 range reports: its low and high ends
// narrowed to a secondary-list entry and to the range's parity, the
// output number text and the delivery point.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "street/ranges/range_result_texts.h"
#include "street/ranges/text_range_match_state.h"
#include "street/text_range_fixture.h"

namespace {

using tarnwicktest::TextRangeEntry;

// A secondary-list entry: parity bits and 12-bit low end, method bits and
// 12-bit high end, the add-on's two low digits.
std::vector<std::uint8_t> TextListEntry(std::uint16_t low, std::uint16_t high, std::uint8_t parity) {
  return {static_cast<std::uint8_t>(parity | (low >> 8)), static_cast<std::uint8_t>(low & 0xFF),
          static_cast<std::uint8_t>(high >> 8), static_cast<std::uint8_t>(high & 0xFF), 0x01};
}

TEST(RangeResultTextsTest, RangeTextsFromBoundsListsAndParity) {
  const struct {
    const char *low, *high;
    char pad;
    int mode;
    std::uint16_t listLow, listHigh;
    std::uint8_t parity;
    int pattern;
    const char *lowText, *highText;
  } cases[] = {
      {"N100", "N199", ' ', kListEntryTexts, 0x120, 0x139, 0x30, 3, "N120", "N139"},
      {"12", "98", '0', kRangeEntryTexts, 0, 0, 0x20, 1, "12", "98"},
      {"12", "98", '0', kRangeEntryTexts, 0, 0, 0x10, 1, "13", "97"},
      {"19", "99", '0', kRangeEntryTexts, 0, 0, 0x20, 1, "20", "98"},
      {"99", "199", ' ', kRangeEntryTexts, 0, 0, 0x20, 1, "100", "198"},
      {"100", "200", ' ', kRangeEntryTexts, 0, 0, 0x10, 1, "101", "199"},
      {"12A", "12F", '0', kRangeEntryTexts, 0, 0, 0x30, 5, "12A", "12F"},
      // A bound of only '0' codes reads "0".
      {"0", "99", '0', kRangeEntryTexts, 0, 0, 0x30, 1, "0", "99"},
      // Short texts: list ends below 0x100 refill them.
      {"12", "98", '0', kListEntryTexts, 0x20, 0x39, 0x30, 1, "20", "39"},
      {"1", "9", '0', kListEntryTexts, 0x2, 0x8, 0x30, 1, "2", "8"},
      // A low text too short for the list's digits becomes those digits;
      // a high text too short for them takes none (never past its room).
      {"1", "5", '0', kListEntryTexts, 0x100, 0x120, 0x30, 1, "100", "5"},
      {"1", "A", ' ', kListEntryTexts, 0x100, 0x999, 0x30, 1, "100", "A"},
      // A '/' in the low text keeps the parity out.
      {"1/2", "9/2", ' ', kRangeEntryTexts, 0, 0, 0x20, 0, "1/2", "9/2"},
  };
  const TextRangeMatchState state;
  const StreetSearchInput input;
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> entry = TextRangeEntry(c.low, c.high, c.pad);
    const std::vector<std::uint8_t> list = TextListEntry(c.listLow, c.listHigh, c.parity);
    const RangeResultTexts out =
        BuildRangeResultTexts(entry, list, 0x50, c.parity, c.mode, c.pattern, state, input, "", 0, 0);
    const std::string name = std::string(c.low) + ".." + c.high;
    EXPECT_STREQ(out.low.data(), c.lowText) << name;
    EXPECT_STREQ(out.high.data(), c.highText) << name;
  }
}

TEST(RangeResultTextsTest, WholeHundredsAreNarrowedByTheCountedSteps) {
  const std::vector<std::uint8_t> entry = TextRangeEntry("100", "499", ' ');
  const StreetSearchInput input;
  const RangeResultTexts out =
      BuildRangeResultTexts(entry, {}, 0x357, 0x30, kRangeEntryTexts, 1, TextRangeMatchState(), input, "", 2, 1);
  EXPECT_STREQ(out.low.data(), "300");
  EXPECT_STREQ(out.high.data(), "399");
}

TEST(RangeResultTextsTest, OutputNumberTextsAndDeliveryPoints) {
  const struct {
    const char* number;
    const char *low, *high;
    int pattern;
    std::uint32_t value;
    int hyphenPosition;
    int trailingLetter;
    int hyphenBound;
    int suffix;  // the input marks a suffix
    const char* fraction;
    const char* text;  // null: the pattern writes none
    std::int32_t deliveryPoint;
  } cases[] = {
      {"125", "100", "199", 1, 0x125, 0, 0, 0, 0, "", "125", 25},
      {"1234", "1000", "1999", 1, 0x1234, 0, 0, 0, 0, "", "1234", 34},
      {"125B", "100", "199", 1, 0x125, 0, 1, 0, 0, "", "125", 25},
      // The search value has lost the hyphen's digit; the text ends there.
      {"12-5", "100", "199", 1, 0x125, 2, 0, 0, 0, "", "125", 25},
      // A number shorter than its positions takes the letter that follows.
      {"12-5", "100", "199", 1, 0x12, 0, 0, 0, 0, "", "12-", 12},
      {"125", "100", "199", 1, 0x125, 0, 0, 0, 0, "1/2", "125 1/2", 25},
      // Fewer digits than positions: the suffix letter follows.
      {"12C", "10", "19", 1, 0x12, 0, 0, 0, 0, "", "12C", 12},
      {"AC", "AA", "AZ", 2, 0x99, 0, 0, 0, 0, "", "AC", 99},
      {"A", "-A", "-Z", 2, 0x0, 0, 0, 1, 0, "", "0", 0},
      // Several runs: composed from the bounds and the readings, unless
      // both bounds held a hyphen and the input marks no suffix.
      {"12C", "12A", "12F", 5, 0x12, 0, 0, 0, 0, "", "12C", 12},
      {"N150", "N100", "N199", 3, 0x150, 0, 0, 0, 0, "", "N150", 50},
      {"N150", "N100", "N199", 3, 0x150, 0, 0, 1, 0, "", nullptr, 99},
      {"N150", "N100", "N199", 3, 0x150, 0, 0, 1, 1, "", "N150", 99},
      // The 0 of a hyphenated bound is composed like them: an input marking
      // a suffix keeps its letter.
      {"A", "-A", "-Z", 2, 0x0, 0, 0, 1, 1, "", "A", 0},
  };
  for (const auto& c : cases) {
    tarnwicktest::TextNumberEngine number(c.number);
    TextRangeMatchState state;
    state.hyphenPosition = c.hyphenPosition;
    state.trailingLetterTaken = static_cast<std::uint8_t>(c.trailingLetter);
    state.hyphenBound = c.hyphenBound;
    number.input.suffixPresent = static_cast<std::uint8_t>(c.suffix);
    state.letterRunMode = c.pattern >= 3 ? 1 : 0;
    const RangeResultTexts out = BuildRangeResultTexts(TextRangeEntry(c.low, c.high, ' '), {}, c.value, 0x30,
                                                       kRangeEntryTexts, c.pattern, state, number.input, c.fraction, 0, 0);
    if (c.text == nullptr) {
      EXPECT_FALSE(out.numberText.has_value()) << c.number;
    } else {
      ASSERT_TRUE(out.numberText.has_value()) << c.number;
      EXPECT_EQ(*out.numberText, c.text) << c.number;
    }
    EXPECT_EQ(out.deliveryPoint, c.deliveryPoint) << c.number;
  }
}

}  // namespace
