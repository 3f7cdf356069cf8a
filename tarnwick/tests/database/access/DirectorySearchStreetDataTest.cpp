// The directory-search step over the street-name lists of a written
// directory's street data, in memory and on demand: the several-ZIP search
// fetches each ZIP Code's list from the database, and the exact word
// search walks the list's character index.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "database/access/directory_search_step.h"
#include "database/open/ams_database.h"
#include "search_query.h"
#include "street_data_fixture.h"
#include "testing/tarnwick_name_lists.h"

namespace {

using tarnwicktest::SearchQuery;
using tarnwicktest::WrittenStreetData;

// Searches street-name lists taken from written street data through a database object, where the
// step fetches the lists by ZIP Code or is handed one directly. The several-ZIP search is run with
// the data in memory and on demand and must give the same matches both ways. The word search runs
// in memory only and needs the character index that is switched on for each block here. Group
// numbers in the results follow the order in which the names are passed in, counted from 0.
testkit::DirectoryStreetBlock Streets(std::initializer_list<const char*> names) {
  testkit::DirectoryStreetBlock block;
  block.characterIndex = true;
  for (const char* name : names) block.streets.push_back({{{name}}, {{}}});
  return block;
}

// ZIP Code 15203 has a street but no names list, which tells missing names apart from missing
// street data. MAIN stands at different places in the other two, 2 in 15201 and 0 in 15301, so a
// match shows which list it came from.
testkit::DirectoryDescription SearchedStreets() {
  testkit::DirectoryDescription d;
  testkit::DirectoryStreetBlock bare = Streets({"LONE"});
  bare.nameList = false;
  d.zips = {{.zip = 15201, .streets = testkit::DirectoryStreetData{.block = Streets({"ASH", "ELM", "MAIN", "OAK"})}},
            {.zip = 15203, .streets = testkit::DirectoryStreetData{.block = bare}},
            {.zip = 15301, .streets = testkit::DirectoryStreetData{.block = Streets({"MAIN", "MAIX"})}}};
  return d;
}

TEST(DirectorySearchStreetDataTest, SeveralZipsAreSearchedInTheirStreetNameLists) {
  for (const bool onDemand : {false, true}) {
    // The written data comes before the database object and is destroyed after it, so it is there
    // for as long as the step can ask for lists.
    const WrittenStreetData data(SearchedStreets(), onDemand);
    AmsDatabase db(nullptr);
    DirectorySearchStep step(false, &db, nullptr);
    SearchQuery q("MAIN");
    const std::vector<ZipSearchPair> zips = {{15201, 1}, {15301, 1}};
    q.list.zips = zips;
    q.query.kind = 110;
    q.query.zipCount = 2;
    ASSERT_EQ(step.Run(q.query, 4, true, false, 0, nullptr), 0) << onDemand;
    // 15201 gives MAIN with 24, and 15301 gives MAIN with 24 and MAIX with 24 - 12 = 12. ASH, ELM
    // and OAK give no candidate.
    ASSERT_EQ(q.list.count, 3) << onDemand;
    EXPECT_EQ(q.entries[0].directoryNumber, 15201);
    EXPECT_EQ(q.entries[0].groupNumber, 2);
    EXPECT_EQ(q.entries[0].score, 24);
    EXPECT_EQ(q.entries[1].directoryNumber, 15301);
    EXPECT_EQ(q.entries[1].groupNumber, 0);
    EXPECT_EQ(q.entries[2].score, 12);
    // A ZIP Code whose street data has no names list fails the run.
    const std::vector<ZipSearchPair> bare = {{15203, 1}};
    q.list.zips = bare;
    q.query.zipCount = 1;
    EXPECT_EQ(step.Run(q.query, 4, true, false, 0, nullptr), 1) << onDemand;
  }
}

TEST(DirectorySearchStreetDataTest, TheExactWordSearchWalksTheWrittenCharacterIndex) {
  const WrittenStreetData data(SearchedStreets(), false);
  AmsDatabase db(nullptr);
  DirectorySearchStep step(false, &db, nullptr);
  SearchQuery q("OAK MAIN");
  // This kind searches one list and does not fetch it by ZIP Code, so the names are put into the
  // candidate list beforehand.
  q.list.names = db.ZipStreetData(15201).names;
  q.query.kind = 102;
  q.query.earlyExit = 1;
  // Together with earlyExit, this option chooses the search for exact words of the key.
  q.query.comparatorOption = 1;
  ASSERT_EQ(step.Run(q.query, 4, true, false, 0, nullptr), 0);
  ASSERT_EQ(q.list.count, 1);
  EXPECT_EQ(q.entries[0].groupNumber, 2);
  EXPECT_EQ(q.entries[0].score, 24);
  // Both words of the key are streets in the list, but the single candidate is MAIN with 4 * 6 =
  // 24. Its word starts at index 4 of the key, after OAK and the blank.
  EXPECT_EQ(q.entries[0].keyIndex, 4);
}

}  // namespace
