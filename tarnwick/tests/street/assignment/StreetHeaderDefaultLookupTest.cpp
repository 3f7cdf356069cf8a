// Whole lookups over the written sample whose first plain street inquiry's
// street is filed behind a header record: a house number that no range of
// the street holds gets the header's add-on as the street's default.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lookup/lookup_data.h"
#include "sample_lookup_engine.h"
#include "sample_plain_street.h"
#include "testing/directory_writer.h"
#include "testing/sample_tarnwick.h"

namespace tarnwicktest {
namespace {
namespace street_header_default_lookup_test {

constexpr std::uint64_t kSeed = 7;

testkit::StreetGrossRange HeaderRange(std::uint16_t addOn) {
  return {.numbers = testkit::FillerNumbers0(), .addOn = addOn, .flags = 0x30, .extension = 0x1C};
}

testkit::StreetGrossRange BlockRange(std::uint32_t low, std::uint32_t high, std::uint16_t addOn) {
  return {.numbers = testkit::GrossNumbers0(low, high), .addOn = addOn, .flags = 0x30};
}

struct NumberCase {
  const char* number;
  std::int32_t zip4;
  std::int32_t deliveryPoint;
  std::uint8_t streetDefault;
};

// The street's ranges behind a header record: a number a range holds gets
// that range's add-on; any other number the header's, with its last two
// digits as the delivery point and the street-default mark. Without the
// header such a number gets no add-on.
TEST(StreetHeaderDefaultLookupTest, ANumberNoRangeHoldsGetsTheHeadersAddOnAsTheStreetsDefault) {
  const InquiryProfileGuard profile;
  const PlainStreet street = FirstPlainStreet(kSeed);
  ASSERT_FALSE(street.name.empty());
  const struct {
    const char* name;
    std::vector<testkit::StreetGrossRange> ranges;
    std::vector<NumberCase> cases;
  } streets[] = {
      {"with a header",
       {HeaderRange(0x0506), BlockRange(0x100, 0x199, 0x0800)},
       {{"150", 800, 50, 0}, {"4321", 506, 21, 1}, {"7", 506, 7, 1}, {"207", 506, 7, 1}}},
      {"without a header", {BlockRange(0x100, 0x199, 0x0800)}, {{"150", 800, 50, 0}, {"4321", 0, -1, 0}, {"207", 0, -1, 0}}},
  };
  for (const auto& s : streets) {
    SampleLookupEngine lookup(kSeed, FileWithRanges(street, 0, s.ranges));
    ASSERT_TRUE(lookup.IsOpen()) << s.name;
    for (const NumberCase& c : s.cases) {
      const std::unique_ptr<vqm::LookupData> data = AskNumber(lookup, street, c.number);
      EXPECT_EQ(data->result.assignedCodes.zip, std::stoi(street.zip)) << s.name << " " << c.number;
      EXPECT_EQ(data->result.assignedCodes.zip4, c.zip4) << s.name << " " << c.number;
      EXPECT_EQ(data->result.assignedCodes.deliveryPoint, c.deliveryPoint) << s.name << " " << c.number;
      EXPECT_EQ(data->result.streetDefault, c.streetDefault) << s.name << " " << c.number;
    }
  }
}

}  // namespace street_header_default_lookup_test
}  // namespace
}  // namespace tarnwicktest
