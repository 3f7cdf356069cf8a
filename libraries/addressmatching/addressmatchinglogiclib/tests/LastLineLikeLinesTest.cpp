// Block lines that look like a last line: those the last line took, and
// those of nothing but directional and suffix words.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CandidateFixtures.h"
#include "matchinglogic/Zip4CandidateMatcher.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
using Matcher = ML::CZip4CandidateMatcher;

// A last line that took the lines the test names.
class TakenLinesLastLine : public candidate_fixtures::FakeLastLine {
 public:
  std::vector<int> lines;
  bool HasNameEntryWithValue(std::int32_t value) const override {
    for (int line : lines) {
      if (line == value) return true;
    }
    return false;
  }
};

class LastLineLikeLinesTest : public candidate_fixtures::ParsedFixture {
 protected:
  // The block line holding the text (the address lines are parsed without
  // the line repair, which would fold a lone directional into the street).
  int LineOf(AddressMatching::Parsing::CAddressBlockParser& parser, const std::string& text) {
    for (int line = 0; line < parser.GetLineCount(); ++line) {
      std::string lineText;
      parser.GetLineText(lineText, line);
      if (lineText == text) return line;
    }
    return -1;
  }
};

TEST_F(LastLineLikeLinesTest, DirectionalAndSuffixWordsOnly) {
  struct Row {
    const char* line2;
    bool lastLineLike;
  };
  const std::vector<Row> rows = {
      {"N", true},         {"N ST", true},   {"NORTH EAST", true}, {"ST", true},
      {"N E W", false},    {"MAIN", false},  {"N MAIN", false},    {"ST AVE", false},
  };
  TakenLinesLastLine lastLine;
  for (const Row& row : rows) {
    testkit::ParserFields fields;
    fields.line1 = "123 MAIN ST";
    fields.line2 = row.line2;
    fields.lastLine = "SPRINGFIELD IL 62704";
    ASSERT_TRUE(harness.ParseFields(fields, false));
    auto& parser = harness.Parser();
    const int line = LineOf(parser, row.line2);
    ASSERT_NE(line, -1) << row.line2;
    EXPECT_EQ(Matcher::IsLastLineLike(parser, lastLine, line), row.lastLineLike) << row.line2;
    lastLine.lines = {line};
    EXPECT_TRUE(Matcher::IsLastLineLike(parser, lastLine, line)) << row.line2;
    lastLine.lines.clear();
  }
}

}  // namespace
