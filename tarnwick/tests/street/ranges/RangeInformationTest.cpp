// Address ranges handed to the output layer, and the order of record kinds.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "lookup_fixtures.h"
#include "street/ranges/range_information.h"

namespace {

using vqm::RangeInformation;

// Checks the state of address ranges when new, copied and cleared, the designator text they give,
// and the ranking of record kinds. A primary range is a range that also owns a list of sub ranges,
// and clearing it through a base pointer has to empty that list too. ExpectCleared holds the one
// definition of the cleared state, in which the designator code is -1 and the range kind a blank.
void ExpectCleared(const RangeInformation& range) {
  EXPECT_EQ(range.rangeKind, ' ');
  EXPECT_EQ(range.value1, 0);
  EXPECT_EQ(range.value2, 0);
  EXPECT_EQ(range.flag, 0);
  EXPECT_EQ(range.highText, "");
  EXPECT_EQ(range.lowText, "");
  EXPECT_EQ(range.value3, 0);
  EXPECT_EQ(range.designatorCode, -1);
}

TEST(RangeInformationTest, ClearingGivesTheNewState) {
  ExpectCleared(RangeInformation());
  std::unique_ptr<RangeInformation> range = std::make_unique<vqm::PrimaryRangeInformation>();
  ExpectCleared(*range);
  range->rangeKind = 0x30;
  range->value1 = 1;
  range->value2 = 2;
  range->flag = 1;
  range->highText = "199";
  range->lowText = "101";
  range->value3 = 3;
  range->designatorCode = 8;
  // Taken before Clear to show that the copy carries the values over; it receives the base part of
  // the primary range.
  const RangeInformation copy(*range);
  EXPECT_EQ(copy.lowText, "101");
  EXPECT_EQ(copy.designatorCode, 8);
  range->Clear();
  ExpectCleared(*range);
}

TEST(RangeInformationTest, ClearingAPrimaryRangeDestroysItsSubRanges) {
  vqm::PrimaryRangeInformation primary;
  ExpectCleared(primary);
  EXPECT_TRUE(primary.subRanges.empty());
  primary.lowText = "100";
  for (const char* text : {"1", "2", "3"}) {
    RangeInformation sub;
    sub.lowText = text;
    primary.subRanges.push_back(sub);
  }
  const vqm::PrimaryRangeInformation copy(primary);
  ASSERT_EQ(copy.subRanges.size(), 3u);
  EXPECT_EQ(copy.subRanges[2].lowText, "3");
  // Clearing empties the vector but must keep this capacity, so refilling it with as many sub
  // ranges needs no new storage.
  const std::size_t capacity = primary.subRanges.capacity();
  // A separate copy is cleared through its base type, which leaves primary filled for its own
  // Clear below.
  std::unique_ptr<RangeInformation> asBase = std::make_unique<vqm::PrimaryRangeInformation>(primary);
  asBase->Clear();
  EXPECT_TRUE(static_cast<vqm::PrimaryRangeInformation&>(*asBase).subRanges.empty());
  ExpectCleared(*asBase);
  primary.Clear();
  EXPECT_TRUE(primary.subRanges.empty());
  EXPECT_EQ(primary.subRanges.capacity(), capacity) << "the vector keeps its storage";
  ExpectCleared(primary);
  EXPECT_EQ(copy.lowText, "100");
}

TEST(RangeInformationTest, TheDesignatorIsThatOfTheCodesLowSixBits) {
  const tarnwicktest::LoadedWordTables tables;
  // 8 | 0x40 is 72, whose low six bits are 8 again, so it gives APT. The cleared code -1 and the
  // codes 0 and 22 have no designator and give an empty text.
  const struct {
    std::int32_t code;
    std::string text;
  } cases[] = {{8, "APT"}, {8 | 0x40, "APT"}, {4, "RM"}, {1, "NUM"}, {21, "BLDG"}, {-1, ""}, {0, ""}, {22, ""}};
  for (const auto& c : cases) {
    RangeInformation range;
    range.designatorCode = c.code;
    EXPECT_EQ(range.DesignatorTextOf(), c.text) << c.code;
  }
}

TEST(RangeInformationTest, RecordKindsRankByNumberButSeventeenNotBelowThirtyThree) {
  // 33 is not above 17 and 17 is not above 33, so neither outranks the other. The neighbours 34
  // over 17 and 33 over 16 follow the plain order.
  const struct {
    std::int32_t a, b;
    bool above;
  } cases[] = {{2, 1, true},   {1, 2, false},  {5, 5, false},   {33, 17, false},
               {34, 17, true}, {33, 16, true}, {17, 33, false}, {0, -1, true}};
  for (const auto& c : cases) EXPECT_EQ(IsKindAbove(c.a, c.b), c.above) << c.a << " " << c.b;
}

}  // namespace
