// SuiteLink matching over written data: the scanner, tokens with noise
// words, normal forms and joined single letters, the name field, the LCD
// mapping before the key, the vote of single tokens with its thresholds,
// and the limits of tokens and candidates.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "addons/suitelink/suitelink_engine.h"
#include "suitelink_test_data.h"

namespace zemmitt {
namespace {

using slktest::Arg;
using slktest::SlkFixture;

// Checks the matching steps by setting inputs, running queries and reading back the engine's
// tokens, slots and candidates. Most tests extend a base data set with suite records, write and
// open it, then query by firm, primary number and ZIP+4. A record is found only if the engine
// derives the same key and normalized name that the test data was written with, so a hit proves
// the whole chain. The engine keeps its inputs between calls, which some tests rely on and others
// must reset.
class SlkMatchingTest : public SlkFixture {};

TEST(SlkScanTokenTest, LongestMatchOfEachType) {
  struct Case {
    const char* text;
    SlkTokenType type;
    std::size_t length;
  };
  // The longest run decides the type: in "A1B2 X" the letter run is one character but the mixed
  // run is four, so the token is alphanumeric. Bytes above 0x7F count as symbols, which is why
  // "AB\xC9" ends after two letters.
  const Case cases[] = {
      {"ACME CO", SLK_ALPHA, 4},   {"A1B2 X", SLK_ALPHANUM, 4}, {"123 MAIN", SLK_DIGIT, 3},
      {"12TH ST", SLK_ALPHANUM, 4}, {" \t\r\nX", SLK_WSPACE, 4}, {"&-/.A", SLK_SYMBOL, 4},
      {"\xC9T\xC9", SLK_SYMBOL, 1}, {"AB\xC9", SLK_ALPHA, 2},    {"", SLK_NONE, 0},
  };
  for (const Case& c : cases) {
    // The start value 99 shows that the scanner also writes a length of 0 for empty text.
    std::size_t length = 99;
    EXPECT_EQ(slk_scan_token(c.text, std::strlen(c.text), &length), c.type) << c.text;
    EXPECT_EQ(length, c.length) << c.text;
  }
}

TEST_F(SlkMatchingTest, TokensAreSortedUpperCasedFilteredAndNormalized) {
  ASSERT_TRUE(Open(slktest::BaseSet()));
  struct Case {
    const char* firm;
    const char* tokens;
  };
  // Neighbouring single letters join, so "A B D" becomes ABD, while a letter standing alone is
  // dropped, so "A BC D" leaves BC. COMPANY is replaced by its normal form CO, THE and INC are
  // noise, and a repeated word stays twice. The order is by byte, digits before letters.
  const Case cases[] = {
      {"widgets, acme", "ACME|WIDGETS"},
      {"  Acme-Widgets\t ", "ACME|WIDGETS"},
      {"A B D", "ABD"},
      {"A-B-D Holdings", "ABD|HOLDINGS"},
      {"X SOLUTIONS", "SOLUTIONS"},
      {"A BC D", "BC"},
      {"The Acme Company, Inc.", "ACME|CO"},
      {"blankform works", "BLANKFORM|WORKS"},
      {"Acme Acme", "ACME|ACME"},
      {"THE INC OF", ""},
      {"12th Street Deli 4U", "12TH|4U|DELI|STREET"},
  };
  for (const Case& c : cases) {
    // Setting the firm is enough to build the tokens; no query is needed.
    Call(kSlkSetInput, kSlkFirmInput, Arg(c.firm));
    EXPECT_EQ(Tokens(), c.tokens) << c.firm;
  }
  // The slot holds the trimmed text in the caller's case; only the tokens are upper-cased.
  Call(kSlkSetInput, kSlkFirmInput, Arg("  Acme Widgets  "));
  EXPECT_EQ(Slot(kSlkFirmSlot), "Acme Widgets");
}

TEST_F(SlkMatchingTest, FirmTextIsBoundedAndLongTokensAreCut) {
  ASSERT_TRUE(Open(slktest::BaseSet()));
  const std::string forty(40, 'Q');
  Call(kSlkSetInput, kSlkFirmInput, Arg((forty + " co").c_str()));
  // The nine characters past the 31st are dropped and do not start a second token.
  EXPECT_EQ(Tokens(), "CO|" + std::string(31, 'Q'));
  // The text is cut to 1023 characters before it is split, so " tail" never becomes a token.
  const std::string long_name = std::string(1500, 'z') + " tail";
  Call(kSlkSetInput, kSlkFirmInput, Arg(long_name.c_str()));
  EXPECT_EQ(Slot(kSlkFirmSlot), std::string(1023, 'z'));
  EXPECT_EQ(Tokens(), std::string(31, 'Z'));
}

TEST_F(SlkMatchingTest, WholeNameFindsItsSuiteWhateverTheWordOrderCaseAndSeparators) {
  testkit::SlkDataSet set = slktest::BaseSet();
  // The name is written as its sorted, upper-cased tokens, the form every spelling below reduces
  // to.
  set.suites = {slktest::Suite("627011234", "100", "ACME WIDGETS", "STE", "200")};
  ASSERT_TRUE(Open(set));
  for (const char* firm : {"Acme Widgets", "widgets, ACME", "The acme-widgets inc", "ACME\tWIDGETS."}) {
    // Only 62701 is read, giving 000062701, which is not in the nine list.
    EXPECT_EQ(Query(firm, " 100 ", "62701-1234"), 0) << "the hyphen ends the ZIP+4";
    EXPECT_EQ(Query(firm, " 100 ", "627011234"), 1) << firm;
    // An all-digit secondary is padded with zeros to eight characters.
    EXPECT_EQ(Suite(), "STE 00000200");
    EXPECT_EQ(Call(kSlkFound), 1);
  }
  EXPECT_EQ(Slot(kSlkPrimarySlot), "100");
  EXPECT_EQ(Slot(kSlkZipSlot), "627011234");
  EXPECT_EQ(Slot(kSlkLcdSlot), "627011234");
  // KEY holds the key bytes and EMDP their hexadecimal text.
  const std::uint64_t key = slktest::KeyValue("627011234", "100");
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(key));
  EXPECT_EQ(Slot(kSlkEmdpSlot), hex);
  // The slot holds raw bytes that may include zeros, so it is compared with memcmp and not as a
  // string.
  EXPECT_EQ(std::memcmp(Engine()->slots[kSlkKeySlot], testkit::SlkHashInput(key, "").data(), 8), 0);
  // A miss must also clear the unit and secondary left by the earlier hits.
  EXPECT_EQ(Query("Acme Widgets", "101", "627011234"), 0);
  EXPECT_EQ(Slot(kSlkUnitSlot), "(null)");
  EXPECT_EQ(Slot(kSlkSecondarySlot), "(null)");
}

TEST_F(SlkMatchingTest, NoiseOnlyNameIsFortyBlanks) {
  testkit::SlkDataSet set = slktest::BaseSet();
  set.suites = {slktest::Suite("627011234", "7", "", "APT", "12A")};
  ASSERT_TRUE(Open(set));
  // With every word filtered out, the name part of the hash input, which follows the eight key
  // bytes, is all blanks.
  EXPECT_EQ(Query("The Inc", "7", "627011234"), 1);
  EXPECT_EQ(Suite(), "APT 12A");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Engine()->hash_input + 8), 40), std::string(40, ' '));
}

