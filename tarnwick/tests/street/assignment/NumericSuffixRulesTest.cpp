// The numeric assignment and a house number with a suffix letter: a
// building's default add-on is dropped when the letter is no directional
// of the street, and an add-on found for such a number marks the
// candidate as taken from a suffixed range.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lookup/lookup_result.h"
#include "street/assignment/zip4_assignment.h"
#include "street/binary/street_record_candidate.h"
#include "zip4_assignment_fixture.h"

namespace tarnwicktest {
namespace {

testkit::StreetGrossRange PlainRange(std::uint16_t addOn) {
  return {.numbers = testkit::GrossNumbers0(0x100, 0x198), .addOn = addOn, .flags = 0x30};
}

testkit::StreetRecord RecordOf(testkit::StreetGrossRange range) {
  testkit::StreetRecord record{};
  record.ranges = {range};
  return record;
}

enum SuffixStreet { kDefaultRoom, kListed, kPlain };

// Street 0: a room record whose list holds only its default entry (0400).
// Street 1: 100-198 with a list giving 0250. Street 2: 100-198, 0101.
testkit::DirectoryDescription SuffixStreets() {
  testkit::StreetGrossRange room{.numbers = testkit::GrossNumbers0(0x100, 0x198), .frm = true};
  room.holdouts = {{.addOn = 0x0400}};
  testkit::StreetGrossRange listed{.numbers = testkit::GrossNumbers0(0x100, 0x198), .flags = 0x02};
  listed.subRanges = {{0x100, 0x198, 0x30, 0, 0x50}};
  return AssignmentDirectory({RecordOf(room), RecordOf(listed), RecordOf(PlainRange(0x0101))});
}

TEST(NumericSuffixRulesTest, ASuffixLetterDropsTheDefaultAndMarksTheCandidate) {
  const struct {
    SuffixStreet street;
    bool suffix;
    int code;
    std::uint32_t addOn;
    std::int32_t roomDeliveryPoint;
    std::uint8_t suffixedList;
  } cases[] = {
      {kDefaultRoom, false, kZip4FromDefault, 400, 99, 0},
      // The suffix letter is no directional of the street (it stands
      // outside the line): the default entry's add-on is dropped.
      {kDefaultRoom, true, kNoZip4, 0, -1, 0},
      {kListed, false, kZip4FromRange, 250, -1, 0},
      {kListed, true, kZip4FromRange, 250, -1, 1},
      {kPlain, false, kZip4FromRange, 101, -1, 0},
      {kPlain, true, kZip4FromRange, 101, -1, 1},
  };
  for (const auto& c : cases) {
    AssignmentStreets streets(SuffixStreets());
    LookupResult result;
    streets.engine.lookupContext.currentResult = &result;
    StreetRecordDetail detail;
    StreetSearchInput input = HouseNumberInput(3, 0x123);
    if (c.suffix) {
      input.suffixToken = 1;
      input.suffixLetterPosition = 5000;
    }
    StreetRecordCandidate candidate;
    EXPECT_EQ(streets.Assign(c.street, detail, input, nullptr, &candidate), c.code) << c.street << " " << c.suffix;
    EXPECT_EQ(detail.addOn, c.addOn) << c.street << " " << c.suffix;
    if (c.street == kDefaultRoom) {
      EXPECT_EQ(detail.roomDeliveryPoint, c.roomDeliveryPoint) << c.suffix;
    }
    EXPECT_EQ(candidate.listSuffixFlag, c.suffixedList) << c.street << " " << c.suffix;
  }
}

}  // namespace
}  // namespace tarnwicktest
