#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "datatypes/StreetMatchScore.h"

namespace {

using AddressMatching::DataTypes::CStreetMatchScore;
using AddressMatching::DataTypes::EditDistanceResult;

CStreetMatchScore Word(int firstLength, int secondLength, int distance, int codeDistance, int codeLength = 4) {
  CStreetMatchScore s;
  s.SetFromDistances({firstLength, secondLength, distance}, {codeLength, codeLength, codeDistance}, 1);
  return s;
}

TEST(StreetMatchScoreTest, PercentagesOfDistances) {
  EXPECT_EQ((EditDistanceResult{5, 6, 1}.Percentage()), 20);
  EXPECT_EQ((EditDistanceResult{10, 10, 1}.Percentage()), 10);
  EXPECT_EQ((EditDistanceResult{0, 6, 0}.Percentage()), 100);
  EXPECT_EQ((EditDistanceResult{3, 7, 2}.Percentage()), 66);
}

TEST(StreetMatchScoreTest, KindsFromDistances) {
  struct Case {
    int first, second, distance, codeDistance, codeLength;
    int letterOrder;
    int kind;
  };
  const Case cases[] = {
      {4, 4, 0, 0, 3, 0, 4},    // identical
      {2, 2, 1, 0, 2, 0, 2},    // short words: the code decides
      {2, 2, 1, 1, 2, 0, 0},
      {3, 3, 1, 1, 3, 0, 2},    // three letters: one edit
      {3, 3, 2, 0, 3, 0, 0},
      {4, 4, 2, 0, 3, 0, 2},    // four letters: two edits with equal codes
      {4, 4, 2, 1, 3, 0, 0},
      {4, 4, 1, 2, 3, 0, 2},
      {5, 5, 1, 1, 4, 0, 2},    // P1 20
      {10, 10, 1, 1, 8, 0, 3},  // P1 10
      {10, 10, 0, 1, 8, 0, 4},  // P1 0
      {10, 10, 4, 0, 8, 0, 2},  // P1 40, P2 0
      {10, 10, 3, 0, 20, 0, 2}, // P1 30, P2 0
      {10, 10, 5, 0, 8, 0, 1},  // P1 50, P2 0
      {10, 10, 5, 3, 10, 0, 0}, // P1 50, P2 30
      {10, 10, 3, 1, 20, 0, 2}, // P1 30, P2 5
      {10, 10, 4, 1, 20, 0, 1}, // P1 40, P2 5
      {10, 10, 4, 3, 10, 90, 2}, // letter order above 85
      {10, 10, 4, 3, 10, 85, 0},
      {6, 9, 2, 3, 6, 0, 1},    // P1 33 and the length difference covers the distance
      {6, 7, 2, 3, 6, 0, 0},
  };
  for (const Case& c : cases) {
    CStreetMatchScore s;
    s.letterOrderAverage = c.letterOrder;
    s.textDistance = {c.first, c.second, c.distance};
    s.codeDistance = {c.codeLength, c.codeLength, c.codeDistance};
    s.wordCount = 1;
    EXPECT_EQ(s.ComputeKind(), c.kind) << c.first << "/" << c.second << " d " << c.distance << " code " << c.codeDistance;
    EXPECT_EQ(s.kind, c.kind);
  }
}

// Every score of small lengths and distances: whenever ComputeKind gives
// kind 2 or above, the bounds of that very score (and any lower distance or
// higher letter order) do not rule it out; and the bounds rule out the
// scores they should.
TEST(StreetMatchScoreTest, TheKindTwoBoundsNeverRuleOutAReachableScore) {
  int ruledOut = 0;
  for (int first = 0; first <= 12; ++first) {
    for (int second = 0; second <= 12; ++second) {
      for (int distance = 0; distance <= 12; ++distance) {
        for (int codeDistance = 0; codeDistance <= 4; ++codeDistance) {
          for (int letterOrder : {0, 50, 85, 86, 100}) {
            for (int plural = 0; plural <= 1; ++plural) {
              CStreetMatchScore s;
              s.textDistance = {first, second, distance};
              s.codeDistance = {4, 4, codeDistance};
              s.letterOrderAverage = letterOrder;
              s.wordCount = 2;
              s.pluralWords = plural != 0 ? 2 : 1;
              const int shorter = std::min(first, second);
              const bool reachable = s.ComputeKind() >= 2;
              const bool mayReach = CStreetMatchScore::MayReachKind2(shorter, distance, letterOrder, plural != 0);
              if (reachable) {
                ASSERT_TRUE(mayReach) << first << "/" << second << " d " << distance << " code " << codeDistance
                                      << " order " << letterOrder << " plural " << plural;
                for (int lower = 0; lower < distance; ++lower) {
                  ASSERT_TRUE(CStreetMatchScore::MayReachKind2(shorter, lower, letterOrder, plural != 0));
                }
              }
              if (!mayReach) ++ruledOut;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(ruledOut, 15000);

  struct Case {
    int shorter, distanceFloor, letterOrderCeiling;
    bool plural;
    bool mayReach;
  };
  const Case cases[] = {
      {2, 9, 0, false, true},    // short names: equal codes alone give kind 2
      {3, 1, 0, false, true},   {3, 2, 100, false, false},
      {4, 2, 0, false, true},   {4, 3, 100, false, false},
      {10, 4, 0, false, true},  // 40%
      {10, 5, 85, false, false}, {10, 5, 86, false, true},
      {10, 9, 0, true, true},   {10, 0, 0, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CStreetMatchScore::MayReachKind2(c.shorter, c.distanceFloor, c.letterOrderCeiling, c.plural), c.mayReach)
        << c.shorter << " " << c.distanceFloor << " " << c.letterOrderCeiling;
  }
}

TEST(StreetMatchScoreTest, PluralsAbbreviationsAndWordCounts) {
  // Every pair differing only by a plural S: kind 3 whatever the distances.
  CStreetMatchScore plural;
  plural.SetFromWordDistances({5, 6, 1}, {4, 4, 0}, true, false, false);
  EXPECT_EQ(plural.kind, 3);
  EXPECT_EQ(plural.pluralWords, 1);
  // A ten-letter pair one edit apart is kind 3, but only 2 when abbreviated.
  CStreetMatchScore s;
  s.SetFromWordDistances({10, 10, 1}, {8, 8, 1}, false, false, false);
  EXPECT_EQ(s.kind, 3);
  s.SetFromWordDistances({10, 10, 1}, {8, 8, 1}, false, false, true);
  EXPECT_EQ(s.kind, 2);
  EXPECT_EQ(s.abbreviatedWords, 1);
  s.SetFromWordDistances({10, 10, 1}, {8, 8, 1}, false, true, false);
  EXPECT_EQ(s.kind, 3);
  EXPECT_EQ(s.aliasWords, 1);
  // Identical texts stay 4 even when abbreviated (no adjustment at that step).
  s.SetFromWordDistances({5, 5, 0}, {4, 4, 0}, false, false, true);
  EXPECT_EQ(s.kind, 4);
  // A word-count difference caps kinds 3 and 4 at 2.
  s.SetWordCountDifference(1);
  EXPECT_EQ(s.kind, 2);
  CStreetMatchScore weak = Word(4, 4, 2, 1);
  ASSERT_EQ(weak.kind, 0);
  weak.SetWordCountDifference(-1);
  EXPECT_EQ(weak.kind, 0);
}

TEST(StreetMatchScoreTest, ResetsAndMismatch) {
  CStreetMatchScore s = Word(10, 10, 1, 1);
  s.strict = 1;
  s.compareType = 7;
  s.ResetAsKind5();
  EXPECT_EQ(s.kind, 5);
  EXPECT_EQ(s.strict, 1);
  EXPECT_EQ(s.compareType, 0);
  EXPECT_EQ(s.textDistance.distance, 0);
  s.ResetAsKind4();
  EXPECT_EQ(s.kind, 4);
  s.ResetAsKind2();
  EXPECT_EQ(s.kind, 2);
  s.SetMismatch(5, 8, 3, 6);
  EXPECT_EQ(s.kind, 0);
  EXPECT_EQ(s.wordCount, 1);
  EXPECT_EQ(s.textDistance.distance, 8);
  EXPECT_EQ(s.codeDistance.distance, 6);
  EXPECT_EQ(s.codeDistance.secondLength, 6);
  EXPECT_EQ(s.strict, 1);
}

TEST(StreetMatchScoreTest, AccumulatingWords) {
  CStreetMatchScore exact;
  exact.ResetAsKind5();
  exact.wordCount = 1;
  exact.textDistance = {4, 4, 0};
  exact.codeDistance = {3, 3, 0};

  CStreetMatchScore name;
  name.Accumulate(exact);
  EXPECT_EQ(name.kind, 5);
  name.Accumulate(exact);
  EXPECT_EQ(name.kind, 5);
  EXPECT_EQ(name.wordCount, 2);
  EXPECT_EQ(name.textDistance.firstLength, 8);

  // Into a kind-4 score the kind is computed again.
  CStreetMatchScore four;
  four.SetFromDistances({4, 4, 0}, {3, 3, 0}, 1);
  ASSERT_EQ(four.kind, 4);
  four.Accumulate(exact);
  EXPECT_EQ(four.kind, 4);
  EXPECT_EQ(four.wordCount, 2);

  // A misspelt word brings the name down by its summed distances.
  CStreetMatchScore mixed;
  mixed.Accumulate(exact);
  mixed.Accumulate(Word(6, 6, 2, 1));
  EXPECT_EQ(mixed.textDistance.distance, 2);
  EXPECT_EQ(mixed.textDistance.firstLength, 10);
  EXPECT_EQ(mixed.kind, 2);  // P1 20
  // Letter-order fields, dropped-word marks and options are not added.
  CStreetMatchScore w = Word(6, 6, 0, 0);
  w.letterOrderAverage = 90;
  w.letterOrderWeight = 6;
  w.droppedWord = 1;
  w.compareType = 3;
  CStreetMatchScore sum;
  sum.Accumulate(w);
  EXPECT_EQ(sum.letterOrderAverage, 0);
  EXPECT_EQ(sum.letterOrderWeight, 0);
  EXPECT_EQ(sum.droppedWord, 0);
  EXPECT_EQ(sum.compareType, 0);
}

TEST(StreetMatchScoreTest, LetterOrderAverageIsWeightedByLength) {
  CStreetMatchScore s;
  CStreetMatchScore::UpdateLetterOrderAverage(s, "MAIN", 100);
  EXPECT_EQ(s.letterOrderAverage, 100);
  EXPECT_EQ(s.letterOrderWeight, 4);
  CStreetMatchScore::UpdateLetterOrderAverage(s, "STREET", 50);
  EXPECT_EQ(s.letterOrderAverage, 70);  // (400 + 300) / 10
  EXPECT_EQ(s.letterOrderWeight, 10);
  CStreetMatchScore::UpdateLetterOrderAverage(s, "", 0);
  EXPECT_EQ(s.letterOrderAverage, 70);
  EXPECT_EQ(s.letterOrderWeight, 10);
}

TEST(StreetMatchScoreTest, LongOneEditMatches) {
  EXPECT_TRUE(Word(6, 7, 1, 0).IsLongOneEditMatch());
  EXPECT_FALSE(Word(6, 6, 0, 0).IsLongOneEditMatch());
  EXPECT_FALSE(Word(6, 5, 1, 0).IsLongOneEditMatch());
  EXPECT_FALSE(Word(7, 7, 2, 0).IsLongOneEditMatch());
  CStreetMatchScore strict = Word(6, 7, 1, 0);
  strict.strict = 1;
  EXPECT_FALSE(strict.IsLongOneEditMatch());
  CStreetMatchScore twoWords;
  twoWords.SetFromDistances({12, 13, 1}, {8, 8, 0}, 2);
  EXPECT_FALSE(twoWords.IsLongOneEditMatch());
}

// A table of scores that differ on every ranked criterion and on some that are not ranked.
std::vector<CStreetMatchScore> ScoreTable() {
  std::vector<CStreetMatchScore> table;
  for (int kind : {0, 2, 5}) {
    for (int difference : {-1, 0, 2}) {
      for (int abbreviated : {0, 1}) {
        for (int distance : {0, 3}) {
          for (int codeDistance : {0, 2}) {
            for (int alias : {0, 1}) {
              for (int plural : {0, 1}) {
                CStreetMatchScore s;
                s.kind = kind;
                s.wordCountDifference = difference;
                s.abbreviatedWords = abbreviated;
                s.textDistance = {6, 7, distance};
                s.codeDistance = {4, 4, codeDistance};
                s.aliasWords = alias;
                s.pluralWords = plural;
                s.letterOrderAverage = (distance * 37 + plural) % 100;
                s.compareType = alias;
                table.push_back(s);
              }
            }
          }
        }
      }
    }
  }
  return table;
}

TEST(StreetMatchScoreTest, IsBetterIsAStrictWeakOrdering) {
  const std::vector<CStreetMatchScore> t = ScoreTable();
  const auto better = CStreetMatchScore::IsBetter;
  for (const CStreetMatchScore& a : t) EXPECT_FALSE(better(a, a));
  for (const CStreetMatchScore& a : t) {
    for (const CStreetMatchScore& b : t) {
      if (!better(a, b)) continue;
      ASSERT_FALSE(better(b, a));
      for (const CStreetMatchScore& c : t) {
        // Transitive, and a above b means a above whatever b is equivalent to.
        if (better(b, c) || b.IsEquivalent(c)) {
          ASSERT_TRUE(better(a, c));
        }
      }
    }
  }
}

TEST(StreetMatchScoreTest, IsBetterCriteriaInOrder) {
  CStreetMatchScore base;
  base.kind = 2;
  base.textDistance = {6, 6, 2};
  base.codeDistance = {4, 4, 1};
  base.abbreviatedWords = 1;
  base.aliasWords = 1;
  base.pluralWords = 1;
  base.wordCountDifference = 1;

  CStreetMatchScore s = base;
  s.kind = 3;
  EXPECT_TRUE(CStreetMatchScore::IsBetter(s, base));
  s = base;
  s.wordCountDifference = 0;
  EXPECT_TRUE(CStreetMatchScore::IsBetter(s, base));
  s.kind = 1;
  EXPECT_FALSE(CStreetMatchScore::IsBetter(s, base));  // kind comes first
  s = base;
  s.abbreviatedWords = 0;
  EXPECT_TRUE(CStreetMatchScore::IsBetter(s, base));
  s = base;
  s.textDistance = {6, 6, 1};
  EXPECT_TRUE(CStreetMatchScore::IsBetter(s, base));
  s = base;
  s.codeDistance = {4, 4, 0};
  EXPECT_TRUE(CStreetMatchScore::IsBetter(s, base));
  s = base;
  s.aliasWords = 0;
  EXPECT_TRUE(CStreetMatchScore::IsBetter(s, base));
  s = base;
  s.pluralWords = 2;
  EXPECT_TRUE(CStreetMatchScore::IsBetter(s, base));

  // Differences of sign in the word count, the letter order, the dropped-word
  // marks and the compare type do not rank.
  s = base;
  s.wordCountDifference = -1;
  s.letterOrderAverage = 99;
  s.droppedLastWord = 1;
  s.droppedWord = 1;
  s.compareType = 4;
  EXPECT_TRUE(s.IsEquivalent(base));
  EXPECT_FALSE(CStreetMatchScore::IsBetter(s, base));
  EXPECT_FALSE(CStreetMatchScore::IsBetter(base, s));
}

}  // namespace
