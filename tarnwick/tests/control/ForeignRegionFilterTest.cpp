// The foreign-region filters: the length thresholds, the position and
// strength rules, the span tests of each region family, and the marks of
// the foreign ZIP Code forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addons/dirsearch/search_results.h"
#include "control/foreign_region_filter.h"
#include "last_line_fixture.h"
#include "lookup/lookup_options.h"
#include "lookup_fixtures.h"

namespace {

using tarnwicktest::OptionScope;

// Lengths outside the table are clamped at both ends: -1 answers like 0, and 40 like 32. The
// second argument of IsSubRegion picks the row and the first is looked up in it, so 71 can belong
// to itself while 11 cannot.
TEST(ForeignRegionFilterTest, ThresholdsAndTypeTablesAnswerByTheirRows) {
  EXPECT_EQ(RegionLengthThreshold(0), 177);
  EXPECT_EQ(RegionLengthThreshold(5), 46);
  EXPECT_EQ(RegionLengthThreshold(20), 56);
  EXPECT_EQ(RegionLengthThreshold(32), 66);
  EXPECT_EQ(RegionLengthThreshold(40), 66) << "a longer match keeps the 32-position value";
  EXPECT_EQ(RegionLengthThreshold(-1), 177);

  EXPECT_TRUE(IsSubRegion(11, 10));
  EXPECT_TRUE(IsSubRegion(70, 39));
  EXPECT_TRUE(IsSubRegion(71, 71));
  EXPECT_FALSE(IsSubRegion(13, 10));
  EXPECT_FALSE(IsSubRegion(11, 11)) << "a type without a row has no sub-regions";

  const struct {
    // A type that heads a family answers with the range of its members, which leaves out the head
    // itself: 110 gives 111 to 119. Any other type listed, such as 145 or 7, answers with itself
    // at both ends.
    int type, low, high;
  } ranges[] = {{1, 10, 91}, {110, 111, 119}, {140, 141, 159}, {160, 161, 199}, {145, 145, 145}, {7, 7, 7}};
  for (const auto& r : ranges) {
    EXPECT_EQ(FinderTypeRange(r.type).lowType, r.low) << r.type;
    EXPECT_EQ(FinderTypeRange(r.type).highType, r.high) << r.type;
  }
}

TEST(ForeignRegionFilterTest, ThePositionRulesCatchWeakShortAndLateMatches) {
  const struct {
    const char* what;
    bool foreignOption;
    int zipPresent, zeros, foreignCode;
    // In order: positions matched, flags, state already added, token index, start position, the
    // token's position and the strength in percent. The rows are positional, so a reordered field
    // would change their meaning without a compile error.
    ForeignMatch m;
    // Many rows sit in pairs on either side of a limit. At six positions a strength of 51 is
    // caught and 52 passes. One wildcard passes at six positions, two at twelve and six at thirty,
    // and one more is caught each time.
    int indicator, wildcards;
    bool caught;
  } cases[] = {
      {"three positions, option 11 off", false, 0, 0, 0, {3, 0, 0, 0, 0, 0, 100}, 0, 0, true},
      {"flags and five positions", true, 0, 0, 0, {5, 1, 0, 0, 0, 0, 100}, 0, 0, true},
      {"a state already added", true, 0, 0, 0, {9, 0, 1, 0, 0, 0, 100}, 0, 0, true},
      {"ZIP Code, option on, before the token", true, 1, 0, 0, {6, 0, 0, 0, 2, 8, 60}, 0, 0, false},
      {"ZIP Code, option off", false, 1, 0, 0, {6, 0, 0, 0, 2, 8, 60}, 0, 0, true},
      {"ZIP Code, second token", true, 1, 0, 0, {6, 0, 0, 1, 2, 8, 60}, 0, 0, true},
      {"ZIP Code, above the token", true, 1, 0, 0, {6, 0, 0, 0, 9, 8, 60}, 0, 0, true},
      {"ZIP Code, below the threshold", true, 1, 0, 0, {6, 0, 0, 0, 2, 8, 51}, 0, 0, true},
      {"00000 form, below the threshold", true, 1, 1, 0, {6, 0, 0, 0, 2, 8, 51}, 0, 0, true},
      {"00000 form, at the threshold", true, 1, 1, 0, {6, 0, 0, 0, 2, 8, 52}, 0, 0, false},
      {"00000 form, 75 percent", true, 1, 1, 0, {6, 0, 0, 0, 2, 8, 75}, 1, 9, false},
      {"001xx form, indicator 1", true, 1, 0, 1, {6, 0, 0, 0, 2, 8, 60}, 1, 0, true},
      {"no ZIP Code, short, indicator 2", true, 0, 0, 0, {6, 0, 0, 0, 2, 8, 60}, 2, 0, true},
      {"no ZIP Code, short, one wildcard", true, 0, 0, 0, {6, 0, 0, 0, 2, 8, 60}, 0, 1, false},
      {"no ZIP Code, short, two wildcards", true, 0, 0, 0, {6, 0, 0, 0, 2, 8, 60}, 0, 2, true},
      {"no ZIP Code, long, two wildcards", true, 0, 0, 0, {12, 0, 0, 0, 2, 8, 60}, 2, 2, false},
      {"no ZIP Code, long, three wildcards", true, 0, 0, 0, {12, 0, 0, 0, 2, 8, 60}, 0, 3, true},
      {"no ZIP Code, 30 positions, six wildcards", true, 0, 0, 0, {30, 0, 0, 0, 2, 8, 70}, 0, 6, false},
      {"no ZIP Code, 30 positions, seven wildcards", true, 0, 0, 0, {30, 0, 0, 0, 2, 8, 70}, 0, 7, true},
  };
  tarnwicktest::LastLineEngine engine({"X"});
  const ForeignRegionFilter filter;
  for (const auto& c : cases) {
    OptionScope option(Option::kForeignRegionFilter, c.foreignOption ? 1 : 0);
    // One engine serves all rows, so each row must write all three flags; one left out would keep
    // the value of the row before.
    AFBUF& a = engine.Afbuf();
    a.zip_present = c.zipPresent;
    a.zip_all_zero = c.zeros;
    a.zip_prefix_001 = c.foreignCode;
    DirectoryMatch match;
    // The indicator travels in the match's status and the wildcard count in its first caller word,
    // which is where CheckPosition gets them.
    match.status = c.indicator;
    match.callerWords[0] = c.wildcards;
    EXPECT_EQ(filter.CheckPosition(c.m, match, a), c.caught) << c.what;
  }
}

TEST(ForeignRegionFilterTest, EachFamilyJudgesTheSpanOfTheMatch) {
  // "XXXPERUYYYY" is one word of eleven positions: Y at 0-3, U 4, R 5, E 6,
  // P 7, X 8-10.
  tarnwicktest::LastLineEngine engine({"XXXPERUYYYY", "CRETE"});
  // Everything below reads the scanned words, so a failed scan has to end the test here.
  ASSERT_TRUE(engine.scanned);
  const InputTextTable& table = engine.TextTable();
  const int low = engine.WordLow(0);
  ASSERT_EQ(low, 0);
  const struct {
    const char* what;
    // A span covers start to start + positions - 1, counted from the right. Start 4 with four
    // positions is PERU at 4-7, with letters on both sides. With seven positions it reaches 10,
    // the word's first letter, and is no longer embedded.
    int type, start, positions;
    bool caught;
  } cases[] = {
      {"embedded in the middle of its word", 7, low + 4, 4, true},
      {"touching its word's start", 7, low + 4, 7, false},
      {"Canada never", 1, low + 4, 4, false},
      {"Canada types 10 to 91 never", 50, low + 4, 4, false},
      {"Mexico always", 162, low, 11, true},
      {"Peru embedded and short", 145, low + 4, 4, true},
      {"Peru over eight positions", 145, low + 1, 8, false},
  };
  for (const auto& c : cases) {
    const auto filter = ForeignRegionFilter::Create(c.type);
    // An ASSERT, because the next line dereferences the filter.
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->CheckSpan(c.start, c.positions, table), c.caught) << c.what;
  }
  // Greece: a match that is not embedded is caught unless the position
  // above its lowest can read as C ("CRETE": E, T, E, R, C from its lowest
  // position on).
  const auto greece = ForeignRegionFilter::Create(200);
  const int crete = engine.WordLow(1);
  // Position crete + 3 is R and the one above it is C, so this span passes. The next one starts at
  // the final E, with T above it, and is caught.
  EXPECT_FALSE(greece->CheckSpan(crete + 3, 2, table)) << "C above the lowest position";
  EXPECT_TRUE(greece->CheckSpan(crete, 5, table)) << "T above the lowest position";
}

