// Unit designator and number texts of the parsed input: the current unit,
// the designator of the matched unit as the input wrote it, and the first
// unit the answer left over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CandidateFixtures.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "testing/sample_dictionary.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
using candidate_fixtures::Candidate;
using Matcher = ML::CZip4CandidateMatcher;

// Builds on the parser fixture; the formatters under test are static and get parser, preferences
// and answer passed in.
class UnitTextsTest : public candidate_fixtures::ParsedFixture {
 protected:
  static ML::CMatchingPrefs Prefs(int format, int casing = 0) {
    ML::CMatchingPrefs prefs;
    // Casing has to be switched on here, or the casing value of a row would have no effect.
    prefs.casingOff = false;
    prefs.CASING = casing;
    prefs.UNIT_DESIGNATOR_FORMAT = format;
    return prefs;
  }
};

TEST_F(UnitTextsTest, CurrentUnitByFormat) {
  struct Row {
    const char* line;
    int format, casing;
    bool flag;
    const char* designator;
    const char* number;
  };
  // Formats 0, 1 and 2 give the short, dotted and full word, and 42 still gives APT for the
  // current unit. Casing 1 lowers designator and number alike, and 3RD loses its ordinal ending.
  const std::vector<Row> rows = {
      {"123 MAIN ST APT 5", 0, 0, false, "APT", "5"},
      {"123 MAIN ST APT 5", 1, 0, false, "APT.", "5"},
      {"123 MAIN ST APT 5", 2, 0, false, "APARTMENT", "5"},
      {"123 MAIN ST APT 5", 42, 0, false, "APT", "5"},
      {"123 MAIN ST APT 5B", 0, 1, false, "apt", "5b"},
      {"123 MAIN ST FL 3RD", 0, 0, false, "FL", "3"},
      {"123 MAIN ST # 5", 0, 0, false, "#", "5"},
  };
  for (const Row& row : rows) {
    auto& parser = Parse(row.line);
    // Selects the unit that FormatCurrentUnit then reads as the parser's current one.
    ASSERT_TRUE(parser.SelectFirstUnit()) << row.line;
    std::string designator, number;
    Matcher::FormatCurrentUnit(Prefs(row.format, row.casing), parser, row.flag, designator, number);
    EXPECT_EQ(designator, row.designator) << row.line << " format " << row.format;
    EXPECT_EQ(number, row.number) << row.line << " format " << row.format;
  }
}

TEST_F(UnitTextsTest, MatchedDesignatorAsWritten) {
  const std::int32_t floorId = testkit::sample_ids::kFloor;
  struct Row {
    const char* line;
    int format;
    std::int32_t id;
    const char* designator;
  };
  // Format 3 repeats the input's own word, so FL stays FL and FLOOR stays FLOOR, even with the id
  // -1. The other formats go by the id, and 42 turns the floor into #.
  const std::vector<Row> rows = {
      {"123 MAIN ST FL 3", 0, floorId, "FL"},       {"123 MAIN ST FL 3", 2, floorId, "FLOOR"},
      {"123 MAIN ST FL 3", 42, floorId, "#"},       {"123 MAIN ST FL 3", 3, floorId, "FL"},
      {"123 MAIN ST FLOOR 3", 3, floorId, "FLOOR"}, {"123 MAIN ST FL 3", 3, -1, "FL"},
  };
  for (const Row& row : rows) {
    auto& parser = Parse(row.line);
    ASSERT_TRUE(parser.SelectFirstUnit()) << row.line;
    ML::CAnswerCandidate answer = Candidate();
    // Ties the answer to the unit in the input; format 3 finds the written word through this
    // position.
    answer.UnitPosition = parser.GetUnitCursor();
    EXPECT_EQ(Matcher::FormatMatchedUnitDesignator(row.format, row.id, answer, parser), row.designator)
        << row.line << " format " << row.format;
  }
  // No unit the answer used: the input's designator is empty.
  auto& parser = Parse("123 MAIN ST FL 3");
  EXPECT_EQ(Matcher::FormatMatchedUnitDesignator(3, -1, Candidate(), parser), "");
}

TEST_F(UnitTextsTest, FirstUnitTheAnswerLeftOver) {
  auto& parser = Parse("123 MAIN ST APT 5");
  ASSERT_TRUE(parser.SelectFirstUnit());
  ML::CAnswerCandidate answer = Candidate();
  // Filled with dummy text to show that both outputs are overwritten, and emptied when the result
  // is false.
  std::string designator = "x", number = "y";
  EXPECT_TRUE(Matcher::FirstLeftoverUnit(true, Prefs(0), answer, parser, false, designator, number));
  EXPECT_EQ(designator, "APT");
  EXPECT_EQ(number, "5");
  // Marks the line's one unit as used by the answer, here through the third position, so no unit
  // is left over.
  answer.ThirdUnitPosition = parser.GetUnitCursor();
  EXPECT_FALSE(Matcher::FirstLeftoverUnit(true, Prefs(0), answer, parser, false, designator, number));
  EXPECT_EQ(designator, "");
  EXPECT_EQ(number, "");
}

}  // namespace
