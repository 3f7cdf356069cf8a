// Add-on pairs filtered to the carrier route of the first pair, over a
// written ZIP Code whose street data holds two route entries.
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street_data_fixture.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {
namespace {

using Pairs = std::list<std::pair<std::uint32_t, std::string>>;

testkit::DirectoryDescription TwoRoutes() {
  testkit::DirectoryDescription d;
  d.states = {{"NY", {{.name = "ALBANY", .zips = {12201}}}}};
  d.zips = {{.zip = 12201, .cities = {{0, 0, 0, 0}}}};
  // Add-ons 1-9 lie in route 0x2001, 10-19 in route 0x1002.
  const testkit::ByteVector entries = testkit::CarrierRouteEntries({{1, 9, 0x2001, 0}, {10, 19, 0x1002, 0}});
  d.zips[0].streets = testkit::DirectoryStreetData{entries, {static_cast<std::uint32_t>(entries.size()), 0, 0}, 0};
  return d;
}

TEST(FirstRoutePairsTest, PairsOutsideTheFirstPairsRouteAreDropped) {
  const WrittenStreetData data(TwoRoutes(), false);
  struct Case {
    const char* name;
    Pairs in;
    Pairs kept;
  };
  const std::vector<Case> cases = {
      {"empty", {}, {}},
      {"one route", {{3, "5"}, {9, "5"}, {1, "7"}}, {{3, "5"}, {9, "5"}, {1, "7"}}},
      {"first in the second route", {{12, "5"}, {3, "5"}, {15, "6"}, {5, "5"}}, {{12, "5"}, {15, "6"}}},
      {"first in the first route", {{4, "5"}, {12, "5"}, {8, "5"}}, {{4, "5"}, {8, "5"}}},
      // An add-on in no route answers route 0; so do the others outside.
      {"first in no route", {{40, "5"}, {12, "5"}, {50, "5"}}, {{40, "5"}, {50, "5"}}},
  };
  LookupResult result;
  result.assignedCodes.zip = 12201;
  ZIP5 engine;
  engine.lookupContext.currentResult = &result;
  for (const Case& c : cases) {
    Pairs pairs = c.in;
    engine.KeepPairsOfFirstRoute(pairs);
    EXPECT_EQ(pairs, c.kept) << c.name;
  }
}

TEST(FirstRoutePairsTest, AnotherZipCodesRoutesDoNotApply) {
  const WrittenStreetData data(TwoRoutes(), false);
  LookupResult result;
  result.assignedCodes.zip = 12203;
  ZIP5 engine;
  engine.lookupContext.currentResult = &result;
  Pairs pairs = {{3, "5"}, {12, "5"}};
  engine.KeepPairsOfFirstRoute(pairs);
  EXPECT_EQ(pairs, (Pairs{{3, "5"}, {12, "5"}}));
}

}  // namespace
}  // namespace tarnwicktest
