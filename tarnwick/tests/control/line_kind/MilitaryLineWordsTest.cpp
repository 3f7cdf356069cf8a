// The words of a military line: the unit word's value and the word that
// carries the box or unit number.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/line_kind/military_line_search.h"
#include "control/line_kind/second_control_step.h"
#include "last_line_fixture.h"
#include "lookup/word_lexicon.h"
#include "street/candidates/street_match_workspace.h"

namespace {

// A dictionary match on word `word` of the first line.
struct Match {
  int word;
  LexiconCode code;
  int flags = 0;
};

struct MilitaryLine {
  MilitaryLine(const std::string& line, const std::vector<Match>& matches) : engine({line}) {
    LexiconEntryList& list = engine.Lexicon();
    for (const Match& m : matches) {
      WordAlternative& w = engine.TextTable().groups[0].words[static_cast<std::size_t>(m.word)];
      LexiconEntry entry;
      entry.score = 100;
      entry.length = w.length;
      entry.flags = m.flags;
      if (w.lexiconCount == 0) w.lexiconFirst = list.count;
      ++w.lexiconCount;
      list.Append(entry, m.code);
    }
  }
  const WordAlternative& Word(int i) { return engine.TextTable().groups[0].words[static_cast<std::size_t>(i)]; }
  tarnwicktest::LastLineEngine engine;
};

constexpr LexiconCode kBoxWord{4, 'N', 0};
LexiconCode Unit(std::uint8_t value) { return LexiconCode{6, 'N', value}; }

TEST(MilitaryLineWordsTest, TheUnitWordsValue) {
  const struct {
    std::vector<Match> matches;
    int value;
  } cases[] = {
      {{{0, Unit(2)}}, 2},
      {{{0, kBoxWord}, {0, Unit(3)}}, 3},
      {{{0, Unit(2), 4}}, -1},  // flagged 4
      {{{0, Unit(2), 8}}, -1},  // flagged 8
      {{{0, kBoxWord}, {0, kBoxWord}, {0, kBoxWord}, {0, Unit(2)}}, -1},  // the fourth entry
      {{}, -1},
  };
  for (const auto& c : cases) {
    MilitaryLine line("UNIT", c.matches);
    EXPECT_EQ(line.engine.SecondControl().MilitaryLine().Code6Value(line.Word(0)), c.value);
  }
}

TEST(MilitaryLineWordsTest, TheNumberWordOfAUnitOrBoxLine) {
  const struct {
    const char* name;
    const char* line;
    std::vector<Match> matches;
    int startWord;
    int answer;
    int numberWord;  // whose first position is answered
    int kind;
    int found;
  } cases[] = {
      // The words are walked from the start word up the line (word 0 is
      // the last printed word): a unit word's number is the word printed
      // after it, and a box word's unit name ends with the word printed
      // before it. The answer is where the unit name's key begins.
      {"a unit word before its number", "UNIT 2050 BOX 4190", {{3, Unit(2)}, {1, kBoxWord}}, 0, 0, 2, 2, 1},
      {"a sign between the unit word and its number", "UNIT # 2050 BOX 4190", {{4, Unit(1)}, {1, kBoxWord}}, 0, 0,
       2, 1, 1},
      {"a unit word last in its line", "BOX 4190 UNIT", {{0, Unit(2)}, {2, kBoxWord}}, 0, -1, 0, 0, 0},
      {"the unit name before the box word", "PSC 2050 BOX 4190", {{1, kBoxWord}}, 0, 0, 2, 0, 1},
      {"a line of one word", "4190", {}, 0, 0, 0, 0, 0},
      {"no unit and no box word: the start word", "APO AE 4190", {}, 0, 0, 0, 0, 0},
      {"a box word and one more word only", "BOX 4190", {{1, kBoxWord}}, 0, -1, 0, 0, 1},
      {"value 4 before a box word", "CMR 2 BOX 4190", {{3, Unit(4)}, {1, kBoxWord}}, 0, 0, 2, 4, 1},
      {"value 4 near the start without a box word", "CMR 2", {{1, Unit(4)}}, 0, 0, 0, 4, 0},
      // A delivery part on the last line: the walk begins at its last word
      // and never looks at the words printed after it (a unit word there
      // would refuse the line).
      {"a start inside the line", "PSC 2050 BOX 4190 APO AE 09001", {{4, kBoxWord}}, 3, 0, 5, 0, 1},
      {"words after the start are not walked", "PSC 2050 BOX 4190 UNIT", {{0, Unit(2)}, {2, kBoxWord}}, 1, 0, 3, 0,
       1},
  };
  for (const auto& c : cases) {
    MilitaryLine line(c.line, c.matches);
    StreetMatchWorkspace& ws = line.engine.StreetWorkspace();
    ws.group = &line.engine.TextTable().groups[0];
    ws.startWordIndex = c.startWord;
    int position = -7;
    int found = -7;
    const WordAlternative* foundWord = nullptr;
    int kind = -7;
    MilitaryLineSearch& military = line.engine.SecondControl().MilitaryLine();
    EXPECT_EQ(military.FindMilitaryBoxWord(ws, position, found, foundWord, kind), c.answer) << c.name;
    if (c.answer != 0) continue;
    EXPECT_EQ(position, line.Word(c.numberWord).first) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(found, c.found) << c.name;
  }
}

}  // namespace
