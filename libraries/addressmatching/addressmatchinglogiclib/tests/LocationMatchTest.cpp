// Location matches: building one from a parse of the real parser, the
// measures, the classes, the ordering with and without the finance flag,
// and the suffix equivalences.

#include <gtest/gtest.h>

#include <vector>

#include "CandidateFixtures.h"
#include "matchinglogic/LocationMatch.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace DF = AddressMatching::DataFiles;
using candidate_fixtures::CleanMatch;
using candidate_fixtures::FakeLastLine;
using candidate_fixtures::ParsedFixture;
namespace Dir = ML::DirectionalIds;

// Reads each listed pair in both directions and then checks the keys whose lookup does not come
// back. The table maps one suffix id to at most one other id and gives -1 where it has no entry,
// so callers can't assume that a lookup is symmetric.
TEST(SuffixEquivalenceTest, TwoWayAndOneWayEntries) {
  const std::vector<std::pair<int, int>> twoWay = {
      {346, 347},   {364, 366},   {454, 455},   {514, 515},   {535, 536},   {692, 693},   {722, 724},   {725, 728},
      {895, 896},   {999, 1000},  {1049, 1050}, {1067, 1068}, {1095, 1096}, {1119, 1120}, {1138, 1139}, {1147, 1148},
      {1151, 1153}, {1209, 1211}, {1241, 1242}, {1263, 1265}, {1274, 1275}, {1306, 1307}, {1337, 1338}, {1469, 1471},
      {1491, 1492}, {1500, 1502}, {1513, 1514}, {1520, 1521}, {1566, 1568}, {1594, 1596}, {1640, 1641}, {1671, 1672},
      {1729, 1732}, {1961, 1962}, {1968, 1969}, {1984, 1985}, {1990, 1992}, {2163, 2164}, {2166, 2167}, {2235, 2236},
      {2239, 2240}, {2285, 2286}, {2289, 2290}, {2318, 2319}, {2471, 2472}, {2493, 2494}, {2511, 2512}, {2515, 2516},
      {2545, 2546}, {2550, 2551},
  };
  // Without this count a pair dropped from the list would go unnoticed, because the loop checks
  // just what is still listed.
  ASSERT_EQ(twoWay.size(), 50u);
  for (const auto& [a, b] : twoWay) {
    EXPECT_EQ(ML::SuffixEquivalenceTable(a), b) << a;
    EXPECT_EQ(ML::SuffixEquivalenceTable(b), a) << b;
  }
  // One way only: the first pair of a key wins.
  EXPECT_EQ(ML::SuffixEquivalenceTable(1778), 1779);
  // The lookup takes a single step and does not work backwards: 1778 leads to 1779, yet 1779 leads
  // nowhere, and 1780 gives 1778 rather than going on to 1779.
  EXPECT_EQ(ML::SuffixEquivalenceTable(1779), -1);
  EXPECT_EQ(ML::SuffixEquivalenceTable(1780), 1778);
  EXPECT_EQ(ML::SuffixEquivalenceTable(1914), 1915);
  EXPECT_EQ(ML::SuffixEquivalenceTable(1915), -1);
  // The id -1 stands for "no suffix" and must stay -1, so that an absent suffix never gains an
  // equivalent.
  EXPECT_EQ(ML::SuffixEquivalenceTable(-1), -1);
  EXPECT_EQ(ML::SuffixEquivalenceTable(2000), -1);
}

