// The state-city cursor over a written directory: a state named by any of
// its spellings in any case, its cities in order with their keys, the end,
// and texts or a cursor without a database that name no state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "database/open/ams_database.h"
#include "database/reverse/state_city_cursor.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {
namespace state_city_cursor_test {

testkit::DirectoryCity City(const std::string& name, std::int32_t zip, const std::string& key) {
  testkit::DirectoryCity city{.name = name, .zips = {zip}};
  const testkit::ByteVector packed = testkit::TarnwickPackedKey(key);
  for (std::size_t i = 0; i < city.key.size(); ++i) city.key[i] = packed[i];
  city.flags = static_cast<std::uint8_t>(packed[4] >> 4);
  return city;
}

// Keys of the letters A to I, which the writer's codes and the packed
// codes' reading share. The directory's states in the order of the state
// numbers: AA, AE, AP
// (no cities) and AL (state 3) with MOBILE and SELMA.
testkit::DirectoryDescription StateCities() {
  testkit::DirectoryDescription d;
  d.states = {{"AA", {City("APO", 34001, "AAA002")}},
              {"AE", {City("FPO", 9001, "ADF001")}},
              {"AP", {}},
              {"AL", {City("MOBILE", 36601, "ABI001"), City("SELMA", 36701, "ACE001")}}};
  d.zips = {{.zip = 9001, .cities = {{1, 0, 0, 0}}},
            {.zip = 34001, .cities = {{0, 0, 0, 0}}},
            {.zip = 36601, .cities = {{3, 0, 0, 0}}},
            {.zip = 36701, .cities = {{3, 1, 0, 0}}}};
  return d;
}

std::vector<std::string> Cities(StateCityCursor& cursor) {
  std::vector<std::string> all;
  std::string name, key;
  while (all.size() < 20 && cursor.Next(name, key) == 0) all.push_back(name + " " + key);
  return all;
}

TEST(StateCityCursorTest, AStatesCitiesFollowInOrder) {
  const WrittenImages images(StateCities());
  AmsDatabase database(nullptr);
  StateCityCursor cursor;
  cursor.SetDatabase(&database);
  const struct Case {
    const char* text;
    std::int32_t state;
    std::vector<std::string> cities;
    const char* abbreviation;
  } cases[] = {{"AL", 3, {"MOBILE ABI001", "SELMA ACE001"}, "AL"},
               {"alabama", 3, {"MOBILE ABI001", "SELMA ACE001"}, "AL"},
               {"Ae", 1, {"FPO ADF001"}, "AE"},
               {"AP", 2, {}, "AP"},
               {"ZZ", -1, {}, ""},
               {"", -1, {}, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(cursor.Start(c.text), c.state);
    EXPECT_EQ(cursor.HasNext(), !c.cities.empty());
    EXPECT_EQ(Cities(cursor), c.cities);
    EXPECT_FALSE(cursor.HasNext());
    std::string name = "kept", key;
    EXPECT_EQ(cursor.Next(name, key), -1);
    EXPECT_EQ(name, "kept");
    std::string abbreviation;
    cursor.StateAbbreviation(abbreviation);
    EXPECT_EQ(abbreviation, c.abbreviation);
  }
}

TEST(StateCityCursorTest, WithoutADatabaseNoStateIsStarted) {
  const WrittenImages images(StateCities());
  StateCityCursor cursor;
  EXPECT_EQ(cursor.Start("AL"), -1);
  EXPECT_FALSE(cursor.HasNext());
  EXPECT_TRUE(Cities(cursor).empty());
}

}  // namespace state_city_cursor_test
}  // namespace tarnwicktest