TEST(ForeignRegionFilterTest, AcceptCatchesWhenEitherTestDoes) {
  tarnwicktest::LastLineEngine engine({"XXXPERUYYYY"});
  OptionScope option(Option::kForeignRegionFilter, 1);
  DirectoryMatch match;
  match.status = 0;
  // PERU starts at position 4 only because its word's lowest position is 0, as the span test
  // asserts for the same first line.
  const int embedded = 4;
  const ForeignMatch strong{4, 0, 0, 0, embedded, 20, 100};
  // A true answer means the match was caught, despite the method's name. The strong match passes
  // the position rules, so here the span test alone catches it.
  EXPECT_TRUE(ForeignRegionFilter::Create(7)->Accept(strong, match, engine.Afbuf(), engine.TextTable()));
  // The same match under type 1 passes, since the Canada filter catches no embedded span.
  EXPECT_FALSE(ForeignRegionFilter::Create(1)->Accept(strong, match, engine.Afbuf(), engine.TextTable()));
  // Only the strength differs from the strong match, 40 instead of 100. With type 1 the span test
  // stays silent, so the position rules must be what catches it.
  const ForeignMatch weak{4, 0, 0, 0, embedded, 20, 40};
  EXPECT_TRUE(ForeignRegionFilter::Create(1)->Accept(weak, match, engine.Afbuf(), engine.TextTable()));
}

}  // namespace
