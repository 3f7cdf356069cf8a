// The ZIP+4 assignment over grid-number ranges: prefix and tail against
// the entries, lists whose add-ons disagree, add-ons confirmed by the input,
// and the printed range ends.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lookup/afbuf.h"
#include "street/assignment/zip4_assignment.h"
#include "street/ranges/grid_number_split.h"
#include "zip4_assignment_fixture.h"

namespace tarnwicktest {
namespace {

// Runs the ZIP+4 assignment against small test directories, with house numbers that mix letters
// and digits. GridStreets supplies two streets for the first three tests, while the two-slot test
// builds its own three records. These four wrap their directory in AssignmentStreets, whose engine
// keeps its workspace and candidate pool between calls, so a later Assign runs on what an earlier
// one left. The last test needs no directory and calls the splitting and formatting functions
// directly.
testkit::StreetGrossRange GridRange(const std::string& low, const std::string& high, std::uint16_t addOn) {
  // Add-ons are written with their decimal digits as hex digits, so 0x0500 comes back as 500.
  return {.numbers = testkit::GrossNumbers1(testkit::GridNumber(low), testkit::GridNumber(high)), .addOn = addOn,
          .flags = 0x30};
}

// Street 0: N123W400-N123W498 (0500) and N124W400-N124W498 (0600).
// Street 1: N123W400-N123W498 with a list of two entries holding 456.
testkit::DirectoryDescription GridStreets() {
  testkit::StreetRecord plain{};
  plain.grossType = 1;
  plain.ranges = {GridRange("N123W400", "N123W498", 0x0500), GridRange("N124W400", "N124W498", 0x0600)};
  testkit::StreetRecord listed{};
  listed.grossType = 1;
  listed.ranges = {GridRange("N123W400", "N123W498", 0)};
  // A listed add-on is joined from two bytes: 07 here gives the high digits and each entry's last
  // byte the low ones, so the entries stand for 701 and 702. Tail 420 lies only in the first, 456
  // in both.
  listed.ranges[0].flags = 0x07;
  listed.ranges[0].subRanges = {{0x400, 0x498, 0x30, 0, 0x01}, {0x450, 0x460, 0x30, 0, 0x02}};
  return AssignmentDirectory({plain, listed});
}

TEST(GridRangeAssignmentTest, PrefixAndTailChooseTheEntry) {
  AssignmentStreets streets(GridStreets());
  const struct {
    std::int32_t street;
    std::string number;
    int code;
    std::uint32_t addOn;
    std::int32_t matchCount;
  } cases[] = {
      {0, "N123W456", kZip4FromRange, 500, 1}, {0, "N124W456", kZip4FromRange, 600, 1},
      {0, "N123W498", kZip4FromRange, 500, 1}, {0, "N123W000", kNoZip4, 0, 0},
      {0, "N125W456", kNoZip4, 0, 0},          {0, "S123W456", kNoZip4, 0, 0},
      {1, "N123W420", kZip4FromRange, 701, 1},  // one list entry
      {1, "N123W456", kNoZip4, 701, 2},         // two list entries disagree
  };
  for (const auto& c : cases) {
    // A detail that already holds the same add-on and delivery point would make the range count as
    // the same address again and yield kNoZip4, so each case starts with an empty one.
    StreetRecordDetail detail;
    StreetSearchInput input = GridNumberInput(c.number);
    EXPECT_EQ(streets.Assign(c.street, detail, input), c.code) << c.number;
    // On a conflict the code is kNoZip4, yet the detail still holds the first entry's 701; the
    // add-on alone does not show success.
    EXPECT_EQ(detail.addOn, c.addOn) << c.number;
    // The count starts anew with each Assign: it is 0 for N123W000 right after three matches.
    EXPECT_EQ(streets.engine.CandidatePool().matchCount, c.matchCount) << c.number;
  }
}

TEST(GridRangeAssignmentTest, TheMatchedTextsAndTheDeliveryPoint) {
  AssignmentStreets streets(GridStreets());
  StreetRecordDetail detail;
  StreetSearchInput input = GridNumberInput("N123W456");
  ASSERT_EQ(streets.Assign(0, detail, input), kZip4FromRange);
  // Held by reference, so the later checks see the ends written by the second Assign.
  const BinaryMatchWorkspace& workspace = streets.engine.BinaryWorkspace();
  EXPECT_STREQ(workspace.matchedLow.data(), "N123W400");
  EXPECT_STREQ(workspace.matchedHigh.data(), "N123W498");
  EXPECT_STREQ(input.numberText.data(), "N123W456");
  EXPECT_EQ(detail.deliveryPoint, 56);
  // From a list the ends take the list entry's digits.
  StreetSearchInput listed = GridNumberInput("N123W420");
  ASSERT_EQ(streets.Assign(1, detail, listed), kZip4FromRange);
  EXPECT_STREQ(workspace.matchedLow.data(), "N123W400");
  EXPECT_STREQ(workspace.matchedHigh.data(), "N123W498");
}

TEST(GridRangeAssignmentTest, ReadingsOutsideTheStreetsDigitCountsAndConfirmedAddons) {
  AssignmentStreets streets(GridStreets());
  StreetRecordDetail detail;
  StreetSearchInput narrow = GridNumberInput("N123W456");
  // N123W456 has six digits but eight characters, and a limit of 7 already rules it out, so the
  // letters count too.
  narrow.statistics.gridMostDigits = 7;
  EXPECT_EQ(streets.Assign(0, detail, narrow), kNoZip4);
  StreetSearchInput none = GridNumberInput("N123W456");
  none.gridReadingCount = 0;
  EXPECT_EQ(streets.Assign(0, detail, none), kNoZip4);

  // The packed bytes 05 00 read as 0500, the add-on of the first range, so the confirmed bit joins
  // the range code.
  streets.engine.Afbuf().addon_count = 1;
  streets.engine.Afbuf().addon_packed[0][0] = 0x05;
  streets.engine.Afbuf().addon_packed[0][1] = 0x00;
  streets.engine.BinaryWorkspace().inputAddonCheck = 1;
  StreetRecordDetail confirmed;
  StreetSearchInput input = GridNumberInput("N123W456");
  EXPECT_EQ(streets.Assign(0, confirmed, input), kZip4FromRange | kZip4InputConfirmed);
  EXPECT_EQ(confirmed.addOn, 500u);
}

TEST(GridRangeAssignmentTest, ATwoSlotRecordsSecondSlotAnswersForTheNumber) {
  // Record 0: the base, 123 with add-on 4567 (naming its number). Record 1:
  // a two-slot grid record N123W400-N123W498 (0500), whose second slot,
  // record 2, refers to 123.
  testkit::StreetGrossRange named{.numbers = testkit::GrossNumbers0(0x123, 0x123), .addOn = 0x4567, .frm = true};
  testkit::StreetRecord base{};
  base.ranges = {named};
  testkit::StreetRecord twoSlot{.suffix = 1, .grossType = 1, .flags = 0x10};
  twoSlot.ranges = {GridRange("N123W400", "N123W498", 0x0500)};
  testkit::StreetRecord second{.suffix = 2, .flags = 0x40};
  // This slot sets no add-on, so 4567 can only come from the base record's entry for 123; it
  // replaces the 0500 of the matched range.
  second.ranges = {{.numbers = testkit::GrossNumbers0(0x123, 0x123), .flags = 0x30}};
  AssignmentStreets streets(AssignmentDirectory({base, twoSlot, second}));
  const struct {
    std::string number;
    int code;
    std::uint32_t addOn;
  } cases[] = {{"N123W456", kZip4FromDefault, 4567}, {"N124W456", kNoZip4, 0}};
  for (const auto& c : cases) {
    // The engine outlives the pass, so the result left by the previous case is cleared first.
    streets.engine.BinaryWorkspace().ChosenCandidate().assignmentResult = 0;
    StreetRecordDetail detail;
    StreetSearchInput input = GridNumberInput(c.number);
    EXPECT_EQ(streets.Assign(1, detail, input), c.code) << c.number;
    EXPECT_EQ(detail.addOn, c.addOn) << c.number;
  }
}

// The prefix runs through the last letter, with N packed as A and W as C, and the tail holds the
// digits after it. Without a letter the prefix is 0; with a letter at the end the tail is 0.
TEST(GridRangeAssignmentTest, SplitsAndPrintedEnds) {
  const struct {
    std::string number;
    std::uint64_t prefix, tail;
  } splits[] = {{"N123W456", 0xA123C, 0x456}, {"N1000", 0xA, 0x1000}, {"1234", 0, 0x1234}, {"W12N", 0xC12A, 0}};
  for (const auto& c : splits) {
    const StreetSearchInput input = GridNumberInput(c.number);
    const GridSplit split = SplitGridNumber(input.gridReadings[0].data());
    EXPECT_EQ(split.prefix, c.prefix) << c.number;
    EXPECT_EQ(split.tail, c.tail) << c.number;
  }
  // Replacing overwrites the last three digits, padded with zeros, and keeps those before them:
  // 0x005 turns N1000 into N1005.
  const struct {
    std::uint16_t tailEnd;
    bool replace;
    const char* text;
  } ends[] = {{0x005, true, "N1005"}, {0x050, true, "N1050"}, {0x498, true, "N1498"}, {0x498, false, "N1000"}};
  for (const auto& c : ends) {
    const StreetSearchInput input = GridNumberInput("N1000");
    std::array<char, 11> text{};
    FormatGridRangeEnd(input.gridReadings[0].data(), c.tailEnd, c.replace, text);
    EXPECT_STREQ(text.data(), c.text) << c.tailEnd;
  }
}

}  // namespace
}  // namespace tarnwicktest