TEST_F(SlkMatchingTest, ListedZipPassesThroughTheLcdTableBeforeTheKey) {
  testkit::SlkDataSet set = slktest::BaseSet();
  // The suite is stored under the mapped code only, so a key made from the given 627015678 would
  // miss it.
  set.suites = {slktest::Suite("627010042", "9", "ACME", "FL", "3")};
  ASSERT_TRUE(Open(set));
  EXPECT_EQ(Query("acme", "9", "627015678"), 1);
  EXPECT_EQ(Slot(kSlkZipSlot), "627015678");
  EXPECT_EQ(Slot(kSlkLcdSlot), "627010042");
  EXPECT_EQ(Suite(), "FL 00000003");
}

TEST_F(SlkMatchingTest, UnlistedZipFindsNothingButStillFillsTheKey) {
  testkit::SlkDataSet set = slktest::BaseSet();
  // A matching suite record exists, so the miss comes from the nine list alone.
  set.suites = {slktest::Suite("627019999", "5", "ACME", "STE", "1")};
  ASSERT_TRUE(Open(set));
  EXPECT_EQ(Query("ACME", "5", "627019999"), 0);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(slktest::KeyValue("627019999", "5")));
  EXPECT_EQ(Slot(kSlkEmdpSlot), hex);
  EXPECT_EQ(Slot(kSlkLcdSlot), "627019999");
}

