// The ordered result list of the engine's directory searches: the order by
// quality, the score of each match and the selection in score order.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "database/access/index_list.h"

namespace {

// Checks a ranked list of directory matches that the tests fill by hand. A test writes matches
// straight into the list's storage, sets matchCount to say how many are in use, then either sorts
// by quality or scores and orders them. Sorting by quality rearranges the index array and leaves
// the selection empty, while scoring fills the selection with pointers back into the storage. A
// refused list answers -1 in place of the number of matches.
void SetMatch(IndexList& list, std::size_t i, std::int32_t quality, std::int32_t length, std::int32_t flags = 0,
              std::int32_t further = 0) {
  DirectoryMatch& m = list.matches[i];
  m.score = quality;
  m.keyIndex = length;
  m.flags = flags;
  m.nameCount = further;
}

// Subtracting the start of matches turns each pointer into a position, so an expected order reads
// as plain indexes.
std::vector<std::size_t> Selected(const IndexList& list) {
  std::vector<std::size_t> at;
  for (const DirectoryMatch* m : list.selection) at.push_back(static_cast<std::size_t>(m - list.matches.data()));
  return at;
}

TEST(IndexListTest, ANewListPointsItsHeaderAtItsRoom) {
  IndexList list(32);
  EXPECT_EQ(list.request.results, &list.resultBlock);
  EXPECT_EQ(list.resultBlock.entries, list.matches.data());
  EXPECT_EQ(list.resultBlock.order, list.order.data());
  EXPECT_EQ(list.resultBlock.maxMatches, 32);
  EXPECT_EQ(list.capacity, 32);
  EXPECT_EQ(list.matches[5].status, 2);
  for (std::int32_t i = 0; i < 32; ++i) EXPECT_EQ(list.order[static_cast<std::size_t>(i)], i);
  list.request.length = 4;
  // Clear(true) zeroes the length but keeps the link to the result block; Clear(false) drops the
  // link as well.
  list.request.Clear(true);
  EXPECT_EQ(list.request.length, 0);
  EXPECT_EQ(list.request.results, &list.resultBlock);
  list.request.Clear(false);
  EXPECT_EQ(list.request.results, nullptr);
}

TEST(IndexListTest, SortingByQualityPutsTheHighestFirst) {
  IndexList list(8);
  const std::int32_t qualities[] = {70, 90, 90, 80};
  for (std::size_t i = 0; i < 4; ++i) SetMatch(list, i, qualities[i], 4);
  list.resultBlock.matchCount = 4;
  list.SortByQuality();
  // The two matches of quality 90, at 1 and 2, come out as 2, 1: here the later of two equals goes
  // first.
  EXPECT_EQ(std::vector<std::int32_t>(list.order.begin(), list.order.begin() + 4), (std::vector<std::int32_t>{2, 1, 3, 0}));
  EXPECT_TRUE(list.selection.empty());
}

TEST(IndexListTest, ScoresFollowQualityAndLengthWithTheAdjustment) {
  // The figures fit quality * 100 / (6 * length) + 2 * length in whole numbers: 1100 / 24 = 45,
  // plus 8 gives 53. The adjustment doubles that to 106 for an edited match and leaves the whole
  // match at 108.
  struct Case {
    std::int32_t quality, length, flags;
    bool adjust;
    std::int32_t score;
  } cases[] = {{11, 4, kMatchEdited, true, 106}, {11, 4, kMatchEdited, false, 53}, {11, 4, 0, true, 53},
               {24, 4, kMatchWhole, true, 108}};
  for (const auto& c : cases) {
    IndexList list(4);
    SetMatch(list, 0, c.quality, c.length, c.flags);
    list.resultBlock.matchCount = 1;
    EXPECT_EQ(list.ScoreAndOrder(c.adjust), 1);
    EXPECT_EQ(list.matches[0].listScore, c.score) << c.quality << " " << c.adjust;
  }
}

TEST(IndexListTest, RefusedRequestsAndLengthsOutsideTheNameAnswerMinusOne) {
  for (const std::int32_t length : {0, 33}) {
    IndexList list(4);
    SetMatch(list, 0, 24, 4);
    SetMatch(list, 1, 24, length);
    list.resultBlock.matchCount = 2;
    EXPECT_EQ(list.ScoreAndOrder(false), -1) << length;
    // The valid first match is already selected when the bad length is met, so an answer of -1 can
    // leave a partly filled selection.
    EXPECT_EQ(list.selection.size(), 1u);
  }
  IndexList marked(4);
  SetMatch(marked, 0, 24, 4);
  marked.resultBlock.matchCount = 1;
  marked.request.timeoutMark = 1;
  EXPECT_EQ(marked.ScoreAndOrder(false), -1);
  // With the mark cleared, the second refusal can come only from the result code.
  marked.request.timeoutMark = 0;
  marked.resultBlock.resultCode = 3;
  EXPECT_EQ(marked.ScoreAndOrder(false), -1);
}

TEST(IndexListTest, TheSelectionRunsByScoreWithEqualMatchesTogether) {
  IndexList list(8);
  SetMatch(list, 0, 18, 4);                // 75 + 8 = 83
  SetMatch(list, 1, 24, 4, kMatchWhole);   // 108
  SetMatch(list, 2, 18, 4);                // equal to 0
  SetMatch(list, 3, 12, 2, kMatchWhole);   // 100 + 4 = 104
  list.resultBlock.matchCount = 4;
  EXPECT_EQ(list.ScoreAndOrder(false), 4);
  EXPECT_EQ(Selected(list), (std::vector<std::size_t>{1, 3, 0, 2}));
  list.ResetOrder();
  EXPECT_TRUE(list.selection.empty());
  EXPECT_EQ(list.cursor, list.selection.end());
}

// In both lists the expected winner sits at index 1, so merely keeping the input order would fail.
TEST(IndexListTest, EqualScoresGoByFurtherCountThenLength) {
  IndexList fewer(8);
  SetMatch(fewer, 0, 18, 4, 0, 3);  // 83
  SetMatch(fewer, 1, 18, 4, 0, 1);  // 83 with fewer further names: first
  fewer.resultBlock.matchCount = 2;
  fewer.ScoreAndOrder(false);
  EXPECT_EQ(Selected(fewer), (std::vector<std::size_t>{1, 0}));
  IndexList longer(8);
  SetMatch(longer, 0, 14, 3, 0, 1);  // 77 + 6 = 83
  SetMatch(longer, 1, 18, 4, 0, 1);  // 83 and longer: first
  longer.resultBlock.matchCount = 2;
  longer.ScoreAndOrder(false);
  EXPECT_EQ(Selected(longer), (std::vector<std::size_t>{1, 0}));
}

}  // namespace
