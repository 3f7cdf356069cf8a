// The street-name codes collected for the word where a street name starts:
// a word's own dictionary matches, and a fresh search of a written word
// dictionary, into lists of fixed room.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "format_analysis_fixture.h"
#include "last_line_fixture.h"
#include "lexicon_matches.h"
#include "lookup/word_lexicon.h"
#include "street/candidates/street_evaluation.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/word_name_match_stage.h"
#include "street/street_stage.h"

namespace {

using tarnwicktest::DictionaryWord;

// Words are numbered from the end of the line: in MAIN ST, word 0 is ST and word 1 is MAIN. The
// reference points into the engine's own table, so what a test changes here is what the stage
// reads.
WordAlternative& CodesWord(tarnwicktest::LastLineEngine& engine, int n) {
  return engine.TextTable().groups[0].words[static_cast<std::size_t>(n)];
}

using tarnwicktest::GivenMatch;
// Supplies the engine's lexicon to the shared helper. Each match is written as class, value, score
// and flags, in that order.
void GiveMatches(tarnwicktest::LastLineEngine& engine, WordAlternative& w, const std::vector<GivenMatch>& matches) {
  tarnwicktest::GiveMatches(engine.Lexicon(), w, matches);
}

// Widens the code bytes to int, so that a failed comparison prints numbers and not characters. The
// caller must keep n within the list.
std::vector<int> CodeValues(const std::uint8_t* codes, int n) { return std::vector<int>(codes, codes + n); }

TEST(StreetNameCodesTest, TheNameListTakesEightMatchesAndNoMore) {
  tarnwicktest::LastLineEngine engine({"MAIN ST"});
  WordAlternative& w = CodesWord(engine, 1);
  StreetEvaluation e;
  // The ninth and tenth calls still answer 8 and leave the list as it was. The last match taken is
  // the one with i = 7, hence code 27, flags 7 and score 97 in slot 7 below.
  for (int i = 0; i < 10; ++i) {
    LexiconEntry entry;
    // The offset is added to the word's start, which is why the slot's position is expected at
    // w.first + 1.
    entry.offset = 1;
    entry.length = 3;
    entry.score = 90 + i;
    entry.flags = i;
    const LexiconCode code{1, 'N', static_cast<std::uint8_t>(20 + i)};
    // The code lives only for this round of the loop. The checks after the loop therefore read
    // values that were copied into the evaluation and the slots.
    entry.code = &code;
    EXPECT_EQ(engine.Street().WordNameMatches().AddLexiconNameMatch(w, entry, e), std::min(i + 1, 8)) << i;
  }
  EXPECT_EQ(e.nameMatchCount, 8);
  EXPECT_EQ(CodeValues(e.nameCodes.data(), 8), (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27}));
  const MatchSlot& slot = engine.StreetWorkspace().matchSlots.names[7];
  EXPECT_EQ(slot.flags, 7);
  EXPECT_EQ(slot.position, w.first + 1);
  EXPECT_EQ(slot.wordIndex, 1);
  EXPECT_EQ(slot.length, 3);
  EXPECT_EQ(slot.score, 97);
  EXPECT_EQ(engine.StreetWorkspace().matchSlots.alternatives[0].score, 0);  // nothing beyond the name list
}

TEST(StreetNameCodesTest, AWordsOwnClassOneMatchesAreTakenAsTheirScoresRise) {
  tarnwicktest::LastLineEngine engine({"MAIN ST"});
  WordAlternative& w = CodesWord(engine, 1);
  // A match is taken when its class is 1 and its score is not below the last one taken. 80 is
  // taken, 70 is lower, the 95 is of class 2 and does not raise the bar, the second 80 is equal
  // and taken, and 90 is taken. That leaves codes 5, 8 and 9.
  GiveMatches(engine, w, {{1, 5, 80, 0}, {1, 6, 70, 0}, {2, 7, 95, 0}, {1, 8, 80, 4}, {1, 9, 90, 0}});
  StreetEvaluation e;
  // A count left from earlier must not shift the new codes: the collection starts again at index 0
  // and answers 3, where appending would give 6.
  e.nameMatchCount = 3;
  EXPECT_EQ(engine.Street().WordNameMatches().CollectWordNameMatches(w.first, engine.TextTable().groups[0], e), 3);
  EXPECT_EQ(CodeValues(e.nameCodes.data(), 3), (std::vector<int>{5, 8, 9}));
  EXPECT_EQ(engine.StreetWorkspace().matchSlots.names[1].flags, 4);
  EXPECT_EQ(engine.StreetWorkspace().matchSlots.names[2].score, 90);

  // Words of digits, unrecognised characters or punctuation give none.
  for (const int kind : {kWordDigits, kWordUnrecognised, kWordPunctuation}) {
    // The word still holds its five matches, so the 0 is due to its kind alone.
    w.kind = kind;
    EXPECT_EQ(engine.Street().WordNameMatches().CollectWordNameMatches(w.first, engine.TextTable().groups[0], e), 0) << kind;
  }
  // A longer word without entries is not searched.
  w.kind = 0;
  w.lexiconCount = 0;
  EXPECT_EQ(engine.Street().WordNameMatches().CollectWordNameMatches(w.first, engine.TextTable().groups[0], e), 0);
}

