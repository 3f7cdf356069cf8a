// The text-range number split at its first separator: the number keeps
// its part before the separator and the part after it becomes a street
// choice, or a Puerto Rico number loses its leading compass letter.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lookup/afbuf.h"
#include "lookup/input_code.h"
#include "lookup/zip5.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/ranges/packed_position_readings.h"
#include "street/text_range_fixture.h"

namespace {

using tarnwicktest::TextNumberEngine;

// The first code of each position of a reading, as characters.
std::string ReadingText(const std::uint8_t* reading, int positions) {
  std::string text;
  for (int p = 0; p < positions; ++p) {
    const std::uint8_t byte = PackedPositionByte(reading, p);
    if (byte == 0) break;
    text.push_back(InputCodeChar((byte & kReadingGroupByte) != 0 ? byte & kPackedAlternativeCode : byte));
  }
  return text;
}

std::string CodesText(const std::string& codes) {
  std::string text;
  for (const char c : codes) text.push_back(InputCodeChar(static_cast<unsigned char>(c)));
  return text;
}

TEST(NumberSplitChoicesTest, TheNumberKeepsOnePartAndThePartAfterTheSeparatorMayBecomeAChoice) {
  const struct {
    const char* number;
    bool puertoRico;
    bool choiceBefore;
    const char* kept;    // the number's letter reading afterwards
    const char* choice;  // the choice made, "" none
  } cases[] = {
      {"12-5", false, false, "12", "5"},
      {"12-56", false, false, "12", "56"},
      {"125", false, false, "125", ""},
      // A choice already made: nothing is split off.
      {"12-5", false, true, "12-5", ""},
      // A Puerto Rico number drops its compass letter and the separator.
      {"E-12", true, false, "12", ""},
      {"E-12", false, false, "E", "12"},
      // Not a compass letter: the usual split.
      {"A-12", true, false, "A", "12"},
  };
  for (const auto& c : cases) {
    TextNumberEngine text(c.number);
    ASSERT_EQ(text.copied, 1) << c.number;
    ZIP5& engine = *text.engine;
    engine.Afbuf().puerto_rico = c.puertoRico ? 1 : 0;
    StreetCandidateMatcher& matcher = engine.CandidateMatcher();
    matcher.ClearCandidates();
    if (c.choiceBefore) matcher.choices.emplace_back();
    const std::size_t held = matcher.choices.size();
    matcher.AddNumberSplitChoices(text.input);
    const std::string name = std::string(c.number) + (c.puertoRico ? " (Puerto Rico)" : "");
    EXPECT_EQ(text.input.positionCount, static_cast<int>(std::string(c.kept).size())) << name;
    EXPECT_EQ(ReadingText(text.input.textReadings.data(), 10), c.kept) << name;
    EXPECT_EQ(ReadingText(text.input.textDigitReadings.data(), 10).size(), std::string(c.kept).size()) << name;
    if (std::string(c.choice).empty()) {
      EXPECT_EQ(matcher.choices.size(), held) << name;
      continue;
    }
    ASSERT_EQ(matcher.choices.size(), 1u) << name;
    const StreetChoice& made = matcher.choices.front();
    EXPECT_EQ(CodesText(made.text), c.choice) << name;
    EXPECT_EQ(CodesText(made.secondText), c.choice) << name;
    EXPECT_EQ(made.length, static_cast<int>(std::string(c.choice).size())) << name;
    EXPECT_EQ(made.thirdText, std::string(std::string(c.choice).size(), '\x01')) << name;
    EXPECT_EQ(matcher.stopFilter, 1) << name;
  }
}

}  // namespace
