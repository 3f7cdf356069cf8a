// The error codes of a DPV failure and of several, ambiguous or invalid
// answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CandidateFixtures.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace DF = AddressMatching::DataFiles;
using candidate_fixtures::Candidate;
using candidate_fixtures::FakeLastLine;
using candidate_fixtures::ParsedFixture;
using P4 = DF::CPlus4Data;

// The code depends on what follows the leading "AA": M1 gives 491, C1 496, CC 492, N1 493 and P1
// 494. BB gives none, so the function returns false and ResultCode keeps its initial -1.
TEST(MatcherErrorCodesTest, DPVFailureOfAWithdrawnZipPlus4) {
  const ML::CMatchingPrefs prefs;
  const std::vector<std::pair<std::string, int>> rows = {
      {"AAM1", 491}, {"AAC1", 496}, {"AACC", 492}, {"AAN1", 493}, {"AAP1", 494}, {"AABB", -1},
  };
  for (const auto& [footnotes, code] : rows) {
    ML::CMatchingOutput output;
    // Without this flag no code is assigned even for a known footnote; the second loop shows it
    // with "AAM1".
    output.ZipPlus4Withdrawn = 1;
    output.DPVFootnotes = footnotes;
    EXPECT_EQ(ML::CZip4CandidateMatcher::AssignDPVFailureCode(prefs, output), code != -1) << footnotes;
    EXPECT_EQ(output.ResultCode, code) << footnotes;
  }
  // Too short a text, or a ZIP+4 that was not withdrawn, leaves the code alone.
  for (const auto& [footnotes, withdrawn] : std::vector<std::pair<std::string, int>>{{"AA", 1}, {"AAM1", 0}}) {
    ML::CMatchingOutput output;
    output.ZipPlus4Withdrawn = static_cast<std::uint8_t>(withdrawn);
    output.DPVFootnotes = footnotes;
    // 7 is neither the initial -1 nor one of the codes, so a reset would show as well as a wrong
    // assignment.
    output.ResultCode = 7;
    EXPECT_FALSE(ML::CZip4CandidateMatcher::AssignDPVFailureCode(prefs, output)) << footnotes;
    EXPECT_EQ(output.ResultCode, 7) << footnotes;
  }
}

class MultipleMatchCodeTest : public ParsedFixture {};

TEST_F(MultipleMatchCodeTest, CodeByMatchStatus) {
  struct Row {
    int status;
    const char* primary;
    const char* street;
    bool selectedLine;
    int code;
  };
  // Status 2 shows the order of the rules. Without a selected line it gives 313. With one, a
  // street without a number gives 311, unless the street is General Delivery, which gives 412 like
  // a row with a number. The name is recognized in mixed case too. Statuses 6 and 10 also give 311
  // for a missing number, while 7 gives 413 for General Delivery.
  const std::vector<Row> rows = {
      {2, "", "MAIN", true, 311},   {2, "", "General Delivery", true, 412}, {2, "", "GENERAL DELIVERY", false, 313},
      {2, "12", "MAIN", true, 412}, {2, "12", "MAIN", false, 313},          {2, "", "", true, 412},
      {4, "12", "MAIN", true, 411}, {6, "", "MAIN", true, 311},             {5, "", "", false, 423},
      {7, "12", "MAIN", true, 413}, {10, "", "", true, 413},                {7, "", "general delivery", true, 413},
      {10, "", "MAIN", true, 311},  {9, "12", "MAIN", true, -1},            {0, "12", "MAIN", true, -1},
      {1, "", "", true, -1},        {3, "", "", true, -1},                  {11, "", "", true, -1},
  };
  const AddressMatching::Parsing::CAddressBlockParser& parsed = Parse("123 MAIN ST");
  ASSERT_TRUE(parsed.HasSelectedLine());
  // A parser that has parsed nothing has no selected line, which is the state the 313 rows need.
  const AddressMatching::Parsing::CAddressBlockParser unparsed;
  ASSERT_FALSE(unparsed.HasSelectedLine());
  // With no answers on the stack, status 9 has nothing to compare and leaves -1; the last test
  // covers it with two answers.
  const ML::CCASSAnswerStack empty;
  for (const Row& row : rows) {
    ML::CMatchingOutput output;
    output.OutcomeCode = row.status;
    output.PrimaryNumber = row.primary;
    output.StreetName = row.street;
    const bool set =
        ML::CZip4CandidateMatcher::AssignMultipleMatchCode(empty, row.selectedLine ? parsed : unparsed, output);
    EXPECT_EQ(output.ResultCode, row.code) << row.status << " '" << row.primary << "' '" << row.street << "'";
    // The return value tells whether a code was set, so it must agree with the row's -1.
    EXPECT_EQ(set, row.code != -1) << row.status;
  }
}

TEST(MatcherErrorCodesTest, AmbiguousAnswersGiveTheirAmbiguityCode) {
  FakeLastLine lastLine;
  ML::CCASSAnswerStack stack;
  ASSERT_TRUE(stack.Push(lastLine, Candidate()));
  ASSERT_TRUE(stack.Push(lastLine, Candidate(P4::TypeS, 2222)));
  const AddressMatching::Parsing::CAddressBlockParser parser;
  ML::CMatchingOutput output;
  output.OutcomeCode = 9;
  EXPECT_TRUE(ML::CZip4CandidateMatcher::AssignMultipleMatchCode(stack, parser, output));
  // The first two answers on the stack decide the code. The fixed 414 after it keeps the test from
  // passing when both sides change together.
  EXPECT_EQ(output.ResultCode, ML::GetAmbiguityCode(stack.GetAt(0), stack.GetAt(1)));
  EXPECT_EQ(output.ResultCode, 414);
}

}  // namespace
