// Whole lookups over the written sample whose first plain street inquiry's
// street is filed with text ranges instead of its block ranges: the answer
// names the house number as the matched range spells it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lookup/lookup_data.h"
#include "sample_lookup_engine.h"
#include "sample_plain_street.h"
#include "support/fixed_text.h"
#include "testing/directory_writer.h"
#include "testing/sample_tarnwick.h"

namespace tarnwicktest {
namespace {
namespace text_range_number_lookup_test {

constexpr std::uint64_t kSeed = 7;

testkit::StreetGrossRange TextRange(const char* low, const char* high, std::uint16_t addOn, char pad = ' ') {
  return {.numbers = testkit::TextRangeNumbers(low, high, pad), .addOn = addOn, .flags = 0x30};
}

// Bounds of several runs (a letter after digits that vary or not) give the
// answer's primary number as the range spells it.
TEST(TextRangeNumberLookupTest, ATextRangeOfSeveralRunsNamesTheNumberInTheAnswer) {
  const InquiryProfileGuard profile;
  const PlainStreet street = FirstPlainStreet(kSeed);
  ASSERT_FALSE(street.name.empty());
  SampleLookupEngine lookup(kSeed, FileWithRanges(street, 2, {TextRange("12A", "12F", 0x0800, '0'),
                                                           TextRange("1A", "9Z", 0x0900)}));
  ASSERT_TRUE(lookup.IsOpen());
  const struct {
    const char* number;
    std::int32_t zip4;
    const char* primary;
  } cases[] = {{"12C", 800, "12C"}, {"5C", 900, "5C"}, {"12G", 0, ""}};
  for (const auto& c : cases) {
    const std::unique_ptr<vqm::LookupData> data = AskNumber(lookup, street, c.number);
    EXPECT_EQ(data->result.assignedCodes.zip4, c.zip4) << c.number;
    EXPECT_EQ(std::string(FixedText(data->result.primaryNumber)), c.primary) << c.number;
  }
}

}  // namespace text_range_number_lookup_test
}  // namespace
}  // namespace tarnwicktest
