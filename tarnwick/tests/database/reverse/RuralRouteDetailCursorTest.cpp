// The rural-route cursor over one ZIP Code's written rural-route data: the
// route texts by kind, each route's record before its boxes, a route
// without boxes, the box fields by their flags, and damaged data (a record
// or box entry past the end, counts too large, a counted text running past
// the end) that ends the walk instead of reading astray.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/reverse/rural_route_detail_cursor.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {
namespace route_cursor_test {

using testkit::ByteVector;
using testkit::RouteBoxEntry;

// A route with its add-on (BCD, stored big-endian: the writer puts the
// level word low byte first) and box entries.
testkit::DirectoryRoute Route(bool rural, std::uint16_t number, std::uint16_t addOn,
                              const std::vector<ByteVector>& boxes = {}, const std::string& code = "ABC001") {
  testkit::DirectoryRoute route{.rural = rural, .number = number, .lastLine = code};
  route.routeLevel = static_cast<std::uint16_t>((addOn & 0xFF) << 8 | addOn >> 8);
  for (const ByteVector& b : boxes) route.boxEntries.insert(route.boxEntries.end(), b.begin(), b.end());
  route.boxes = static_cast<std::uint16_t>(boxes.size());
  return route;
}

ByteVector RouteData(const std::vector<testkit::DirectoryRoute>& routes) {
  testkit::DirectoryZip zip{.zip = 15201};
  zip.routes = testkit::DirectoryRuralRoutes{.routes = routes};
  return testkit::RuralRouteZipData(zip);
}

// A result as route|add-on low|add-on high|box low|box high|marker.
std::string Fields(const RuralRouteDetailEntry& e) {
  return e.routeText + "|" + e.addOnLow + "|" + e.addOnHigh + "|" + e.boxLow + "|" + e.boxHigh + "|" + e.marker;
}

// Every result, a false answer written as "-", until two falls in a row.
std::vector<std::string> Walk(RuralRouteDetailCursor& cursor) {
  std::vector<std::string> all;
  std::uint8_t inRoute = 0;
  RuralRouteDetailEntry e;
  bool ended = false;
  while (all.size() < 100) {
    if (cursor.Next(e, inRoute)) {
      all.push_back(Fields(e));
      ended = false;
    } else {
      if (ended) break;
      all.push_back("-");
      ended = true;
    }
  }
  if (!all.empty() && all.back() == "-") all.pop_back();
  return all;
}

TEST(RuralRouteDetailCursorTest, EachRouteRecordComesBeforeItsBoxes) {
  const ByteVector data = RouteData({Route(true, 5, 0x0300, {RouteBoxEntry(0x0301, 0x03, {"1", "99"}),
                                                              RouteBoxEntry(0x0302, 0x25, {"100", "0309"})}),
                                     Route(false, 12, 0x0400, {RouteBoxEntry(0x0401, 0x01, {"7"})})});
  RuralRouteDetailCursor cursor(data);
  EXPECT_EQ(Walk(cursor), (std::vector<std::string>{"RR 5|0300|0300||| ", "RR 5|0301||1|99| ", "RR 5|0302|0309|100||Y",
                                                    "HC 12|0400|0400||| ", "HC 12|0401||7|| "}));
}

TEST(RuralRouteDetailCursorTest, TheRouteWordGivesTheKindAndNumber) {
  const struct Case {
    bool rural;
    std::uint16_t number;
    const char* text;
  } cases[] = {{true, 5, "RR 5"}, {false, 12, "HC 12"}, {true, 0x7FFF, "RR 32767"}, {false, 0, "HC 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ByteVector data = RouteData({Route(c.rural, c.number, 0x0001, {RouteBoxEntry(0x0001, 0x01, {"1"})})});
    RuralRouteDetailCursor cursor(data);
    RuralRouteDetailEntry e;
    std::uint8_t inRoute = 0;
    ASSERT_TRUE(cursor.Next(e, inRoute));
    EXPECT_EQ(e.routeText, c.text);
    EXPECT_EQ(e.codeText, "ABC001");
    ASSERT_TRUE(cursor.Next(e, inRoute));
    EXPECT_EQ(e.routeText, c.text);  // the box carries its route's text
  }
}

// After the record of a route without boxes one call answers false; the
// next delivers the following route's record.
TEST(RuralRouteDetailCursorTest, ARouteWithoutBoxesIsFollowedByOneFalseAnswer) {
  const ByteVector data = RouteData({Route(false, 1, 0x0100), Route(true, 2, 0x0200, {RouteBoxEntry(0x0201, 0x01, {"5"})}),
                                     Route(true, 3, 0x0300)});
  RuralRouteDetailCursor cursor(data);
  EXPECT_EQ(Walk(cursor), (std::vector<std::string>{"HC 1|0100|0100||| ", "-", "RR 2|0200|0200||| ", "RR 2|0201||5|| ",
                                                    "RR 3|0300|0300||| "}));
}

TEST(RuralRouteDetailCursorTest, NoDataAndNoRoutesGiveNothing) {
  RuralRouteDetailCursor none;
  EXPECT_TRUE(Walk(none).empty());
  const ByteVector empty = RouteData({});
  RuralRouteDetailCursor cursor(empty);
  EXPECT_TRUE(Walk(cursor).empty());
  // A reset starts over.
  const ByteVector data = RouteData({Route(true, 9, 0x0900, {RouteBoxEntry(0x0901, 0x01, {"1"})})});
  cursor.Reset(data);
  EXPECT_EQ(Walk(cursor).size(), 2u);
  cursor.Reset(data);
  EXPECT_EQ(Walk(cursor).size(), 2u);
}

TEST(RuralRouteDetailCursorTest, DamagedDataEndsTheWalk) {
  // The head (32 bytes), two route records (13 bytes each) at 32, then the
  // box entries: route 1's two of 5 bytes at 58, route 2's one at 68.
  const ByteVector whole =
      RouteData({Route(true, 1, 0x0100, {RouteBoxEntry(0x0101, 0x01, {"11"}), RouteBoxEntry(0x0102, 0x01, {"12"})}),
                 Route(true, 2, 0x0200, {RouteBoxEntry(0x0201, 0x01, {"21"})})});
  ASSERT_EQ(whole.size(), 73u);
  const std::size_t secondRoute = 45;
  const struct Case {
    const char* name;
    std::size_t patchAt;
    std::vector<std::uint8_t> bytes;
    std::size_t keep;
    std::size_t delivered;
  } cases[] = {
      {"intact", 0, {}, whole.size(), 5},
      {"the data cut inside the last box entry", 0, {}, 71, 4},
      {"the data cut inside the second route record", 0, {}, secondRoute + 6, 0},
      {"the data cut inside the head", 0, {}, 10, 0},
      {"the first route record past the end", 8, {0xF0, 0x00}, whole.size(), 0},
      {"a box offset past the end", secondRoute + 6, {0xFF, 0x00}, whole.size(), 4},
      {"a box count larger than the route holds", secondRoute + 4, {0x00, 0x09}, whole.size(), 5},
      // Route records that do not fit in the data make its head damaged.
      {"a route count larger than the data holds", 12, {0x09, 0x00}, whole.size(), 0},
      {"a huge route count", 12, {0xFF, 0xFF}, whole.size(), 0},
      {"a counted text running past the end", 68 + 3, {0xA0}, whole.size(), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteVector data = whole;
    for (std::size_t i = 0; i < c.bytes.size(); ++i) data[c.patchAt + i] = c.bytes[i];
    data.resize(c.keep);
    RuralRouteDetailCursor cursor(data);
    std::size_t delivered = 0;
    for (const std::string& r : Walk(cursor)) delivered += r == "-" ? 0 : 1;
    EXPECT_EQ(delivered, c.delivered);
    RuralRouteDetailEntry e;
    std::uint8_t inRoute = 0;
    EXPECT_FALSE(cursor.Next(e, inRoute));
  }
}

}  // namespace route_cursor_test
}  // namespace tarnwicktest
