/*
 * Tests a table of text rewriting rules loaded from a line file. Find drops hyphens and blanks
 * from the text, then applies the first rule that fits, starting again from the top after each
 * change until none fits or a bound is reached. Each rule says whether it may act at the start, in
 * the middle or at the end of the text. The fixture writes rules to a file, loads them and returns
 * the rewritten text.
 */
#include "ncoalinkserver/NcoaLinkRulesTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/ncoalink_files.h"
#include "testing/tempdir.h"

namespace {

using namespace NcoaLink;
namespace ErrorType = ErrorHandling::ErrorType;

class NcoaLinkRulesTableTest : public ::testing::Test {
 protected:
  CGenericError Load(const testkit::NcoaLineFile& file) {
    return table.Open(dir.WriteFile("rules.lst", testkit::WriteNcoaLineFile(file)));
  }
  CGenericError LoadRules(const std::vector<testkit::RewriteRule>& rules, bool finalLineFeed = true) {
    testkit::NcoaLineFile file;
    for (const auto& rule : rules) file.lines.push_back(testkit::WriteRuleLine(rule));
    file.finalLineFeed = finalLineFeed;
    return Load(file);
  }
  std::string Apply(const char* text) {
    // The preset value would show up in the result if Find left its output untouched.
    platform::CString out = "UNSET";
    EXPECT_TRUE(table.Find(platform::CString(text), out));
    return out.str();
  }

  testkit::TempDir dir;
  CNcoaLinkRulesTable table;
};

TEST_F(NcoaLinkRulesTableTest, RulesApplyOnlyWhereTheirPlacementAllows) {
  ASSERT_FALSE(LoadRules({{true, false, false, "ST", "SAINT"},
                          {false, true, false, "MC", "MAC"},
                          {false, false, true, "JR", ""}})
                   .IsError());
  struct Case {
    const char* text;
    const char* expected;
  };
  // The flags are start, middle and end in that order. MC is a middle rule, so it leaves MCX and
  // XMC alone. ST-MC JR becomes STMCJR, then SAINTMCJR, SAINTMACJR and SAINTMAC; MC can still
  // change because its rule stands before the one that removes JR.
  const Case cases[] = {
      {"ST LOUIS", "SAINTLOUIS"}, {"EAST", "EAST"},       {"O-MC-DON", "OMACDON"}, {"MCX", "MCX"},
      {"XMC", "XMC"},             {"SMITH JR", "SMITH"},  {"JR", ""},              {"JRX", "JRX"},
      {"ST-MC JR", "SAINTMAC"},
  };
  for (const Case& c : cases) EXPECT_EQ(Apply(c.text), c.expected) << c.text;
}

TEST_F(NcoaLinkRulesTableTest, EveryChangeStartsAgainFromTheFirstRule) {
  // A single pass down the rules would turn ABAB into CC and then stop at AB.
  ASSERT_FALSE(LoadRules({{true, true, true, "AB", "C"}, {true, true, true, "CC", "AB"}}).IsError());
  // ABAB -> CAB -> CC -> AB -> C
  EXPECT_EQ(Apply("ABAB"), "C");
}

TEST_F(NcoaLinkRulesTableTest, WithoutRulesOnlyHyphensAndBlanksGo) {
  EXPECT_EQ(Apply("A-B C"), "ABC");
  // Blanks are gone before the rules are tried, so a rule whose text contains one can never match.
  ASSERT_FALSE(LoadRules({{true, true, true, "A B", "X"}}).IsError());
  EXPECT_EQ(Apply("A B"), "AB");
}

TEST_F(NcoaLinkRulesTableTest, ALastLineWithoutLineFeedIsRead) {
  ASSERT_FALSE(LoadRules({{true, false, false, "A", "B"}, {true, false, false, "C", "D"}}, false).IsError());
  EXPECT_EQ(table.GetRules().size(), 2u);
  EXPECT_EQ(Apply("C"), "D");
}

TEST_F(NcoaLinkRulesTableTest, CarriageReturnsStayInTheLine) {
  testkit::NcoaLineFile file;
  file.lines = {testkit::WriteRuleLine({true, false, false, "A", "B"})};
  file.crlf = true;
  ASSERT_FALSE(Load(file).IsError());
  ASSERT_EQ(table.GetRules().size(), 1u);
  // The fields take up 21 characters: three placement letters, two length digits and two texts
  // padded to eight. The carriage return comes after them and does not get into the replacement.
  EXPECT_EQ(table.GetRules()[0].to, "B");
}

TEST_F(NcoaLinkRulesTableTest, ABadLineStopsTheLoadWithTheRulesBeforeIt) {
  const std::string good = testkit::WriteRuleLine({true, false, false, "A", "B"});
  const std::string bad[] = {
      std::string(20, 'Y'),                                      // too short
      "YXN11A       B       ",                                   // placement letter
      "YNNx1A       B       ",                                   // length digit
      testkit::WriteRuleLine({true, false, false, "", "B"}),     // nothing to replace
      testkit::WriteRuleLine({true, true, true, "AB", "AB"}),    // replaces itself
      "",                                                        // an empty line before the end
  };
  for (const std::string& line : bad) {
    testkit::NcoaLineFile file;
    // The good line after the bad one must not be loaded, so the count is 1. It also stays 1 from
    // round to round, which shows that a load starts from an empty list.
    file.lines = {good, line, good};
    const CGenericError error = Load(file);
    EXPECT_EQ(error.type, ErrorType::DataFileCorrupt) << line;
    EXPECT_EQ(error.message, "") << line;
    EXPECT_EQ(table.GetRules().size(), 1u) << line;
  }
  // A file that cannot be opened leaves the rules of the previous load in place.
  EXPECT_EQ(table.Open(dir.Join("missing.lst")).type, ErrorType::InvalidArgument);
  EXPECT_EQ(table.GetRules().size(), 1u);
}

TEST_F(NcoaLinkRulesTableTest, RulesThatNeverSettleStopAfterTheBound) {
  ASSERT_FALSE(LoadRules({{true, true, true, "A", "B"}, {true, true, true, "B", "A"}}).IsError());
  const std::string cycled = Apply("XAX");
  // Each rewrite swaps A and B, so an even bound ends on XAX and an odd one on XBX; the test
  // accepts either.
  EXPECT_TRUE(cycled == "XAX" || cycled == "XBX") << cycled;
  ASSERT_FALSE(LoadRules({{true, false, false, "A", "AA"}}).IsError());
  // Each rewrite adds one A to the first, so the length is the number of rewrites plus 1, which
  // shows the bound exactly.
  EXPECT_EQ(Apply("A"), std::string(CNcoaLinkRulesTable::kMaxRewritesPerApply + 1, 'A'));
}

}  // namespace