// Sets the component flags by hand, without a parse, so the counts and the class are checked apart
// from Build. The mismatch count covers conflicts and missing components alike, while swapped
// directionals cost one mismatch and no conflict.
TEST(LocationMatchTest, MeasuresAndClasses) {
  struct Row {
    const char* what;
    bool pre, suffix, post, swapped, preOnlyData, suffixMissing, postOnlyData;
    int mismatches, conflicts, missing;
  };
  // In the swapped row both directionals are unmatched, but the swap flag turns them into 1
  // mismatch and 0 conflicts; a differing suffix adds 1 to each, giving 2 and 1. A component
  // present only in the data gives 1 mismatch, 0 conflicts and 1 missing. With no explaining flag,
  // three unmatched components give 3 and 3.
  const Row rows[] = {
      {"all equal", true, true, true, false, false, false, false, 0, 0, 0},
      {"swapped", false, true, false, true, false, false, false, 1, 0, 0},
      {"swapped, suffix differs", false, false, false, true, false, false, false, 2, 1, 0},
      {"predirectional only in data", false, true, true, false, true, false, false, 1, 0, 1},
      {"suffix missing in input", true, false, true, false, false, true, false, 1, 0, 1},
      {"everything conflicts", false, false, false, false, false, false, false, 3, 3, 0},
      {"postdirectional only in data", true, true, false, false, false, false, true, 1, 0, 1},
  };
  for (const Row& r : rows) {
    ML::CLocationMatch m;
    m.PredirMatched = r.pre;
    m.SuffixMatched = r.suffix;
    m.PostdirMatched = r.post;
    m.DirectionalsSwapped = r.swapped;
    m.PredirOnlyInData = r.preOnlyData;
    m.SuffixMissingInInput = r.suffixMissing;
    m.PostdirOnlyInData = r.postOnlyData;
    EXPECT_EQ(m.GetMismatchCount(), r.mismatches) << r.what;
    EXPECT_EQ(m.GetConflictCount(), r.conflicts) << r.what;
    EXPECT_EQ(m.GetMissingCount(), r.missing) << r.what;
  }
  // Classes: (exact, in city, ZIP equal) -> class.
  const int expected[2][2][2] = {{{0, 2}, {3, 4}}, {{1, 5}, {6, 7}}};
  // The indices run exact, in city, ZIP equal. An exact match outside the city with an equal ZIP
  // is expected[1][0][1], class 5; in the city with another ZIP it is expected[1][1][0], class 6.
  for (int exact = 0; exact < 2; ++exact) {
    for (int inCity = 0; inCity < 2; ++inCity) {
      for (int zip = 0; zip < 2; ++zip) {
        // Grade 4 is the lowest grade tried here that counts as exact when the components agree;
        // grade 3 stays inexact even with a clean match.
        ML::CLocationMatch m = CleanMatch(exact ? 4 : 3);
        m.ZipInInputCity = inCity;
        m.ZipMatchesInput = zip;
        EXPECT_EQ(m.GetClass(), expected[exact][inCity][zip]) << exact << inCity << zip;
      }
    }
  }
  ML::CLocationMatch grade5 = CleanMatch(5);
  EXPECT_TRUE(grade5.IsExact());
  // One unmatched component is enough to lose exactness, even at grade 5.
  grade5.SuffixMatched = 0;
  EXPECT_FALSE(grade5.IsExact());
  EXPECT_TRUE(grade5.HasConflictingSuffix());
  // The same unmatched suffix stops being a conflict once it is marked as missing in the input, so
  // the two flags must be read together.
  grade5.SuffixMissingInInput = 1;
  EXPECT_FALSE(grade5.HasConflictingSuffix());
}

TEST(LocationMatchTest, OrderingWithoutAndWithTheFinanceFlag) {
  // Inverts the class table: classes 1, 5, 6 and 7 need an exact match, 3, 4, 6 and 7 a ZIP in the
  // city, and 2, 4, 5 and 7 an equal ZIP. The check inside catches a helper that no longer agrees
  // with GetClass, which would make the comparisons below meaningless.
  auto ofClass = [](int c) {
    ML::CLocationMatch m = CleanMatch((c == 1 || c >= 5) ? 5 : 3);
    m.ZipInInputCity = c == 3 || c == 4 || c == 6 || c == 7;
    m.ZipMatchesInput = c == 2 || c == 4 || c == 5 || c == 7;
    EXPECT_EQ(m.GetClass(), c);
    return m;
  };
  // Without the flag the class decides.
  EXPECT_TRUE(ofClass(5).IsBetterThan(ofClass(4), false));
  EXPECT_FALSE(ofClass(3).IsBetterThan(ofClass(6), false));
  // With the flag: against 6 only a better 6 wins; against 5 a 6 wins;
  // against 3 a 6 or a 5 wins (the exact record of the ZIP Code given
  // before a near one of the city); against others the details decide.
  EXPECT_FALSE(ofClass(7).IsBetterThan(ofClass(6), true));
  EXPECT_TRUE(ofClass(6).IsBetterThan(ofClass(3), true));
  // Class 7 has the higher number, but with the flag it does not beat class 3, whereas classes 5
  // and 6 do. The flag therefore replaces the numeric order instead of refining it.
  EXPECT_FALSE(ofClass(7).IsBetterThan(ofClass(3), true));
  EXPECT_FALSE(ofClass(3).IsBetterThan(ofClass(5), true));
  EXPECT_TRUE(ofClass(5).IsBetterThan(ofClass(3), true));
  EXPECT_TRUE(ofClass(6).IsBetterThan(ofClass(5), true));
  EXPECT_FALSE(ofClass(5).IsBetterThan(ofClass(6), true));
  EXPECT_FALSE(ofClass(7).IsBetterThan(ofClass(5), true));
  // Class 4 against class 0: same details, so neither is better in detail.
  EXPECT_FALSE(ofClass(4).IsBetterThan(ofClass(0), true));
  // The same pair without the flag is decided by the class number, 4 over 0.
  EXPECT_TRUE(ofClass(4).IsBetterThan(ofClass(0), false));
}

