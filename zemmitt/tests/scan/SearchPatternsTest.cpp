// The key-only and street-name search patterns on a parsed address.
#include "scan/search_patterns.h"

#include <gtest/gtest.h>

#include <string>

#include "scan_test_support.h"

namespace zemmitt::search_patterns_cases {
namespace {

using scan_test::bind_scan;
using scan_test::ScanFixtureData;

// The fields stand in the order in which Shown prints them, so an input row and its expected text
// can be read side by side.
struct ParseText {
  const char* ppnum;
  const char* ppre1;
  const char* ppre2;
  const char* ppnam;
  const char* psuf1;
  const char* psuf2;
};

class SearchPatterns : public ::testing::Test {
 protected:
  void SetUp() override { bind_scan(data_); }
  // Only these six fields are written; an empty text clears its field. Flags such as notes and
  // have keep their values, so a test sets them separately.
  void Parse(const ParseText& t) {
    PARSED_ADDR& p = data_.parsed;
    bounded_copy(p.ppnum, t.ppnum, sizeof p.ppnum);
    bounded_copy(p.ppre1, t.ppre1, sizeof p.ppre1);
    bounded_copy(p.ppre2, t.ppre2, sizeof p.ppre2);
    bounded_copy(p.ppnam, t.ppnam, sizeof p.ppnam);
    bounded_copy(p.psuf1, t.psuf1, sizeof p.psuf1);
    bounded_copy(p.psuf2, t.psuf2, sizeof p.psuf2);
  }
  // Joining the fields with bars lets one comparison show both what was changed and where the text
  // went, including fields that should have stayed empty.
  std::string Shown() const {
    const PARSED_ADDR& p = data_.parsed;
    return std::string(p.ppnum) + "|" + p.ppre1 + "|" + p.ppre2 + "|" + p.ppnam + "|" + p.psuf1 + "|" + p.psuf2;
  }
  ScanFixtureData data_;
  // A pattern can store a suffix restriction here. Binding the scan data does not reset it, so
  // tests that call several patterns set it to zero themselves.
  std::int32_t word_ = 0;
};

TEST_F(SearchPatterns, TableKeepsTheTrialOrder) {
  // The loop below runs to PATTERN_TABLE_ROWS, so a row added to the table needs an entry here at
  // the same place.
  const int order[] = {0, 20, 52, 37, 22, 1, 2, 33, 32, 25, 17, 9, 23, 18, 19, 38, 36, 41, 40, 8, 35, 39, 50, 51, 53, 34, 238};
  const PATTERN_REC* table = pattern_table();
  for (int i = 0; i < PATTERN_TABLE_ROWS; ++i) EXPECT_EQ(table[i].id, order[i]) << i;
}

// R only asks a question: 0 for patterns 0, 1 and 2, and 1 for the others that have a handler. The
// text must be the same after the call as before.
TEST_F(SearchPatterns, RestoreQueryChangesNothing) {
  Parse({"100", "N", "", "MAIN", "", "ST"});
  const std::string before = Shown();
  for (const PATTERN_REC* row = pattern_table(); row->id != PATTERN_TABLE_END; ++row) {
    if (row->handler == nullptr) continue;
    const int expected = (row->id == 0 || row->id == 1 || row->id == 2) ? 0 : 1;
    EXPECT_EQ(row->handler('R', &word_), expected) << row->id;
    EXPECT_EQ(Shown(), before) << row->id;
  }
}

// Rows that apply show the rewritten text, rows that decline show the input unchanged. Two of them
// decline on length: N before 27 letters would make 29 characters with the space, and EAST before
// 24 letters would make 28. In BROADWAY CT ST both suffix fields are taken, so WAY has nowhere to
// go.
TEST_F(SearchPatterns, StreetNamePatternsFollowTheirCaseTable) {
  const struct {
    PatternHandler handler;
    ParseText in;
    int applies;
    const char* out;
  } cases[] = {
      {pattern_directional_in_name, {"100", "N", "", "MAIN", "", ""}, 1, "100|||N MAIN||"},
      {pattern_directional_in_name, {"100", "", "", "NORTHEASTERN", "", ""}, 1, "100|||N EASTERN||"},
      {pattern_directional_in_name, {"100", "", "", "NORTHGATE", "", ""}, 1, "100|||N GATE||"},
      {pattern_directional_in_name, {"100", "N", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZA", "", ""}, 0,
       "100|N||ABCDEFGHIJKLMNOPQRSTUVWXYZA||"},
      {pattern_directional_joined, {"100", "E", "", "WOOD", "", ""}, 1, "100|||EASTWOOD||"},
      {pattern_directional_joined, {"100", "NE", "", "WOOD", "", ""}, 0, "100|NE||WOOD||"},
      {pattern_directional_joined, {"100", "E", "", "ABCDEFGHIJKLMNOPQRSTUVWX", "", ""}, 0,
       "100|E||ABCDEFGHIJKLMNOPQRSTUVWX||"},
      {pattern_directional_joined, {"100", "", "", "NORTHGATE", "", ""}, 1, "100|N||GATE||"},
      {pattern_second_predirectional, {"100", "N", "", "EASTON", "", ""}, 1, "100|NE||ON||"},
      {pattern_second_predirectional, {"100", "N", "", "E MAIN", "", ""}, 1, "100|NE||MAIN||"},
      {pattern_second_predirectional, {"100", "", "", "E MAIN", "", ""}, 0, "100|||E MAIN||"},
      {pattern_suffix_in_name, {"100", "", "", "N", "", ""}, 1, "100|||NORTH||"},
      {pattern_suffix_in_name, {"100", "", "", "MAIN ST", "", ""}, 1, "100|||MAIN||ST"},
      {pattern_suffix_in_name, {"100", "", "", "BROADWAY", "", ""}, 1, "100|||BROAD||WAY"},
      {pattern_suffix_in_name, {"100", "", "", "BROADWAY", "CT", "ST"}, 0, "100|||BROADWAY|CT|ST"},
      {pattern_suffix_in_name, {"100", "N", "", "AVE", "", ""}, 1, "100|||NORTH||AVE"},
      {pattern_predirectional_as_name, {"100", "N", "E", "AVE", "", ""}, 1, "100|N||E||AVE"},
      {pattern_predirectional_as_name, {"100", "N", "", "AVENUE", "", ""}, 1, "100|||N||AVE"},
      {pattern_suffix_into_name, {"100", "", "", "PARK", "", "AVE"}, 1, "100|||PARK AVENUE||"},
      {pattern_fraction_into_name, {"12 1/2", "", "", "MAIN", "", ""}, 1, "12|||1/2 MAIN||"},
      {pattern_fraction_into_name, {"12/3", "", "", "MAIN", "", ""}, 0, "12/3|||MAIN||"},
  };
  for (const auto& c : cases) {
    bind_scan(data_);
    Parse(c.in);
    word_ = 0;
    EXPECT_EQ(c.handler('P', &word_), c.applies) << c.in.ppnam;
    EXPECT_EQ(Shown(), c.out) << c.in.ppnam;
  }
}

// The split-off WAY goes to psuf2 when that is empty. When ST is already there it goes to psuf1,
// and the word names the field that was filled.
TEST_F(SearchPatterns, SuffixSplitInsideAWordRestrictsTheRecordSuffix) {
  Parse({"100", "", "", "BROADWAY", "", ""});
  EXPECT_EQ(pattern_suffix_in_name('P', &word_), 1);
  EXPECT_EQ(word_, SCAN_WORD_SUFFIX2);
  word_ = 0;
  // The first call has cut the name to BROAD, so the parse is set up again.
  Parse({"100", "", "", "BROADWAY", "", "ST"});
  EXPECT_EQ(pattern_suffix_in_name('P', &word_), 1);
  EXPECT_EQ(word_, SCAN_WORD_SUFFIX1);
  EXPECT_STREQ(data_.parsed.psuf1, "WAY");
}

// The pattern copies the secondary line's key into the search key instead of rewriting text. An
// entry already found in the pass stops it, and so does delivery kind 0x04.
TEST_F(SearchPatterns, KeyedPatternsWaitForAnEmptyPass) {
  Parse({"100", "", "", "MAIN", "", "ST"});
  data_.parsed.have |= 0x01;
  data_.parsed.seckey[0] = 0x55;
  EXPECT_EQ(pattern_secondary_line_keys('P', &word_), 1);
  EXPECT_EQ(scan_state().key.phonetic[0], 0x55);
  scan_values().pass_entries = 1;
  EXPECT_EQ(pattern_secondary_line_keys('P', &word_), 0);
  // Back to zero, so that the next refusal can only be due to the delivery kind.
  scan_values().pass_entries = 0;
  data_.parsed.dlvkind = 0x04;
  EXPECT_EQ(pattern_secondary_line_keys('P', &word_), 0);
}

// The limit lies between 98 and 99. The declined call leaves the parse alone, which is why the
// second call can use it without a new Parse.
TEST_F(SearchPatterns, SuffixIntoNameWaitsForAnInexactBest) {
  Parse({"100", "", "", "PARK", "", "AVE"});
  data_.slots[0].wstreet.weight = 99;
  EXPECT_EQ(pattern_suffix_into_name('P', &word_), 0);
  data_.slots[0].wstreet.weight = 98;
  EXPECT_EQ(pattern_suffix_into_name('P', &word_), 1);
  EXPECT_EQ(scan_state().verdict, 0);
}

// NORTH AVE becomes predirectional N and street AVENUE, the suffix spelled out as the name. Bit
// 0x08 in notes is required; without it the call declines.
TEST_F(SearchPatterns, DirectionalNameWithSuffixBecomesDirectionalAndStreet) {
  Parse({"100", "", "", "NORTH", "", "AVE"});
  data_.parsed.notes = 0x08;
  EXPECT_EQ(pattern_directional_name_suffix('P', &word_), 1);
  EXPECT_EQ(Shown(), "100|N||AVENUE||");
  data_.parsed.notes = 0;
  EXPECT_EQ(pattern_directional_name_suffix('P', &word_), 0);
}

// M applies the pattern again to a parse whose number no longer has a fraction. With no slash in
// 12 there is nothing to move, and the answer is 0.
TEST_F(SearchPatterns, FractionPatternReappliedWithoutSlashDeclines) {
  Parse({"12", "", "", "MAIN", "", ""});
  EXPECT_EQ(pattern_fraction_into_name('M', &word_), 0);
}

}  // namespace
}  // namespace zemmitt::search_patterns_cases
