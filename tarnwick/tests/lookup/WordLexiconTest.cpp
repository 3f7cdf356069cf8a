// The questions asked of a word about its dictionary matches and the shape
// of its positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_fixtures.h"
#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"

namespace {

using tarnwicktest::ScannedInput;

// List entries point to these codes instead of holding copies, so they live at namespace scope and
// outlast each list built from them. Two share class 1 but differ in letter and number, so a test
// can tell which of them answered.
const LexiconCode kClassOne{1, 'N', 7};
const LexiconCode kClassOneOther{1, 'I', 200};
const LexiconCode kClassTwo{2, 'N', 3};
const LexiconCode kClassZero{0, 'N', 9};

// One row of a test's list. The fields stand in another order than in LexiconEntry, and ListOf
// puts them in place.
struct Entry {
  const LexiconCode* code;
  int flags;
  int offset;
  int score;
  int length;
};

// A list holding one unrelated entry, then the word's entries.
LexiconEntryList ListOf(const std::vector<Entry>& entries, WordAlternative& word) {
  LexiconEntryList list;
  // The unrelated entry is of class 1 too, with score 50, so a search that began at slot 0 instead
  // of lexiconFirst would find it and give a wrong answer.
  list.entries[0] = LexiconEntry{0, 50, 1, 0, &kClassOne};
  list.count = 1;
  // The word only records a range in the list, so it must be asked with the list built for it
  // last. A second ListOf on the same word overwrites the range but leaves its length and kind
  // alone.
  word.lexiconFirst = 1;
  word.lexiconCount = static_cast<int>(entries.size());
  for (const Entry& e : entries) {
    list.entries[static_cast<std::size_t>(list.count++)] = LexiconEntry{e.offset, e.score, e.length, e.flags, e.code};
  }
  return list;
}

TEST(WordLexiconTest, ModesDecideAtTheFirstMatchOfTheClass) {
  WordAlternative word;
  // The second entry is unflagged, yet mode 1 answers 0: the flagged entry before it settles the
  // question and the search goes no further.
  const LexiconEntryList list = ListOf({{&kClassOne, 4, 0, 100, 3}, {&kClassOne, 0, 0, 90, 3}}, word);
  const WordAlternative none;
  const struct {
    int mode;
    int answer;
  } cases[] = {{0, 1}, {1, 0}, {2, 1}, {3, 1}, {4, 0}, {5, 1}, {6, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(word.HasLexiconCode(list, 1, c.mode), c.answer) << c.mode;
    EXPECT_EQ(word.HasLexiconCode(list, 2, c.mode), 0) << c.mode;
    EXPECT_EQ(none.HasLexiconCode(list, 1, c.mode), 0) << c.mode;
  }
  WordAlternative later;
  // Only the first entry's offset changes, from 0 to 3. That turns mode 4 from 0 to 1 and mode 5
  // from 1 to 0, although the second entry still starts at offset 0.
  const LexiconEntryList offsets = ListOf({{&kClassOne, 4, 3, 100, 3}, {&kClassOne, 0, 0, 90, 3}}, later);
  EXPECT_EQ(later.HasLexiconCode(offsets, 1, 4), 1);
  EXPECT_EQ(later.HasLexiconCode(offsets, 1, 5), 0);
  EXPECT_EQ(later.HasLexiconCode(offsets, 1, 1), 0);
}

TEST(WordLexiconTest, EntryValuesBySelectorAndOccurrence) {
  WordAlternative word;
  const LexiconEntryList list =
      ListOf({{&kClassTwo, 8, 1, 120, 4}, {&kClassOneOther, 4, 2, 101, 5}, {&kClassOne, 0, 0, 99, 3}}, word);
  // Occurrences count within the class, and 0 and 1 both mean the first. For class 1 the class 2
  // entry is passed over, so n = 1 gives score 101, n = 2 gives 99 and n = 3 gives -1. An unknown
  // selector, such as 7, gives -1 as well.
  const struct {
    int cls;
    int n;
    int selector;
    int value;
  } cases[] = {
      {1, 0, 0, 101}, {1, 1, 0, 101}, {1, 2, 0, 99},  {1, 3, 0, -1}, {1, 0, 1, 5},  {1, 0, 2, 2},
      {1, 0, 3, 4},   {1, 0, 4, 1},   {1, 0, 5, 'I'}, {1, 0, 6, 200}, {1, 0, 7, -1}, {2, 2, 0, -1},
      {2, 0, 2, 1},   {0, 0, 0, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(word.LexiconEntryValue(list, c.cls, c.n, c.selector), c.value)
        << c.cls << " " << c.n << " " << c.selector;
  }
  EXPECT_EQ(WordAlternative{}.LexiconEntryValue(list, 1, 0, 0), -1);
}

TEST(WordLexiconTest, WholeWordAndClassZeroQuestions) {
  WordAlternative word;
  word.length = 4;
  const LexiconEntryList whole = ListOf({{&kClassZero, 0, 0, 100, 4}, {&kClassTwo, 0, 0, 100, 4}}, word);
  // The class 2 match is second in the list, so the class 0 entry before it must not end the
  // search.
  EXPECT_TRUE(word.IsWholeWordClassTwo(whole));
  EXPECT_FALSE(word.NoUnflaggedClassZero(whole));
  word.kind = kWordDigits;
  EXPECT_FALSE(word.IsWholeWordClassTwo(whole));
  // The kind is set back first, or the digits kind alone would make the next IsWholeWordClassTwo
  // checks false and hide what the flag and the length do.
  word.kind = kWordLetters;
  const LexiconEntryList flagged = ListOf({{&kClassZero, 4, 0, 100, 4}, {&kClassTwo, 4, 0, 100, 4}}, word);
  EXPECT_FALSE(word.IsWholeWordClassTwo(flagged));
  EXPECT_TRUE(word.NoUnflaggedClassZero(flagged));
  // The match covers three of the word's four characters, and no class 0 entry is left to find.
  const LexiconEntryList shorter = ListOf({{&kClassTwo, 0, 0, 100, 3}}, word);
  EXPECT_FALSE(word.IsWholeWordClassTwo(shorter));
  EXPECT_TRUE(word.NoUnflaggedClassZero(shorter));
  EXPECT_TRUE(WordAlternative{}.NoUnflaggedClassZero(shorter));
  EXPECT_FALSE(WordAlternative{}.IsWholeWordClassTwo(shorter));
}

// A split needs letters before the slash, more than the single one in A/12, and a digit after it.
// The answer is the index of the slash, 3 for APT/12.
TEST(WordLexiconTest, SlashSplits) {
  const struct {
    std::string text;
    int index;
  } cases[] = {{"APT/12", 3}, {"A/12", -1}, {"12/34", -1}, {"APT/B", -1}, {"/12", -1}, {"", -1}, {"APT", -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(AlternativeSplitAtSlash(c.text, static_cast<int>(c.text.size())), c.index) << c.text;
  }
  // The right part is cut at the word's length.
  EXPECT_EQ(AlternativeSplitAtSlash("APT/1B", 5), 3);
}

TEST(WordLexiconTest, PositionShapesOfAWord) {
  const struct {
    std::string word;
    bool trailing;
    int count;
  } cases[] = {{"123N", true, 1}, {"12NW", true, 2}, {"1NSW", false, 3}, {"MAIN", false, 0}, {"N12", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const ScannedInput input({c.word});
    const WordAlternative& word = input.table->groups[0].words[0];
    // Starting at -1 shows that the call wrote the count itself.
    int count = -1;
    EXPECT_EQ(word.TrailingDirectionLength(*input.table, count), c.trailing);
    // The count is compared even for a false answer when letters do trail: 1NSW reports 3, too
    // many for a direction. For MAIN and N12 it is left unchecked.
    if (c.trailing || c.count > 0) {
      EXPECT_EQ(count, c.count);
    }
  }
  const ScannedInput shapes({"N1/2A3"});
  const WordAlternative& word = shapes.table->groups[0].words[0];
  const InputPosition* first = shapes.table->PositionEntry(word.first);
  EXPECT_TRUE(word.HasSlashPosition(*shapes.table));
  // N and A are the letters. The slash and the A part the digits 1, 2 and 3, so no run is longer
  // than one.
  EXPECT_EQ(word.CountLetterPositions(first), 2);
  EXPECT_EQ(word.LongestDigitRun(first), 1);
  EXPECT_TRUE(word.StartsWithDirection(*shapes.table));
  const ScannedInput run({"12A3"});
  const WordAlternative& digits = run.table->groups[0].words[0];
  EXPECT_EQ(digits.LongestDigitRun(run.table->PositionEntry(digits.first)), 2);
  EXPECT_FALSE(digits.StartsWithDirection(*run.table));
  EXPECT_FALSE(digits.HasSlashPosition(*run.table));
}

}  // namespace