// Dictionary words MAIN of class 1, values 1 to count (12 by default).
std::vector<std::vector<DictionaryWord>> ManyMains(std::uint8_t subclass = 'N', std::uint8_t count = 12) {
  std::vector<DictionaryWord> names;
  for (std::uint8_t v = 1; v <= count; ++v) names.push_back({{"MAIN"}, 1, subclass, v});
  // All the names share one spelling, so a single search of MAIN matches every one of them, which
  // is how the tests fill or overfill a list. ZZZZ occurs in none of the searched lines.
  return {names, {{{"ZZZZ"}, 0, 'N', 99}}};
}

TEST(StreetNameCodesTest, ASearchMatchingMoreCodesThanTheNameListHoldsKeepsTheFirstEight) {
  tarnwicktest::WrittenDictionary dictionary(ManyMains());
  tarnwicktest::LastLineEngine engine({"MAIN ST"});
  // The span counts words from word 0, so 2 takes in ST and MAIN and nothing after them.
  engine.StreetWorkspace().matchSlots.streetNameSpanWords = 2;
  WordAlternative& w = CodesWord(engine, 1);
  StreetEvaluation e;
  // A marker other than the default 0, so that even a stray write of 0 into this slot would show.
  engine.StreetWorkspace().matchSlots.alternatives[0].score = -7;
  // The third argument chooses the list to fill: 2 the name list, 4 the alternative list.
  EXPECT_EQ(engine.Street().WordNameMatches().SearchStreetNameCodes(w.first, w, 2, e), 8);
  EXPECT_EQ(e.nameMatchCount, 8);
  // The set proves that the eight codes differ. Which eight of the twelve they are is left open,
  // because the search's order among equal spellings is not fixed by this test.
  const std::set<int> names(e.nameCodes.begin(), e.nameCodes.end());
  EXPECT_EQ(names.size(), 8u);
  for (const int code : names) EXPECT_TRUE(code >= 1 && code <= 12) << code;
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(engine.StreetWorkspace().matchSlots.names[static_cast<std::size_t>(i)].position, w.first);
    EXPECT_EQ(engine.StreetWorkspace().matchSlots.names[static_cast<std::size_t>(i)].length, 4);
  }
  EXPECT_EQ(engine.StreetWorkspace().matchSlots.alternatives[0].score, -7);  // the list beyond is untouched
  EXPECT_EQ(e.alternativeMatchCount, 0);

  // The alternative list has room for all twelve.
  StreetEvaluation alternatives;
  // A fresh evaluation keeps the first search's name codes intact in e for the comparison at the
  // end.
  EXPECT_EQ(engine.Street().WordNameMatches().SearchStreetNameCodes(w.first, w, 4, alternatives), 12);
  std::vector<int> all = CodeValues(alternatives.alternativeCodes.data(), 12);
  // Only this copy is sorted. The list itself keeps the search's order, which the last check
  // relies on.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  // The name list kept the first eight the search gave, in its order.
  EXPECT_EQ(CodeValues(e.nameCodes.data(), 8), CodeValues(alternatives.alternativeCodes.data(), 8));
}

TEST(StreetNameCodesTest, PuertoRicanNamesOfSubclassTwoAreSkippedForPuertoRico) {
  tarnwicktest::WrittenDictionary dictionary(ManyMains(2));
  tarnwicktest::LastLineEngine engine({"MAIN ST"});
  WordAlternative& w = CodesWord(engine, 1);
  StreetEvaluation e;
  // The same search without the Puerto Rico flag comes first: it shows that the names can be
  // found, so the 0 below can come only from the flag.
  EXPECT_EQ(engine.Street().WordNameMatches().SearchStreetNameCodes(w.first, w, 2, e), 8);
  // Set on the engine already in use, so the flag has to be read at each search and not just when
  // the engine is built.
  engine.Afbuf().puerto_rico = 1;
  StreetEvaluation pr;
  EXPECT_EQ(engine.Street().WordNameMatches().SearchStreetNameCodes(w.first, w, 2, pr), 0);
  EXPECT_EQ(pr.nameMatchCount, 0);
}

