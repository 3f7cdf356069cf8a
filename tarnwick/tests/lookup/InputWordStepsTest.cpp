// Steps over the words of a line: a step past the line's first or last
// word meets the one shared empty word, never the next line's words or a
// stale slot beyond the line's count.
#include <gtest/gtest.h>

#include "input_fixtures.h"
#include "lookup/input_text_table.h"

namespace {

using tarnwicktest::ScannedInput;

void ExpectTheEmptyWord(const WordAlternative& w, const InputTextTable& table) {
  EXPECT_EQ(&w, &InputTextTable::EmptyWord());
  EXPECT_EQ(w.length, 0);
  EXPECT_EQ(w.index, 0);
  EXPECT_EQ(w.lexiconCount, 0);
  EXPECT_EQ(&table.StepWord(w, 1), &InputTextTable::EmptyWord());
}

TEST(InputWordStepsTest, StepsStayOnTheLine) {
  const ScannedInput input({"12 MAIN ST", "CITY ST"});
  const InputTextTable& table = *input.table;
  const WordAlternative& st = table.groups[0].words[0];
  EXPECT_EQ(&table.StepWord(st, 0), &st);
  EXPECT_EQ(&table.StepWord(st, 1), &table.groups[0].words[1]);
  EXPECT_EQ(&table.StepWord(st, 2), &table.groups[0].words[2]);
  EXPECT_EQ(&table.StepWord(table.groups[0].words[2], -2), &st);
  ExpectTheEmptyWord(table.StepWord(st, 3), table);
  ExpectTheEmptyWord(table.StepWord(st, -1), table);
  ExpectTheEmptyWord(table.StepWord(st, 1000), table);
}

TEST(InputWordStepsTest, TheLeadingWordOfAOneWordLineAndOfTheLastLineMeetTheEmptyWord) {
  const struct {
    const char* name;
    int group;
  } cases[] = {{"one-word line", 1}, {"last line of the block", 2}};
  const ScannedInput input({"12 MAIN ST", "ATTN", "CITY ST"});
  InputTextTable& table = *input.table;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ::WordGroup& g = table.groups[static_cast<std::size_t>(c.group)];
    const WordAlternative& leading = g.words[static_cast<std::size_t>(g.wordCount - 1)];
    // A stale record beyond the line's count is never met.
    table.groups[static_cast<std::size_t>(c.group)].words[static_cast<std::size_t>(g.wordCount)].length = 7;
    ExpectTheEmptyWord(table.StepWord(leading, 1), table);
    ExpectTheEmptyWord(table.StepWord(leading, 2), table);
  }
}

TEST(InputWordStepsTest, TheWordCoveringAPositionOutsideTheTableIsEmpty) {
  const ScannedInput input({"12 MAIN ST"});
  const InputTextTable& table = *input.table;
  EXPECT_EQ(&table.WordCovering(0), &table.groups[0].words[0]);
  EXPECT_EQ(&table.WordCovering(5), table.AlternativeAt(5));
  ExpectTheEmptyWord(table.WordCovering(-1), table);
  ExpectTheEmptyWord(table.WordCovering(table.positionCount), table);
  ExpectTheEmptyWord(table.WordCovering(kInputTextSize + 3), table);
}

// A line the scan left without words (as a damaged block can) and a group
// past the table have no leftmost word but the empty one.
TEST(InputWordStepsTest, TheLeftmostWordOfALineWithoutWordsIsEmpty) {
  const ScannedInput input({"12 MAIN ST", "CITY ST"});
  InputTextTable& table = *input.table;
  EXPECT_EQ(table.LastAlternative(0), &table.groups[0].words[2]);
  table.groups[1].wordCount = 0;
  ExpectTheEmptyWord(*table.LastAlternative(1), table);
  ExpectTheEmptyWord(*table.LastAlternative(kMaxWordGroups), table);
  ExpectTheEmptyWord(*table.LastAlternative(-1), table);
}

}  // namespace
