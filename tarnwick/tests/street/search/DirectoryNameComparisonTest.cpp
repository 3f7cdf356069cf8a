// The questions the street-name match evaluation asks of a directory name
// and the input positions it faces, over scanned lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addons/dirsearch/search_results.h"
#include "database/access/six_bit_code.h"
#include "last_line_fixture.h"
#include "lookup/word_lexicon.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/directory_name_comparison.h"
#include "street/search/street_name_evaluation_stage.h"
#include "street/search/street_name_rule_tests.h"
#include "street/street_stage.h"

namespace {

// The name given in reading order, held in the order of the positions it
// faces (the last letter first).
void SetNameUnderTest(ZIP5& engine, const std::string& name) {
  engine.DirectoryName().directoryNameLength = static_cast<std::int32_t>(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    engine.DirectoryName().directoryNameCodes[i] =
        EncodeInputCharacter(static_cast<unsigned char>(name[name.size() - 1 - i]));
  }
  engine.DirectoryName().directoryNameText = name;
}

TEST(DirectoryNameComparisonTest, EachSelectorAnswersItsQuestion) {
  const struct {
    const char* line;
    int word;  // the word whose last letter is the start, from the end
    const char* name;
    int selector;
    int answer;
  } cases[] = {
      {"MAIN ST", 1, "MAIN", 6, 0},
      {"MAIN ST", 1, "MA1N", 6, 1},
      // A digit of the name faces an unrecognised position.
      {"M?IN ST", 1, "M4IN", 9, 1},
      {"M?IN ST", 1, "MAIN", 9, 0},
      {"MAIN ST", 1, "M4IN", 9, 0},
      // The first position (the last letter) against the name's first code.
      {"MAIN ST", 1, "MAIN", 10, 0},
      {"MAIX ST", 1, "MAIN", 10, 1},
      {"MAI(NX) ST", 1, "MAIN", 10, 0},
      {"MAI(XN) ST", 1, "MAIN", 10, 0},
      {"MAI(XY) ST", 1, "MAIN", 10, 1},
      // A blank among the positions the name faces.
      {"MA IN ST", 1, "MAIN", 11, 1},
      {"MA IN ST", 1, "IN", 11, 0},
      {"MAIN ST", 1, "MAIN", 11, 0},
      // The second code a blank.
      {"MAIN ST", 1, "MA N", 13, 1},
      {"MAIN ST", 1, "MAIN", 13, 0},
      {"MAIN ST", 1, "N", 13, 0},
      // All but one code agree with the packed readings.
      {"MAIN ST", 1, "XAIN", 14, 1},
      {"MAIN ST", 1, "MAIN", 14, 0},
      {"MAIN ST", 1, "MAXN", 14, 0},
      {"MAIN ST", 1, "MAXX", 14, 0},
      {"MAIN ST", 1, "MAIN", 7, 0},
      {"MAIN ST", 1, "MA1N", 16, 0},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    ASSERT_TRUE(engine.scanned) << c.line;
    SetNameUnderTest(engine, c.name);
    const int start = engine.WordLow(c.word);
    EXPECT_EQ(engine.DirectoryName().DirectoryNameTest(c.selector, start, 4, 0), c.answer)
        << c.line << " " << c.name << " selector " << c.selector;
    // A count above 32 answers 0 whatever the question.
    EXPECT_EQ(engine.DirectoryName().DirectoryNameTest(c.selector, start, 33, 0), 0) << c.line << " " << c.name;
  }
}

TEST(DirectoryNameComparisonTest, CodesSixAndSixtyThreeAreLookedForWithinTheNameLength) {
  tarnwicktest::LastLineEngine engine({"MAIN ST"});
  SetNameUnderTest(engine, "MAIN");
  for (const int selector : {12, 15})
    EXPECT_EQ(engine.DirectoryName().DirectoryNameTest(selector, 3, 4, 0), 0) << selector;
  engine.DirectoryName().directoryNameCodes[2] = 63;
  EXPECT_EQ(engine.DirectoryName().DirectoryNameTest(12, 3, 4, 0), 1);
  EXPECT_EQ(engine.DirectoryName().DirectoryNameTest(15, 3, 4, 0), 0);
  engine.DirectoryName().directoryNameCodes[3] = 6;
  EXPECT_EQ(engine.DirectoryName().DirectoryNameTest(15, 3, 4, 0), 1);
  // Codes past the name's length do not count.
  engine.DirectoryName().directoryNameLength = 2;
  EXPECT_EQ(engine.DirectoryName().DirectoryNameTest(12, 3, 4, 0), 0);
  EXPECT_EQ(engine.DirectoryName().DirectoryNameTest(15, 3, 4, 0), 0);
  // A length beyond the code area is held to it.
  engine.DirectoryName().directoryNameLength = 1000;
  EXPECT_EQ(engine.DirectoryName().DirectoryNameTest(12, 3, 4, 0), 1);
}

TEST(DirectoryNameComparisonTest, PositionsOfAClassAreCountedWithinThirtyTwo) {
  // Scan order: T0 S1 _2 N3 I4 _5 A6 M7, and the separator after the
  // line's first word at 8.
  tarnwicktest::LastLineEngine engine({"MA IN ST"});
  const struct {
    int start, count, cls, answer;
  } cases[] = {
      {0, 8, kClassSeparator, 2},
      {0, 8, kClassLetter, 6},
      {3, 2, kClassSeparator, 0},
      {3, 3, kClassSeparator, 1},
      {0, 32, kClassSeparator, 3},
      {0, 33, kClassSeparator, 0},
      {0, 0, kClassLetter, 0},
      {0, -1, kClassLetter, 0},
      {-4, 8, kClassLetter, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine.Street().StreetNameRules().CountPositionsOfClass(c.start, c.count, c.cls), c.answer)
        << c.start << " " << c.count << " " << c.cls;
  }
}

}  // namespace

