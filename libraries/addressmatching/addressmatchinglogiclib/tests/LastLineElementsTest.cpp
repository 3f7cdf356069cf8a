// The ZIP Code elements of the parsed last line that the output carries
// before an answer is resolved: their places in the last line and their
// text.

#include <gtest/gtest.h>

#include <string>

#include "CandidateFixtures.h"
#include "matchinglogic/ElementList.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
using Matcher = ML::CZip4CandidateMatcher;

class LastLineElementsTest : public candidate_fixtures::ParsedFixture {};

TEST_F(LastLineElementsTest, ZipCodeAddOnAndZipPartInTheParsedLastLine) {
  struct Row {
    const char* lastLine;
    ML::CElementList expected;
    const char* text;
  };
  // Each entry holds an element number, a start and a length, counted in the parsed text, where
  // the hyphen has become a blank. In "SPRINGFIELD IL 62704 1234" the five digits start at 15, the
  // add-on at 21, and element 19 spans both: 5 + 1 + 4 = 10. A part that is absent keeps its entry
  // with length 0 at the end of the text, such as 343 at 20 after a plain ZIP Code.
  const Row rows[] = {
      // SPRINGFIELD IL 62704 1234
      {"SPRINGFIELD IL 62704-1234", {{348, 15, 5}, {343, 21, 4}, {19, 15, 10}}, "348:15:5,343:21:4,19:15:10"},
      // SPRINGFIELD IL 62704
      {"SPRINGFIELD IL 62704", {{348, 15, 5}, {343, 20, 0}, {19, 15, 5}}, "348:15:5,343:20:0,19:15:5"},
      // SPRINGFIELD 62704
      {"SPRINGFIELD 62704", {{348, 12, 5}, {343, 17, 0}, {19, 12, 5}}, "348:12:5,343:17:0,19:12:5"},
      // SPRINGFIELD IL
      {"SPRINGFIELD IL", {{348, 14, 0}, {343, 14, 0}, {19, 14, 0}}, "348:14:0,343:14:0,19:14:0"},
  };
  for (const Row& row : rows) {
    auto& parser = Parse("123 MAIN ST", row.lastLine);
    ML::CMatchingOutput output;
    // A leftover entry from before the call must be gone afterwards: the list is replaced, not
    // added to.
    output.LastLineEntries = {{17, 0, 3}};
    Matcher::BuildLastLineElements(parser.GetLastLineInfo(), output);
    EXPECT_EQ(output.LastLineEntries, row.expected) << row.lastLine;
    EXPECT_EQ(output.LastLineElements, row.text) << row.lastLine;
  }
}

// A last line without any part (the parser reads no address without one).
class EmptyLastLine : public candidate_fixtures::FakeLastLine {
 public:
  std::string GetCityText() const override { return {}; }
  std::string GetStateText() const override { return {}; }
  std::string GetZipText() const override { return {}; }
};

// With no text at all the end of the last line is also its start, so the three entries stay
// present at 0 with length 0.
TEST(LastLineElementsOfNoLastLineTest, EveryElementEmptyAtTheStart) {
  EmptyLastLine lastLine;
  ML::CMatchingOutput output;
  output.LastLineEntries = {{17, 0, 3}};
  Matcher::BuildLastLineElements(lastLine, output);
  const ML::CElementList expected{{348, 0, 0}, {343, 0, 0}, {19, 0, 0}};
  EXPECT_EQ(output.LastLineEntries, expected);
  EXPECT_EQ(output.LastLineElements, "348:0:0,343:0:0,19:0:0");
}

// Clear must leave both forms alone, the text and the entry list, since they are built before an
// answer is resolved.
TEST_F(LastLineElementsTest, ClearKeepsTheLastLineElementText) {
  auto& parser = Parse("123 MAIN ST", "SPRINGFIELD IL 62704");
  ML::CMatchingOutput output;
  Matcher::BuildLastLineElements(parser.GetLastLineInfo(), output);
  output.Clear();
  EXPECT_EQ(output.LastLineElements, "348:15:5,343:20:0,19:15:5");
  EXPECT_EQ(output.LastLineEntries.size(), 3U);
}

}  // namespace
