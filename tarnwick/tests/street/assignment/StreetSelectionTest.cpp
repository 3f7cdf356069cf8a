// The selection of the current street's record over written street data:
// the record-type flags by record type, the failures with the status they
// leave, the flags kept between candidates, and the add-on of a street's
// header detail record in its inline and shared forms.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lookup/zip5.h"
#include "street/assignment/street_selection.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/street_search_input.h"
#include "street_data_fixture.h"

namespace tarnwicktest {
namespace {

using testkit::GrossNumbers0;
using testkit::StreetRecord;

// The directory below holds street data for this ZIP alone, so the next number up stands for a ZIP
// without any.
constexpr std::int32_t kSelectionZip = 15201;

// Streets 0-5: one record each of types 0, 1, 2 and 3, one of type byte
// 0x40, and a street listing 1265 records. Street 6's record: an inline
// header add-on 1234, a shared one (high byte 0x56, the shared entry's low
// byte 0x78), one of form 2, and a range of numbers.
testkit::DirectoryDescription SelectionDirectory() {
  StreetRecord header{};
  // HeaderAddOnsByTheirForm reads these ranges by position, so their order must match its expected
  // values. The second one's 5678 is put together from the flags byte 0x56 and the shared entry's
  // 0x78; the third, with two sub-ranges, gives 0.
  header.ranges = {{.numbers = GrossNumbers0(0, 0), .addOn = 0x1234},
                   {.numbers = GrossNumbers0(0, 0), .flags = 0x56, .subRanges = {{0x100, 0x199, 0, 0, 0x78}}},
                   {.numbers = GrossNumbers0(0, 0), .flags = 0x56,
                    .subRanges = {{0x100, 0x199, 0, 0, 0x78}, {0x200, 0x299, 0, 0, 0x79}}},
                   {.numbers = GrossNumbers0(0x100, 0x198), .addOn = 0x4321}};
  testkit::DirectoryStreetBlock block;
  // A street's position here is the index that the tests pass, so a street put in anywhere but at
  // the end shifts the tables and the fixed index 6.
  block.streets = {{{{"NUM"}}, {{.grossType = 0}}},  {{{"GRID"}}, {{.grossType = 1}}},
                   {{{"TEXT"}}, {{.grossType = 2}}}, {{{"FRAC"}}, {{.grossType = 3}}},
                   {{{"BAD"}}, {{.grossType = 4}}},  {{{"MANY"}}, {{.suffix = 4}}, 1265},
                   {{{"HEAD"}}, {header}}};
  testkit::DirectoryDescription d;
  d.zips = {{.zip = kSelectionZip, .streets = testkit::DirectoryStreetData{.block = block}}};
  return d;
}

// One engine runs through all the cases of a storage mode, so a failure also has to replace what
// an earlier success left in the selection and the flags.
TEST(StreetSelectionTest, RecordTypesSetTheirFlagAndFailuresLeaveTheirStatus) {
  const struct {
    std::int32_t zip, street;
    std::int32_t result;
    std::int32_t highrise, grid, text;
  } cases[] = {
      {kSelectionZip, 0, 0, 1, 0, 0},   {kSelectionZip, 1, 0, 0, 1, 0},  {kSelectionZip, 2, 0, 0, 0, 1},
      {kSelectionZip, 3, 0, 1, 0, 0},   {kSelectionZip, 4, -7, 0, 0, 0}, {kSelectionZip, 5, -3, 0, 0, 0},
      {kSelectionZip, 99, -4, 0, 0, 0}, {kSelectionZip, -1, -4, 0, 0, 0}, {kSelectionZip + 1, 0, -2, 0, 0, 0},
  };
  for (const bool onDemand : {false, true}) {
    // Declared before the engine, so the written data is destroyed after it.
    const WrittenStreetData data(SelectionDirectory(), onDemand);
    ZIP5 engine;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(onDemand ? "on demand, " : "in memory, ") + std::to_string(c.zip) + " street " +
                   std::to_string(c.street));
      StreetSearchInput input;
      // Left from the street before.
      input.streetHighriseFlag = 1;
      // The flags start set and the lengths start at 3 and 7, values no case expects back. The
      // failing cases expect the same cleared state, so the reset may not depend on a record being
      // found.
      input.statistics.gridSeen = input.statistics.textSeen = 1;
      input.statistics.gridLeastDigits = input.statistics.textLeastLength = 3;
      input.statistics.gridMostDigits = input.statistics.textMostLength = 7;
      BinaryMatchWorkspace& w = engine.BinaryWorkspace();
      w.zip = c.zip;
      w.streetIndex = c.street;
      // 55 is none of the expected results, so a success has to write its 0 as well.
      w.status = 55;
      // The key and second word start at values other than 0x999999 and 0, to show that they are
      // reset on success and failure alike.
      engine.Zip4Assignment().streetSelection.key = 1;
      engine.Zip4Assignment().streetSelection.secondWord = 2;
      EXPECT_EQ(engine.Zip4Assignment().SelectStreetRecord(input), c.result);
      EXPECT_EQ(w.status, c.result);
      EXPECT_EQ(engine.Zip4Assignment().streetSelection.key, 0x999999u);
      EXPECT_EQ(engine.Zip4Assignment().streetSelection.secondWord, 0u);
      EXPECT_EQ(input.streetHighriseFlag, c.highrise);
      EXPECT_EQ(input.statistics.gridSeen, c.grid);
      EXPECT_EQ(input.statistics.textSeen, c.text);
      // After the selection the least values (10) lie above the most values (1): no length has
      // been taken in yet.
      EXPECT_EQ(input.statistics.gridLeastDigits, 10);
      EXPECT_EQ(input.statistics.textLeastLength, 10);
      EXPECT_EQ(input.statistics.gridMostDigits, 1);
      EXPECT_EQ(input.statistics.textMostLength, 1);
      // A failed selection has no record to compare. After a success the database is asked by
      // street index alone, so this also relies on the call above having selected the ZIP; the two
      // pointers must be the same address, not just equal content.
      if (c.result == 0) {
        std::int32_t count = 0;
        EXPECT_EQ(engine.Zip4Assignment().streetSelection.record,
                  engine.Database().GetStreetListRecord(c.street, count, 0));
        EXPECT_EQ(engine.Zip4Assignment().streetSelection.recordCount, 1);
      }
    }
  }
}

