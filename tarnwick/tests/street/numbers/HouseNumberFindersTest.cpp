// Where the house number of a street-name candidate lies for streets with
// grid and text records, over scanned lines whose street name MAIN ST was
// matched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format_analysis_fixture.h"
#include "last_line_fixture.h"
#include "lexicon_matches.h"
#include "lookup/input_code.h"
#include "lookup/lookup_options.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/numbers/house_number_stage.h"
#include "street/street_stage.h"

namespace {

using tarnwicktest::GivenMatch;

// An engine over one line whose last two words, MAIN ST, are the matched
// street name.
struct MatchedLine {
  explicit MatchedLine(const std::string& line) : engine({line}) {
    ::WordGroup& g = engine.TextTable().groups[0];
    engine.StreetWorkspace().group = &g;
    engine.StreetWorkspace().wordGroup = 0;
    name.start = g.words[0].first;
    name.wordIndex = 1;
    zip.searchEntry.keyIndex = g.words[1].LastPosition() - g.words[0].first + 1;  // MAIN ST
  }
  WordAlternative& Word(int n) { return engine.TextTable().groups[0].words[static_cast<std::size_t>(n)]; }
  int Text(StreetSearchInput& input) { return engine.Street().Numbers().FindTextHouseNumber(zip, name, input); }
  int Grid(StreetSearchInput& input) { return engine.Street().Numbers().FindGridHouseNumber(zip, name, input); }

