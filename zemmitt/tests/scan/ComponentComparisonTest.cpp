// Directional and suffix comparison against the record buffer's weights.
#include "scan/component_comparison.h"

#include <gtest/gtest.h>

#include <string>

#include "lookup/engine_dispatch.h"
#include "scan_test_support.h"

namespace zemmitt::component_comparison_cases {
namespace {

using scan_test::bind_scan;
using scan_test::ScanFixtureData;

// The compared functions take no weight argument: they write to the record buffer reached through
// scan_state(), which SetUp binds to this fixture's data. Results therefore have to be read back
// through Weight().
class ComponentComparison : public ::testing::Test {
 protected:
  void SetUp() override { bind_scan(data_); }
  // Returns a reference, so tests can preset flags and clear the counts as well as read them.
  WEIGHT_REC& Weight() { return scan_state().rec->wfull; }
  ScanFixtureData data_;
};

TEST_F(ComponentComparison, SwappedDirectionalEmptiesBothAndFlagsIt) {
  // Writable arrays are needed because a match empties the directionals it used, on the record
  // side and on the input side.
  char rpre[3] = "N", rpost[3] = "", ppre[3] = "", ppost[3] = "N";
  EXPECT_EQ(match_swapped_directional(rpre, rpost, ppre, ppost), 0);
  EXPECT_STREQ(rpre, "");
  EXPECT_STREQ(ppost, "");
  EXPECT_EQ(Weight().flags & WFLAG_SWAPPED_DIRECTIONAL, WFLAG_SWAPPED_DIRECTIONAL);
  char a[3] = "N", b[3] = "", c[3] = "", d[3] = "S";
  // N against S is no swap: the call answers 1 and leaves the record's value in place for later
  // comparisons.
  EXPECT_EQ(match_swapped_directional(a, b, c, d), 1);
  EXPECT_STREQ(a, "N");
  char e[3] = "N", f[3] = "", g[3] = "N", h[3] = "";
  // Equal directionals on the same side are not a swap either, so they are left to the ordinary
  // comparison.
  EXPECT_EQ(match_swapped_directional(e, f, g, h), 1);
}

TEST_F(ComponentComparison, WeighComponentFollowsItsCaseTable) {
  const struct {
    const char* record;
    const char* input;
    // A value missing from the input costs 1, while an extra or different one costs 4, so leaving
    // a suffix out weighs less than giving a wrong one.
    int penalty, missing, mismatch, extra;
  } cases[] = {
      {"ST", "ST", 0, 0, 0, 0},
      {"ST", "", 1, 1, 0, 0},
      {"", "AVE", 4, 0, 0, 1},
      {"ST", "AVE", 4, 0, 1, 0},
      {"", "", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // The weights live in the shared record buffer; without the reset, one row's counts could show
    // in the next.
    Weight() = WEIGHT_REC{};
    char common[5] = "";
    weigh_component(c.record, c.input, common, 5);
    EXPECT_EQ(Weight().penalty, c.penalty) << c.record << "/" << c.input;
    EXPECT_EQ(Weight().missing, c.missing);
    EXPECT_EQ(Weight().mismatch, c.mismatch);
    EXPECT_EQ(Weight().extra, c.extra);
  }
}

TEST_F(ComponentComparison, CommonValueTakesTheFirstAndEmptiesOnADifferentOne) {
  // The unset mark differs from an empty string: unset takes the first record value, whereas empty
  // means that the records already disagree.
  char common[5] = {COMMON_UNSET, 0, 0, 0, 0};
  weigh_component("ST", "", common, 5);
  EXPECT_STREQ(common, "ST");
  weigh_component("ST", "", common, 5);
  EXPECT_STREQ(common, "ST");
  weigh_component("AVE", "", common, 5);
  EXPECT_STREQ(common, "");
  char other[5] = "ST";
  // An empty record value counts as a different one, so it clears "ST" too.
  weigh_component("", "", other, 5);
  EXPECT_STREQ(other, "");
}

TEST_F(ComponentComparison, InnerSuffixComparesPrefixes) {
  // Set beforehand to show that comparing real inner suffixes clears it. The last call, with both
  // inner ones empty, must leave it set.
  Weight().flags = WFLAG_NO_INNER_COMPARED;
  char rsuf[5] = "", psuf[5] = "";
  // EXT agrees with EXTENSION as its beginning, so an abbreviated inner suffix needs no table
  // entry.
  EXPECT_EQ(match_inner_suffix(rsuf, "EXT", psuf, "EXTENSION"), 0);
  EXPECT_EQ(Weight().flags & WFLAG_NO_INNER_COMPARED, 0);
  EXPECT_EQ(match_inner_suffix(rsuf, "EXT", psuf, "AVE"), 1);
  char rs[5] = "ST", ps[5] = "ST";
  EXPECT_EQ(match_inner_suffix(rs, "PARK", ps, ""), 1);
  char ps2[5] = "PARK";
  // With no inner suffix in the input, its outer PARK stands in for the record's inner one and is
  // emptied, so that it isn't counted again as an outer suffix.
  EXPECT_EQ(match_inner_suffix(rs, "PARK", ps2, ""), 0);
  EXPECT_STREQ(ps2, "");
  Weight().flags = WFLAG_NO_INNER_COMPARED;
  EXPECT_EQ(match_inner_suffix(rs, "", ps, ""), 0);
  EXPECT_EQ(Weight().flags & WFLAG_NO_INNER_COMPARED, WFLAG_NO_INNER_COMPARED);
}

TEST_F(ComponentComparison, InnerDirectionalTakesTheInputOuterWhenTheRecordHasAnInnerOne) {
  char rout[3] = "", pout[3] = "N";
  EXPECT_EQ(match_inner_directional(rout, "N", pout, ""), 0);
  // The input's outer N was used up as the inner directional and must not be compared a second
  // time.
  EXPECT_STREQ(pout, "");
  char rout2[3] = "", pout2[3] = "S";
  EXPECT_EQ(match_inner_directional(rout2, "N", pout2, ""), 1);
  char rout3[3] = "E", pout3[3] = "";
  // It works the other way round as well: the input's inner E meets the record's outer E.
  EXPECT_EQ(match_inner_directional(rout3, "", pout3, "E"), 0);
  EXPECT_EQ(match_inner_directional(rout3, "W", pout3, "E"), 1);
}

TEST_F(ComponentComparison, DirectionalConflictFollowsTheCompassPoint) {
  const struct {
    const char* input;
    const char* record;
    int conflict;
  } cases[] = {
      {"N", "NE", 0}, {"N", "NW", 0}, {"N", "S", 1}, {"NE", "N", 0},
      {"NE", "E", 0}, {"NE", "NW", 1}, {"", "S", 0}, {"N", "", 0},
  };
  CANDIDATE_REC rec{};
  PARSED_ADDR& p = data_.parsed;
  for (const auto& c : cases) {
    bounded_copy(p.ppre1, c.input, sizeof p.ppre1);
    bounded_copy(rec.detail.pre_dir1, c.record, sizeof rec.detail.pre_dir1);
    // The last argument selects the side: 1 compares the leading directionals, 0 the trailing
    // ones. A shared compass point is enough to agree, so N fits NE, but NE and NW conflict and an
    // empty side does not.
    EXPECT_EQ(directional_conflict(&rec, &p, 1), c.conflict) << c.input << "/" << c.record;
  }
}

TEST_F(ComponentComparison, PostDirectionalConflictUsesALoneDirectionalSecondaryNumber) {
  CANDIDATE_REC rec{};
  PARSED_ADDR& p = data_.parsed;
  // A lone N in the unit number, with no unit word, is read as a trailing directional and so
  // conflicts with the record's S.
  bounded_copy(p.psnum, "N", sizeof p.psnum);
  bounded_copy(rec.detail.post_dir2, "S", sizeof rec.detail.post_dir2);
  *engine_call_flags() = 0;
  EXPECT_EQ(directional_conflict(&rec, &p, 0), 1);
  EXPECT_EQ(*engine_call_flags() & ENGINE_CALL_POSTDIR_CONFLICT, ENGINE_CALL_POSTDIR_CONFLICT);
  // Once the secondary line names a suite, N is a real unit number and the conflict disappears.
  bounded_copy(p.secline, "SUITE N", sizeof p.secline);
  EXPECT_EQ(directional_conflict(&rec, &p, 0), 0);
  *engine_call_flags() = 0;
}

TEST(LeadingTypeWord, FollowsItsCaseTable) {
  const struct {
    const char* a;
    const char* b;
    int shared;
  } cases[] = {
      {"AVE A", "AVENUE B", 1}, {"AVENUE A", "AVE B", 1}, {"CALLE 5", "CLL 5", 1}, {"COURT ST", "CT ST", 0},
      {"COURT ST", "COURT RD", 1}, {"CIR 1", "CIRCLE 2", 1}, {"MAIN", "AVE B", 0}, {"AVEX", "AVE B", 0},
  };
  // The whole first word must belong to the same type, so AVEX does not fit AVE. COURT fits COURT
  // but not CT, so not every abbreviation is paired.
  for (const auto& c : cases) EXPECT_EQ(shares_leading_type_word(c.a, c.b), c.shared) << c.a << "/" << c.b;
}

}  // namespace
}  // namespace zemmitt::component_comparison_cases
