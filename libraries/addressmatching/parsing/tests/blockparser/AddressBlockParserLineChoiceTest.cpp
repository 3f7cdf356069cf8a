// The choice of the delivery line, the moves to another line, the lines of
// the other roles and the line tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AddressBlockParserSupport.h"
#include "generalcode/RecordFieldNames.h"

namespace parsertest {
namespace {

using testkit::ParserFields;


// The first military row of the sample City-State data set, as a last line.
std::string MilitaryLastLine() {
  for (const testkit::SampleCityRow& row : testkit::SampleCityRows()) {
    if (row.state == "AE" || row.state == "AP" || row.state == "AA") return row.city + " " + row.state + " " + row.zip;
  }
  return std::string();
}

TEST_F(ParserTest, DeliveryLineIsTheLowestLineThatCanCarryAnAddress) {
  struct Case {
    std::vector<std::string> lines;
    int delivery;
  };
  const Case cases[] = {
      {{"123 MAIN ST", kLastLine}, 0},
      {{"ACME CORP", "123 MAIN ST", kLastLine}, 1},
      // Lines in unusual order: the street line below a firm-like line.
      {{"123 MAIN ST", "ACME CORP", kLastLine}, 1},
      // A unit-like line moves the choice to the usable line above it.
      {{"123 MAIN ST", "12A", kLastLine}, 0},
      {{"123 MAIN ST", "APT 5", kLastLine}, 0},
      {{"123 MAIN ST", "5 APT", kLastLine}, 1},  // reversed units are not unit-like
      // ... and keeps it when there is none.
      {{"12A", kLastLine}, 0},
      // The last line and repeated lines are taken.
      {{"123 MAIN ST", "123 MAIN ST", kLastLine}, 0},
      {{"123 MAIN ST", "", kLastLine}, 0},
      {{"", "", kLastLine}, -1},
  };
  for (const Case& c : cases) {
    const bool chosen = harness->ParseBlockLines(c.lines);
    EXPECT_EQ(chosen, c.delivery != -1) << c.lines[0] << " / " << c.lines[1];
    EXPECT_EQ(Parser().GetSelectedLine(), c.delivery) << c.lines[0] << " / " << c.lines[1];
  }
}

TEST_F(ParserTest, ALoneNumberIsAWeakCandidateWhenBothAddressLinesHaveText) {
  ASSERT_TRUE(harness->ParseFields({"", "", "MAIN ST", "123", kLastLine}));
  EXPECT_FALSE(harness->repaired);
  EXPECT_EQ(Parser().GetSelectedLine(), 2);
  // With line 2 empty the number is no weak candidate.
  ASSERT_TRUE(harness->ParseFields({"", "", "", "123", kLastLine}));
  EXPECT_EQ(Parser().GetSelectedLine(), 3);
}

TEST_F(ParserTest, TheFirmLineIsTheDeliveryLineOnlyWhenItStartsWithANumber) {
  struct Case {
    const char* firm;
    int delivery;
  };
  const Case cases[] = {{"ACME CORP", -1}, {"100 MAIN ST", 1}, {"100", -1}, {"PO BOX 12", 1}};
  for (const Case& c : cases) {
    harness->ParseFields({"", c.firm, "", "", kLastLine});
    EXPECT_EQ(Parser().GetSelectedLine(), c.delivery) << c.firm;
  }
}

TEST_F(ParserTest, FirmLineOfABlockComesFromTheLayout) {
  ASSERT_TRUE(harness->ParseBlock("X-X-X-X13:0:1\r\nACME CORP\r\n123 MAIN ST\r\nSPRINGFIELD IL 62704"));
  EXPECT_TRUE(Parser().IsFirmLine(0));
  EXPECT_FALSE(Parser().IsFirmLine(1));
  EXPECT_FALSE(Parser().IsFirmLine(-1));
  ASSERT_TRUE(harness->ParseFields({"", "ACME CORP", "123 MAIN ST", "", kLastLine}));
  EXPECT_TRUE(Parser().IsFirmLine(1));
  EXPECT_FALSE(Parser().IsFirmLine(0));
}

TEST_F(ParserTest, TheSecondaryScanNeverLooksAtTheBottomLine) {
  // Without a last-line search the bottom line APT 5 is free; it is
  // unit-like, so the line above is chosen, and the scan for a unit line
  // starts above the bottom line.
  Parser().SetBlockInput(1);
  Parser().SetLines({"123 MAIN ST", "APT 5"});
  ASSERT_TRUE(Parser().ChooseDeliveryLine());
  EXPECT_EQ(Parser().GetSelectedLine(), 0);
  EXPECT_EQ(Parser().GetUnitLine(), -1);
}

TEST_F(ParserTest, ARouteLineJoinsTheBoxLineNextToIt) {
  ASSERT_TRUE(harness->ParseBlockLines({"BOX 45", "RR 2", kLastLine}));
  EXPECT_EQ(Parser().GetSelectedLine(), 1);
  EXPECT_EQ(Parser().GetJoinedBoxLine(), 0);
  ASSERT_NE(Parser().GetSelectedParts(), nullptr);
  EXPECT_EQ(Parser().GetCandidateKind(), P::CandidateKind::RuralRoute);
  EXPECT_TRUE(Parser().HasJoinedLine());
  EXPECT_TRUE(Parser().IsLineTaken(0));
  // The joined line is no alternate line.
  EXPECT_EQ(Parser().GetAlternateLine(), -1);

  ASSERT_TRUE(harness->ParseBlockLines({"BOX A", "RR 2", kLastLine}));
  EXPECT_EQ(Parser().GetSelectedLine(), 1);
  EXPECT_EQ(Parser().GetJoinedBoxLine(), -1);
  EXPECT_FALSE(Parser().HasJoinedLine());
  EXPECT_EQ(Parser().GetAlternateLine(), 0);
}

TEST_F(ParserTest, ALoneHouseNumberJoinsTheStreetLineBelowIt) {
  ASSERT_TRUE(harness->ParseBlockLines({"ACME", "123", "MAIN ST", kLastLine}));
  // MAIN ST is chosen first; it has no primary number and is not a lone
  // number, so nothing joins. The lone number above reads as a unit line.
  EXPECT_EQ(Parser().GetSelectedLine(), 2);
  EXPECT_EQ(Parser().GetUnitLine(), 1);
  EXPECT_EQ(Parser().GetAlternateLine(), 0);
  ASSERT_TRUE(Parser().ChooseNextLine(true));
  EXPECT_EQ(Parser().GetSelectedLine(), 1);
  ASSERT_TRUE(Parser().SelectFirstAlternative());
  // 123 joins MAIN ST below it.
  ASSERT_NE(Parser().GetSelectedParts(), nullptr);
  EXPECT_EQ(Parser().GetSelectedParts()->joinedLine, 2);
  EXPECT_EQ(Reading().rfind("k1; P:123; S:MAIN; T:ST", 0), 0u) << Reading();
  EXPECT_EQ(Parser().GetAlternateLine(), 0);
}

TEST_F(ParserTest, ANumberedStreetJoinsANeighbourThatContinuesIt) {
  struct Case {
    const char* above;
    int joined;
  };
  const Case cases[] = {
      // The suffix and a unit on the line above: one address.
      {"ST APT 5", 0},
      // A street of its own, a numbered line, a unit line: no join.
      {"OAK AVE", -1},
      {"100 OAK AVE", -1},
      {"APT 5", -1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(harness->ParseBlockLines({c.above, "123 MAIN", kLastLine})) << c.above;
    EXPECT_EQ(Parser().GetSelectedLine(), 1) << c.above;
    ASSERT_NE(Parser().GetSelectedParts(), nullptr) << c.above;
    EXPECT_EQ(Parser().GetSelectedParts()->joinedLine, c.joined) << c.above;
    if (c.joined != -1) {
      EXPECT_EQ(Parser().GetUnitCount(), 1) << c.above << ": " << Reading();
      EXPECT_EQ(Parser().GetAlternateLine(), -1) << c.above;
    }
  }
}

TEST_F(ParserTest, ChooseNextLineMovesUpAndSkipsTheFirmOfFieldInput) {
  ASSERT_TRUE(harness->ParseFields({"", "ACME CORP", "123 MAIN ST", "", kLastLine}));
  EXPECT_EQ(Parser().GetSelectedLine(), 2);
  EXPECT_FALSE(Parser().ChooseNextLine(false));
  EXPECT_EQ(Parser().GetSelectedLine(), -1);

  ASSERT_TRUE(harness->ParseFields({"", "ACME CORP", "123 MAIN ST", "", kLastLine}));
  EXPECT_TRUE(Parser().ChooseNextLine(true));
  EXPECT_EQ(Parser().GetSelectedLine(), 1);
  EXPECT_FALSE(Parser().ChooseNextLine(true));  // line 0 is empty

  // A block knows no firm line 1.
  ASSERT_TRUE(harness->ParseBlockLines({"100 OAK AVE", "ACME CORP", "123 MAIN ST", kLastLine}));
  EXPECT_TRUE(Parser().ChooseNextLine(false));
  EXPECT_EQ(Parser().GetSelectedLine(), 1);
}

TEST_F(ParserTest, SelectLineRefusesTakenAndEmptyLines) {
  ASSERT_TRUE(harness->ParseBlockLines({"", "100 OAK AVE", "123 MAIN ST", kLastLine}));
  EXPECT_FALSE(Parser().SelectLine(3));  // the last line
  EXPECT_FALSE(Parser().SelectLine(0));
  EXPECT_FALSE(Parser().SelectLine(2));  // selected
  EXPECT_FALSE(Parser().SelectLine(7));
  EXPECT_FALSE(Parser().SelectLine(1));  // the alternate line
  Parser().ClearAlternateLine();
  EXPECT_TRUE(Parser().SelectLine(1));
  EXPECT_EQ(Parser().GetSelectedLine(), 1);
  EXPECT_EQ(Parser().GetAlternateLine(), -1);  // line 0 is empty
}

TEST_F(ParserTest, LineTests) {
  struct Case {
    const char* line;
    bool singleWord;        // slot 39
    bool unitLine;          // slot 40
    bool unitLineReversed;  // slot 40, allow reversed
    bool designatorCode;    // slot 41
  };
  const Case cases[] = {
      {"REAR", true, true, true, false},
      {"BSMT", true, true, true, false},
      {"FLOOR", false, false, false, false},
      {"REAR 2", false, true, true, false},
      {"APT 5", false, true, true, false},
      {"APT 5B", false, true, true, false},
      {"APT B", false, true, true, false},
      {"APT ABC", false, true, true, true},
      {"APT AB", false, true, true, false},
      {"APT A1C", false, true, true, false},
      {"5 APT", false, false, true, false},
      {"2 FL", false, false, true, false},
      {"A DEPT", false, false, true, false},
      {"AB DEPT", false, false, false, false},  // DEPT after a word of letters
      {"AB APT", false, false, true, false},
      {"APT # 5", false, true, true, false},
      {"APT # 5 6", false, false, false, false},
      {"MAIN ST", false, false, false, false},
      {"BOX 5", false, false, false, false},
  };
  for (const Case& c : cases) {
    Parser().SetLines({c.line});
    EXPECT_EQ(Parser().IsSingleWordUnitLine(0), c.singleWord) << c.line;
    EXPECT_EQ(Parser().IsUnitLine(0, false), c.unitLine) << c.line;
    EXPECT_EQ(Parser().IsUnitLine(0, true), c.unitLineReversed) << c.line;
    EXPECT_EQ(Parser().IsDesignatorCodeLine(0), c.designatorCode) << c.line;
  }
}

TEST_F(ParserTest, UnitWordOfAMilitaryAddressIsNoUnitLine) {
  const std::string military = MilitaryLastLine();
  ASSERT_FALSE(military.empty());
  harness->ParseBlockLines({"UNIT 2050", "BOX 4190", military});
  ASSERT_TRUE(Parser().GetLastLineInfo().IsState166To168());
  EXPECT_FALSE(Parser().IsUnitLine(0, false));
  harness->ParseBlockLines({"UNIT 2050", "BOX 4190", kLastLine});
  EXPECT_TRUE(Parser().IsUnitLine(0, false));
}

TEST_F(ParserTest, AUnitLineInsideTheDeliveryLine) {
  ASSERT_TRUE(harness->ParseBlockLines({"APT 5", "123 Main St Apt 5", kLastLine}));
  EXPECT_EQ(Parser().GetSelectedLine(), 1);
  EXPECT_TRUE(Parser().IsUnitInsideSelectedLine(0));
  EXPECT_FALSE(Parser().IsUnitInsideSelectedLine(1));
  ASSERT_TRUE(harness->ParseBlockLines({"APT 6", "123 MAIN ST APT 5", kLastLine}));
  EXPECT_FALSE(Parser().IsUnitInsideSelectedLine(0));
}

TEST_F(ParserTest, FindPrecedingLineSkipsFirmUnitAndOneWordLines) {
  ASSERT_TRUE(harness->ParseBlock(
      "X-X-X-X13:12:1\n100 OAK AVE\nACME CORP\nACME\nAPT 5\n12A\n123 MAIN ST\nSPRINGFIELD IL 62704"));
  EXPECT_EQ(Parser().GetSelectedLine(), 5);
  EXPECT_EQ(Parser().FindPrecedingLine(5), 0);
  EXPECT_EQ(Parser().FindPrecedingLine(0), -1);
  ASSERT_TRUE(harness->ParseBlockLines({"MAIN ST", "ACME", "123 MAIN ST", kLastLine}));
  EXPECT_EQ(Parser().FindPrecedingLine(2), -1);
}

TEST_F(ParserTest, ApplyAnswerKindPicksThePreferredLineAboveTheLastLine) {
  struct Case {
    std::vector<std::string> lines;
    bool streetOnly;
    bool keepAlternate;
    bool firstLineOnly;
    int preferred;
    int alternate;
  };
  const Case cases[] = {
      // The line above the delivery line has a primary number: it becomes the
      // preferred line and, being the old alternate line, stays no alternate.
      {{"100 OAK AVE", "123 MAIN ST", kLastLine}, false, false, false, 0, -1},
      // Kept, the alternate line stays taken and nothing above is left.
      {{"100 OAK AVE", "123 MAIN ST", kLastLine}, false, true, false, -1, 0},
      // Street only asks for an address-number word first.
      {{"100 OAK AVE", "123 MAIN ST", kLastLine}, true, false, false, -1, 0},
      {{"PO BOX 12", "123 MAIN ST", kLastLine}, true, false, false, 0, -1},
      // A firm line in between: it has no primary number and is skipped.
      {{"100 OAK AVE", "ACME CORP", "123 MAIN ST", kLastLine}, false, false, false, 0, 1},
      // First line only: the first line is skipped while a line between it
      // and the delivery line has text.
      {{"100 OAK AVE", "ACME CORP", "123 MAIN ST", kLastLine}, false, false, true, -1, 1},
      // A first word of more than a number and a letter does not qualify.
      {{"100AB OAK AVE", "123 MAIN ST", kLastLine}, false, false, false, -1, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(harness->ParseBlockLines(c.lines)) << c.lines[0];
    Parser().ApplyAnswerKind(c.streetOnly, c.keepAlternate, c.firstLineOnly);
    EXPECT_EQ(Parser().GetPreferredLine(), c.preferred) << c.lines[0] << " " << c.streetOnly << c.firstLineOnly;
    EXPECT_EQ(Parser().GetAlternateLine(), c.alternate) << c.lines[0] << " " << c.streetOnly << c.firstLineOnly;
  }
}

TEST_F(ParserTest, ApplyAnswerKindStopsAtAPreferredLineAlreadySet) {
  ASSERT_TRUE(harness->ParseBlockLines({"100 OAK AVE", "200 ELM ST", "123 MAIN ST", kLastLine}));
  Parser().SetPreferredLine(0);
  Parser().ApplyAnswerKind(false, false, false);
  EXPECT_EQ(Parser().GetPreferredLine(), 0);
  EXPECT_EQ(Parser().GetAlternateLine(), 1);
}

TEST_F(ParserTest, DualAddressForm) {
  struct Case {
    const char* line;
    bool dual;
  };
  const Case cases[] = {
      {"123 MAIN ST", true}, {"PO BOX 12", true}, {"BOX A", true}, {"BOX ELM", false}, {"MAIN ST", false},
      {"123", false},
  };
  for (const Case& c : cases) {
    Parser().SetBlockInput(1);
    Parser().SetLines({c.line});
    ASSERT_TRUE(Parser().SelectLine(0)) << c.line;
    EXPECT_EQ(Parser().HasDualAddressForm(), c.dual) << c.line;
  }
  Parser().SetLines({"123 MAIN ST"});
  EXPECT_FALSE(Parser().HasDualAddressForm());
}

TEST_F(ParserTest, TakenLines) {
  ASSERT_TRUE(harness->ParseBlockLines({"LAS FLORES", "ACME", "123 MAIN ST", "STE 200", kLastLine}));
  EXPECT_EQ(Parser().GetSelectedLine(), 2);
  EXPECT_EQ(Parser().GetUnitLine(), 3);
  EXPECT_EQ(Parser().GetUrbanizationLine(), 0);
  EXPECT_EQ(Parser().GetAlternateLine(), 1);
  for (int line = 0; line < 5; ++line) EXPECT_TRUE(Parser().IsLineTaken(line)) << line;
  EXPECT_FALSE(Parser().IsLineTaken(5));
  Parser().ClearAlternateLine();
  EXPECT_FALSE(Parser().IsLineTaken(1));
  EXPECT_FALSE(Parser().HasAlternateLine());
  Parser().SetPreferredLine(1);
  EXPECT_TRUE(Parser().IsLineTaken(1));
}

}  // namespace
}  // namespace parsertest