// Each step gives two matches a difference in one criterion and mostly checks both directions,
// since a comparison that is true both ways would break the ordering.
TEST(LocationMatchTest, DetailedComparison) {
  ML::CLocationMatch a = CleanMatch(5);
  ML::CLocationMatch b = CleanMatch(5);
  // Plain street parts lose when the scores are equivalent.
  b.PlainStreetParts = 1;
  EXPECT_TRUE(a.IsBetterInDetail(b));
  EXPECT_FALSE(b.IsBetterInDetail(a));
  b.PlainStreetParts = 0;
  // Fewer mismatches win.
  b.SuffixMatched = 0;
  EXPECT_TRUE(a.IsBetterInDetail(b));
  // Extra words: the better score wins before the mismatches.
  ML::CLocationMatch extra = CleanMatch(3);
  extra.Score.wordCountDifference = 1;
  ML::CLocationMatch weaker = CleanMatch(2);
  weaker.SuffixMatched = 0;
  EXPECT_TRUE(extra.IsBetterInDetail(weaker));
  // Equal mismatches: suffix equal wins, then suffix only in data, then swapped.
  ML::CLocationMatch s1 = CleanMatch(4);
  // Both sides have one mismatch, so the count can't decide: s1 differs in the predirectional with
  // its suffix equal, s2 lacks the suffix in the input.
  s1.PredirMatched = 0;
  ML::CLocationMatch s2 = CleanMatch(4);
  s2.SuffixMatched = 0;
  s2.SuffixAdded = s2.SuffixMissingInInput = 1;
  EXPECT_TRUE(s1.IsBetterInDetail(s2));
  EXPECT_FALSE(s2.IsBetterInDetail(s1));
  ML::CLocationMatch swapped = CleanMatch(4);
  // The swap flag folds two unmatched directionals into one mismatch, which ties with the single
  // unmatched predirectional of the other match. Both have an equal suffix, so the swap itself
  // breaks the tie.
  swapped.PredirMatched = swapped.PostdirMatched = 0;
  swapped.DirectionalsSwapped = 1;
  ML::CLocationMatch other = CleanMatch(4);
  other.PredirMatched = 0;
  EXPECT_TRUE(swapped.IsBetterInDetail(other));
  EXPECT_FALSE(other.IsBetterInDetail(swapped));
  // Equal matches are not better than each other, which keeps the ordering strict.
  EXPECT_FALSE(a.IsBetterInDetail(CleanMatch(5)));
  EXPECT_TRUE(a == CleanMatch(5));
  EXPECT_FALSE(a == b);
}

class LocationMatchBuildTest : public ParsedFixture {
 protected:
  // Maps the generic record fields to their meaning for a location: firstWordId holds the
  // predirectional, number16 the suffix, secondWordId the postdirectional and number24 the ZIP
  // Code. An absent component is passed as -1.
  DF::CLocationMinusData Location(std::int32_t pre, std::int32_t suffix, std::int32_t post, std::int32_t zip) {
    DF::CLocationMinusData l;
    l.firstWordId = pre;
    l.number16 = suffix;
    l.secondWordId = post;
    l.number24 = zip;
    return l;
  }
};

// The input has North before the name and the data has it after, so Build must recognise the swap
// instead of reporting two directional conflicts.
TEST_F(LocationMatchBuildTest, SwappedDirectionalsAreNeverExact) {
  auto& parser = Parse("123 N MAIN ST");
  ASSERT_EQ(parser.GetPreDirectionalId(), Dir::North);
  ASSERT_EQ(parser.GetPostDirectionalId(), -1);
  const std::int32_t suffix = parser.GetSuffixId();
  // The location below reuses the suffix id of the parse, so the directionals are the one
  // difference between input and data.
  ASSERT_NE(suffix, -1);
  FakeLastLine lastLine;
  AddressMatching::DataTypes::CStreetMatchScore score;
  // With grade 5 the score can't be what prevents exactness; the swap has to be.
  score.ResetAsKind5();
  struct Row {
    std::int32_t zip;
    int cls;
  };
  // The classes are those of inexact matches: 4 for the input ZIP in the city, 3 for another ZIP
  // of the city, 0 for a ZIP that is neither.
  for (const Row& r : {Row{62704, 4}, Row{62701, 3}, Row{99999, 0}}) {
    ML::CLocationMatch m;
    m.Build(Location(-1, suffix, Dir::North, r.zip), score, parser, lastLine);
    EXPECT_TRUE(m.DirectionalsSwapped);
    EXPECT_EQ(m.GetMismatchCount(), 1);
    EXPECT_FALSE(m.IsExact());
    EXPECT_EQ(m.GetClass(), r.cls) << r.zip;
    EXPECT_EQ(m.InputSuffixId, suffix);
    EXPECT_EQ(m.CityScore, 5);
  }
  // Moving the ZIP of the last line turns 62704 from class 4 into class 3, so the class depends on
  // the last line passed to Build and not on the location alone.
  lastLine.zip = 62701;
  ML::CLocationMatch m;
  m.Build(Location(-1, suffix, Dir::North, 62704), score, parser, lastLine);
  EXPECT_EQ(m.GetClass(), 3);
}