TEST(StreetSelectionTest, KeptRecordTypeFlagsTellAChange) {
  ZIP5 engine;
  StreetSearchInput input;
  input.statistics.gridSeen = 1;
  // The return value tells whether a grid or text flag was among those saved; the high-rise flag
  // alone gives 0, as the end of this test shows.
  EXPECT_EQ(engine.Zip4Assignment().SaveRecordTypeFlags(input), 1);
  EXPECT_EQ(engine.Zip4Assignment().RecordTypeFlagsChanged(input), 0);
  const struct {
    std::int32_t highrise, grid, text, changed;
  } cases[] = {{0, 1, 0, 0}, {1, 1, 0, 1}, {0, 0, 0, 1}, {0, 1, 1, 1}};
  // Each case is compared with the state saved above, grid alone set. A difference in any one of
  // the three flags counts as a change, whether a flag was added or lost.
  for (const auto& c : cases) {
    StreetSearchInput now;
    now.streetHighriseFlag = c.highrise;
    now.statistics.gridSeen = c.grid;
    now.statistics.textSeen = c.text;
    EXPECT_EQ(engine.Zip4Assignment().RecordTypeFlagsChanged(now), c.changed) << c.highrise << c.grid << c.text;
  }
  StreetSearchInput plain;
  plain.streetHighriseFlag = 1;
  // The 0 returned here doesn't mean that nothing was saved: if the grid flag were still held, the
  // next comparison would report a change.
  EXPECT_EQ(engine.Zip4Assignment().SaveRecordTypeFlags(plain), 0);
  EXPECT_EQ(engine.Zip4Assignment().RecordTypeFlagsChanged(plain), 0);
}