namespace {

struct NameComparisonCase {
  const char* line;  // the input word is the line's second last
  const char* name;  // reading order
  int length;        // the input length matched
  int flags, lenient, allowedExtra;
  int matches, mismatches, swaps, blanks, unreadable, missing, extra;
};

TEST(DirectoryNameComparisonTest, TheNameIsComparedCodeByCodeWithTheReadings) {
  const NameComparisonCase cases[] = {
      {"MAIN ST", "MAIN", 4, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0},
      // Two letters exchanged: one swap, the other letters match.
      {"MIAN ST", "MAIN", 4, 0, 0, 0, 2, 1, 1, 0, 0, 0, 0},
      {"MAIX ST", "MAIN", 4, 0, 0, 0, 3, 1, 0, 0, 0, 0, 0},
      {"MA?N ST", "MAIN", 4, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0},
      // The right letter among a position's readings, first or last.
      {"MA(IX)N ST", "MAIN", 4, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0},
      {"MA(XI)N ST", "MAIN", 4, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0},
      {"MA(XY)N ST", "MAIN", 4, 0, 0, 0, 3, 1, 0, 0, 0, 0, 0},
      // A two-word name against the input written as one word.
      {"MCKEE ST", "MC KEE", 5, 0, 0, 0, 5, 0, 0, 1, 0, 1, 0},
      // An extra input character.
      {"MAXIN ST", "MAIN", 5, 0, 0, 0, 4, 0, 0, 0, 0, 0, 1},
      // A letter of the name the input lacks.
      {"HIL ST", "HILL", 3, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0},
      {"MAIN ST", "MAINX", 4, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0},
      {"MAIN ST", "MAINX", 4, 8, 0, 0, 4, 0, 0, 0, 0, 1, 0},
      // Three mismatches on a long name: two are forgiven when lenient.
      {"AXXXE ST", "ABCDE", 5, 0, 0, 0, 2, 3, 0, 0, 0, 0, 0},
      {"AXXXE ST", "ABCDE", 5, 0, 1, 0, 4, 1, 0, 0, 0, 0, 0},
      {"AXXX ST", "ABCD", 4, 0, 1, 0, 1, 3, 0, 0, 0, 0, 0},  // not on four
  };
  for (const NameComparisonCase& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    ASSERT_TRUE(engine.scanned) << c.line;
    SetNameUnderTest(engine, c.name);
    DirectoryMatch match;
    match.matchedLength = c.length;
    match.flags = c.flags;
    match.lenient = c.lenient;
    match.allowedExtra = c.allowedExtra;
    engine.DirectoryName().AdjustMatchSpan(engine.WordLow(1), 0, match);
    const std::string what = std::string(c.line) + " / " + c.name;
    EXPECT_EQ(match.nameLength, c.matches) << what;
    EXPECT_EQ(match.changeB, c.mismatches) << what;
    EXPECT_EQ(match.penaltyCount, c.swaps) << what;
    EXPECT_EQ(match.changeD, c.blanks) << what;
    EXPECT_EQ(match.changeA, c.unreadable) << what;
    EXPECT_EQ(match.changeC, c.missing) << what;
    EXPECT_EQ(match.markC, c.extra) << what;
  }
}

TEST(DirectoryNameComparisonTest, AMatchLongerThanThirtyTwoIsLeftAlone) {
  tarnwicktest::LastLineEngine engine({"MAIN ST"});
  SetNameUnderTest(engine, "MAIN");
  DirectoryMatch match;
  match.matchedLength = 33;
  match.nameLength = 9;
  match.changeB = 7;
  engine.DirectoryName().AdjustMatchSpan(3, 0, match);
  EXPECT_EQ(match.nameLength, 9);
  EXPECT_EQ(match.changeB, 7);
}

}  // namespace

