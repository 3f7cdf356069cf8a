// The ZIP+4 assignment for the current street over written street
// records: a range's add-on, the header's add-on with the house number's
// delivery point, addresses without a house number, and the streets whose
// detail records are too many, outside the street data or missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lookup/lookup_result.h"
#include "street/assignment/street_selection.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "zip4_assignment_fixture.h"

namespace tarnwicktest {
namespace {

testkit::StreetGrossRange CurrentRange(std::uint32_t low, std::uint32_t high, std::uint16_t addOn) {
  return {.numbers = testkit::GrossNumbers0(low, high), .addOn = addOn, .flags = 0x30};
}

// Streets: 0 a header (add-on 1234) before 100-198 (4321); 1 the same
// header alone with 513 detail records listed; 2 a lone range 100-198
// (2222); 3 two ranges; 4 one range listed as 400; 5 detail records far
// outside the data; 6 a header in the shared form (5678).
testkit::DirectoryDescription CurrentStreets() {
  const testkit::StreetGrossRange header = CurrentRange(0, 0, 0x1234);
  testkit::StreetGrossRange shared{.numbers = testkit::GrossNumbers0(0, 0), .flags = 0x56,
                                   .subRanges = {{0x100, 0x199, 0, 0, 0x78}}};
  std::vector<testkit::StreetRecord> records(7);
  records[0].ranges = {header, CurrentRange(0x100, 0x198, 0x4321)};
  records[1].ranges = {header};
  records[1].rangeCount = 513;
  records[2].ranges = {CurrentRange(0x100, 0x198, 0x2222)};
  records[3].ranges = {CurrentRange(0x100, 0x198, 0x2222), CurrentRange(0x200, 0x298, 0x3333)};
  records[4].ranges = {CurrentRange(0x100, 0x198, 0x2222)};
  records[4].rangeCount = 400;
  records[5].ranges = {CurrentRange(0x100, 0x198, 0x2222)};
  records[5].rangeOffset = 0x1FFFFF0;
  records[6].ranges = {shared, CurrentRange(0x100, 0x198, 0x4321)};
  return AssignmentDirectory(records);
}

// The number input of a house number of digits only (or none).
StreetSearchInput CurrentNumber(const std::string& digits) {
  if (digits.empty()) return StreetSearchInput{};
  StreetSearchInput input = HouseNumberInput(static_cast<std::int32_t>(digits.size()), std::stoul(digits, nullptr, 16));
  input.numberLength = static_cast<std::int32_t>(digits.size());
  for (std::size_t i = 0; i < digits.size(); ++i) {
    input.packedNumberText.push_back(static_cast<std::uint8_t>(digits[i]));  // digit codes are 48-57
    input.textClasses[i] = 1;
  }
  return input;
}

TEST(CurrentStreetAssignmentTest, RangesHeadersAndStreetsThatCannotBeRead) {
  const struct {
    std::int32_t street;
    std::string number;
    std::int32_t result;
    std::int32_t status;    // the chosen candidate's status word
    std::uint32_t addOn;
    std::int32_t deliveryPoint;
    std::uint8_t streetDefault;
  } cases[] = {
      {0, "150", 0, 17, 4321, 50, 0},    // the range's add-on
      {0, "1234", 0, 17, 1234, 34, 1},   // no range: the header's, with the last two digits
      {0, "5", 0, 17, 1234, 5, 1},
      {6, "1234", 0, 17, 5678, 34, 1},   // the shared form
      {2, "1234", 104, 17, 0, -1, 0},    // no range and no header: nothing found
      {2, "", 0, 17, 2222, -1, 0},       // no number, one detail record: its add-on
      {3, "", 0, 17, 0, -1, 0},          // no number, several with numbers: nothing
      {0, "", 0, 17, 1234, 99, 0},       // no number, a header: its add-on
      {1, "1234", -7, 17, 0, -1, 0},     // 513 detail records
      {4, "150", -7, 17, 0, -1, 0},      // detail records outside the street data
      {5, "150", -8, 17, 0, -1, 0},      // none to be had
  };
  AssignmentStreets streets(CurrentStreets());
  ZIP5& engine = streets.engine;
  BinaryMatchWorkspace& w = engine.BinaryWorkspace();
  for (const auto& c : cases) {
    SCOPED_TRACE("street " + std::to_string(c.street) + " number '" + c.number + "'");
    LookupResult result;
    engine.lookupContext.currentResult = &result;
    StreetSearchInput input = CurrentNumber(c.number);
    w.zip = kAssignmentZip;
    w.streetIndex = c.street;
    ASSERT_EQ(engine.Zip4Assignment().SelectStreetRecord(input), 0);
    StreetRecordCandidate& chosen = w.ChosenCandidate();
    chosen.detail.addOn = 0;
    chosen.detail.deliveryPoint = -1;
    EXPECT_EQ(engine.Zip4Assignment().AssignZip4ForCurrentStreet(input), c.result);
    EXPECT_EQ(w.status, c.result);
    EXPECT_EQ(chosen.assignmentResult, c.status);
    EXPECT_EQ(chosen.grade, 18);
    if (c.result == 0) {
      EXPECT_EQ(chosen.detail.addOn, c.addOn);
      EXPECT_EQ(chosen.detail.deliveryPoint, c.deliveryPoint);
    }
    EXPECT_EQ(result.streetDefault, c.streetDefault);
  }
  // A ZIP Code without street data.
  StreetSearchInput input = CurrentNumber("150");
  w.zip = kAssignmentZip + 1;
  w.ChosenCandidate().detail.addOn = 7;
  EXPECT_EQ(engine.Zip4Assignment().AssignZip4ForCurrentStreet(input), -5);
  EXPECT_EQ(w.status, -5);
  EXPECT_EQ(w.ChosenCandidate().detail.addOn, 0u);
  EXPECT_EQ(w.ChosenCandidate().assignmentResult, 0);
}

}  // namespace
}  // namespace tarnwicktest
