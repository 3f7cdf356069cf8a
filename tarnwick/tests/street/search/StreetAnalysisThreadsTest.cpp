// Two engines over one directory repeating their own lookups at the same
// time, each with the street its first pass stored as its preset street:
// each answers its own street, never the other engine's.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_data.h"
#include "sample_lookup_engine.h"
#include "sample_plain_street.h"
#include "street/street_stage.h"
#include "testing/sample_data.h"

namespace tarnwicktest {
namespace {
namespace street_analysis_threads_test {

constexpr std::uint64_t kSeed = 7;
constexpr int kRounds = 25;

// The lines of the sample's first two street inquiries of other ZIP Codes
// than each other, each with a number and without a second line.
std::vector<std::vector<std::string>> TwoStreetInquiries(const SampleLookupEngine& lookup) {
  std::vector<std::vector<std::string>> lines;
  std::string firstZip;
  for (const testkit::SampleInquiry& q : lookup.Inquiries()) {
    if (q.kind != "street" || !q.line2.empty() || q.zip == firstZip || lines.size() == 2) continue;
    firstZip = q.zip;
    lines.push_back({q.city + " " + q.state + " " + q.zip, q.line1});
  }
  return lines;
}

std::unique_ptr<vqm::LookupData> DataOf(const std::vector<std::string>& lines) {
  auto data = std::make_unique<vqm::LookupData>();
  for (std::string text : lines) data->lines.AddLine(text.data(), static_cast<int>(text.size()));
  data->result.standardizedFlag = 1;
  return data;
}

struct RepeatingEngine {
  explicit RepeatingEngine(const std::vector<std::string>& lines) : data(DataOf(lines)) {
    engine.LookupTheAddress(data.get(), 0, 1, 0, nullptr, 0);
    zip = data->result.assignedCodes.zip;
    zip4 = data->result.assignedCodes.zip4;
    data->recheck = {1, 1};
  }
  // Repeats the lookup; counts the rounds that answered another ZIP+4
  // than the first pass.
  void Rounds(std::atomic<int>& wrong) {
    for (int round = 0; round < kRounds; ++round) {
      engine.LookupTheAddress(data.get(), 0, round + 2, 0, nullptr, 0);
      if (data->result.assignedCodes.zip != zip || data->result.assignedCodes.zip4 != zip4) ++wrong;
    }
  }

  vqm::AddressLookupInterface engine{0, 0};
  std::unique_ptr<vqm::LookupData> data;
  std::int32_t zip = 0;
  std::int32_t zip4 = 0;
};

TEST(StreetAnalysisThreadsTest, TwoEnginesRepeatingTheirLookupsAtOnceEachAnswerTheirOwnStreet) {
  const InquiryProfileGuard profile;
  SampleLookupEngine lookup(kSeed);
  ASSERT_TRUE(lookup.IsOpen());
  const auto inquiries = TwoStreetInquiries(lookup);
  ASSERT_EQ(inquiries.size(), 2u);
  RepeatingEngine first(inquiries[0]);
  RepeatingEngine second(inquiries[1]);
  ASSERT_GT(first.zip4, 0);
  ASSERT_GT(second.zip4, 0);
  ASSERT_NE(first.zip, second.zip);
  EXPECT_EQ(first.engine.Street().presetStreet, nullptr);
  std::atomic<int> wrong{0};
  std::thread a([&] { first.Rounds(wrong); });
  std::thread b([&] { second.Rounds(wrong); });
  a.join();
  b.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(first.engine.Street().presetStreet, &first.engine.StreetWorkspace().preset);
  EXPECT_EQ(second.engine.Street().presetStreet, &second.engine.StreetWorkspace().preset);
}

}  // namespace street_analysis_threads_test
}  // namespace
}  // namespace tarnwicktest