namespace {

struct FitCase {
  const char* line;
  std::vector<int> candidates;  // the words of the candidates, from the end
  int directionalWord;          // a word given a directional match; -1 none
  int length;
  int a;
  int numericClass;
  int answer;
};

TEST(DirectoryNameComparisonTest, AMatchFitsItsCandidateByTheWordsThatFollow) {
  const FitCase cases[] = {
      // Short matches must nearly cover the word.
      {"MAIN ST", {1}, -1, 2, 0, 0, 0},
      {"MAIN ST", {1}, -1, 2, 0, 1, 1},
      {"MAIN ST", {1}, -1, 3, 0, 0, 1},
      // A match longer than the word fits.
      {"MAIN ST", {0, 1}, -1, 3, 0, 0, 1},
      // A directional word next: the word beyond it decides.
      {"12 N ST", {0, 1}, 1, 2, 0, 0, 1},
      {"AB N ST", {0, 1}, 1, 2, 0, 0, 0},
      {"12 AB N ST", {0, 1}, 1, 2, 0, 0, 1},
      {"AB N MAIN", {0, 1}, 1, 3, 0, 0, 0},
      {"AB N MAIN", {0, 1}, 1, 4, 0, 0, 1},
      // More words follow: numbers before the street fit, others only as
      // a shorter name, unless a fraction follows.
      {"12 34 MAIN", {0, 1}, -1, 3, 0, 0, 1},
      {"AB 34 MAIN", {0, 1}, -1, 3, 0, 0, 2},
      {"AB 1/2 MAIN", {0, 1}, -1, 3, 0, 0, 1},
      // No candidate on the next word.
      {"AB 34 MAIN", {0, 2}, -1, 3, 0, 0, 1},
  };
  for (const FitCase& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    ::WordGroup& g = engine.TextTable().groups[0];
    if (c.directionalWord >= 0) {
      WordAlternative& d = g.words[static_cast<std::size_t>(c.directionalWord)];
      LexiconEntry e;
      e.length = d.length;
      e.score = 100;
      d.lexiconFirst = engine.Lexicon().count;
      d.lexiconCount = 1;
      ASSERT_TRUE(engine.Lexicon().Append(e, LexiconCode{1, 'N', 3}));
    }
    StreetMatchWorkspace& ws = engine.StreetWorkspace();
    ws.entryCount = static_cast<int>(c.candidates.size());
    for (std::size_t i = 0; i < c.candidates.size(); ++i) {
      const WordAlternative& w = g.words[static_cast<std::size_t>(c.candidates[i])];
      StreetNameCandidate& k = ws.entries[i];
      k.word = &w;
      k.start = w.first;
      k.wordIndex = w.index;
      k.numericClass = c.numericClass;
    }
    EXPECT_EQ(engine.Street().StreetNameMatchEvaluation().MatchFitsCandidate(c.length, c.a), c.answer)
        << c.line << " length " << c.length;
  }
}

}  // namespace