TEST_F(LocationMatchBuildTest, EquivalentSuffixIsNeverEqual) {
  auto& parser = Parse("123 MAIN ST");
  const std::int32_t suffix = parser.GetSuffixId();
  const std::int32_t equivalent = ML::SuffixEquivalenceTable(suffix);
  // If the parsed suffix had no equivalent, the location would be built with -1 and the test would
  // exercise the absent suffix instead.
  ASSERT_NE(equivalent, -1);
  FakeLastLine lastLine;
  AddressMatching::DataTypes::CStreetMatchScore score;
  score.ResetAsKind4();
  ML::CLocationMatch m;
  m.Build(Location(-1, equivalent, -1, 62704), score, parser, lastLine);
  EXPECT_FALSE(m.SuffixMatched);
  // An equivalent suffix leaves the grade as it was; it is recorded in its own fields and
  // SuffixMatched stays clear.
  EXPECT_EQ(m.Score.kind, 4);
  EXPECT_TRUE(m.SuffixEquivalent);
  EXPECT_EQ(m.EquivalentSuffixId, equivalent);
  // A suffix with no equivalence is only a conflict.
  ML::CLocationMatch unrelated;
  // Suffix 1502 pairs with 1500 in the table and not with the suffix of this input, so no
  // equivalent id is recorded.
  unrelated.Build(Location(-1, 1502, -1, 62704), score, parser, lastLine);
  EXPECT_FALSE(unrelated.SuffixEquivalent);
  EXPECT_EQ(unrelated.EquivalentSuffixId, -1);
  EXPECT_TRUE(unrelated.HasConflictingSuffix());
  // A location without a suffix for an input that has one.
  ML::CLocationMatch none;
  // The two sides are not treated alike: a suffix given in the input but absent from the data is a
  // conflict, not a missing component.
  none.Build(Location(-1, -1, -1, 62704), score, parser, lastLine);
  EXPECT_FALSE(none.SuffixMatched);
  EXPECT_FALSE(none.SuffixMissingInInput);
  EXPECT_FALSE(none.SuffixAdded);
  EXPECT_EQ(none.GetConflictCount(), 1);
  // An input without a suffix against a location with one.
  auto& plain = Parse("123 MAIN");
  ML::CLocationMatch added;
  // In the opposite case the data supplies the suffix, which counts as missing and sets both
  // SuffixAdded and SuffixMissingInInput.
  added.Build(Location(-1, 1500, -1, 62704), score, plain, lastLine);
  EXPECT_TRUE(added.SuffixAdded);
  EXPECT_TRUE(added.SuffixMissingInInput);
  EXPECT_EQ(added.GetMissingCount(), 1);
}

// Opposed covers more than the reverse direction: East is opposed to North, while the neighbours
// NorthEast and NorthWest are not. An absent directional, -1, is opposed to nothing, even to
// another absent one.
TEST(CompassTest, OpposedDirectionals) {
  EXPECT_TRUE(ML::AreCompassOpposed(Dir::North, Dir::South));
  EXPECT_FALSE(ML::AreCompassOpposed(Dir::North, Dir::NorthEast));
  EXPECT_FALSE(ML::AreCompassOpposed(Dir::North, Dir::NorthWest));
  EXPECT_TRUE(ML::AreCompassOpposed(Dir::North, Dir::East));
  EXPECT_FALSE(ML::AreCompassOpposed(-1, -1));
  EXPECT_FALSE(ML::AreCompassOpposed(Dir::North, -1));
  EXPECT_EQ(ML::DirectionalIdOfText("SW"), Dir::SouthWest);
  EXPECT_EQ(ML::DirectionalIdOfText("X"), -1);
}

}  // namespace
