// The foreign-region finders over written region names and region types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "control/foreign_region_finder.h"
#include "database/access/directory_search_step.h"
#include "database/access/index_list.h"
#include "last_line_fixture.h"
#include "testing/tarnwick_name_lists.h"

namespace {

// Equal to the number of state groups that RegionNames writes first. Adding a state there would
// shift this value and the region codes the tests expect.
constexpr std::int32_t kFinderFirstForeign = 4;

// State and region names by code: four states, then the regions from code
// 4 on.
std::vector<std::uint8_t> RegionNames(const std::vector<std::string>& regions) {
  std::vector<testkit::TarnwickDirectoryGroup> groups;
  // A name's code is its group's place in the list, so each name gets a group of its own. The
  // states take 0 to 3, and the first region passed in becomes 4, the second 5.
  for (const char* state : {"PA", "NY", "OH", "TX"}) groups.push_back(testkit::TarnwickDirectoryGroup::Names({state}));
  for (const std::string& region : regions) groups.push_back(testkit::TarnwickDirectoryGroup::Names({region}));
  return testkit::TarnwickGroupDirectory(groups);
}

// Region types: CANADA 1, then provinces 20 and 25, a type outside Canada's
// range, and Mexico.
testkit::DirectoryDescription RegionDirectory() {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201}}}}};
  d.zips = {{.zip = 15201, .cities = {{0, 0}}}};
  // The last value of each entry is the region's type, and the entries run in the order of the
  // region names: the first belongs to code 4, the second to code 5. Type 95 lies just above the
  // Canadian range of 10 to 91.
  d.regions = std::vector<testkit::DirectoryRegion>{{1, 0, 1}, {2, 0, 20}, {3, 0, 25}, {4, 0, 95}, {5, 0, 162}};
  return d;
}

struct FinderInput {
  explicit FinderInput(const std::vector<std::string>& lines, const std::vector<std::uint8_t>& names)
      : engine(lines), step(false, nullptr, nullptr), query(32), names(names) {}
  // The search holds pointers to this object's step, text table and query, so the FinderInput has
  // to stay in place and outlive the finders made from it.
  RegionSearch Search() { return {&step, &engine.TextTable(), names, &query, kFinderFirstForeign}; }

  tarnwicktest::LastLineEngine engine;
  DirectorySearchStep step;
  IndexList query;
  std::vector<std::uint8_t> names;
};

TEST(ForeignRegionFinderTest, TheFactoryMakesFindersOfTheRelatedTypes) {
  FinderInput input({"X"}, RegionNames({}));
  const struct {
    int type;
    bool made;
    int low, high;
  } cases[] = {{1, true, 10, 91}, {110, true, 111, 119}, {160, true, 161, 199}, {145, false, 0, 0}, {20, false, 0, 0}};
  // Types 1, 110 and 160 have a finder, and its range starts above the type itself, so a country
  // is not taken for one of its own regions. For other types the factory returns null, which must
  // be tested before the range is read.
  for (const auto& c : cases) {
    const auto finder = ForeignRegionFinder::Create(c.type, input.Search());
    ASSERT_EQ(finder != nullptr, c.made) << c.type;
    if (!c.made) continue;
    EXPECT_EQ(finder->LowType(), c.low) << c.type;
    EXPECT_EQ(finder->HighType(), c.high) << c.type;
  }
}

TEST(ForeignRegionFinderTest, AProvinceBeforeTheCountryReplacesItsCode) {
  tarnwicktest::WrittenImages images(RegionDirectory());
  const std::vector<std::uint8_t> names = RegionNames({"CANADA", "ONTARIO", "QUEBEC", "ALBERTA", "MEXICO"});
  const struct {
    const char* line;
    std::int32_t code;
  } cases[] = {
      {"ONTARIO CANADA", 5},
      {"QUEBEC CANADA", 6},
      {"CANADA", 4},                 // nothing before it
      {"QUEBEC XYZZY CANADA", 6},    // found by the second pass
      {"ALBERTA CANADA", 4},         // a type outside the finder's range
      {"MEXICO CANADA", 4},
  };
  for (const auto& c : cases) {
    FinderInput input({c.line}, names);
    ASSERT_TRUE(input.engine.scanned) << c.line;
    // FindOne gets the country's code as its default and returns it unless a region in range is
    // found. QUEBEC has type 25, within 10 to 91, and gives code 6; ALBERTA with 95 and MEXICO
    // with 162 leave the 4.
    const auto finder = ForeignRegionFinder::Create(1, input.Search());
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->FindOne(0, kFinderFirstForeign), c.code) << c.line;
  }
}

TEST(ForeignRegionFinderTest, TwoRegionsCollectedGiveTheDefaultOrTheChoice) {
  tarnwicktest::WrittenImages images(RegionDirectory());
  // ONTARIO twice, as types 20 and 25.
  const std::vector<std::uint8_t> names = RegionNames({"CANADA", "ONTARIO", "ONTARIO"});
  FinderInput input({"ONTARIO CANADA"}, names);
  CanadaRegionFinder finder(input.Search());
  std::vector<RegionMatch> found;
  finder.Collect(0, found);
  ASSERT_EQ(found.size(), 2u);
  // The matches come in code order: type 20 belongs to code 5 and type 25 to code 6.
  EXPECT_EQ(found[0].type, 20);
  EXPECT_EQ(found[1].type, 25);
  // Two matches are ambiguous for FindOne, which falls back to the default; Choose settles on one
  // of them.
  EXPECT_EQ(finder.FindOne(0, kFinderFirstForeign), kFinderFirstForeign);
  // Both exact and equally long: the first.
  EXPECT_EQ(finder.Choose(0, kFinderFirstForeign), 5);
}

}  // namespace

namespace {

// Positions count from the right end of the line. In "TORONTO ON M5V 3L9", 3L9 takes 0 to 2 and
// M5V 4 to 6, with blanks at 3 and 7, so ON starts at 8. Written as one piece, the code takes 0 to
// 5 and ON starts at 7.
TEST(ForeignRegionFinderTest, TheCanadianFinderStepsOverPostalCodePieces) {
  const struct {
    const char* line;
    int start;
  } cases[] = {
      {"TORONTO ON M5V 3L9", 8},  // two three-position pieces: the word after them
      {"TORONTO ON M5V3L9", 7},   // one six-position piece
      {"TORONTO ON M5V", 4},      // one piece: the word after it
      {"TORONTO ON", 0},          // none: the group's start
  };
  for (const auto& c : cases) {
    // The engine takes the bottom line first, so the tested line is group 0 and CANADA is group 1.
    FinderInput input({c.line, "CANADA"}, RegionNames({}));
    ASSERT_TRUE(input.engine.scanned) << c.line;
    const CanadaRegionFinder finder(input.Search());
    EXPECT_EQ(finder.StartPosition(0), c.start) << c.line;
    // The general finder has no postal code step and starts at 0 even where the Canadian one moves
    // on.
    const ForeignRegionFinder plain(input.Search(), 111, 119);
    EXPECT_EQ(plain.StartPosition(0), 0) << c.line;
  }
}

}  // namespace
