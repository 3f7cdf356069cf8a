// The word-list comparator: word spaces missing from the entry or the key,
// transpositions, the unreadable key character, the skip counters set by
// the hint, digit runs and the word-space flags.
#include <gtest/gtest.h>

#include <cstdint>

#include "addons/dirsearch/comparators.h"
#include "directory_search_fixture.h"

namespace {

using dirsearch_test::Comparison;
using dse::DirectorySearchComparitorList;
using dse::DirectorySearchComparitorOptimized;
using WordList = Comparison<DirectorySearchComparitorList>;

TEST(WordListComparatorTest, AKeySpaceMissingFromTheEntryCostsOne) {
  WordList run("MAIN ST", "MAINST", 777, 0, true);
  EXPECT_EQ(run.state.score, 35);
  EXPECT_EQ(run.state.idealScore, 36);
  EXPECT_EQ(run.state.spaceShifted, 1);
  EXPECT_EQ(run.state.edits, 1);
}

TEST(WordListComparatorTest, AnExtraEntrySpaceCostsOne) {
  WordList run("MAINST", "MAIN ST", 777, 0, true);
  EXPECT_EQ(run.state.score, 35);
  EXPECT_EQ(run.state.spaceShifted, 1);
  EXPECT_EQ(run.state.edits, 1);
}

TEST(WordListComparatorTest, WithoutWordRulesSpacesAreSubstituted) {
  WordList missing("MAIN ST", "MAINST", 0, 0, false);
  EXPECT_EQ(missing.state.spaceShifted, 0);
  EXPECT_LT(missing.state.score, 35);
}

TEST(WordListComparatorTest, TransposedLettersScoreAsMatches) {
  WordList on("MAIN", "MIAN", 0, 0, true);
  EXPECT_EQ(on.state.score, 24);
  EXPECT_EQ(on.state.transpositions, 1);
  EXPECT_EQ(on.state.edits, 0);
  WordList off("MAIN", "MIAN", 0, 0, false);
  EXPECT_EQ(off.state.score, 0);
  EXPECT_EQ(off.state.transpositions, 0);
  WordList digits("21", "12", 0, 0, true);
  EXPECT_EQ(digits.state.score, 0);
  EXPECT_EQ(digits.state.transpositions, 0);
}

TEST(WordListComparatorTest, TheHintSetsWhichSkipsAreAllowed) {
  struct Case {
    const char* key;
    const char* entry;
    std::int32_t hint;
    std::int32_t score;
  } cases[] = {
      {"MAIN", "MXAXIN", -2, 8},  // two entry skips
      {"MAIN", "MXAXIN", -1, -15},  // only one
      {"MAXIXN", "MAIN", 2, 8},   // two key skips
      {"MAXIXN", "MAIN", 1, 4},   // only one, the key left over
      {"MAXIN", "MAIN", 0, 0},    // none: two substitutions
      {"MAXIN", "MAIN", 777, 16}, // no hint: skips as they come
  };
  for (const auto& c : cases) {
    WordList run(c.key, c.entry, c.hint, 0, false);
    EXPECT_EQ(run.state.score, c.score) << c.key << " / " << c.entry << " hint " << c.hint;
  }
}

TEST(WordListComparatorTest, NoKeyIsSkippedInsideARunOfDigits) {
  WordList list("12534", "1234", 2, 0, true);
  EXPECT_EQ(list.state.score, 0);
  EXPECT_EQ(list.state.digitSubstitutions, 1);
  Comparison<DirectorySearchComparitorOptimized> optimized("12534", "1234", 2, 0);
  EXPECT_EQ(optimized.state.score, 16);
}

TEST(WordListComparatorTest, AWrongKeyCharacterBeforeAnUnreadableOneIsPassedOver) {
  // X where the entry has A, then "?" and I: the entry's A stands for both.
  WordList run("MX?N", "MAN", 1, 0, false);
  EXPECT_EQ(run.state.score, 6 + (6 - 8));
  EXPECT_EQ(run.state.idealScore, 12);
  EXPECT_EQ(run.state.edits, 1);
  EXPECT_EQ(run.state.keyIndex, 4);
}

TEST(WordListComparatorTest, AnEntrySpaceAtALetterIsLostAsASpaceNotAsALetter) {
  // MAI match (18), the space lost at N (-7, nothing ideal), then ST (12).
  WordList run("MAINST", "MAI ST", 0, 0, false);
  EXPECT_EQ(run.state.score, 18 - 7 + 12);
  EXPECT_EQ(run.state.idealScore, 30);
  EXPECT_EQ(run.state.entrySpaceSubstitutions, 1);
  EXPECT_EQ(run.state.substitutions, 0);
}

TEST(WordListComparatorTest, AReplacedKeySpaceIsFlaggedForThatComparisonOnly) {
  WordList run("AB CD", "ABXCD", 0, 0, true);
  EXPECT_EQ(run.state.keySpaceReplaced, 1);
  EXPECT_EQ(run.state.score, 12 - 7 + 12);
  run.entry = testkit::TarnwickCodes("AB CD");
  run.Run(0, 0);
  EXPECT_EQ(run.state.keySpaceReplaced, 0);
  EXPECT_EQ(run.state.score, 30);
}

}  // namespace
