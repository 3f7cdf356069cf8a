// The street step's third ZIP list from the street bitmaps of the last
// line's cities, the removal of searched ZIP Codes from a list, and the
// order of add-on pair lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "accessor_fixture.h"
#include "database/access/loaded_directory.h"
#include "database/access/zip_index_list.h"
#include "lookup/zip5.h"
#include "street/candidates/addon_pairs.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {
namespace {

using testkit::DirectoryDescription;

// City 0 of state 0 has two segments: block 123 with bits 0 and 99, and a
// second one-block segment of 12350. City 1 has one segment with 12300 and
// 12310; city 2 none.
DirectoryDescription StreetBitmaps() {
  DirectoryDescription d;
  d.states = {{"NY",
               {{.name = "ALBANY", .zips = {12300}, .segments = {{0x101, {12300, 12399}}, {0x102, {12350}}}},
                {.name = "TROY", .zips = {12310}, .segments = {{0x103, {12300, 12310}}}},
                {.name = "COHOES", .zips = {12340}}}}};
  // 12399 and 12350 occur in the bitmaps but have no ZIP record here; a test that must resolve
  // 12399 has to add one.
  d.zips = {{.zip = 12300, .cities = {{0, 0, 0, 0}}}, {.zip = 12310, .cities = {{0, 1, 0, 0}}}};
  return d;
}

std::vector<std::int32_t> ZipsOf(ZipIndexList& list) {
  std::vector<std::int32_t> zips;
  for (auto it = list.Begin(); it != list.End(); ++it) zips.push_back(it->Zip());
  return zips;
}

TEST(StreetZipListsTest, TheThirdListTakesTheBitmapZipsOfTheLastLinesStreets) {
  const WrittenImages images(StreetBitmaps());
  struct Case {
    const char* name;
    std::int32_t city;                 // the AFBUF's own locator, -1 none
    std::vector<std::int32_t> cities;  // the locator list
    std::vector<std::int32_t> firstList;
    std::vector<std::int32_t> third;
  };
  // A block and a bit make a ZIP Code: block 123 with bit 99 is 12399. The third list follows the
  // order of cities, then segments, then bits, and leaves out what the first list holds. City 2
  // has the ZIP Code 12340 but no segments and so adds nothing, which shows that the bitmaps are
  // the source.
  const std::vector<Case> cases = {
      // Each segment ends at its own last block: 12350 comes once.
      {"block 123, bits 0 and 99", 0, {}, {}, {12300, 12399, 12350}},
      {"the first list holds one", 0, {}, {12399}, {12300, 12350}},
      {"the locator wins over the list", 1, {0, 0}, {}, {12300, 12310}},
      {"two streets keep a repeated ZIP twice", -1, {0, 1}, {}, {12300, 12399, 12350, 12300, 12310}},
      {"a repeated ZIP in the first list comes never", -1, {0, 1}, {12300}, {12399, 12350, 12310}},
      {"no locator and a count of one walks the locator itself", -1, {1}, {}, {}},
      {"a city without segments", 2, {}, {}, {}},
      {"no streets", -1, {}, {}, {}},
  };
  for (const Case& c : cases) {
    ZIP5 engine;
    AFBUF& afbuf = engine.Afbuf();
    BFBUF& bfbuf = engine.Bfbuf();
    // Without a city the state is -1 too; otherwise it is state 0, the one state described.
    afbuf.city.Init(c.city, c.city == -1 ? -1 : 0);
    afbuf.zip_city_count = static_cast<std::int32_t>(c.cities.size());
    for (std::size_t i = 0; i < c.cities.size(); ++i) afbuf.zip_cities[i].Init(c.cities[i], 0);
    for (const std::int32_t zip : c.firstList) bfbuf.zip_list_a.Append(ZipIndexEntry().Init(zip, 0));
    ZipIndexList& third = engine.BuildStreetZipList();
    // The returned reference is the engine's own third list, not a copy.
    EXPECT_EQ(&third, &bfbuf.zip_list_c) << c.name;
    EXPECT_EQ(ZipsOf(bfbuf.zip_list_c), c.third) << c.name;
    EXPECT_GE(third.ResolvedCount(), 0) << c.name;
    // With a locator, or with a count of one, the AFBUF's own locator is written over the first
    // list element. In the row with cities {1} and no locator, city 1 is thus replaced by -1 and
    // nothing is walked.
    if (c.city != -1 || c.cities.size() == 1) {
      EXPECT_EQ(afbuf.zip_cities[0].CityEntry(), c.city) << c.name;
    }
  }
}

TEST(StreetZipListsTest, ANegativeStreetCountWalksNothing) {
  const WrittenImages images(StreetBitmaps());
  ZIP5 engine;
  engine.Afbuf().city.Init(-1, -1);
  engine.Afbuf().zip_city_count = -3;
  // A valid city behind the negative count: if the walk took even one element, 12300 would appear
  // in the list.
  engine.Afbuf().zip_cities[0].Init(0, 0);
  engine.BuildStreetZipList();
  EXPECT_TRUE(engine.Bfbuf().zip_list_c.Empty());
}

// Each ZIP Code gets street data whose reference word is its last digits.
testkit::DirectoryStreetData StreetsReferencedAs(std::uint32_t word) {
  return testkit::DirectoryStreetData{{1, 2, 3}, {3, 0, word}, 0};
}

TEST(StreetZipListsTest, SearchedZipsAreFlaggedAndLeaveTheResolvedPairs) {
  DirectoryDescription d = StreetBitmaps();
  // The third ZIP Code of the list needs a record as well, or the list would not resolve to three
  // pairs.
  d.zips.push_back({.zip = 12399, .cities = {{0, 0, 0, 0}}});
  // The added 1 keeps the words above zero, because zero is what marks a removed pair: 12300 gets
  // 1, 12310 gets 11 and 12399 gets 100.
  for (testkit::DirectoryZip& zip : d.zips) zip.streets = StreetsReferencedAs(static_cast<std::uint32_t>(zip.zip % 100 + 1));
  const WrittenImages images(d);
  struct Case {
    const char* name;
    std::list<std::int32_t> searched;
    std::vector<std::uint8_t> flags;
  };
  const std::vector<Case> cases = {
      {"none searched", {}, {0, 0, 0}},
      {"one searched", {12310}, {0, 1, 0}},
      {"an unknown ZIP is ignored", {55555, 12300}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    ZIP5 engine;
    ZipIndexList list;
    for (const std::int32_t zip : {12300, 12310, 12399}) list.Append(ZipIndexEntry().Init(zip, 0));
    // The pairs exist only once the list is resolved, so this comes before they are copied and
    // before the removal.
    list.Resolve(LoadedDirectory());
    const std::int32_t resolved = list.ResolvedCount();
    ASSERT_EQ(resolved, 3) << c.name;
    // A copy, since the removal changes the pairs in place.
    std::vector<ZipReferencePair> before(list.Pairs(), list.Pairs() + std::max(resolved, 0));
    engine.ExcludeSearchedZips(list, c.searched);
    std::vector<std::uint8_t> flags;
    for (auto it = list.Begin(); it != list.End(); ++it) flags.push_back(it->flag);
    EXPECT_EQ(flags, c.flags) << c.name;
    // Counts flagged entries rather than searched ZIP Codes: 55555 and 12300 are searched, but
    // just one is in the list.
    const auto removed = static_cast<std::int32_t>(std::count(c.flags.begin(), c.flags.end(), 1));
    std::int32_t removedPairs = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
      const bool searched =
          std::find(c.searched.begin(), c.searched.end(), before[i].zip) != c.searched.end();
      if (searched) {
        // A removed pair keeps its place and merely loses its word. The index therefore still fits
        // the earlier copy, although the resolved count has gone down, for instance from 3 to 2.
        EXPECT_EQ(list.Pairs()[i].referenceWord, 0) << c.name;
        ++removedPairs;
      } else {
        EXPECT_EQ(list.Pairs()[i].referenceWord, before[i].referenceWord) << c.name;
      }
    }
    EXPECT_EQ(list.ResolvedCount(), resolved - removedPairs) << c.name;
    EXPECT_EQ(removedPairs, removed) << c.name;
  }
}

TEST(StreetZipListsTest, PairListsSortByAddOnThenByTextBytes) {
  // The two entries with 7 test that text bytes compare as unsigned: 0xC1 is 193 and follows Z,
  // which is 90, whereas as a signed char it would be -63 and come first. A text also comes before
  // a longer one that it begins, as 1 before 10.
  std::list<AddOnPair> pairs = {{12, "5"}, {3, "10A"}, {3, "10"}, {3, "1"}, {12, "4"}, {7, "\xC1"}, {7, "Z"}};
  pairs.sort(AddOnPairBefore);
  const std::list<AddOnPair> sorted = {{3, "1"}, {3, "10"}, {3, "10A"}, {7, "Z"}, {7, "\xC1"}, {12, "4"}, {12, "5"}};
  EXPECT_EQ(pairs, sorted);
  // The order must be strict, as the list's sort requires: an element never comes before its
  // equal.
  EXPECT_FALSE(AddOnPairBefore({3, "1"}, {3, "1"}));
}

}  // namespace
}  // namespace tarnwicktest
