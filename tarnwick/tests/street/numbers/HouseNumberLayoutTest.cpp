// The house number as the search input holds it for the directory
// comparison, over scanned street lines: the numeric form's digits packed
// two a byte (an odd count leaving the first digit alone in the low half
// of the first byte), and the text form's ten class bytes and its two
// 40-byte readings, zero-padded and cut at their widths; a number over two
// words is one form of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "last_line_fixture.h"
#include "lookup/input_code.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/numbers/house_number_stage.h"
#include "street/street_stage.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// An engine over one line whose last two words (MAIN ST) are the matched
// street name.
struct NumberLine {
  explicit NumberLine(const std::string& line) : engine({line}) {
    ::WordGroup& g = engine.TextTable().groups[0];
    engine.StreetWorkspace().group = &g;
    engine.StreetWorkspace().wordGroup = 0;
    name.start = g.words[0].first;
    name.wordIndex = 1;
    zip.searchEntry.keyIndex = g.words[1].LastPosition() - g.words[0].first + 1;
  }
  // The position of the line's first character.
  int LineStart() {
    const ::WordGroup& g = engine.TextTable().groups[0];
    return g.words[static_cast<std::size_t>(g.wordCount - 1)].LastPosition();
  }
  tarnwicktest::LastLineEngine engine;
  StreetNameCandidate name;
  ZipCandidate zip;
};

// The six-bit codes of a text of digits, letters and '?' (the unknown
// code), zero-padded to N bytes.
template <std::size_t N>
std::array<std::uint8_t, N> CodesOf(const std::string& text) {
  std::array<std::uint8_t, N> codes{};
  for (std::size_t i = 0; i < text.size() && i < N; ++i) {
    const char c = text[i];
    codes[i] = c == '?' ? kInputUnknownCode : static_cast<std::uint8_t>(c >= 'A' && c <= 'Z' ? c - 64 : c);
  }
  return codes;
}

TEST(HouseNumberLayoutTest, TheNumericFormPacksTheDigitsTwoAByte) {
  const struct {
    const char* line;
    std::int32_t digits;
    Bytes packed;
  } cases[] = {
      {"123 MAIN ST", 3, {0x01, 0x23}},
      {"1234 MAIN ST", 4, {0x12, 0x34}},
      {"7 MAIN ST", 1, {0x07}},
      {"12345 MAIN ST", 5, {0x01, 0x23, 0x45}},
      {"908172635 MAIN ST", 9, {0x09, 0x08, 0x17, 0x26, 0x35}},
  };
  for (const auto& c : cases) {
    NumberLine line(c.line);
    ASSERT_TRUE(line.engine.scanned) << c.line;
    StreetSearchInput input;
    line.engine.Street().Numbers().ReadNumericForms(line.zip, line.name, input);
    ASSERT_GE(input.formCount, 1) << c.line;
    const NumberReading& form = input.readings.front();
    EXPECT_EQ(form.digitCount, c.digits) << c.line;
    ASSERT_EQ(form.alternatives.size(), 1u) << c.line;
    EXPECT_EQ(form.alternatives.front().bcd, c.packed) << c.line;
    EXPECT_EQ(form.alternatives.front().firstCharacter, c.line[0]) << c.line;
  }
}

TEST(HouseNumberLayoutTest, PackedDigitsReadAsOneNumberByTheirDigitCount) {
  const struct {
    Bytes packed;
    int digits;
    std::uint64_t key;
  } cases[] = {
      {{0x01, 0x23}, 3, 0x0123},
      {{0x12, 0x34}, 4, 0x1234},
      // Only the bytes the digits take, and no more than there are.
      {{0x01, 0x23, 0x45}, 3, 0x0123},
      {{0x12}, 4, 0x12},
      {{0x12, 0x34}, 0, 0},
      {{0x90, 0x81, 0x72, 0x63, 0x54}, 10, 0x9081726354},
  };
  for (const auto& c : cases) EXPECT_EQ(PackedDigitsKey(c.packed, c.digits), c.key) << c.digits << " digits";
}

TEST(HouseNumberLayoutTest, TheTextFormKeepsTenClassesAndTwoReadingsOfFortyBytes) {
  const struct {
    const char* line;
    int count;  // positions copied from the line's start
    std::vector<std::uint8_t> classes;
    std::string digitReading, letterReading;  // '?' the code 47 of a letter's digit reading
  } cases[] = {
      {"123 MAIN ST", 3, {1, 1, 1}, "123", "123"},
      {"12A MAIN ST", 3, {1, 1, 2}, "12?", "12A"},
      {"A12 MAIN ST", 3, {2, 1, 1}, "?12", "A12"},
      // Eleven characters: the first ten are kept.
      {"12345678901 MAIN ST", 11, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "1234567890", "1234567890"},
  };
  for (const auto& c : cases) {
    NumberLine line(c.line);
    ASSERT_TRUE(line.engine.scanned) << c.line;
    StreetSearchInput input;
    line.engine.Street().Numbers().CopyTextHouseNumber(line.LineStart(), c.count, input);
    std::array<std::uint8_t, StreetSearchInput::kTextCharacters> classes{};
    std::copy(c.classes.begin(), c.classes.end(), classes.begin());
    EXPECT_EQ(input.textClasses, classes) << c.line;
    EXPECT_EQ(input.textDigitReadings, CodesOf<StreetSearchInput::kTextReadingBytes>(c.digitReading)) << c.line;
    EXPECT_EQ(input.textReadings, CodesOf<StreetSearchInput::kTextReadingBytes>(c.letterReading)) << c.line;
  }
}

TEST(HouseNumberLayoutTest, ANumberOverTwoWordsIsOneFormOfBoth) {
  NumberLine line("5 123 MAIN ST");
  ASSERT_TRUE(line.engine.scanned);
  StreetSearchInput input;
  line.engine.Street().Numbers().ReadNumericForms(line.zip, line.name, input);
  ASSERT_GE(input.formCount, 1);
  ASSERT_FALSE(input.readings.front().alternatives.empty());
  EXPECT_EQ(input.readings.front().digitCount, 4);
  EXPECT_EQ(input.readings.front().alternatives.front().bcd, (Bytes{0x51, 0x23}));
}

}  // namespace
