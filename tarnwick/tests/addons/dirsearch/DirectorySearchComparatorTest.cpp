// The plain and optimized comparators: position values, skips,
// substitutions, the end of the key, the substitution limit, early
// abandonment and the plain comparator's ratio test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "addons/dirsearch/comparators.h"
#include "directory_search_fixture.h"

namespace {

using dirsearch_test::Comparison;
using dse::DirectorySearchComparitor;
using dse::DirectorySearchComparitorList;
using dse::DirectorySearchComparitorOptimized;

struct ScoreCase {
  const char* key;
  const char* entry;
  std::int32_t hint;
  std::int32_t skips;
  std::int32_t score;
  std::int32_t idealScore;
  std::int32_t edits;
};

std::string Describe(const ScoreCase& c) {
  return std::string(c.key) + " / " + c.entry + " hint " + std::to_string(c.hint) + " skips " +
         std::to_string(c.skips);
}

// Cases on which the optimized and the plain comparator agree.
const ScoreCase kSharedCases[] = {
    {"MAIN", "MAIN", 777, 0, 24, 24, 0},
    {"MAIN", "MAINS", 777, 0, 17, 24, 1},      // one extra character after the key
    {"MAIN", "MXAIN", 0, 0, 16, 24, 1},        // an entry skip
    {"MAXIN", "MAIN", 0, 0, 16, 24, 1},        // a key skip
    {"M[AE]IN", "MAIN", 777, 0, 23, 23, 0},    // several alternatives match for 5
    {"M[EO]IN", "MAIN", 0, 2, 13, 23, 0},      // and lose 5
    {"M?IN", "MAIN", 777, 0, 18, 18, 0},       // the unreadable key position
    {"MAIN", "M<IN", 777, 0, 18, 18, 0},       // the entry's wildcard
    {"M[ABCDE]IN", "MEIN", 777, 0, 23, 23, 0}, // five alternatives: the generic step
};

TEST(DirectorySearchComparatorTest, OptimizedScoresPositionsSkipsAndSubstitutions) {
  for (const ScoreCase& c : kSharedCases) {
    Comparison<DirectorySearchComparitorOptimized> run(c.key, c.entry, c.hint, c.skips);
    EXPECT_EQ(run.state.score, c.score) << Describe(c);
    EXPECT_EQ(run.state.idealScore, c.idealScore) << Describe(c);
    EXPECT_EQ(run.state.edits, c.edits) << Describe(c);
  }
}

TEST(DirectorySearchComparatorTest, PlainScoresTheSameCases) {
  for (const ScoreCase& c : kSharedCases) {
    Comparison<DirectorySearchComparitor> run(c.key, c.entry, c.hint, c.skips);
    EXPECT_EQ(run.state.score, c.score) << Describe(c);
    EXPECT_EQ(run.state.idealScore, c.idealScore) << Describe(c);
    EXPECT_TRUE(run.result) << Describe(c);
  }
}

TEST(DirectorySearchComparatorTest, TwoCharactersAfterTheKeyEndTheComparisonAtZero) {
  Comparison<DirectorySearchComparitorOptimized> optimized("MAIN", "MAINST", 777, 0);
  EXPECT_TRUE(optimized.result);
  EXPECT_EQ(optimized.state.score, 0);
  Comparison<DirectorySearchComparitor> plain("MAIN", "MAINST", 777, 0);
  EXPECT_FALSE(plain.result);
  EXPECT_EQ(plain.state.score, 0);
}

TEST(DirectorySearchComparatorTest, WithoutAHintAnExtraEntryCharacterIsNotSkipped) {
  // 777 closes entry skips: the X is substituted and the second counted
  // substitution of a five-character entry ends the comparison.
  Comparison<DirectorySearchComparitorOptimized> run("MAIN", "MXAIN", 777, 0);
  EXPECT_EQ(run.state.score, 0);
  EXPECT_EQ(run.state.edits, 0);
  // The plain comparator substitutes its way to the end of the key.
  Comparison<DirectorySearchComparitor> plain("MAIN", "MXAIN", 777, 0);
  EXPECT_FALSE(plain.result);
  EXPECT_EQ(plain.state.idealScore, 24);
}

TEST(DirectorySearchComparatorTest, AnEmptyEntryIsNoMatch) {
  DirectorySearchMatchState state{};
  DirectorySearchComparitorOptimized comparator(state);
  dse::DirectorySearchControl control;
  const std::int32_t n = dirsearch_test::SetKey(control, "MAIN");
  state.firstSpan = &control.spans[0];
  comparator.Prepare(n);
  const std::uint8_t entry[2] = {1, 1};
  state.text = entry + 1;
  state.textLast = entry;
  state.score = 55;
  EXPECT_FALSE(comparator.Compare(777));
  EXPECT_EQ(state.score, 0);
}

TEST(DirectorySearchComparatorTest, TheSecondCountedSubstitutionOfAFiveCharacterEntryEndsAtZero) {
  Comparison<DirectorySearchComparitorOptimized> two("ABCDE", "AXCYE", 0, 2);
  EXPECT_TRUE(two.result);
  EXPECT_EQ(two.state.score, 0);
  EXPECT_EQ(two.state.substitutions, 2);
  Comparison<DirectorySearchComparitorOptimized> one("ABCDE", "AXCDE", 0, 2);
  EXPECT_EQ(one.state.score, 18);
  EXPECT_EQ(one.state.substitutions, 1);
  // A substitution against a key space is not counted.
  Comparison<DirectorySearchComparitorOptimized> space("AB DEF", "ABXDXF", 0, 2);
  EXPECT_EQ(space.state.substitutions, 1);
}

TEST(DirectorySearchComparatorTest, AComparisonThatCanNoLongerScoreStopsAtOnce) {
  // Two lost positions of two: the remaining value 0 cannot lift -10.
  Comparison<DirectorySearchComparitorOptimized> lost("[AB][AB]", "CC", 0, 2);
  EXPECT_TRUE(lost.result);
  EXPECT_EQ(lost.state.score, 0);
  // One lost and one won: the entry runs out first.
  Comparison<DirectorySearchComparitorOptimized> kept("[AB][AB]", "CA", 0, 2);
  EXPECT_FALSE(kept.result);
  EXPECT_EQ(kept.state.score, 0);
  EXPECT_EQ(kept.state.idealScore, 10);
}

TEST(DirectorySearchComparatorTest, AtKeyIndexNineOfTenTheComparisonStopsWhenSixCannotLiftTheScore) {
  // Ten positions of two alternatives: matches for 5, losses for 5. After
  // the loss at key index 9, -15 + 6 gives up; -5 + 6 goes on.
  Comparison<DirectorySearchComparitorOptimized> stops("[AB][AB][AB][AB][AB][AB][AB][AB][AB][AB]", "AAACCCCCCA", 0, 2);
  EXPECT_TRUE(stops.result);
  EXPECT_EQ(stops.state.keyIndex, 9);
  EXPECT_EQ(stops.state.score, 0);
  Comparison<DirectorySearchComparitorOptimized> goes("[AB][AB][AB][AB][AB][AB][AB][AB][AB][AB]", "AAAACCCCCA", 0, 2);
  EXPECT_FALSE(goes.result);
  EXPECT_EQ(goes.state.keyIndex, 10);
  EXPECT_EQ(goes.state.idealScore, 50);
}

TEST(DirectorySearchComparatorTest, PlainNeedsMoreThanAQuarterOfTheIdealScore) {
  // 5 of 8 positions of two alternatives: 10 of 40.
  Comparison<DirectorySearchComparitor> quarter("[AB][AB][AB][AB][AB][AB][AB][AB]", "AAAAACCC", 0, 2);
  EXPECT_FALSE(quarter.result);
  EXPECT_EQ(quarter.state.score, 0);
  EXPECT_EQ(quarter.state.idealScore, 40);
  // 24 - 6 + 5 - 5 - 7: 11 of 40.
  Comparison<DirectorySearchComparitor> more("ABCDE[FG][HI]", "ABCDXFXZ", 0, 2);
  EXPECT_TRUE(more.result);
  EXPECT_EQ(more.state.score, 11);
  EXPECT_EQ(more.state.idealScore, 40);
}

TEST(DirectorySearchComparatorTest, PlainNameWildcardsMatchLettersDigitsOrAnything) {
  struct Case {
    const char* key;
    const char* entry;
    std::int32_t score;
  } cases[] = {
      {"MAIN", "M>IN", 24},  {"M[AE]IN", "M>IN", 23}, {"MAIN", "M=IN", 24},
      {"M1IN", "M=IN", 12},  {"M1IN", "M$IN", 24},    {"MAIN", "M$IN", 12},
  };
  for (const Case& c : cases) {
    Comparison<DirectorySearchComparitor> run(c.key, c.entry, 0, 2);
    EXPECT_EQ(run.state.score, c.score) << c.key << " / " << c.entry;
  }
  // The optimized comparator knows none of them.
  Comparison<DirectorySearchComparitorOptimized> optimized("MAIN", "M>IN", 0, 2);
  EXPECT_EQ(optimized.state.score, 12);
}

TEST(DirectorySearchComparatorTest, PrepareChoosesAStepForEveryPositionAndTheEndOfTheKey) {
  DirectorySearchMatchState state{};
  DirectorySearchComparitorOptimized comparator(state);
  dse::DirectorySearchControl control;
  const std::int32_t n = dirsearch_test::SetKey(control, "M[ABCDE]IN");
  state.firstSpan = &control.spans[0];
  comparator.Prepare(n);
  EXPECT_EQ(state.lastSpan, &control.spans[3]);
  for (std::int32_t i = 0; i <= n; ++i) EXPECT_NE(comparator.steps[static_cast<std::size_t>(i)], nullptr) << i;
  EXPECT_EQ(comparator.steps[static_cast<std::size_t>(n) + 1], nullptr);
  // Position 0 (followed by five alternatives) and position 1 (five) take
  // the same generic step as the end of the key.
  EXPECT_EQ(comparator.steps[0], comparator.steps[static_cast<std::size_t>(n)]);
  EXPECT_EQ(comparator.steps[1], comparator.steps[static_cast<std::size_t>(n)]);
  EXPECT_NE(comparator.steps[2], comparator.steps[static_cast<std::size_t>(n)]);
  EXPECT_STREQ(comparator.typeTag, "DSCmpSplit");
}

TEST(DirectorySearchComparatorTest, AShorterKeyLeavesNoStepOfTheLongerOneBefore) {
  DirectorySearchMatchState state{};
  DirectorySearchComparitorList comparator(state);
  dse::DirectorySearchControl longer;
  const std::int32_t n = dirsearch_test::SetKey(longer, "MAINSTREET");
  state.firstSpan = &longer.spans[0];
  comparator.Prepare(n);
  dse::DirectorySearchControl shorter;
  const std::int32_t m = dirsearch_test::SetKey(shorter, "ELM");
  state.firstSpan = &shorter.spans[0];
  comparator.Prepare(m);
  for (std::size_t i = 0; i < dse::kStepSlots; ++i)
    EXPECT_EQ(comparator.steps[i] != nullptr, i <= static_cast<std::size_t>(m)) << i;
  // Compared after the shorter key, a longer name scores as against a
  // comparator that never saw the longer key.
  Comparison<DirectorySearchComparitorList> fresh("ELM", "ELMST", 777, 0);
  state.entryLength = 5;
  const std::vector<std::uint8_t> name = testkit::TarnwickCodes("ELMST");
  state.text = name.data();
  state.textLast = name.data() + name.size() - 1;
  state.span = state.firstSpan;
  state.edits = state.score = state.idealScore = state.keyIndex = state.substitutions = 0;
  state.entrySkips = state.keySkips = 0;
  EXPECT_EQ(comparator.Compare(777), fresh.result);
  EXPECT_EQ(state.score, fresh.state.score);
}

// The word-list comparator where a name loses single codes: each lost code
// other than the word space counts a substitution (and a digit one for a
// digit), and the count that reaches the limit for the name's length (two
// up to six codes, three from seven) ends the comparison at zero there.
TEST(DirectorySearchComparatorTest, WordListLostCodesCountTowardsTheLimitOfTheNamesLength) {
  struct Case {
    const char* key;
    const char* entry;
    std::int32_t hint;
    std::int32_t score;
    std::int32_t idealScore;
    std::int32_t keyIndex;
    std::int32_t substitutions;
    std::int32_t digitSubstitutions;
    bool ended;
  } const cases[] = {
      {"ABCDEFG", "AXCYEZG", 0, 0, 30, 5, 3, 0, true},     // the third of seven codes ends it
      {"ABCDEFG", "AXCYEZG", 777, 0, 30, 5, 3, 0, true},   // no skip could take any of them
      {"ABCDEF", "AXCYEF", 0, 0, 18, 3, 2, 0, true},       // the second of six
      {"ABCDEFG", "AXCDEFG", 0, 30, 42, 7, 1, 0, false},   // one lost, the name runs out
      {"ABCD", "AXYD", 0, 0, 12, 2, 2, 0, true},           // the second of four
      {"A1CD", "A2CD", 0, 12, 24, 4, 1, 1, false},         // a lost digit
      {"AB?D", "AXYD", 0, 6, 18, 4, 1, 0, false},          // lost before the unreadable code
      {"ABC", "AXCDE", 0, 0, 18, 3, 1, 0, true},           // two codes left at the key's end
      {"ABCD", "ABCX", 0, 12, 24, 4, 0, 0, false},         // the last position is not counted
      {"ABCDEFG", "AXCYEFG", 0, 18, 42, 7, 2, 0, false},   // two of seven
  };
  for (const Case& c : cases) {
    Comparison<DirectorySearchComparitorList> run(c.key, c.entry, c.hint, 0);
    const std::string what = std::string(c.key) + " / " + c.entry + " hint " + std::to_string(c.hint);
    EXPECT_EQ(run.state.score, c.score) << what;
    EXPECT_EQ(run.state.idealScore, c.idealScore) << what;
    EXPECT_EQ(run.state.keyIndex, c.keyIndex) << what;
    EXPECT_EQ(run.state.substitutions, c.substitutions) << what;
    EXPECT_EQ(run.state.digitSubstitutions, c.digitSubstitutions) << what;
    EXPECT_EQ(run.result, c.ended) << what;
  }
}

}  // namespace