// Token votes: each row lists, per token, the suites (secondary numbers)
// its single-token lookup hits; the whole name hits nothing.
struct SlkVoteCase {
  const char* name;
  // A token with an empty list casts no vote but still raises the token count that sets the
  // threshold.
  std::vector<std::pair<std::string, std::vector<std::string>>> hits;
  const char* answer;  // secondary, or "" for none
};

TEST_F(SlkMatchingTest, SingleTokensVoteWithTheThresholdOfTheirCount) {
  // Two or three tokens need 2 votes, four need 3, six need 4. Candidates are walked in order of
  // secondary: with counts 3 then 2, both reach the threshold and the later, lower one empties the
  // answer; with 2 then 3, the later is higher and replaces the first.
  const SlkVoteCase cases[] = {
      {"two tokens, same suite", {{"ALPHA", {"300"}}, {"BETA", {"300"}}}, "00000300"},
      {"two tokens, different suites", {{"ALPHA", {"300"}}, {"BETA", {"400"}}}, ""},
      {"three tokens, two for P", {{"ALPHA", {"100"}}, {"BETA", {"100"}}, {"GAMMA", {"200"}}}, "00000100"},
      {"counts 3 then 2 clear the answer",
       {{"ALPHA", {"100", "200"}}, {"BETA", {"100", "200"}}, {"GAMMA", {"100"}}},
       ""},
      {"counts 2 then 3 take the second",
       {{"ALPHA", {"100", "200"}}, {"BETA", {"100", "200"}}, {"GAMMA", {"200"}}},
       "00000200"},
      {"four tokens need 3", {{"ALPHA", {"1"}}, {"BETA", {"1"}}, {"GAMMA", {}}, {"DELTA", {}}}, ""},
      {"four tokens, three votes", {{"ALPHA", {"1"}}, {"BETA", {"1"}}, {"GAMMA", {"1"}}, {"DELTA", {}}}, "00000001"},
      {"six tokens need 4 (as five)",
       {{"T1", {"9"}}, {"T2", {"9"}}, {"T3", {"9"}}, {"T4", {}}, {"T5", {}}, {"T6", {}}},
       ""},
      {"six tokens, four votes",
       {{"T1", {"9"}}, {"T2", {"9"}}, {"T3", {"9"}}, {"T4", {"9"}}, {"T5", {}}, {"T6", {}}},
       "00000009"},
  };
  int n = 0;
  for (const SlkVoteCase& c : cases) {
    testkit::SlkDataSet set = slktest::BaseSet();
    std::string firm;
    for (const auto& [token, suites] : c.hits) {
      firm += token + " ";
      for (const std::string& secondary : suites)
        set.suites.push_back(slktest::Suite("627011234", "10", token, "STE", secondary.c_str()));
    }
    const std::string folder = Write(set, "vote" + std::to_string(n++));
    // An open module ignores a new path, so the previous case's files must be closed first.
    Call(kSlkClose, kSlkAllModules);
    Call(kSlkSetPath, kSlkAllModules, Arg(folder.c_str()));
    ASSERT_EQ(Call(kSlkOpen, kSlkAllModules), 1) << c.name;
    EXPECT_EQ(Query(firm.c_str(), "10", "627011234"), c.answer[0] != '\0' ? 1 : 0) << c.name;
    EXPECT_EQ(Slot(kSlkSecondarySlot), c.answer[0] != '\0' ? c.answer : "(null)") << c.name;
  }
}

