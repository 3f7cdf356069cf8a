// Rural-route and highway-contract matching over written route data: the
// route entries that fit the request, their box ranges and the result
// chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "control/line_kind/line_kind_stage.h"
#include "control/route_matching.h"
#include "control/written_route.h"
#include "database/access/six_bit_code.h"
#include "lookup/bfbuf.h"
#include "lookup/zip5.h"
#include "street/secondary/secondary_number_format.h"
#include "street_start_fixture.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_directory.h"

namespace {

using testkit::ByteVector;
using testkit::RouteBoxEntry;
using tarnwicktest::RouteOf;

// 15201: route 2 with boxes 1-99 (0101) and 120 (0102), contract 1 with
// boxes 1-9 (0201), route 3 without boxes (0300), routes 22 and 222, a
// route 4 without add-on (0xE4), two routes 7 (0701 and 0702); 15202:
// 31 routes 9; 15203: route 5 with ranges 10-20 (0501) and 11-50 (0502);
// 15204 the same ranges both with 0501.
testkit::DirectoryDescription RouteDirectory() {
  // The ZIP Codes keep conflicting data apart, so a case picks its situation by ZIP Code alone.
  // 15209 is left out on purpose: the case for a ZIP Code without route data asks for it and
  // expects -1.
  testkit::DirectoryDescription d;
  d.format = 6;
  d.cycle = 11;
  testkit::DirectoryRuralRoutes first;
  // RouteOf takes the add-on as its high and low byte, so 0x01, 0x00 is add-on 100. That is the
  // answer expected for box 150, which lies in neither 1-99 nor 120.
  first.routes = {RouteOf(false, 2, 0x01, 0x00,
                        {RouteBoxEntry(0x0101, 0x03, {"1", "99"}), RouteBoxEntry(0x0102, 0x01, {"120"})}),
                  RouteOf(true, 1, 0x02, 0x00, {RouteBoxEntry(0x0201, 0x03, {"1", "9"})}),
                  RouteOf(false, 3, 0x03, 0x00),
                  RouteOf(false, 22, 0x22, 0x00),
                  RouteOf(false, 222, 0x02, 0x22),
                  RouteOf(false, 4, 0x12, 0xE4),
                  RouteOf(false, 7, 0x07, 0x01),
                  RouteOf(false, 7, 0x07, 0x02)};
  testkit::DirectoryRuralRoutes many;
  // The routes differ only in the low add-on byte, 0x00 to 0x1E. With 31 of them the walk is
  // expected to answer 0 with word 164, as for a number that isn't there, and not the tie word 160
  // that the two routes 7 give.
  for (int i = 0; i < 31; ++i) many.routes.push_back(RouteOf(false, 9, 0x09, static_cast<std::uint8_t>(i)));
  testkit::DirectoryRuralRoutes ranges;
  ranges.routes = {RouteOf(false, 5, 0x05, 0x00,
                         {RouteBoxEntry(0x0501, 0x03, {"10", "20"}), RouteBoxEntry(0x0502, 0x03, {"11", "50"})})};
  testkit::DirectoryRuralRoutes shared;
  shared.routes = {RouteOf(false, 5, 0x05, 0x00,
                         {RouteBoxEntry(0x0501, 0x03, {"10", "20"}), RouteBoxEntry(0x0501, 0x03, {"11", "50"})})};
  d.zips = {{.zip = 15201, .routes = first},
            {.zip = 15202, .routes = many},
            {.zip = 15203, .routes = ranges},
            {.zip = 15204, .routes = shared}};
  return d;
}

// Writes text as one encoded character per position. The zero fill ends the pattern after the text
// and clears what a longer earlier one left behind. The text must not be longer than kTextBytes,
// since the loop indexes by its length.
void SetPattern(std::array<std::uint8_t, RouteRequest::kTextBytes>& out, const std::string& text) {
  out.fill(0);
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = EncodeInputCharacter(static_cast<unsigned char>(text[i]));
}

// Puts a route request straight into the engine's work area, without an address line. Ask has to
// run before WalkRuralRouteBlocks or MatchRuralRouteForZip, which take the request from there.
class RouteEngine : public ZIP5 {
 public:
  // The reference returned is the engine's own work area, not a copy, so a test reads the outcome
  // through it after the match. It is valid only as long as the engine.
  RouteWorkspace& Ask(int type, int kind, const std::string& number, const std::string& box, std::int32_t zip) {
    RouteWorkspace& route = BinaryWorkspace().route;
    // The reset has to come before the fields are set; it also drops the results of an earlier
    // request.
    route = RouteWorkspace{};
    route.request.type = type;
    route.request.kindCode = kind;
    SetPattern(route.request.number, number);
    route.request.numberLength = static_cast<int>(number.size());
    SetPattern(route.request.boxDigits, box);
    SetPattern(route.request.boxLetters, box);
    route.request.boxLength = static_cast<int>(box.size());
    // With the old keys cleared, the walk visits just the ZIP Code asked for.
    BinaryWorkspace().zipBlocks.Clear();
    LineKind().AddZipBlockKey(zip);
    return route;
  }
};

TEST(RuralRouteWalkTest, RoutesAndBoxesGiveTheirAddOnsOrSayWhyNot) {
  tarnwicktest::WrittenImages images(RouteDirectory());
  const struct {
    const char* name;
    int type;
    // In the type 12 cases, 2 accepts rural routes only and 4 accepts contracts too: number 1, box
    // 5 fails with 2 but finds contract 1 with 4.
    int kind;
    std::string number;
    std::string box;
    std::int32_t zip;
    // 36 when a box record matched, 20 when only the route did, 0 when nothing was chosen, -1 when
    // the ZIP Code has no route data.
    int answer;
    // Tells the two kinds of 0 apart: 160 for a tie, 164 for no fitting route. It is 0 with the
    // other answers.
    std::int32_t word;
    // The stored hexadecimal digits read as a decimal number: 0x0101 is expected as 101, 0x2200 as
    // 2200.
    std::int32_t addOn;
    // 1 whenever the route alone answers, even if the request had no box.
    int unconfirmed;
    std::int32_t deliveryPoint;  // the box's two-digit code; -1 for the route alone
  } cases[] = {
      {"RR 2 BOX 15: the box range", 12, 2, "2", "15", 15201, 36, 0, 101, 0, 15},
      {"RR 2 BOX 120: the single box", 12, 2, "2", "120", 15201, 36, 0, 102, 0, 20},
      {"RR 2 BOX 150: the route's own add-on", 12, 2, "2", "150", 15201, 20, 0, 100, 1, -1},
      {"RR 3 BOX 15: a route without boxes", 12, 2, "3", "15", 15201, 20, 0, 300, 1, -1},
      {"HC 1 BOX 5", 11, 2, "1", "5", 15201, 36, 0, 201, 0, 5},
      {"a contract is no rural route", 12, 2, "1", "5", 15201, 0, 164, 0, 0, -1},
      {"any route type", 12, 4, "1", "5", 15201, 36, 0, 201, 0, 5},
      {"two digits never match three", 12, 2, "22", "", 15201, 20, 0, 2200, 1, -1},
      {"three digits", 12, 2, "222", "", 15201, 20, 0, 222, 1, -1},
      {"a route without add-on", 12, 2, "4", "", 15201, 20, 0, 10001, 1, -1},
      {"two routes 7 tie", 12, 2, "7", "", 15201, 0, 160, 0, 0, -1},
      {"31 routes in one ZIP Code count as none", 12, 2, "9", "", 15202, 0, 164, 0, 0, -1},
      {"no route 6", 12, 2, "6", "", 15201, 0, 164, 0, 0, -1},
      {"a ZIP Code without route data", 12, 2, "2", "15", 15209, -1, 0, 0, 0, -1},
      {"two ranges holding the box", 12, 2, "5", "15", 15203, 36, 0, 501, 0, 15},
  };
  for (const auto& c : cases) {
    RouteEngine engine;
    RouteWorkspace& route = engine.Ask(c.type, c.kind, c.number, c.box, c.zip);
    EXPECT_EQ(engine.LineKind().WalkRuralRouteBlocks(), c.answer) << c.name;
    EXPECT_EQ(route.resultWord, c.word) << c.name;
    // For 0 and -1 the remaining columns are only fillers and aren't compared.
    if (c.answer <= 0) continue;
    EXPECT_EQ(route.foundZip, c.zip) << c.name;
    EXPECT_EQ(route.foundAddOn, c.addOn) << c.name;
    EXPECT_EQ(route.secondaryUnconfirmed, c.unconfirmed) << c.name;
    EXPECT_EQ(route.foundDeliveryPoint, c.deliveryPoint) << c.name;
    // The box delivered to: the input's box, never the low end of the
    // range that holds it.
    EXPECT_EQ(std::string(route.outputBoxText.data(), strnlen(route.outputBoxText.data(), route.outputBoxText.size())),
              c.box)
        << c.name;
  }
}

TEST(RuralRouteWalkTest, RangesHoldingTheBoxAreCollectedByAddOn) {
  tarnwicktest::WrittenImages images(RouteDirectory());
  const struct {
    std::int32_t zip;
    std::size_t collected;
  } cases[] = {
      // Box 15 lies in 10-20 and in 11-50: with add-ons that differ the
      // second is collected too, with the first range's add-on; with one
      // add-on only the first.
      {15203, 2},
      {15204, 1},
  };
  for (const auto& c : cases) {
    RouteEngine engine;
    RouteWorkspace& route = engine.Ask(12, 2, "5", "15", c.zip);
    // Calls the match for one ZIP Code directly, so the collected list is checked without the walk
    // over the ZIP keys.
    EXPECT_EQ(engine.LineKind().MatchRuralRouteForZip(c.zip), 36) << c.zip;
    // The size has to hold first: over an empty list the loop below would pass without checking
    // anything.
    ASSERT_EQ(route.results.size(), c.collected) << c.zip;
    for (const RouteResult& r : route.results) EXPECT_EQ(r.addOn, 501) << c.zip;
    EXPECT_EQ(route.foundAddOn, 501) << c.zip;
    EXPECT_EQ(route.foundDeliveryPoint, 15) << c.zip;
  }
}

TEST(RuralRouteWalkTest, TheInputsAddOnStopsTheWalk) {
  tarnwicktest::WrittenImages images(RouteDirectory());
  RouteEngine engine;
  RouteWorkspace& route = engine.Ask(12, 2, "2", "15", 15201);
  route.request.addOnGiven = 1;
  route.request.addOns.present = 1;
  route.request.addOns.addOnCount = 1;
  // The add-on given is 0101, the one of the box range 1-99, in the same two bytes as in the
  // directory.
  route.request.addOns.addOns[0][0] = 0x01;
  route.request.addOns.addOns[0][1] = 0x01;
  EXPECT_EQ(engine.LineKind().MatchRuralRouteForZip(15201), 36);
  EXPECT_EQ(route.foundAddOn, 101);
  // The request is still in place from the match before, so this shows that an earlier success
  // doesn't hide a ZIP Code without route data.
  EXPECT_EQ(engine.LineKind().MatchRuralRouteForZip(15209), -1);
}

// A collected box range leaves its raw low and high values and the box's
// two-digit code in the work area, and with option 25 the record's flag
// bit 4 in the result block.
TEST(RuralRouteWalkTest, AMatchedBoxRangeIsRecordedInTheWorkArea) {
  testkit::DirectoryDescription d;
  d.format = 6;
  d.cycle = 11;
  testkit::DirectoryRuralRoutes routes;
  // The flag byte 0x13 is the 0x03 of the ranges in RouteDirectory plus bit 4 (0x10). Those ranges
  // lack the bit, so they couldn't show the option's effect.
  routes.routes = {RouteOf(false, 2, 0x01, 0x00, {RouteBoxEntry(0x0101, 0x13, {"10", "99"})})};
  d.zips = {{.zip = 15201, .routes = routes}};
  tarnwicktest::WrittenImages images(d);
  for (const int option : {0, 1}) {
    SCOPED_TRACE(option);
    // Declared before the engine, so the option is set when the engine is built and outlasts it.
    tarnwicktest::ScopedOptions option25(std::map<Option, int>{{Option::kZipMove, option}});
    RouteEngine engine;
    engine.Ask(12, 2, "2", "15", 15201);
    EXPECT_EQ(engine.LineKind().MatchRuralRouteForZip(15201), 36);
    EXPECT_EQ(engine.Bfbuf().route_block.boxRecordFlag, option != 0 ? 0x10 : 0);
    const BinaryMatchWorkspace& work = engine.BinaryWorkspace();
    // The code comes from box 15 itself, not from the low end 10 of the range.
    EXPECT_EQ(work.boxTwoDigitCode, 15);
    const ByteVector low = testkit::TarnwickCountedText("10");
    const ByteVector high = testkit::TarnwickCountedText("99");
    // Only as many bytes as the counted text has are compared; what follows it in the area is left
    // open.
    EXPECT_TRUE(std::equal(low.begin(), low.end(), work.headArea.begin() + kWorkspaceRawLow));
    EXPECT_TRUE(std::equal(high.begin(), high.end(), work.headArea.begin() + kWorkspaceRawHigh));
  }
}

TEST(RuralRouteWalkTest, PatternPositions) {
  // Pads with zeros to kTextBytes, the length the comparison is told, so it never reads beyond the
  // vector.
  const auto pattern = [](std::vector<std::uint8_t> bytes) {
    bytes.resize(RouteRequest::kTextBytes, 0);
    return bytes;
  };
  const struct {
    // Bytes with 0x80 set form a run of alternatives, closed by the one with 0xC0. A run fills one
    // position whatever its number of bytes, so in 1-or-7 followed by 2, the 2 is at position 1.
    std::vector<std::uint8_t> pattern;
    std::uint8_t character;
    // Matters when a run doesn't hold the character: 4 against a run of 1 and 7 gives 3 with flag
    // 0, as against 7 alone, and 2 with flag 1, as against 1 alone.
    int flag;
    int position;
    // 1 is equal, 2 above the pattern's character, 3 below it. 47 stands for no comparison: the
    // wildcard, a letter against a digit, or a position past the pattern's end.
    int answer;
  } cases[] = {
      {pattern({50, 51}), 50, 0, 0, 1},
      {pattern({50, 51}), 51, 0, 1, 1},
      {pattern({47, 51}), 50, 0, 0, 47},                  // the wildcard
      {pattern({55}), 50, 0, 0, 3},                      // 2 against 7: below
      {pattern({49}), 50, 0, 0, 2},
      {pattern({0x80 | 49, 0xC0 | 55, 50}), 55, 0, 0, 1},  // a run holding 7
      {pattern({0x80 | 49, 0xC0 | 55, 50}), 50, 0, 1, 1},  // the position after the run
      {pattern({0x80 | 49, 0xC0 | 55}), 52, 0, 0, 3},
      {pattern({0x80 | 49, 0xC0 | 55}), 52, 1, 0, 2},
      {pattern({5}), 50, 0, 0, 47},                      // a letter: not comparable with digits
      {pattern({}), 50, 0, 3, 47},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ComparePatternPosition(c.character, c.pattern.data(), RouteRequest::kTextBytes, c.flag, 1, c.position),
              c.answer)
        << static_cast<int>(c.character) << " at " << c.position;
}

}  // namespace
