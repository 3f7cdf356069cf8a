// The directory search of a span of scanned input, over written name lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "database/access/directory_search_step.h"
#include "database/access/index_list.h"
#include "input_fixtures.h"
#include "testing/tarnwick_name_lists.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A group directory of the names as written: the key of a scanned span
// runs from the word's last letter, which the search compares from the
// name's end.
Bytes SpanNameList(std::initializer_list<std::string> names) {
  return testkit::TarnwickGroupDirectory({testkit::TarnwickDirectoryGroup::Names(std::vector<std::string>(names))});
}

// The lowest scan position of the n-th word from the end of the block.
int WordLowPosition(const InputTextTable& table, int n) {
  int p = 0;
  const auto separator = [&table](int q) { return table.positions[static_cast<std::size_t>(q)].cls == kClassSeparator; };
  for (int w = 0; w < n; ++w) {
    while (!separator(p)) ++p;
    while (separator(p)) ++p;
  }
  return p;
}

TEST(SpanSearchTest, TheSpanOfAPositionIsSearchedInTheNames) {
  const Bytes names = SpanNameList({"MAIN", "MAPLE", "BROADWAY"});
  const struct {
    const char* line;
    int word;
    std::int32_t wholeGroups;
    std::int32_t argument;
    std::int32_t answer;
    std::int32_t found;  // -5: unchanged
    std::int32_t keyLength;
  } cases[] = {
      {"MAIN", 0, 1, 7, 0, 1, 4},
      {"MAIN", 0, 0, 7, 0, 1, 5},  // at most 33 positions: the line's closing blank too
      {"BROADWAY", 0, 1, 7, 0, 1, 8},
      {"MAIN", 0, 1, 0, -1, -5, 4},
      {"CEDAR", 0, 1, 7, 0, 0, 5},
      {"MAPLE MAIN", 1, 1, 7, 0, 1, 5},
  };
  for (const auto& c : cases) {
    tarnwicktest::ScannedInput input({c.line});
    ASSERT_TRUE(input.scanned) << c.line;
    DirectorySearchStep step(false, nullptr, nullptr);
    IndexList list(32);
    std::int32_t found = -5;
    const int position = WordLowPosition(*input.table, c.word);
    EXPECT_EQ(list.SearchDirectoryForSpan(&found, 9, 3, position, c.argument, c.wholeGroups, step, *input.table,
                                          nullptr, 0, names, nullptr),
              c.answer)
        << c.line;
    EXPECT_EQ(found, c.found) << c.line;
    // The request is filled whether or not the search runs.
    EXPECT_EQ(list.request.kind, 2) << c.line;
    EXPECT_EQ(list.request.length, c.keyLength) << c.line;
    EXPECT_EQ(list.request.rangeLow, 3) << c.line;
    EXPECT_EQ(list.request.rangeHigh, 9) << c.line;
    EXPECT_EQ(list.request.text, input.table->PackedTextAt(position)) << c.line;
    EXPECT_EQ(list.resultBlock.argument, c.argument) << c.line;
  }
}

TEST(SpanSearchTest, ARunOfReadingsIsSearchedWholeAndAKeyTooLongIsRefused) {
  const Bytes names = SpanNameList({"MAIN"});
  tarnwicktest::ScannedInput input({"MAI(NM)"});
  DirectorySearchStep step(false, nullptr, nullptr);
  IndexList list(32);
  std::int32_t found = -5;
  // The span's last printed position has two readings: the key ends at the
  // closing byte of its run.
  ASSERT_EQ(list.SearchDirectoryForSpan(&found, 0, 0, 0, 1, 1, step, *input.table, nullptr, 0, names, nullptr), 0);
  EXPECT_EQ(list.request.length, 5);
  EXPECT_EQ(found, 1);
  // A line of more than 256 key bytes is refused, not cut.
  std::string longLine;
  for (int i = 0; i < 22; ++i) longLine += "(ABCD)(EFGH)(IJKL) ";
  tarnwicktest::ScannedInput longInput({longLine});
  ASSERT_TRUE(longInput.scanned);
  found = -5;
  const std::int32_t answer =
      list.SearchDirectoryForSpan(&found, 0, 0, 0, 1, 1, step, *longInput.table, nullptr, 0, names, nullptr);
  EXPECT_GT(list.request.length, 256);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(found, -5);
  EXPECT_EQ(list.resultBlock.matchCount, 0);
  // Positions outside the table are refused.
  EXPECT_EQ(list.SearchDirectoryForSpan(&found, 0, 0, -1, 1, 1, step, *input.table, nullptr, 0, names, nullptr), 1);
  EXPECT_EQ(list.SearchDirectoryForSpan(&found, 0, 0, 5000, 1, 1, step, *input.table, nullptr, 0, names, nullptr), 1);
  EXPECT_EQ(found, -5);
}

}  // namespace
