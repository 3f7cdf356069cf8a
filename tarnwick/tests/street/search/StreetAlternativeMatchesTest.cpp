// The name matches collected for the word where a street name may start,
// chosen by the shape of the word and its neighbours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format_analysis_fixture.h"
#include "last_line_fixture.h"
#include "lexicon_matches.h"
#include "street/candidates/street_evaluation.h"
#include "street/candidates/street_evaluation_input.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/word_name_match_stage.h"
#include "street/street_stage.h"

namespace {

using tarnwicktest::DictionaryWord;
using tarnwicktest::GivenMatch;

WordAlternative& LineWord(tarnwicktest::LastLineEngine& engine, int n) {
  return engine.TextTable().groups[0].words[static_cast<std::size_t>(n)];
}

std::vector<int> NameCodes(const StreetEvaluation& e) {
  return std::vector<int>(e.nameCodes.begin(), e.nameCodes.begin() + e.nameMatchCount);
}

// A dictionary of street names that none of the lines' words reads, so
// every search finds nothing.
std::vector<std::vector<DictionaryWord>> UnrelatedNames() { return {{{{"QQQQ"}, 1, 'N', 70}}, {{{"ZZZZ"}, 0, 'N', 99}}}; }
// MAIN under values 1 to count, so a search of MAIN finds count codes.
std::vector<std::vector<DictionaryWord>> MainNames(std::uint8_t count) {
  std::vector<DictionaryWord> names;
  for (std::uint8_t v = 1; v <= count; ++v) names.push_back({{"MAIN"}, 1, 'N', v});
  return {names, {{{"ZZZZ"}, 0, 'N', 99}}};
}

struct ShapeCase {
  const char* name;
  const char* line;
  int word;        // the word the collection starts at
  int kind;        // its kind, set by hand (-1 as scanned)
  std::uint8_t mainCodes;  // MAIN codes in the dictionary (0 none)
  int answer;
  std::vector<int> codes;
  int slotScore;   // the first name slot's score
};

TEST(StreetAlternativeMatchesTest, TheWordsShapeChoosesTheCodes) {
  const ShapeCase cases[] = {
      // A short unrecognised word before the first gets the fixed entry 21.
      {"unrecognised word", "12 ? MAIN ST", 2, kWordUnrecognised, 0, 1, {21}, 0},
      {"two unrecognised letters", "12 ?? MAIN ST", 2, kWordUnrecognised, 0, 1, {21}, 0},
      {"three unrecognised letters", "12 ??? MAIN ST", 2, kWordUnrecognised, 0, 0, {}, 0},
      // A letter word the search cannot read falls back to the code 21
      // when it has one letter, and gives nothing when it has more.
      {"one letter, nothing found", "12 K MAIN ST", 2, kWordLetters, 0, 1, {21}, 100},
      {"two letters, nothing found", "12 KX MAIN ST", 2, kWordLetters, 0, 0, {}, 0},
      // Digits before the first word give nothing.
      {"digits", "12 34 MAIN ST", 2, kWordDigits, 0, 0, {}, 0},
      // Fewer than four found are kept.
      {"three found", "12 MAIN ST", 1, kWordLetters, 3, 3, {1, 2, 3}, -1},
      // Four or more found leave the answer 1 while fewer than four carry
      // flag 4.
      {"twelve found", "12 MAIN ST", 1, kWordLetters, 12, 1, {1}, -1},
      // The line's first word is searched for kinds 2, 6 and 9 only.
      {"first word of kind 2", "MAIN ST", 1, 2, 3, 3, {1, 2, 3}, -1},
      {"first word of letters", "MAIN ST", 1, kWordLetters, 3, 3, {1, 2, 3}, -1},
      {"first word of digits", "12 ST", 1, kWordDigits, 3, 0, {}, 0},
  };
  for (const ShapeCase& c : cases) {
    tarnwicktest::WrittenDictionary dictionary(c.mainCodes == 0 ? UnrelatedNames() : MainNames(c.mainCodes));
    tarnwicktest::LastLineEngine engine({c.line});
    ASSERT_TRUE(engine.scanned) << c.name;
    engine.StreetWorkspace().matchSlots.streetNameSpanWords = engine.TextTable().groups[0].wordCount;
    WordAlternative& w = LineWord(engine, c.word);
    if (c.kind >= 0) w.kind = c.kind;
    w.lexiconCount = 0;
    StreetEvaluation e;
    e.nameMatchCount = 5;  // cleared first
    EXPECT_EQ(engine.Street().WordNameMatches().CollectAlternativeMatches({}, w.first, engine.TextTable().groups[0], e),
              c.answer)
        << c.name;
    EXPECT_EQ(NameCodes(e), c.codes) << c.name;
    if (c.slotScore >= 0 && !c.codes.empty()) {
      const MatchSlot& slot = engine.StreetWorkspace().matchSlots.names[0];
      EXPECT_EQ(slot.score, c.slotScore) << c.name;
      EXPECT_EQ(slot.position, w.first) << c.name;
      EXPECT_EQ(slot.wordIndex, c.word) << c.name;
      EXPECT_EQ(slot.length, w.length) << c.name;
    }
  }
}

TEST(StreetAlternativeMatchesTest, AFirstNumberWordBecomesDigitsAndIsSearchedOnlyForARecord) {
  tarnwicktest::WrittenDictionary dictionary(MainNames(3));
  tarnwicktest::LastLineEngine engine({"MAIN ST"});
  engine.StreetWorkspace().matchSlots.streetNameSpanWords = 2;
  WordAlternative& w = LineWord(engine, 1);
  w.kind = kWordLetters;
  tarnwicktest::GiveMatches(engine.Lexicon(), w, {{13, 12, 100, 0}});
  StreetEvaluation e;
  EXPECT_EQ(engine.Street().WordNameMatches().CollectAlternativeMatches({}, w.first, engine.TextTable().groups[0], e), 0);
  EXPECT_EQ(e.recordCount, 1);
  EXPECT_EQ(std::string(e.records[0].readingCharacters), "21");  // units first
  // With the record flag the word is searched as well; the name code 3 is
  // not taken from a last street-name word that is a number word.
  engine.StreetWorkspace().recordFlag = 1;
  StreetEvaluation searched;
  EXPECT_EQ(engine.Street().WordNameMatches().CollectAlternativeMatches({}, w.first, engine.TextTable().groups[0], searched), 2);
  EXPECT_EQ(NameCodes(searched), (std::vector<int>{1, 2}));
  EXPECT_EQ(searched.recordCount, 1);
}

TEST(StreetAlternativeMatchesTest, OwnEntriesSkipAShortEntryReachingTheLineEndAndMayMoveToTheNextWord) {
  tarnwicktest::WrittenDictionary dictionary(UnrelatedNames());
  // Words: 0 ST, 1 MAIN, 2 N, 3 12.
  tarnwicktest::LastLineEngine engine({"12 N MAIN ST"});
  const ::WordGroup& g = engine.TextTable().groups[0];
  WordAlternative& main = LineWord(engine, 1);
  // Value 7 of length 3 from MAIN's first position reaches past the line's
  // end only when the line ends there.
  tarnwicktest::GiveMatches(engine.Lexicon(), main, {{1, 7, 90, 0, 3, 0}, {1, 9, 95, 0, 2, 0}});
  StreetEvaluation e;
  EXPECT_EQ(engine.Street().WordNameMatches().CollectAlternativeMatches({}, main.first, g, e), 2);
  EXPECT_EQ(NameCodes(e), (std::vector<int>{7, 9}));

  // On the one-letter N, a value-7 entry of length 3 is recorded for the
  // word before it (12), since no punctuation follows two places on.
  WordAlternative& n = LineWord(engine, 2);
  tarnwicktest::GiveMatches(engine.Lexicon(), n, {{1, 7, 90, 0, 3, 0}, {2, 8, 99, 0}});
  StreetEvaluation moved;
  EXPECT_EQ(engine.Street().WordNameMatches().CollectAlternativeMatches({}, n.first, g, moved), 1);
  const MatchSlot& slot = engine.StreetWorkspace().matchSlots.names[0];
  EXPECT_EQ(slot.wordIndex, 3);
  EXPECT_EQ(slot.position, LineWord(engine, 3).first);

  // A three-position entry of value 6 reaching the line's end is skipped,
  // and the one-letter word falls back to 21; on a longer line it is taken.
  for (const char* text : {"X N ST", "X Y N ST"}) {
    tarnwicktest::LastLineEngine shortLine({text});
    WordAlternative& n2 = LineWord(shortLine, 1);
    n2.kind = kWordLetters;
    tarnwicktest::GiveMatches(shortLine.Lexicon(), n2, {{1, 6, 90, 0, 3, 0}});
    StreetEvaluation reached;
    EXPECT_EQ(
        shortLine.Street().WordNameMatches().CollectAlternativeMatches({}, n2.first, shortLine.TextTable().groups[0], reached),
        1)
        << text;
    EXPECT_EQ(NameCodes(reached), (std::vector<int>{std::string(text) == "X N ST" ? 21 : 6})) << text;
  }
}

TEST(StreetAlternativeMatchesTest, AFractionAfterASlashWordIsNotedWhenTheSearchFindsIt) {
  tarnwicktest::WrittenDictionary dictionary({{{{"1/23"}, 1, 'N', 7}}, {{{"ZZZZ"}, 0, 'N', 99}}});
  // Words: 0 ST, 1 MAIN, 2 1/23, 3 X. The slash lies two positions above
  // the word's last character, digits on both sides.
  tarnwicktest::LastLineEngine engine({"X 1/23 MAIN ST"});
  const ::WordGroup& g = engine.TextTable().groups[0];
  engine.StreetWorkspace().matchSlots.streetNameSpanWords = g.wordCount;
  WordAlternative& w = LineWord(engine, 2);
  ASSERT_EQ(engine.TextTable().positions[static_cast<std::size_t>(w.first + 2)].cls, kClassSlash);
  StreetEvaluation e;
  EXPECT_EQ(engine.Street().WordNameMatches().CollectAlternativeMatches({}, w.first, g, e), 1);
  EXPECT_EQ(NameCodes(e), (std::vector<int>{7}));
  EXPECT_EQ(e.fractionPosition, w.first + 3);
}

TEST(StreetAlternativeMatchesTest, TheOneLetterNeighbourRuleTakesTheNextWordsEntries) {
  tarnwicktest::WrittenDictionary dictionary(MainNames(2));
  // Words: 0 ST, 1 MAIN, 2 ?, 3 N, 4 12.
  tarnwicktest::LastLineEngine engine({"12 N ? MAIN ST"});
  const ::WordGroup& g = engine.TextTable().groups[0];
  engine.StreetWorkspace().matchSlots.streetNameSpanWords = g.wordCount;
  WordAlternative& unknown = LineWord(engine, 2);
  ASSERT_EQ(engine.TextTable().positions[static_cast<std::size_t>(unknown.first)].cls, kClassUnrecognised);
  tarnwicktest::GiveMatches(engine.Lexicon(), LineWord(engine, 3), {{1, 3, 100, 0}, {1, 4, 90, 0}});
  StreetEvaluationInput neighbour;
  neighbour.modeBits = StreetEvaluationInput::kOneLetterNeighbour;
  StreetEvaluation e;
  EXPECT_EQ(engine.Street().WordNameMatches().CollectAlternativeMatches(neighbour, unknown.first, g, e), 1);
  EXPECT_EQ(NameCodes(e), (std::vector<int>{3}));
  // Elsewhere the rule searches from the position: MAIN gives its codes.
  StreetEvaluation searched;
  EXPECT_EQ(engine.Street().WordNameMatches().CollectAlternativeMatches(neighbour, LineWord(engine, 1).first, g, searched), 2);
}

}  // namespace
