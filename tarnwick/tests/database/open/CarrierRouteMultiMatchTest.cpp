// Multi-match records read from crrtmultimatch.bin written by the directory
// writer: route codes, containment and the first record that holds a query.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/open/carrier_route_multi_match.h"
#include "testing/directory_writer.h"

namespace {

// Sends the records through the writer's bytes and parses them back, so a test covers the stored
// layout as well as the parsed fields. The view borrows from bytes, which must outlive the loop.
std::vector<CarrierRouteMultiMatchRecord> WrittenMultiMatchTable(const std::vector<testkit::MultiMatchRecord>& records) {
  testkit::DirectoryDescription d;
  d.multiMatches = records;
  const testkit::ByteVector bytes = testkit::DirectoryWriter(d).Files().at("str/crrtmultimatch.bin");
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<CarrierRouteMultiMatchRecord> table;
  // The bound admits whole records only, so a shorter remainder at the end would be dropped
  // instead of parsed.
  for (std::size_t at = 0; at + CarrierRouteMultiMatchRecord::kRecordBytes <= text.size();
       at += CarrierRouteMultiMatchRecord::kRecordBytes)
    table.push_back(CarrierRouteMultiMatchRecord::Parse(text.substr(at, CarrierRouteMultiMatchRecord::kRecordBytes)));
  return table;
}

TEST(CarrierRouteMultiMatchTest, RouteTextsGiveTheirCodes) {
  // The letter gives the top four bits and the digits the number below them: C012 is 0x2000 + 12 =
  // 0x200C, and B999 is 0x1000 + 0x3E7. An unlisted letter such as X adds nothing, and blanks or
  // letters in place of digits count as zero, so Pabc is just 0x4000.
  const struct {
    const char* route;
    std::uint16_t code;
  } cases[] = {{"C012", 0x200C}, {"R001", 0x3001}, {"X005", 5},     {"B999", 0x13E7},
               {"G001", 0x7001}, {"H   ", 0x6000}, {"Pabc", 0x4000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.route);
    const auto table = WrittenMultiMatchTable({{.route = c.route, .zip = 12345}});
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].routeText, c.route);
    EXPECT_EQ(table[0].routeCode, c.code);
  }
}

TEST(CarrierRouteMultiMatchTest, ARecordHoldsAQueryInsideItsRangesOfItsZipAndKind) {
  // The record covers add-ons 1200 to 1299 and primaries 1 to 9999. Each refused case below
  // changes one value of the accepted query, so a failure points at a single condition.
  const auto table = WrittenMultiMatchTable({{1200, 1299, "C001", 12345, "1", "9999", 'O'}});
  ASSERT_EQ(table.size(), 1u);
  const struct {
    const char* what;
    CarrierRouteMultiMatchRecord query;
    bool held;
  } cases[] = {
      {"inside", {1234, 12345, "100", "198", 'O'}, true},
      {"another kind", {1234, 12345, "100", "198", 'E'}, false},
      {"another ZIP Code", {1234, 12346, "100", "198", 'O'}, false},
      {"add-on below", {1199, 12345, "100", "198", 'O'}, false},
      {"add-on at the high end", {1299, 12345, "100", "198", 'O'}, true},
      {"primary high above", {1234, 12345, "100", "10000", 'O'}, false},
      {"primary low below", {1234, 12345, "0", "198", 'O'}, false},
      {"blanks and zeros read by value", {1234, 12345, "       100", "0000000198", 'O'}, true},
  };
  // Both ends of the add-on range belong to it, so 1299 is held while 1199 is not. The primary
  // 10000 must be refused by value: compared as text, "10000" sorts before "9999" and would seem
  // to fit.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(table[0].Contains(c.query), c.held);
  }
}

TEST(CarrierRouteMultiMatchTest, PrimaryTextsCompareByDecimalValue) {
  // Zero-filled and blank-filled bounds both mean 100, so the primary range is the single number
  // 100 and 101 already lies outside it.
  const auto table = WrittenMultiMatchTable({{0, 9999, "C001", 12345, "0000000100", "       100", 'B'}});
  ASSERT_EQ(table.size(), 1u);
  EXPECT_TRUE(table[0].Contains({5, 12345, "100", "100", 'B'}));
  EXPECT_FALSE(table[0].Contains({5, 12345, "101", "101", 'B'}));
}

TEST(CarrierRouteMultiMatchTest, TheFirstRecordHoldingTheQueryGivesTheRoute) {
  const auto table = WrittenMultiMatchTable({{0, 99, "C001", 12345, "1", "9", 'B'},
                                   {0, 9999, "R002", 12345, "1", "999", 'B'},
                                   {0, 9999, "B003", 12345, "1", "999", 'B'}});
  // Add-on 500 rules out the first record, which ends at 99. The second and third both hold the
  // query, so table order decides and R002 wins with 0x3002; B003 would have given 0x1003.
  const CarrierRouteMultiMatchRecord* found = FirstContaining(table, {500, 12345, "10", "20", 'B'});
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->routeCode, 0x3002);
  // The primary high of 2000 exceeds 999, the largest bound in the table, so no record holds the
  // whole query and the result is null.
  EXPECT_EQ(FirstContaining(table, {500, 12345, "10", "2000", 'B'}), nullptr);
}

}  // namespace
