// The add-on and delivery point a match gives the result, over a written
// ZIP Code whose carrier routes hold add-ons 1-19, and the delivery point
// read from the number of an input line.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "control/line_kind/second_control_step.h"
#include "last_line_fixture.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "street_data_fixture.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {
namespace {

// Albany 12201 has carrier routes for add-ons 1-19; 12202 is on file
// without streets.
testkit::DirectoryDescription AddonDecisionZips() {
  testkit::DirectoryDescription d;
  // Both ZIP Codes belong to the one city, so the cases can move from one to the other without
  // changing city or state.
  d.states = {{"NY", {{.name = "ALBANY", .zips = {12201, 12202}}}}};
  d.zips = {{.zip = 12201, .cities = {{0, 0, 0, 0}}}, {.zip = 12202, .cities = {{0, 0, 0, 0}}}};
  // The two ranges meet at 9 and 10, so add-ons 5 and 7 have a route, while 50, 60 and 9999 have
  // none.
  const testkit::ByteVector entries = testkit::CarrierRouteEntries({{1, 9, 0x2001, 0}, {10, 19, 0x1002, 0}});
  // Only the first ZIP Code gets street data, and the entries fill its whole first part, hence
  // their size as the first length.
  d.zips[0].streets = testkit::DirectoryStreetData{entries, {static_cast<std::uint32_t>(entries.size()), 0, 0}, 0};
  return d;
}

// One row holds the options, the add-ons that compete (input, result and match) and the expected
// outcome. An add-on of 0 means none, and a delivery point of -1 means none.
struct AddonDecisionCase {
  const char* name;
  int option63;
  int option64;
  int option13;
  std::int32_t zipOnFile;
  std::int32_t inputAddon;   // addon_value
  std::int32_t resultAddon;  // the result's add-on before the decision
  // The barcode's ZIP Code. An empty text leaves the ZIP Code unmoved; 12202 differs from the
  // match's 12201 and so stands for a move.
  const char* barcode;
  std::int32_t resultZip;
  std::int32_t matchAddon;
  std::int32_t matchPoint;
  // Expected.
  std::int32_t addon;
  std::int32_t point;
  // Expected 1 where the match's add-on is accepted and under option 13, but 0 where option 63
  // takes another input add-on or finds none on either side.
  std::int32_t settled;
  std::uint8_t noRoute;
  // It follows noRoute except in the row without an add-on on either side, where noRoute stays 0
  // and this mark is 1.
  std::uint8_t noRoute2;
  // Set in the option 13 rows with a listed ZIP Code, and also in the option 63 row without any
  // add-on.
  std::uint8_t decided;
};

// When the add-on comes from the match, its delivery point 12 comes along. When another add-on
// wins, 12 would belong to the wrong address, so the point is read from the line instead: 125
// gives 25.
TEST(AddonDecisionTest, TheMatchOrTheInputGivesTheAddonAndDeliveryPoint) {
  const WrittenStreetData data(AddonDecisionZips(), false);
  // The street line begins with the house number 125: delivery point 25.
  const std::vector<AddonDecisionCase> cases = {
      {"no options: the match's", 0, 0, 0, 1, 7, 0, "", 12201, 5, 12, 5, 12, 1, 0, 0, 0},
      {"no options: a match without a delivery point", 0, 0, 0, 1, 7, 0, "", 12201, 5, -1, 5, -1, 1, 0, 0, 0},
      {"option 13 without a listed ZIP: the match's", 0, 0, 1, 0, 0, 7, "", 12201, 5, 12, 5, 12, 1, 0, 0, 0},
      {"option 13, another routed add-on: the line's point", 0, 0, 1, 1, 0, 7, "", 12201, 5, 12, 7, 25, 1, 0, 0, 1},
      {"option 13, the same add-on: the match's point", 0, 0, 1, 1, 0, 5, "", 12201, 5, 12, 5, 12, 1, 0, 0, 1},
      {"option 13, an unrouted add-on: the match's", 0, 0, 1, 1, 0, 50, "", 12201, 5, 12, 5, 12, 1, 0, 0, 1},
      {"option 13, neither routed: both marks", 0, 0, 1, 1, 0, 50, "", 12201, 60, 12, 60, 12, 1, 1, 1, 1},
      {"option 63, the input add-on equals the match's", 1, 0, 0, 1, 5, 0, "", 12201, 5, 12, 5, 12, 1, 0, 0, 0},
      {"option 63, another routed input add-on", 1, 0, 0, 1, 7, 0, "", 12201, 5, 12, 7, 25, 0, 0, 0, 0},
      {"option 63, an unrouted input add-on", 1, 0, 0, 1, 50, 0, "", 12201, 5, 12, 50, 25, 0, 1, 1, 0},
      {"option 64, input 9999 against a real add-on", 0, 1, 0, 1, 9999, 0, "", 12201, 5, 12, 5, 12, 1, 0, 0, 0},
      {"option 63, input 9999 against 9999", 1, 0, 0, 1, 9999, 0, "", 12201, 9999, 99, 9999, 99, 1, 1, 1, 0},
      {"option 63, no add-on on either side", 1, 0, 0, 1, 0, 0, "", 12201, 0, 12, 0, -1, 0, 0, 1, 1},
      {"option 63, no input add-on: the match's", 1, 0, 0, 1, 0, 0, "", 12201, 5, 12, 5, 12, 1, 0, 0, 0},
      {"option 63, a moved listed ZIP takes the input", 1, 0, 0, 0, 7, 0, "12202", 12201, 5, 12, 7, 25, 0, 0, 0, 0},
      {"option 63, a moved unlisted ZIP: the match's", 1, 0, 0, 1, 7, 0, "12202", 12299, 5, 12, 5, 12, 1, 0, 0, 0},
  };
  for (const AddonDecisionCase& c : cases) {
    LastLineEngine engine({"125 MAIN ST"});
    ASSERT_TRUE(engine.scanned) << c.name;
    // The options are global, so all three are set in each round, zeros included; otherwise a row
    // would run under the options of the row before it.
    lookupOptions.Set(Option::kInputAddOnRules, static_cast<std::uint8_t>(c.option63));
    lookupOptions.Set(Option::kCycleNRules, static_cast<std::uint8_t>(c.option64));
    lookupOptions.Set(Option::kKeepInputAddOn, static_cast<std::uint8_t>(c.option13));
    AFBUF& a = engine.Afbuf();
    a.zip_present = 1;
    a.zip_on_file = c.zipOnFile;
    a.addon_value = c.inputAddon;
    std::strncpy(a.barcode_digits, c.barcode, sizeof a.barcode_digits - 1);
    MatchRecord& m = engine.Bfbuf().match;
    // The match stays in 12201 in all rows. In the last row only the result's ZIP Code changes, to
    // 12299, which the directory does not list.
    m.zip = 12201;
    m.addon = c.matchAddon;
    m.delivery_point = c.matchPoint;
    LookupResult& r = *engine.result;
    // The delivery point starts at -1, so a point found after the call was put there by the
    // decision.
    r.assignedCodes = ZipCodeTriple(c.resultZip, c.resultAddon, -1, 0);
    // The pair 0 and 2 is also what DeliveryPointFromLine is given further down to read 25 from
    // 125 MAIN ST.
    engine.SecondControl().DecideAddonAndDeliveryPoint(0, 2);
    EXPECT_EQ(r.assignedCodes.zip4, c.addon) << c.name;
    EXPECT_EQ(r.assignedCodes.deliveryPoint, c.point) << c.name;
    // The flag must agree with the point: 0 is a valid delivery point, so the test is for
    // negative, not for zero.
    EXPECT_EQ(r.hasDeliveryPoint, c.point >= 0 ? 1 : 0) << c.name;
    EXPECT_EQ(engine.Bfbuf().addon_settled, c.settled) << c.name;
    EXPECT_EQ(r.noCarrierRoute, c.noRoute) << c.name;
    EXPECT_EQ(r.noCarrierRoute2, c.noRoute2) << c.name;
    EXPECT_EQ(r.addonDecided, c.decided) << c.name;
    // The plain path of step A leaves the delivery-point code alone.
    const bool plain = c.option63 + c.option64 == 0 && (c.option13 == 0 || c.zipOnFile == 0 || c.resultAddon < 1);
    EXPECT_EQ(r.deliveryPointCode, plain ? -1 : c.point) << c.name;
  }
}

// Format 0 depends on the unit: S without a designator, H with APT. Format 8 has no letter of its
// own and must leave the old one standing.
TEST(AddonDecisionTest, TheInputOptionsSetTheRecordTypeFromTheBestFormat) {
  const WrittenStreetData data(AddonDecisionZips(), false);
  const struct {
    std::int32_t best;
    const char* unit;
    char letter;
  } cases[] = {{0, "", 'S'}, {0, "APT", 'H'}, {2, "", 'P'}, {3, "", 'R'}, {8, "", 'X'}};
  for (const auto& c : cases) {
    LastLineEngine engine({"125 MAIN ST"});
    lookupOptions.Set(Option::kInputAddOnRules, 1);
    engine.Bfbuf().best[0] = c.best;
    engine.Bfbuf().match.zip = 12201;
    engine.Bfbuf().match.addon = 5;
    engine.Afbuf().zip_on_file = 1;
    // Equal to the match's add-on, so the rows differ in format and unit only.
    engine.Afbuf().addon_value = 5;
    // X is none of the letters the decision gives, which makes an untouched field visible in the
    // last row.
    engine.result->recordTypeLetter = 'X';
    engine.result->SetUnitDesignator(c.unit);
    engine.result->assignedCodes = ZipCodeTriple(12201, 0, -1, 0);
    engine.SecondControl().DecideAddonAndDeliveryPoint(0, 2);
    EXPECT_EQ(engine.result->recordTypeLetter, c.letter) << c.best << c.unit;
  }
}

// The last two digits of the number count, so 4321 gives 21 and 7 stays 7; 99 stands for no usable
// number. The kind decides which number is meant: RR 2 BOX 15 gives the box's 15 and not the
// route's 2, and 125 MAIN ST read as kind 1 gives 99.
TEST(AddonDecisionTest, TheLinesNumberGivesTheDeliveryPoint) {
  const struct {
    const char* line;
    int kind;
    int option35;
    int point;
  } cases[] = {
      {"125 MAIN ST", 2, 0, 25},
      {"7 MAIN ST", 2, 0, 7},
      {"MAIN ST", 2, 0, 99},
      {"PO BOX 4321", 1, 0, 21},
      {"RR 2 BOX 15", 4, 0, 15},
      {"125 MAIN ST", 1, 0, 99},
      {"12A MAIN ST", 2, 0, 12},
      {"A - 12 MAIN ST", 2, 1, 12},
      {"A - 12 MAIN ST", 2, 0, 99},
      // A position's readings run from the last character written in its
      // parentheses: (9G) reads G, then 9.
      {"1(9G) MAIN ST", 2, 0, 19},
      {"1(8G) MAIN ST", 2, 0, 1},
      {"1(B8) MAIN ST", 2, 0, 18},
      {"(8B)1 MAIN ST", 2, 0, 81},
  };
  SavedOptions saved;
  for (const auto& c : cases) {
    // Only the two A - 12 rows depend on this option: with it the number behind the separate
    // letter is found, without it the answer is 99.
    lookupOptions.Set(Option::kSuffixAndUnitRules, static_cast<std::uint8_t>(c.option35));
    LastLineEngine engine({c.line});
    ASSERT_TRUE(engine.scanned) << c.line;
    EXPECT_EQ(engine.SecondControl().DeliveryPointFromLine(0, c.kind), c.point) << c.line << " kind " << c.kind;
  }
  LastLineEngine engine({"125 MAIN ST"});
  for (const int line : {-1, 1, 6, 99}) EXPECT_EQ(engine.SecondControl().DeliveryPointFromLine(line, 2), 99) << line;
}

}  // namespace
}  // namespace tarnwicktest