TEST(StreetSelectionTest, HeaderAddOnsByTheirForm) {
  for (const bool onDemand : {false, true}) {
    SCOPED_TRACE(onDemand ? "on demand" : "in memory");
    const WrittenStreetData data(SelectionDirectory(), onDemand);
    ZIP5 engine;
    AmsDatabase& database = engine.Database();
    // The street list lookup below takes no ZIP, so the ZIP has to be selected first.
    ASSERT_NE(database.SelectZipStreetHeader(kSelectionZip), nullptr);
    std::int32_t count = 0, details = 0;
    const std::uint8_t* first = database.GetDetailRecord(database.GetStreetListRecord(6, count, 0), details);
    ASSERT_NE(first, nullptr);
    // The loop below steps over four detail records, so a shorter list must stop the test here.
    ASSERT_EQ(details, 4);
    const std::int32_t expected[] = {1234, 5678, 0, 4321};
    // Detail records lie 12 bytes apart, which puts the fourth at offset 36.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(DetailRecordAddOn(database, first + 12 * k), expected[k]) << k;
    EXPECT_EQ(DetailRecordAddOn(database, nullptr), 0);
  }
}

// The input's number with one packed reading run and one class per
// character.
StreetSearchInput SelectionNumberOf(const std::vector<std::vector<std::uint8_t>>& runs, const std::vector<std::uint8_t>& classes) {
  StreetSearchInput input;
  for (const auto& run : runs) {
    for (std::size_t i = 0; i < run.size(); ++i) {
      std::uint8_t byte = run[i];
      // A run of several readings is marked at its ends: 0x40 on the first byte, 0x80 on the last,
      // while a single reading stays bare. The readings 34 and 53 become 0x62 and 0xB5. Readings
      // must stay below 0x40 or they would run into the marks.
      if (run.size() > 1 && i == 0) byte |= 0x40;
      if (run.size() > 1 && i + 1 == run.size()) byte |= 0x80;
      input.packedNumberText.push_back(byte);
    }
  }
  for (std::size_t i = 0; i < classes.size(); ++i) input.textClasses[i] = classes[i];
  // The length counts characters, not packed bytes: a 1 followed by "S or 5" has length 2 but
  // three bytes.
  input.numberLength = static_cast<std::int32_t>(runs.size());
  return input;
}

// The delivery point comes from the last two digits that stand together. A letter at the end is
// passed over (12A gives 12), while one between digits cuts the number (1A2 gives 2). Without a
// digit the result is 99.
TEST(StreetSelectionTest, DeliveryPointsFromTheHouseNumbersLastDigits) {
  // Digit readings are coded as 48 plus the digit, so 5 is 53.
  constexpr std::uint8_t d0 = 48, kA = 1, kS = 34, kUnknown = 47;
  const struct {
    const char* name;
    std::vector<std::vector<std::uint8_t>> runs;
    std::vector<std::uint8_t> classes;
    std::int32_t deliveryPoint;
  } cases[] = {
      {"1234", {{d0 + 1}, {d0 + 2}, {d0 + 3}, {d0 + 4}}, {1, 1, 1, 1}, 34},
      {"12A", {{d0 + 1}, {d0 + 2}, {kA}}, {1, 1, 2}, 12},
      {"5", {{d0 + 5}}, {1}, 5},
      {"no number", {}, {}, 99},
      {"A", {{kA}}, {2}, 99},
      {"1A2", {{d0 + 1}, {kA}, {d0 + 2}}, {1, 2, 1}, 2},
      {"1 and S or 5", {{d0 + 1}, {kS, d0 + 5}}, {1, 1}, 15},
      {"3 or 8", {{d0 + 3, d0 + 8}}, {1}, 3},
      {"unreadable digit", {{d0 + 1}, {kUnknown}}, {1, 1}, -1},
      {"S or A taken as a digit", {{kS, kA}}, {1}, -1},
  };
  // A character of class 1 has to yield a digit: the first digit among its readings is taken, so
  // "S or 5" counts as 5 and "3 or 8" as 3. If it has none, the result is -1 rather than 99.
  for (const auto& c : cases) EXPECT_EQ(HouseNumberDeliveryPoint(SelectionNumberOf(c.runs, c.classes)), c.deliveryPoint) << c.name;
}

}  // namespace
}  // namespace tarnwicktest