  tarnwicktest::LastLineEngine engine;
  StreetNameCandidate name;
  ZipCandidate zip;
};

std::string CopiedDigits(const StreetSearchInput& input) {
  std::string text;
  for (const std::uint8_t b : input.textDigitReadings) {
    if (b == 0) break;
    text += InputCodeChar(b & 0x3F);
  }
  return text;
}

struct TextFindCase {
  const char* line;
  int answer;
  const char* digits;
  int fractionWord;  // the word whose first position is the fraction mark (-1 none)
};

TEST(HouseNumberFindersTest, TheTextNumberStopsBeforeAFractionAfterIt) {
  const TextFindCase cases[] = {
      {"123 MAIN ST", 1, "123", -1},
      // 123 1/2: the mark at the numerator 1, the number 123.
      {"123 1/2 MAIN ST", 1, "123", 2},
      {"12-A MAIN ST", 1, "12??", -1},
      // Nothing in front of the street name.
      {"MAIN ST", 0, "", -1},
  };
  for (const TextFindCase& c : cases) {
    MatchedLine line(c.line);
    ASSERT_TRUE(line.engine.scanned) << c.line;
    StreetSearchInput input;
    input.statistics.textSeen = 1;
    EXPECT_EQ(line.Text(input), c.answer) << c.line;
    EXPECT_EQ(CopiedDigits(input), c.digits) << c.line;
    const int mark = c.fractionWord < 0 ? 0 : line.Word(c.fractionWord).first + 2;
    EXPECT_EQ(input.fractionMark, mark) << c.line;
  }
}

TEST(HouseNumberFindersTest, AUnitWrittenBeforeTheNumberIsLeftOut) {
  // Words: 0 ST, 1 MAIN, 2 123, 3 5, 4 APT.
  MatchedLine line("APT 5 123 MAIN ST");
  StreetSpanState& unit = line.engine.StreetWorkspace().spanState;
  // Without the recorded unit the whole of APT 5 123 is copied.
  StreetSearchInput whole;
  EXPECT_EQ(line.Text(whole), 1);
  EXPECT_EQ(whole.textLength, 7);
  EXPECT_EQ(whole.textStartWord, line.Word(4).LastPosition());
  unit.designatorStart = line.Word(4).first;
  unit.streetStart = line.Word(3).first;
  StreetSearchInput input;
  EXPECT_EQ(line.Text(input), 1);
  EXPECT_EQ(CopiedDigits(input), "123");
  EXPECT_EQ(input.textStartWord, line.Word(2).LastPosition());
  // The designator alone: its number stays.
  unit.streetStart = 0;
  StreetSearchInput withNumber;
  EXPECT_EQ(line.Text(withNumber), 1);
  EXPECT_EQ(CopiedDigits(withNumber), "5123");
  EXPECT_EQ(withNumber.textBlankCount, 1);
}

TEST(HouseNumberFindersTest, ASpelledOutNumberIsTakenAsItsLength) {
  MatchedLine line("TWELVE MAIN ST");
  tarnwicktest::GiveMatches(line.engine.Lexicon(), line.Word(2), {{13, 12, 100, 0, 6, 0}});
  StreetSearchInput input;
  EXPECT_EQ(line.Text(input), 1);
  EXPECT_EQ(input.textStartWord, 6);
  ASSERT_EQ(input.readings.size(), 1u);
  EXPECT_EQ(input.readings[0].digitCount, 2);
  EXPECT_EQ(input.readings[0].alternatives[0].bcd, (std::vector<std::uint8_t>{0x12}));
  EXPECT_EQ(input.formCount, 1);
  // A flagged number word is no number: TWELVE is copied as text.
  MatchedLine flagged("TWELVE MAIN ST");
  tarnwicktest::GiveMatches(flagged.engine.Lexicon(), flagged.Word(2), {{13, 12, 100, 4, 6, 0}});
  StreetSearchInput text;
  EXPECT_EQ(flagged.Text(text), 1);
  EXPECT_EQ(text.textLength, 6);
  EXPECT_TRUE(text.readings.empty());
}

TEST(HouseNumberFindersTest, ADirectionalBeforeTheStreetIsPassedWhenTheStreetHasOne) {
  for (const bool streetHasDirectionals : {false, true}) {
    MatchedLine line("123 N MAIN ST");
    // N reads as the directional N (value 1) and as something else.
    tarnwicktest::GiveMatches(line.engine.Lexicon(), line.Word(2), {{1, 1, 100, 0, 1, 0}, {2, 5, 50, 0, 1, 0}});
    StreetSearchInput input;
    input.preDirectionals.count = streetHasDirectionals ? 1 : 0;
    EXPECT_EQ(line.Text(input), 1);
    EXPECT_EQ(CopiedDigits(input), streetHasDirectionals ? "123" : "123?") << streetHasDirectionals;
    EXPECT_EQ(input.preDirectionalAlternativeCount, streetHasDirectionals ? 1 : 0);
    if (streetHasDirectionals) {
      EXPECT_EQ(input.preDirectionalAlternatives[0], 1);
      EXPECT_EQ(line.engine.StreetWorkspace().matchSlots.preDirectional[0].position, line.Word(2).first);
    }
    StreetSearchInput grid;
    grid.preDirectionals.count = input.preDirectionals.count;
    EXPECT_EQ(line.Grid(grid), streetHasDirectionals ? 1 : 3) << streetHasDirectionals;
    EXPECT_EQ(grid.gridLength, streetHasDirectionals ? 3 : 0);
  }
}

TEST(HouseNumberFindersTest, ANumberInTheStreetWordAtTheLinesEndReadsNoPositionBeforeTheFirst) {
  // The number shares the street name's word, and the name ends at the
  // line's last position: for Puerto Rico the position before it would be
  // looked at for a C.
  MatchedLine line("123 MAIN ST");
  line.zip.searchEntry.flags = 0x04;
  line.zip.searchEntry.keyIndex = 0;
  line.engine.Afbuf().puerto_rico = 1;
  StreetSearchInput input;
  EXPECT_EQ(line.Text(input), 1);
  EXPECT_EQ(input.textLength, 9);
  EXPECT_EQ(input.textStartWord, line.Word(2).LastPosition());
}

TEST(HouseNumberFindersTest, TheGridNumberIsEncodedFromTheLinesStart) {
  struct GridFindCase {
    const char* line;
    int answer;
    int gridLength;
  };
  const GridFindCase cases[] = {
      {"W156N7890 MAIN ST", 1, 9},
      {"N12S34 MAIN ST", 3, 0},
      {"5 MAIN ST", 4, 0},
      {"MAIN ST", 0, 0},
  };
  for (const GridFindCase& c : cases) {
    MatchedLine line(c.line);
    StreetSearchInput input;
    input.gridSMask = 0xFF;
    EXPECT_EQ(line.Grid(input), c.answer) << c.line;
    EXPECT_EQ(input.gridLength, c.gridLength) << c.line;
  }
  MatchedLine w156("W156N7890 MAIN ST");
  StreetSearchInput input;
  ASSERT_EQ(w156.Grid(input), 1);
  EXPECT_EQ(input.gridReadings[0], (std::array<std::uint8_t, 5>{0x0C, 0x15, 0x6A, 0x78, 0x90}));
}

}  // namespace
