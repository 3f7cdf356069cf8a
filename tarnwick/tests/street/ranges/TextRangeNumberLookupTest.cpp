// Whole lookups over the written sample whose first plain street inquiry's
// street is filed with text ranges instead of its block ranges: the answer
// names the house number as the matched range spells it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "sample_lookup_engine.h"
#include "support/fixed_text.h"
#include "testing/directory_writer.h"
#include "testing/sample_data.h"
#include "testing/sample_tarnwick.h"

namespace tarnwicktest {
namespace {
namespace text_range_number_lookup_test {

// The option profile z4opencfg chooses without the profile letter 'P'.
constexpr std::uint32_t kInquiryProfile = 9;
constexpr std::uint64_t kSeed = 7;

// The street of the first inquiry "<number> <name> <suffix>" of a street
// without a second line, and the last line to ask it with.
struct PlainStreet {
  std::string zip, name, suffix, lastLine;
};

PlainStreet FirstPlainStreet() {
  SampleLookupEngine plain(kSeed);
  for (const testkit::SampleInquiry& q : plain.Inquiries()) {
    std::istringstream line(q.line1);
    std::vector<std::string> words;
    for (std::string word; line >> word;) words.push_back(word);
    if (q.kind == "street" && words.size() == 3 && q.line2.empty())
      return {q.zip, words[1], words[2], q.city + " " + q.state + " " + q.zip};
  }
  return {};
}

// The sample with the street's every record holding the ranges instead.
testkit::TarnwickDirectoryEdit FileWithRanges(const PlainStreet& street, std::vector<testkit::StreetGrossRange> ranges) {
  return [street, ranges = std::move(ranges)](testkit::DirectoryDescription& d) {
    for (testkit::DirectoryZip& z : d.zips) {
      if (std::to_string(z.zip) != street.zip || !z.streets || !z.streets->block) continue;
      for (testkit::DirectoryStreet& s : z.streets->block->streets) {
        if (s.name.names.front() != street.name) continue;
        for (testkit::StreetRecord& r : s.records) {
          r.grossType = 2;
          r.ranges = ranges;
        }
      }
    }
  };
}

testkit::StreetGrossRange TextRange(const char* low, const char* high, std::uint16_t addOn, char pad = ' ') {
  return {.numbers = testkit::TextRangeNumbers(low, high, pad), .addOn = addOn, .flags = 0x30};
}

class ProfileGuard {
 public:
  ProfileGuard() : saved_(lookupOptions) { EXPECT_TRUE(lookupOptions.InitProfile(kInquiryProfile)); }
  ~ProfileGuard() { lookupOptions = saved_; }
  ProfileGuard(const ProfileGuard&) = delete;
  ProfileGuard& operator=(const ProfileGuard&) = delete;

 private:
  LookupOptions saved_;
};

std::unique_ptr<vqm::LookupData> AskNumber(SampleLookupEngine& lookup, const PlainStreet& street,
                                           const std::string& number) {
  return lookup.Ask({street.lastLine, number + " " + street.name + " " + street.suffix}, true);
}

// Bounds of several runs (a letter after digits that vary or not) give the
// answer's primary number as the range spells it.
TEST(TextRangeNumberLookupTest, ATextRangeOfSeveralRunsNamesTheNumberInTheAnswer) {
  const ProfileGuard profile;
  const PlainStreet street = FirstPlainStreet();
  ASSERT_FALSE(street.name.empty());
  SampleLookupEngine lookup(kSeed, FileWithRanges(street, {TextRange("12A", "12F", 0x0800, '0'),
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
