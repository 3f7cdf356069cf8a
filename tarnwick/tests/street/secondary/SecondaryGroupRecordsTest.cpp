// The scans of a written group of secondary records: whether it carries
// ranges, the record of a designator without a range, the building's plain
// record; and the list of visited record numbers.

#include <gtest/gtest.h>

#include <vector>

#include "lookup/zip5.h"
#include "secondary_block_fixture.h"
#include "street/binary/street_candidate_pool.h"
#include "street/secondary/secondary_stage.h"
#include "street_data_fixture.h"

namespace tarnwicktest {
namespace {

constexpr std::uint8_t kPenthouseCode = 0x40 | 7;
constexpr std::uint8_t kBasementCode = 0x40 | 4;

TEST(SecondaryGroupRecordsTest, GroupsAreScannedForRangesDesignatorsAndThePlainRecord) {
  const testkit::DirectoryDescription d = SecondaryBlockDirectory({
      // 0: a range, a firm's record, penthouse and basement records, the
      // building's plain record.
      {{.addOn = 0x0101, .secondaryLow = "0100", .secondaryHigh = "0199"},
       {.addOn = 0x0202, .firm = true, .designator = kPenthouseCode},
       {.addOn = 0x0303, .designator = kPenthouseCode},
       {.addOn = 0x0404, .designator = kBasementCode},
       {.addOn = 0x0505}},
      // 1: no record carries a range; every record has 0x01 or 0x10.
      {{.addOn = 0x0606, .firm = true}, {.addOn = 0x0707, .designator = kBasementCode}},
  });
  for (const bool onDemand : {false, true}) {
    SCOPED_TRACE(onDemand ? "on demand" : "in memory");
    const WrittenStreetData data(d, onDemand);
    ZIP5 engine;
    ASSERT_NE(engine.Database().SelectZipStreetHeader(15201), nullptr);
    std::int32_t count = 0;
    const std::uint8_t* tower = SecondaryGroup(engine.Database(), 0, count);
    ASSERT_NE(tower, nullptr);
    ASSERT_EQ(count, 5);
    std::int32_t plainCount = 0;
    const std::uint8_t* plain = SecondaryGroup(engine.Database(), 1, plainCount);
    ASSERT_NE(plain, nullptr);

    EXPECT_EQ(engine.Secondary().HasSecondaryRecords(tower, count), 1);
    EXPECT_EQ(engine.Secondary().HasSecondaryRecords(plain, plainCount), 0);
    EXPECT_EQ(engine.Secondary().HasSecondaryRecords(tower, 0), 0);

    struct Case {
      std::int32_t code;
      std::uint16_t addOn;
      std::int32_t index;
    };
    // The firm's penthouse record has 0x01: the next one is taken.
    const Case designators[] = {{kPenthouseCode, 0x0303, 2}, {kBasementCode, 0x0404, 3}, {0x80 | 9, 0, -7}};
    for (const Case& c : designators) {
      std::int32_t index = -7;
      EXPECT_EQ(engine.Secondary().FindDesignatorOnlyRecord(tower, count, c.code, index), c.addOn) << c.code;
      EXPECT_EQ(index, c.index) << c.code;
    }
    std::int32_t index = -7;
    EXPECT_EQ(engine.Secondary().FindPlainRecord(tower, count, index), 0x0505);
    EXPECT_EQ(index, 4);
    index = -7;
    EXPECT_EQ(engine.Secondary().FindPlainRecord(plain, plainCount, index), 0);
    EXPECT_EQ(index, -7);
    EXPECT_EQ(engine.Secondary().FindPlainRecord(tower, 0, index), 0);
    // A count past the street data stops at its end.
    EXPECT_EQ(engine.Secondary().FindDesignatorOnlyRecord(plain, 1000000, 0x80 | 9, index), 0);
  }
}

TEST(SecondaryGroupRecordsTest, TheVisitedListRefusesTheSixtyFifthRecord) {
  StreetCandidatePool pool;
  for (std::int32_t n = 0; n < StreetCandidatePool::kKeys; ++n) ASSERT_TRUE(pool.AddKey(1000 + n));
  EXPECT_FALSE(pool.AddKey(5000));
  EXPECT_EQ(pool.keyCount, 64);
  EXPECT_EQ(pool.keys[63], 1063);
  pool.Clear();
  EXPECT_TRUE(pool.AddKey(7));
  EXPECT_EQ(pool.keys[0], 7);
}

}  // namespace
}  // namespace tarnwicktest
