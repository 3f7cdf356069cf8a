// The repairs of the two address lines of field input (lines 2 and 3).

#include <gtest/gtest.h>

#include <string>

#include "AddressBlockParserSupport.h"

namespace parsertest {
namespace {

struct RepairCase {
  const char* line2;
  const char* line3;
  const char* expected2;
  const char* expected3;
  const char* lastLine = "SPRINGFIELD IL 62704";
  const char* firm = "";
};

TEST_F(ParserTest, RepairsOfTheAddressLines) {
  const RepairCase cases[] = {
      // A1: a route and its box on the other line.
      {"BOX 45", "RR 2", "", "RR 2 BOX 45"},
      {"RR 2", "BOX 45", "RR 2 BOX 45", ""},
      {"BOX45", "HC 1", "", "HC 1 BOX45"},
      {"BOX 7A", "PSC 2", "", "PSC 2 BOX 7A"},
      {"45", "RR 2", "45", "RR 2"},
      // A2: the box number and PO BOX.
      {"123", "PO BOX", "", "PO BOX 123"},
      {"123", "P O BOX", "", "P O BOX 123"},
      {"PO BOX", "123", "PO BOX 123", ""},
      // A3: a lot and a numbered street.
      {"LOT12", "123 MAIN ST", "", "123 MAIN ST LOT12"},
      // A4: the house number alone.
      {"123", "N MAIN ST", "", "123 N MAIN ST"},
      {"N MAIN ST", "123", "123 N MAIN ST", ""},
      {"1234567", "N MAIN ST", "1234567", "N MAIN ST"},
      {"123", "MAIN ST", "123", "MAIN ST"},  // two words are no street name
      // A5: the letter of a lettered avenue.
      {"B", "100 AVENUE", "", "100 AVENUE B"},
      // B1: a doubled line.
      {"", "123 MAIN ST 123 MAIN ST", "", "123 MAIN ST"},
      {"", "MAIN ST MAIN ST", "", "MAIN ST MAIN ST"},
      // B2: the last line appended to the address.
      {"", "123 MAIN ST SPRINGFIELD IL 62704", "", "123 MAIN ST"},
      {"", "123 MAIN ST LOS ANGELES CA 90012", "", "123 MAIN ST LOS ANGELES CA 90012", "LOS ANGELES CA 90012"},
      // B3: a unit repeated at the end of the other line.
      {"APT 5", "123 MAIN ST APT 5", "", "123 MAIN ST APT 5"},
      {"#5", "123 MAIN ST #5", "", "123 MAIN ST #5"},
      {"123 MAIN ST APT 5", "APT 5", "123 MAIN ST APT 5", ""},
      {"APT 6", "123 MAIN ST APT 5", "APT 6", "123 MAIN ST APT 5"},
      // B4: one line at the start or the end of the other.
      {"C/O JOHN SMITH", "123 MAIN ST C/O JOHN SMITH", "C/O JOHN SMITH", "123 MAIN ST"},
      {"123 MAIN ST", "123 MAIN ST APT 5", "", "123 MAIN ST APT 5"},
      {"ACME CORP", "ACME CORP 123 MAIN ST", "ACME CORP", "123 MAIN ST"},
      {"123 MAIN 5", "123 MAIN 55 ST", "123 MAIN 5", "123 MAIN 55 ST"},
      // C1: a box and a street on one line.
      {"", "BOX 12 123 MAIN ST", "BOX 12", "123 MAIN ST"},
      // D1: the street line above the box line.
      {"123 MAIN ST", "BOX 45", "BOX 45", "123 MAIN ST"},
      {"123 MAIN ST", "BOX 45", "123 MAIN ST", "BOX 45", "SPRINGFIELD IL 62704", "ACME"},
      {"123 MAIN ST", "SUITE", "SUITE", "123 MAIN ST"},
      {"123 MAIN ST", "BLDG C", "BLDG C", "123 MAIN ST"},
      // Nothing to repair.
      {"123 MAIN ST", "APT 5", "123 MAIN ST", "APT 5"},
      {"", "123 MAIN ST", "", "123 MAIN ST"},
      // Lines of a Puerto Rico address are left alone.
      {"123", "PO BOX", "123", "PO BOX", "SAN JUAN PR 00901"},
  };
  for (const RepairCase& c : cases) {
    const std::string name = std::string(c.line2) + " / " + c.line3;
    harness->ParseFields({"", c.firm, c.line2, c.line3, c.lastLine});
    const bool changed = std::string(c.line2) != c.expected2 || std::string(c.line3) != c.expected3;
    EXPECT_EQ(harness->repaired, changed) << name;
    EXPECT_EQ(Line(2), c.expected2) << name;
    EXPECT_EQ(Line(3), c.expected3) << name;
  }
}

TEST_F(ParserTest, ARepeatedAddressLineIsTakenAndNotRepaired) {
  harness->ParseFields({"", "", "123 MAIN ST", "123 main st ", "SPRINGFIELD IL 62704"});
  EXPECT_FALSE(harness->repaired);
  EXPECT_TRUE(Parser().IsLineMarkedUsed(3));
  EXPECT_EQ(Parser().GetSelectedLine(), 2);
}

TEST_F(ParserTest, RepairedLinesAreReadAgain) {
  ASSERT_TRUE(harness->ParseFields({"", "", "123", "PO BOX", "SPRINGFIELD IL 62704"}));
  ASSERT_TRUE(harness->repaired);
  EXPECT_EQ(Parser().GetSelectedLine(), 3);
  EXPECT_EQ(Parser().GetLineTokens(3).GetCount(), 3);
  EXPECT_TRUE(Parser().IsLineEmpty(2));
  EXPECT_EQ(Parser().GetCandidateKind(), P::CandidateKind::PoBox) << Reading();
}

TEST_F(ParserTest, AShortLineListIsNotRepaired) {
  Parser().SetLines({"123", "PO BOX"});
  EXPECT_FALSE(Parser().RepairAddressLines());
  EXPECT_EQ(Line(0), "123");
}

}  // namespace
}  // namespace parsertest