TEST_F(SlkMatchingTest, WholeNameWithTwoRecordsFallsBackToTheVote) {
  testkit::SlkDataSet set = slktest::BaseSet();
  // The whole name hits STE 1 and STE 2, which is ambiguous. ALPHA and BETA each hit RM 2, giving
  // it the two votes needed, and the unit RM shows that the answer came from the vote.
  set.suites = {slktest::Suite("627011234", "10", "ALPHA BETA", "STE", "1"),
                slktest::Suite("627011234", "10", "ALPHA BETA", "STE", "2"),
                slktest::Suite("627011234", "10", "ALPHA", "RM", "2"),
                slktest::Suite("627011234", "10", "BETA", "RM", "2"),
                slktest::Suite("627011234", "10", "DELTA", "RM", "7"),
                slktest::Suite("627011234", "10", "DELTA", "RM", "8")};
  ASSERT_TRUE(Open(set));
  EXPECT_EQ(Query("beta alpha", "10", "627011234"), 1);
  EXPECT_EQ(Suite(), "RM 00000002");
  // A single token never votes.
  EXPECT_EQ(Query("delta", "10", "627011234"), 0);
  // One record under the whole name answers directly, without a vote.
  EXPECT_EQ(Query("alpha", "10", "627011234"), 1);
}

TEST_F(SlkMatchingTest, CandidatesStaySortedCountedAndBoundedAt512) {
  slk_engine* engine = Engine();
  // The order is by secondary, then unit, and a repeated pair raises its count: the four calls
  // leave 10/STE, 20/APT and 20/STE with count 2.
  slk_add_candidate(engine, "STE", "20");
  slk_add_candidate(engine, "APT", "20");
  slk_add_candidate(engine, "STE", "10");
  slk_add_candidate(engine, "STE", "20");
  ASSERT_EQ(engine->candidate_count, 3u);
  EXPECT_STREQ(engine->candidates[0].secondary, "10");
  EXPECT_STREQ(engine->candidates[1].unit, "APT");
  EXPECT_STREQ(engine->candidates[2].unit, "STE");
  EXPECT_EQ(engine->candidates[2].count, 2u);
  char secondary[16];
  // Three entries are present, so 509 of these 600 fit. Their leading zero sorts them before "10",
  // which puts 01000 at index 0.
  for (int i = 0; i < 600; ++i) {
    std::snprintf(secondary, sizeof secondary, "%05d", 1000 + i);
    slk_add_candidate(engine, "FL", secondary);
  }
  EXPECT_EQ(engine->candidate_count, 512u);
  for (std::uint32_t i = 1; i < engine->candidate_count; ++i) {
    const slk_candidate& a = engine->candidates[i - 1];
    const slk_candidate& b = engine->candidates[i];
    // Strictly less also rules out duplicate pairs.
    EXPECT_LT(std::string(a.secondary) + "|" + a.unit, std::string(b.secondary) + "|" + b.unit);
  }
  // A listed pair still counts once the list is full; another is ignored.
  slk_add_candidate(engine, "FL", "01000");
  slk_add_candidate(engine, "FL", "09999");
  EXPECT_EQ(engine->candidate_count, 512u);
  EXPECT_EQ(engine->candidates[0].count, 2u);
}

TEST_F(SlkMatchingTest, InputsPersistAndAClosedEngineFindsNothing) {
  testkit::SlkDataSet set = slktest::BaseSet();
  set.suites = {slktest::Suite("627011234", "100", "ACME", "STE", "5")};
  ASSERT_TRUE(Open(set));
  EXPECT_EQ(Query("ACME", "100", "627011234"), 1);
  EXPECT_EQ(Call(kSlkQuery), 1);
  Call(kSlkClose, kSlkSuiteModule);
  EXPECT_EQ(Call(kSlkQuery), 0) << "the listed flag is cleared by any close";
  ASSERT_EQ(Call(kSlkOpen, kSlkSuiteModule), 1);
  // Reopening does not restore the flag; the nine list is searched when the ZIP+4 is set, so the
  // caller must set it again after a close.
  EXPECT_EQ(Call(kSlkQuery), 0);
  Call(kSlkSetInput, kSlkZipInput, Arg("627011234"));
  EXPECT_EQ(Call(kSlkQuery), 1);
}

}  // namespace
}  // namespace zemmitt
