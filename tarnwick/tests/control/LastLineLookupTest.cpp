// Whole lookups (LookupTheAddress) over the generated z4 sample whose last
// line decides what the answer does with the city and the ZIP Code.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addon_fixture.h"
#include "directory_fixture.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"
#include "opened_sample_directory.h"
#include "testing/sample_tarnwick.h"

namespace tarnwicktest {
namespace {

struct LastLineAnswer {
  std::int32_t termination = 0, zip = 0, zip4 = 0;
  int alternateZip = 0;
};

class LastLineLookup {
 public:
  explicit LastLineLookup(std::uint64_t seed) {
    testkit::SampleDescription d;
    d.seed = seed;
    d.inquiriesPerKind = 8;
    sample_ = testkit::WriteTarnwickSample(scope_.Work(), "data", d);
    directory_ = std::make_unique<OpenedSampleDirectory>(sample_, true);
    engine_ = std::make_unique<vqm::AddressLookupInterface>(0, 0);
  }
  ~LastLineLookup() { SelectSampleModules(sample_.folders, false); }
  const std::vector<testkit::SampleInquiry>& Inquiries() const { return sample_.inquiries; }
  bool IsOpen() const { return directory_->IsOpen(); }

  LastLineAnswer Ask(const std::vector<std::string>& lines, bool block) {
    auto data = std::make_unique<vqm::LookupData>();
    for (std::string text : lines) data->lines.AddLine(text.data(), static_cast<int>(text.size()));
    data->result.standardizedFlag = block ? 1 : 0;
    engine_->LookupTheAddress(data.get(), 0, ++sequence_, 0, nullptr, 0);
    const LookupResult& r = data->result;
    LastLineAnswer a;
    a.termination = r.terminationCode;
    a.zip = r.assignedCodes.zip;
    a.zip4 = r.assignedCodes.zip4;
    a.alternateZip = r.alternateZipFlag;
    return a;
  }

 private:
  DirectoryScope scope_;
  AddOnStateGuard addOns_;
  testkit::TarnwickSample sample_;
  std::unique_ptr<OpenedSampleDirectory> directory_;
  std::unique_ptr<vqm::AddressLookupInterface> engine_;
  std::int32_t sequence_ = 0;
};

// The first street inquiry whose city has at least minimum letters.
const testkit::SampleInquiry* LastLineStreetInquiry(const LastLineLookup& lookup, std::size_t minimum) {
  for (const testkit::SampleInquiry& q : lookup.Inquiries()) {
    if (q.kind == "street" && q.city.size() >= minimum) return &q;
  }
  return nullptr;
}

// A misspelled city confirms the ZIP Code less than the directory's
// spelling: with a ZIP Code digit unreadable and no street found, the last
// line is too doubtful to answer; a spelled city keeps its ZIP Code, and a
// street found keeps the answer whatever the spelling.
TEST(LastLineLookupTest, AMisspelledCityWithAnUnreadableZipDigitAndNoStreetIsRejected) {
  LastLineLookup lookup(7);
  ASSERT_TRUE(lookup.IsOpen());
  const testkit::SampleInquiry* q = LastLineStreetInquiry(lookup, 8);
  ASSERT_NE(q, nullptr);
  std::string misspelled = q->city;
  std::swap(misspelled[2], misspelled[3]);
  std::string unreadable = q->zip;
  unreadable[3] = '?';
  const std::int32_t zip = std::stoi(q->zip);
  const struct {
    std::string city, zip, line1;
    std::int32_t termination, resultZip, addon;
  } cases[] = {
      {q->city, unreadable, "9999 NOWHERE ST", 0, zip, 0},
      {misspelled, unreadable, "9999 NOWHERE ST", 23, 0, 0},
      {misspelled, q->zip, q->line1, 0, zip, q->answerAddon},
      {misspelled, unreadable, q->line1, 0, zip, q->answerAddon},
  };
  for (const auto& c : cases) {
    const std::string last = c.city + " " + q->state + " " + c.zip;
    const LastLineAnswer a = lookup.Ask({last, c.line1}, false);
    EXPECT_EQ(a.termination, c.termination) << last << " | " << c.line1;
    EXPECT_EQ(a.zip, c.resultZip) << last << " | " << c.line1;
    EXPECT_EQ(a.zip4, c.addon) << last << " | " << c.line1;
  }
}

// A ZIP Code the city does not have: the street is found in the city's
// own ZIP Code, which the answer marks as an alternate of the one written.
// The written ZIP Code itself, or one that reads 00000, is no alternate.
TEST(LastLineLookupTest, TheCitysZipCodeInPlaceOfAnotherWrittenIsMarkedAlternate) {
  LastLineLookup lookup(7);
  ASSERT_TRUE(lookup.IsOpen());
  const testkit::SampleInquiry* q = LastLineStreetInquiry(lookup, 1);
  ASSERT_NE(q, nullptr);
  const struct {
    std::string zip;
    int alternate;
  } cases[] = {{q->zip, 0}, {"99999", 1}, {"12345", 1}, {"00000", 0}};
  for (const auto& c : cases) {
    const std::string last = q->city + " " + q->state + " " + c.zip;
    const LastLineAnswer a = lookup.Ask({last, q->line1}, false);
    EXPECT_EQ(a.zip, static_cast<std::int32_t>(q->answerZip)) << last;
    EXPECT_EQ(a.zip4, q->answerAddon) << last;
    EXPECT_EQ(a.alternateZip, c.alternate) << last;
  }
}

// Last lines of nothing but digits or blanks end without a ZIP Code, as
// the lookup itself and as a parameter block.
TEST(LastLineLookupTest, OddLastLinesEndWithoutAZipCode) {
  LastLineLookup lookup(7);
  ASSERT_TRUE(lookup.IsOpen());
  const std::vector<std::vector<std::string>> cases = {
      {""}, {"00000"}, {"12345678901234567890"}, {"", ""}, {"00000", "00000"}, {"?????"}, {"001"}, {"00123"}};
  for (const auto& lines : cases) {
    for (const bool block : {false, true}) {
      const LastLineAnswer a = lookup.Ask(lines, block);
      EXPECT_EQ(a.zip, 0) << lines.front() << (block ? " (block)" : "");
      EXPECT_NE(a.termination, 0) << lines.front() << (block ? " (block)" : "");
    }
  }
}

}  // namespace
}  // namespace tarnwicktest
