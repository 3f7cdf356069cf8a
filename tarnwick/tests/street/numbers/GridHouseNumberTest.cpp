// The grid form of a house number (W156N7890) and the directional
// alternatives read from single positions, over scanned lines.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "database/access/six_bit_code.h"
#include "last_line_fixture.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_match_workspace.h"
#include "street/numbers/house_number_stage.h"
#include "street/street_stage.h"
#include "street/search/street_name_end_stage.h"

namespace {

std::string GridHex(const std::array<std::uint8_t, StreetSearchInput::kGridReadingBytes>& bytes) {
  std::string text;
  for (const std::uint8_t b : bytes) {
    char part[4];
    std::snprintf(part, sizeof part, "%02X ", b);
    text += part;
  }
  text.pop_back();
  return text;
}

struct GridCase {
  const char* line;   // the number from the start of the line, then MAIN ST
  int length;         // positions of the number, blanks included
  std::uint8_t sMask;
  int answer;
  int gridLength;
  std::vector<std::string> readings;
};

TEST(GridHouseNumberTest, TheNumberIsReadIntoPackedNibbles) {
  const GridCase cases[] = {
      {"W156N7890 MAIN ST", 9, 0, 1, 9, {"0C 15 6A 78 90"}},
      {"156 MAIN ST", 3, 0, 1, 3, {"00 00 00 01 56"}},
      {"N12E34 MAIN ST", 6, 0, 1, 6, {"00 00 A1 2D 34"}},
      {"S12 MAIN ST", 3, 0x80, 1, 3, {"00 00 00 0B 12"}},
      // A second letter after a letter is no directional letter.
      {"NE12 MAIN ST", 4, 0, 3, 0, {}},
      // Two N/S letters: the second reads '?'.
      {"N12S34 MAIN ST", 6, 0xFF, 3, 0, {}},
      // S counts only where the street's ranges hold one.
      {"S12 MAIN ST", 3, 0x40, 3, 0, {}},
      // A letter at the last character is no directional letter.
      {"12N MAIN ST", 3, 0, 3, 0, {}},
      {"1A2 MAIN ST", 3, 0, 3, 0, {}},
      {"1/2 MAIN ST", 3, 0, 3, 0, {}},
      // One blank is passed over; two fail.
      {"12 34 MAIN ST", 5, 0, 1, 4, {"00 00 00 12 34"}},
      {"1 2 3 MAIN ST", 5, 0, 3, 0, {}},
      {"5 MAIN ST", 1, 0, 4, 1, {}},
      {"12345678901 MAIN ST", 11, 0, 4, 11, {}},
      {"1234567890 MAIN ST", 10, 0, 1, 10, {"12 34 56 78 90"}},
      // A mixed position: the S only where the mask allows it. The first
      // group of several readings varies first, the second after it.
      {"1(5S)6 MAIN ST", 3, 0, 1, 3, {"00 00 00 01 56"}},
      {"1(5S)6 MAIN ST", 3, 0x40, 2, 3, {"00 00 00 01 56", "00 00 00 01 B6"}},
      {"(5W)(0E)6 MAIN ST", 3, 0, 4, 3,
       {"00 00 00 05 06", "00 00 00 0C 06", "00 00 00 05 D6", "00 00 00 0C D6"}},
      // Three positions of two readings each: eight readings.
      {"(5W)(0N)(1S)7 MAIN ST", 4, 0xFF, 2, 4, {}},
  };
  for (const GridCase& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    ASSERT_TRUE(engine.scanned) << c.line;
    StreetSearchInput input;
    input.gridSMask = c.sMask;
    input.gridReadings[3][0] = 0x77;
    // The number's first character is the first character of the line.
    const ::WordGroup& group = engine.TextTable().groups[0];
    const int a = group.words[static_cast<std::size_t>(group.wordCount - 1)].LastPosition();
    EXPECT_EQ(engine.Street().Numbers().EncodeGridHouseNumber(a, c.length, input), c.answer) << c.line;
    if (static_cast<int>(c.readings.size()) == c.answer) {
      EXPECT_EQ(input.gridReadingCount, c.answer) << c.line;
      EXPECT_EQ(input.gridLength, c.gridLength) << c.line;
      for (int r = 0; r < c.answer; ++r) {
        EXPECT_EQ(GridHex(input.gridReadings[static_cast<std::size_t>(r)]), c.readings[static_cast<std::size_t>(r)])
            << c.line << " reading " << r;
      }
    } else {
      // A failure leaves no readings behind.
      EXPECT_EQ(input.gridReadingCount, 0) << c.line;
      EXPECT_EQ(input.gridLength, 0) << c.line;
      EXPECT_EQ(GridHex(input.gridReadings[3]), "00 00 00 00 00") << c.line;
    }
  }
}

TEST(GridHouseNumberTest, GridLettersAreNotedByPair) {
  const struct {
    char letter;
    int ns, ew;
  } cases[] = {{'N', 1, 0}, {'S', 1, 0}, {'E', 0, 1}, {'W', 0, 1}, {'A', 0, 0}, {'5', 0, 0}};
  for (const auto& c : cases) {
    int nsTaken = 0, nsSeen = 0, ewTaken = 0, ewSeen = 0;
    NoteGridLetter(EncodeInputCharacter(static_cast<unsigned char>(c.letter)), nsTaken, nsSeen, ewTaken, ewSeen);
    EXPECT_EQ(nsTaken, c.ns) << c.letter;
    EXPECT_EQ(nsSeen, c.ns) << c.letter;
    EXPECT_EQ(ewTaken, c.ew) << c.letter;
    EXPECT_EQ(ewSeen, c.ew) << c.letter;
  }
}

TEST(GridHouseNumberTest, AOneLetterDirectionalAfterTheStreetIsNoted) {
  const struct {
    const char* line;  // the word is the line's last
    int count, code;
  } cases[] = {
      {"MAIN ST N", 1, 1}, {"MAIN ST S", 1, 2}, {"MAIN ST E", 1, 3}, {"MAIN ST W", 1, 4},
      {"MAIN ST (NA)", 1, 1}, {"MAIN ST (AW)", 1, 4},
      // Two directional readings: none is taken.
      {"MAIN ST (NE)", 0, 0}, {"MAIN ST X", 0, 0}, {"MAIN ST 5", 0, 0},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    StreetSearchInput input;
    input.postDirectionalAlternativeCount = 5;
    const WordAlternative& w = engine.TextTable().groups[0].words[0];
    EXPECT_EQ(engine.Street().StreetNameEnds().NotePostdirectionalReading(w, input), 0) << c.line;
    EXPECT_EQ(input.postDirectionalAlternativeCount, c.count) << c.line;
    if (c.count == 1) {
      EXPECT_EQ(input.postDirectionalAlternatives[0], c.code) << c.line;
      const MatchSlot& slot = engine.StreetWorkspace().matchSlots.postDirectional;
      EXPECT_EQ(slot.position, w.first) << c.line;
      EXPECT_EQ(slot.wordIndex, 0) << c.line;
      EXPECT_EQ(slot.length, 1) << c.line;
      EXPECT_EQ(slot.score, 100) << c.line;
    }
  }
}

TEST(GridHouseNumberTest, AnUnreadableCharacterStandsForTheDirectionalsItsReadingsSuggest) {
  const struct {
    const char* line;  // the word is the line's first, before MAIN ST
    std::vector<int> codes;
  } cases[] = {
      {"(V?) MAIN ST", {1, 4}}, {"(H?) MAIN ST", {1, 4}}, {"(?Y) MAIN ST", {1, 4}},
      {"(G?) MAIN ST", {3}},    {"(C?) MAIN ST", {3}},    {"(?F) MAIN ST", {3}},
      // The rows are tried in order: V comes before G.
      {"(GV?) MAIN ST", {1, 4}},
      {"? MAIN ST", {21}},      {"(Q?) MAIN ST", {21}},
      // Only an unreadable one-character word qualifies.
      {"V MAIN ST", {}},        {"(V?)(V?) MAIN ST", {}},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    StreetSearchInput input;
    input.preDirectionalAlternativeCount = 7;
    const WordAlternative& w = engine.TextTable().groups[0].words[2];
    const int n = engine.Street().StreetNameEnds().AddUnreadablePredirectionals(w, w.first, input);
    ASSERT_EQ(n, static_cast<int>(c.codes.size())) << c.line;
    EXPECT_EQ(input.preDirectionalAlternativeCount, n) << c.line;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(input.preDirectionalAlternatives[static_cast<std::size_t>(i)], c.codes[static_cast<std::size_t>(i)])
          << c.line;
      const MatchSlot& slot = engine.StreetWorkspace().matchSlots.preDirectional[static_cast<std::size_t>(i)];
      EXPECT_EQ(slot.position, w.first) << c.line;
      EXPECT_EQ(slot.wordIndex, 2) << c.line;
      EXPECT_EQ(slot.length, 1) << c.line;
      EXPECT_EQ(slot.score, 100) << c.line;
      EXPECT_EQ(slot.flags, 0) << c.line;
    }
  }
}

}  // namespace
