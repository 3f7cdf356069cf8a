// Searches as the engine's step runs them (word-list comparator, early exit
// and word rules) over a street-name list and a city list written as the
// directory holds them: names stored last character first, keys likewise.
// Misspelled, transposed and space-shifted names are found with their
// scores.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/access/directory_search_step.h"
#include "search_query.h"
#include "testing/tarnwick_name_lists.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes& WrittenStreets() {
  static const Bytes list = [] {
    const std::vector<testkit::TarnwickStreetGroup> groups = {
        {{"ELM"}}, {{"MAIN"}}, {{"OAK RIDGE"}}, {{"PINE"}}, {{"WASHINGTON"}}};
    return testkit::TarnwickStreetNameList(groups, testkit::TarnwickCharacterIndex(groups));
  }();
  return list;
}

const Bytes& WrittenCities() {
  static const Bytes list = testkit::TarnwickGroupDirectory(
      {testkit::TarnwickDirectoryGroup::Names({"PHILADELPHIA", "PHILA"}),
       testkit::TarnwickDirectoryGroup::Names({"PITTSBURGH", "PGH"}),
       testkit::TarnwickDirectoryGroup::Names({"MT LEBANON", "MOUNT LEBANON"})});
  return list;
}

struct Case {
  const char* key;
  bool streets;
  std::int32_t group;
  std::int32_t name;
  std::int32_t score;
  std::int32_t idealScore;
  std::int32_t transpositions;
  std::int32_t spaceShifted;
};

TEST(WrittenDirectorySearchTest, MisspelledTransposedAndSpaceShiftedNamesAreFound) {
  const Case cases[] = {
      {"WASHINGTON", true, 4, 0, 60, 60, 0, 0},
      {"WASHINGTEN", true, 4, 0, 48, 60, 0, 0},  // one letter wrong
      {"WAHSINGTON", true, 4, 0, 60, 60, 1, 0},  // two letters swapped
      {"OAKRIDGE", true, 2, 0, 47, 48, 0, 1},    // the space missing
      {"PITSBURGH", false, 1, 0, 46, 54, 0, 0},  // a letter missing
      {"MOUNTLEBANON", false, 2, 1, 71, 72, 0, 1},
  };
  for (const Case& c : cases) {
    DirectorySearchStep step(true, nullptr, nullptr);
    tarnwicktest::SearchQuery q(c.key);
    q.list.names = c.streets ? WrittenStreets() : WrittenCities();
    q.query.kind = 102;
    q.query.earlyExit = 1;
    q.query.earlyExitFlag = 1;
    ASSERT_EQ(step.Run(q.query, 8, c.streets, false, 0, nullptr), 0) << c.key;
    ASSERT_GE(q.list.count, 1) << c.key;
    const DirectoryMatch& best = q.entries[0];
    EXPECT_EQ(best.groupNumber, c.group) << c.key;
    EXPECT_EQ(best.nameNumber, c.name) << c.key;
    EXPECT_EQ(best.score, c.score) << c.key;
    EXPECT_EQ(best.idealScore, c.idealScore) << c.key;
    EXPECT_EQ(best.transpositions, c.transpositions) << c.key;
    EXPECT_EQ(best.spaceShifted, c.spaceShifted) << c.key;
    EXPECT_EQ(best.status, 0) << c.key;
  }
}

// A step keeps its result room from search to search: each search of one
// step, after searches that kept more or fewer candidates or had another
// capacity, answers what a fresh step answers.
TEST(WrittenDirectorySearchTest, OneStepAnswersEverySearchAsAFreshStep) {
  struct Search {
    const char* key;
    bool streets;
    std::int32_t capacity;
  };
  const Search searches[] = {{"WASHINGTEN", true, 8}, {"PINE", true, 2},       {"OAKRIDGE", true, 8},
                             {"PITSBURGH", false, 8}, {"MOUNTLEBANON", false, 1}, {"ELM", true, 8},
                             {"PHILA", false, 8},    {"MAIN", true, 3}};
  const auto ask = [](DirectorySearchStep& step, const Search& s, tarnwicktest::SearchQuery& q) {
    q.list.names = s.streets ? WrittenStreets() : WrittenCities();
    q.query.kind = 102;
    q.query.earlyExit = 1;
    q.query.earlyExitFlag = 1;
    return step.Run(q.query, s.capacity, s.streets, false, 0, nullptr);
  };
  DirectorySearchStep kept(true, nullptr, nullptr);
  for (int round = 0; round < 2; ++round) {
    for (const Search& s : searches) {
      SCOPED_TRACE(std::string(s.key) + " round " + std::to_string(round));
      DirectorySearchStep fresh(true, nullptr, nullptr);
      tarnwicktest::SearchQuery want(s.key), got(s.key);
      ASSERT_EQ(ask(fresh, s, want), 0);
      ASSERT_EQ(ask(kept, s, got), 0);
      ASSERT_EQ(got.list.count, want.list.count);
      for (std::size_t i = 0; i < got.entries.size(); ++i) {
        const DirectoryMatch &a = got.entries[i], &b = want.entries[i];
        EXPECT_EQ(a.groupNumber, b.groupNumber) << i;
        EXPECT_EQ(a.nameNumber, b.nameNumber) << i;
        EXPECT_EQ(a.nameOffset, b.nameOffset) << i;
        EXPECT_EQ(a.score, b.score) << i;
        EXPECT_EQ(a.idealScore, b.idealScore) << i;
        EXPECT_EQ(a.keyIndex, b.keyIndex) << i;
        EXPECT_EQ(a.flags, b.flags) << i;
        EXPECT_EQ(a.status, b.status) << i;
        EXPECT_EQ(a.firstCharacterIndicator, b.firstCharacterIndicator) << i;
        EXPECT_EQ(a.sFlag, b.sFlag) << i;
        EXPECT_EQ(a.callerWords[0], b.callerWords[0]) << i;
        EXPECT_EQ(a.transpositions, b.transpositions) << i;
        EXPECT_EQ(a.spaceShifted, b.spaceShifted) << i;
        EXPECT_EQ(a.nameCount, b.nameCount) << i;
      }
    }
  }
}

TEST(WrittenDirectorySearchTest, TheExactWordSearchFindsTheFirstWordInItsIndexSection) {
  // The key OAK ELM in stored order begins with MLE: its first word ends
  // with E, the index section of E holds ELM (stored MLE), found whole.
  DirectorySearchStep step(true, nullptr, nullptr);
  tarnwicktest::SearchQuery q("OAK ELM");
  q.list.names = WrittenStreets();
  q.query.kind = 102;
  q.query.earlyExit = 1;
  q.query.comparatorOption = 1;  // the exact word search
  ASSERT_EQ(step.Run(q.query, 8, true, false, 0, nullptr), 0);
  ASSERT_EQ(q.list.count, 1);
  EXPECT_EQ(q.entries[0].groupNumber, 0);
  EXPECT_EQ(q.entries[0].score, 18);
  EXPECT_EQ(q.entries[0].idealScore, 18);
  EXPECT_EQ(q.entries[0].keyIndex, 3);
}

}  // namespace
