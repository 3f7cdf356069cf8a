// The secondary walk over written blocks of secondary records: unit ranges
// and single units, designator 149, the strict pass forgetting loose
// matches, the input's own add-on, option 35, default unit records, the
// range-run and unit-count limits and the matched-record list.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lookup/lookup_options.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "result/inquiry/address_record.h"
#include "secondary_block_fixture.h"
#include "street/secondary/secondary_stage.h"
#include "street_data_fixture.h"

namespace tarnwicktest {
namespace {
// Checks process_room_binary against small blocks of records that the tests write themselves.
// WalkBlock carries the data through: it writes one block as a directory, selects the ZIP's street
// header, fetches the group, stores the readings in the matcher, runs the walk and copies the
// outcome and the pool's keys into a RoomWalkRun. The collecting option is no argument of
// WalkBlock, so the tests set it with an OptionScope before they call. Add-ons are written as four
// packed digits and come back in the detail as integers: 0x0405 is expected as 405.
constexpr std::uint8_t kExclusiveCode = 149;

// Rows are filled by position, so a field inserted before score would shift the values of the
// existing rows. Rows that leave out score and text expect add-on 0 or found 1, and for those the
// loop does not compare the two defaults.
struct RoomRow {
  const char* name;
  std::vector<testkit::StreetHoldout> block;
  std::vector<StreetChoice> readings;
  bool collect;
  std::uint16_t inputAddOn;  // 0: none read
  std::uint32_t addOn;
  // In these rows found is 1 only where the input's add-on confirms a record, and defaultOut is 1
  // only where a matching record written with firm = true was met.
  std::int32_t found, defaultOut;
  std::int32_t score = -1;
  std::string text = "";
};

// One walk of the row's readings over its block.
struct RoomWalkRun {
  StreetRecordDetail result;
  // The rows expect 0 or 1 here, so a start value of -5 makes a walk that leaves one of them
  // unwritten fail the comparison.
  std::int32_t found = -5, defaultOut = -5;
  StreetCandidate best;
  std::int32_t keyCount = 0;
  std::vector<std::int32_t> keys;
};

// Pass an engine when the test must prepare its lookup context or read it after the walk; without
// one the walk gets a fresh engine and carries no state from an earlier call.
RoomWalkRun WalkBlock(const std::vector<testkit::StreetHoldout>& block, const std::vector<StreetChoice>& readings,
                      std::uint16_t inputAddOn = 0, ZIP5* given = nullptr) {
  const WrittenStreetData data(SecondaryBlockDirectory({block}), false);
  std::unique_ptr<ZIP5> own;
  // The assignment yields own itself, which is then dereferenced, so a new engine is made only
  // when none was given, and own keeps it alive until the return.
  ZIP5& engine = given != nullptr ? *given : *(own = std::make_unique<ZIP5>());
  // EXPECT is used because gtest's ASSERT macros return without a value, which a function
  // returning RoomWalkRun does not allow.
  EXPECT_NE(engine.Database().SelectZipStreetHeader(kSecondaryBlockZip), nullptr);
  std::int32_t count = 0;
  const std::uint8_t* group = SecondaryGroup(engine.Database(), 0, count);
  EXPECT_NE(group, nullptr);
  // The readings reach the walk through the matcher's choices, not as arguments, so they must be
  // in place before process_room_binary is called.
  engine.CandidateMatcher().choices = readings;
  // The input's add-on is stored as two packed bytes, high byte first: 0x0802 becomes 0x08 and
  // 0x02. With 0 the buffer stays as the engine has it.
  if (inputAddOn != 0) {
    engine.Afbuf().addon_read = 1;
    engine.Afbuf().addon_count = 1;
    engine.Afbuf().addon_packed[0][0] = static_cast<std::uint8_t>(inputAddOn >> 8);
    engine.Afbuf().addon_packed[0][1] = static_cast<std::uint8_t>(inputAddOn);
  }
  RoomWalkRun run;
  // 0xABCD is no packed decimal number and no test record uses it, so finding it after the walk
  // means that the best candidate was not replaced.
  run.best.addOnCode = 0xABCD;
  run.result =
      engine.Secondary().process_room_binary(group, count, kSecondaryBlockZip, run.found, run.defaultOut, "", run.best);
  const StreetCandidatePool& pool = engine.CandidatePool();
  run.keyCount = pool.keyCount;
  // Only the first keyCount entries are copied. The copy is needed because the pool belongs to the
  // engine, and an engine made here is destroyed on return.
  run.keys.assign(pool.keys.begin(), pool.keys.begin() + pool.keyCount);
  return run;
}

TEST(ProcessRoomBinaryTest, ReadingsAgainstUnitsAndRanges) {
  // The two rows with records of designators 0x85 and 149 differ only in the reading: designator
  // 149 admits the second record alone and gives 606, while 0x85 admits both and then prefers its
  // own, 505.
  const RoomRow rows[] = {
      {"0100-0199 holds 0150", {{.addOn = 0x0101, .secondaryLow = "0100", .secondaryHigh = "0199"}},
       {SecondaryReading("0150")}, true, 0, 101, 0, 0, 25, "0150"},
      {"A-F holds C", {{.addOn = 0x0202, .secondaryLow = "A", .secondaryHigh = "F"}}, {SecondaryReading("C")}, true,
       0, 202, 0, 0, 75, "C"},
      {"A-F takes the doubtful C-or-G as C", {{.addOn = 0x0202, .secondaryLow = "A", .secondaryHigh = "F"}},
       {SecondaryReading("[CG]")}, true, 0, 202, 0, 0, 75, "C"},
      {"12A-12F holds 12C", {{.addOn = 0x0303, .secondaryLow = "12A", .secondaryHigh = "12F"}},
       {SecondaryReading("12C")}, true, 0, 303, 0, 0, 23, "12C"},
      {"a single unit", {{.addOn = 0x0404, .secondaryLow = "7"}, {.addOn = 0x0405, .secondaryLow = "5"}},
       {SecondaryReading("5")}, true, 0, 405, 0, 0, 5, "5"},
      {"0100-0199 does not hold 0250", {{.addOn = 0x0101, .secondaryLow = "0100", .secondaryHigh = "0199"}},
       {SecondaryReading("0250")}, true, 0, 0, 0, 0},
      {"no readings", {{.addOn = 0x0101, .secondaryLow = "5"}}, {}, true, 0, 0, 0, 0},
      {"a reading of eleven positions is removed", {{.addOn = 0x0101, .secondaryLow = "1", .secondaryHigh = "9"}},
       {SecondaryReading("12345678901")}, true, 0, 0, 0, 0},
      {"a low value without characters is passed over", {{.addOn = 0x0404, .secondaryLow = ""}},
       {SecondaryReading("5")}, true, 0, 0, 0, 0},
      {"designator 149 needs a record of 149",
       {{.addOn = 0x0505, .secondaryLow = "5", .designator = 0x85},
        {.addOn = 0x0606, .secondaryLow = "5", .designator = kExclusiveCode}},
       {SecondaryReading("5", kExclusiveCode)}, true, 0, 606, 0, 0, 5, "5"},
      {"another designator takes both records; the one it agrees with is chosen",
       {{.addOn = 0x0505, .secondaryLow = "5", .designator = 0x85},
        {.addOn = 0x0606, .secondaryLow = "5", .designator = kExclusiveCode}},
       {SecondaryReading("5", 0x85)}, true, 0, 505, 0, 0, 5, "5"},
      {"two units no designator tells apart", {{.addOn = 0x0505, .secondaryLow = "5"}, {.addOn = 0x0606, .secondaryLow = "5"}},
       {SecondaryReading("5", 0x85)}, true, 0, 0, 0, 0},
      {"a strict unit after a loose default range forgets it",
       {{.addOn = 0x0701, .firm = true, .secondaryLow = "12A", .secondaryHigh = "12F"},
        {.addOn = 0x0702, .secondaryLow = "A12"}},
       {SecondaryReading("A12")}, true, 0, 702, 0, 0, 12, "A12"},
      {"the loose default range alone", {{.addOn = 0x0701, .firm = true, .secondaryLow = "12A", .secondaryHigh = "12F"}},
       {SecondaryReading("A12")}, true, 0, 0, 0, 1},
      {"the input's add-on confirms the unit at once",
       {{.addOn = 0x0801, .secondaryLow = "1", .secondaryHigh = "9"}, {.addOn = 0x0802, .secondaryLow = "5"}},
       {SecondaryReading("5")}, false, 0x0802, 802, 1, 0},
      {"the input's add-on confirms a record's second add-on",
       {{.addOn = 0x0801, .secondaryLow = "5", .addOnHigh = 0x0809}}, {SecondaryReading("5")}, false, 0x0809, 809, 1,
       0},
      {"option 35 off collects nothing else",
       {{.addOn = 0x0801, .secondaryLow = "1", .secondaryHigh = "9"}, {.addOn = 0x0802, .secondaryLow = "5"}},
       {SecondaryReading("5")}, false, 0, 0, 0, 0},
      {"option 35 on collects the unit",
       {{.addOn = 0x0801, .secondaryLow = "1", .secondaryHigh = "9"}, {.addOn = 0x0802, .secondaryLow = "5"}},
       {SecondaryReading("5")}, true, 0, 802, 0, 0, 5, "5"},
      {"a default unit record is noted, not collected", {{.addOn = 0x0901, .firm = true, .secondaryLow = "5"}},
       {SecondaryReading("5")}, true, 0, 0, 0, 1},
  };
  for (const RoomRow& row : rows) {
    SCOPED_TRACE(row.name);
    const OptionScope collect(Option::kSuffixAndUnitRules, row.collect ? 1 : 0);
    const RoomWalkRun run = WalkBlock(row.block, row.readings, row.inputAddOn);
    EXPECT_EQ(run.result.addOn, row.addOn);
    EXPECT_EQ(run.found, row.found);
    EXPECT_EQ(run.defaultOut, row.defaultOut);
    // Without a chosen add-on there is no score to compare, and the rows confirmed by the input's
    // add-on state none.
    if (row.addOn == 0 || row.found != 0) continue;
    EXPECT_EQ(run.result.remainderScore, row.score);
    EXPECT_EQ(run.result.remainderText, row.text);
  }
}

TEST(ProcessRoomBinaryTest, OneDefaultUnitRecordGivesTheBestCandidateAndTwoDoNot) {
  const OptionScope collect(Option::kSuffixAndUnitRules, 1);
  const RoomWalkRun one = WalkBlock({{.addOn = 0x0901, .firm = true, .secondaryLow = "5"}}, {SecondaryReading("5")});
  // The candidate keeps the packed form 0x0901, unlike the detail, whose add-on is an integer.
  EXPECT_EQ(one.best.addOnCode, 0x0901u);
  EXPECT_EQ(one.best.isDefault, 1);
  const RoomWalkRun two = WalkBlock({{.addOn = 0x0901, .firm = true, .secondaryLow = "5"},
                                     {.addOn = 0x0902, .firm = true, .secondaryLow = "5"}},
                                    {SecondaryReading("5")});
  // With two default records neither becomes the best candidate, so the marker from WalkBlock is
  // still there, although defaultOut still reports that a default was seen.
  EXPECT_EQ(two.best.addOnCode, 0xABCDu);
  EXPECT_EQ(two.defaultOut, 1);
}

TEST(ProcessRoomBinaryTest, AWalkStopsAfterFourRangeRecords) {
  const OptionScope collect(Option::kSuffixAndUnitRules, 1);
  std::vector<testkit::StreetHoldout> block;
  // Six ranges, all holding 5, are more than the limit of four, so it is the limit and not the end
  // of the block that ends the report.
  for (std::uint16_t k = 0; k < 6; ++k) {
    block.push_back({.addOn = static_cast<std::uint16_t>(0x1001 + k), .secondaryLow = "1", .secondaryHigh = "9"});
  }
  ZIP5 engine;
  engine.lookupContext.rangeRecords = std::make_shared<vqm::AddressRecordList>();
  engine.lookupContext.rangeRecords->push_back(std::make_shared<vqm::AddressRecord>());
  // A range is reported under the last primary range of the last address record, so list, record
  // and one primary range must exist before the walk.
  engine.lookupContext.rangeRecords->back()->ranges.resize(1);
  WalkBlock(block, {SecondaryReading("5")}, 0, &engine);
  const auto& reported = engine.lookupContext.rangeRecords->back()->ranges.back().subRanges;
  ASSERT_EQ(reported.size(), 4u);
  EXPECT_EQ(reported[0].value1, 1001);
  EXPECT_EQ(reported[3].value1, 1004);
  EXPECT_EQ(reported[3].lowText, "1");
  EXPECT_EQ(reported[3].highText, "9");
}

TEST(ProcessRoomBinaryTest, MatchedUnitRecordsAreListedUpToSixtyFour) {
  const OptionScope collect(Option::kSuffixAndUnitRules, 1);
  std::vector<testkit::StreetHoldout> block;
  for (std::uint16_t k = 0; k < 40; ++k) {
    block.push_back({.addOn = static_cast<std::uint16_t>(0x2000 + k), .secondaryLow = "5"});
  }
  // Each unit after the first adds 2 to the unit count: the walk of one
  // reading stops after 33 records, so two readings try 66 entries.
  const RoomWalkRun run = WalkBlock(block, {SecondaryReading("5"), SecondaryReading("5")});
  // 33 keys come from the first reading and 31 from the second; the last two of the 66 tries find
  // the list full. The check is an ASSERT because the indexes below rely on it.
  ASSERT_EQ(run.keyCount, 64);
  // Each record's data is its two-byte text "5": keys are offsets 0, 2, ...
  EXPECT_EQ(run.keys[32], 64);
  // The second reading starts again at the first record, so entry 33 is offset 0 and entry 63 is
  // record 30, offset 60.
  EXPECT_EQ(run.keys[33], 0);
  EXPECT_EQ(run.keys[63], 60);
  // Every unit is collected with its own add-on; the designator agreement
  // keeps the first, since the second unit's candidate lies after it.
  EXPECT_EQ(run.result.addOn, 2000u);
}

TEST(ProcessRoomBinaryTest, TheThirtyThirdMatchedRecordIsNoCandidate) {
  const OptionScope collect(Option::kSuffixAndUnitRules, 1);
  std::vector<testkit::StreetHoldout> block;
  for (std::uint16_t k = 0; k < 32; ++k) {
    block.push_back({.addOn = static_cast<std::uint16_t>(0x2000 + k), .secondaryLow = "5"});
  }
  // The only default record, with the lowest add-on, comes 33rd: it counts
  // as the one default, but the best candidate comes from the 32 before it.
  block.push_back({.addOn = 0x1000, .firm = true, .secondaryLow = "5"});
  const RoomWalkRun run = WalkBlock(block, {SecondaryReading("5")});
  EXPECT_EQ(run.defaultOut, 1);
  EXPECT_EQ(run.best.addOnCode, 0x2000u);
  EXPECT_EQ(run.best.isDefault, 0);
  // The key list has room for 64 and still takes the 33rd record, which the candidates no longer
  // do.
  EXPECT_EQ(run.keyCount, 33);
}

}  // namespace
}  // namespace tarnwicktest