TEST(StreetNameCodesTest, ASearchFromASeparatorStartsAtTheWordBefore) {
  tarnwicktest::WrittenDictionary dictionary(ManyMains());
  tarnwicktest::LastLineEngine engine({"MAIN ST"});
  WordAlternative& st = CodesWord(engine, 0);
  StreetEvaluation e;
  // From the blank after MAIN (scan position 2) the search moves to MAIN.
  EXPECT_EQ(engine.Street().WordNameMatches().SearchStreetNameCodes(st.first + st.length, st, 4, e), 12);
  // ST starts at position 0 and is two long, so 0 + 2 is the blank and MAIN starts at 3. The slot
  // names the word reached, word 1, although ST was the word passed in.
  EXPECT_EQ(engine.StreetWorkspace().matchSlots.alternatives[0].position, CodesWord(engine, 1).first);
  EXPECT_EQ(engine.StreetWorkspace().matchSlots.alternatives[0].wordIndex, 1);
}

TEST(StreetNameCodesTest, WithoutADictionaryTheSearchAnswersMinusOne) {
  tarnwicktest::LastLineEngine engine({"MAIN ST"});
  WordAlternative& w = CodesWord(engine, 1);
  StreetEvaluation e;
  // -1 tells a missing dictionary apart from 0, the answer when a dictionary was searched and gave
  // no code.
  EXPECT_EQ(engine.Street().WordNameMatches().SearchStreetNameCodes(w.first, w, 2, e), -1);
  EXPECT_EQ(e.nameMatchCount, 0);
}

}  // namespace

namespace {

TEST(StreetNameCodesTest, TheNextWordsOwnMatchesFollowUnlessAnExactNameWasFound) {
  // Three names leave free room in both lists, so a match of the next word is never missing merely
  // because a list is full.
  tarnwicktest::WrittenDictionary dictionary(ManyMains('N', 3));
  tarnwicktest::LastLineEngine engine({"OAK MAIN ST"});
  // The words are 0 ST, 1 MAIN and 2 OAK. A span of 3 includes OAK, the word scanned after MAIN.
  engine.StreetWorkspace().matchSlots.streetNameSpanWords = 3;
  WordAlternative& oak = CodesWord(engine, 2);
  // 70 is taken, 60 is lower, 90 is of class 2 and 80 is taken, so codes 40 and 43 follow the
  // three MAIN codes and the total is 5.
  GiveMatches(engine, oak, {{1, 40, 70, 0}, {1, 41, 60, 0}, {2, 42, 90, 0}, {1, 43, 80, 0}});
  WordAlternative& w = CodesWord(engine, 1);
  // The alternative list takes the three found, then OAK's class-1 matches
  // of rising score.
  StreetEvaluation alternatives;
  EXPECT_EQ(engine.Street().WordNameMatches().SearchStreetNameCodes(w.first, w, 4, alternatives), 5);
  EXPECT_EQ(alternatives.alternativeCodes[3], 40);
  EXPECT_EQ(alternatives.alternativeCodes[4], 43);
  const MatchSlot& slot = engine.StreetWorkspace().matchSlots.alternatives[4];
  EXPECT_EQ(slot.position, oak.first);
  EXPECT_EQ(slot.wordIndex, 2);
  EXPECT_EQ(slot.score, 80);
  // The name list stops at the exact MAIN.
  StreetEvaluation names;
  // The line, the span and OAK's matches are unchanged, so only the choice of list makes this 3
  // instead of 5.
  EXPECT_EQ(engine.Street().WordNameMatches().SearchStreetNameCodes(w.first, w, 2, names), 3);
  // Outside the street-name span the next word is not looked at.
  engine.StreetWorkspace().matchSlots.streetNameSpanWords = 2;
  // OAK is word 2 and the span now ends with word 1, so only the three MAIN codes remain.
  StreetEvaluation inside;
  EXPECT_EQ(engine.Street().WordNameMatches().SearchStreetNameCodes(w.first, w, 4, inside), 3);
}

}  // namespace
