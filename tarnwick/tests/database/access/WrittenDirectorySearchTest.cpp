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
