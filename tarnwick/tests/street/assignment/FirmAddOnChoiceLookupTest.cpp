// Whole lookups over the written sample whose first firm has a second
// record of the same name with an add-on range of its own: the firm line
// selects both records, and the add-on written on the mail piece picks the
// record whose range holds it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lookup/lookup_data.h"
#include "sample_lookup_engine.h"
#include "testing/directory_writer.h"
#include "testing/sample_data.h"
#include "testing/sample_tarnwick.h"

namespace tarnwicktest {
namespace {
namespace firm_add_on_choice_lookup_test {

constexpr std::uint64_t kSeed = 7;
// The second record's range, packed BCD: 9900-9949.
constexpr std::uint16_t kSecondLow = 0x9900;
constexpr std::uint16_t kSecondHigh = 0x9949;

// The sample's first firm inquiry whose delivery line is "<number> <name>
// <suffix>".
std::optional<testkit::SampleInquiry> FirstFirmInquiry() {
  const SampleLookupEngine plain(kSeed);
  for (const testkit::SampleInquiry& q : plain.Inquiries()) {
    std::istringstream line(q.line1);
    std::vector<std::string> words;
    for (std::string word; line >> word;) words.push_back(word);
    if (q.kind == "firm" && words.size() == 3 && !q.line2.empty() && q.answerAddon > 0) return q;
  }
  return std::nullopt;
}

// The sample with the firm's every record joined by one of the same name
// holding the second range.
testkit::TarnwickDirectoryEdit SecondRecordOfFirm(const std::string& zip, const std::string& firm) {
  return [zip, firm](testkit::DirectoryDescription& d) {
    for (testkit::DirectoryZip& z : d.zips) {
      if (std::to_string(z.zip) != zip || !z.streets || !z.streets->block) continue;
      for (testkit::DirectoryStreet& s : z.streets->block->streets) {
        for (testkit::StreetRecord& r : s.records) {
          for (testkit::StreetGrossRange& g : r.ranges) {
            bool named = false;
            for (const testkit::StreetHoldout& h : g.holdouts) named = named || (h.firm && h.firmName == firm);
            if (named)
              g.holdouts.push_back({.addOn = kSecondLow, .firm = true, .addOnHigh = kSecondHigh, .firmName = firm});
          }
        }
      }
    }
  };
}

struct AddOnCase {
  const char* addOn;  // written after the ZIP Code; empty: none
  std::int32_t zip4;  // 0: the answer is none of the second range
};

// Both records are selected by the firm line. An add-on inside the second
// record's range picks that record and is the answer's add-on; without an
// add-on, or with one no record's range holds, the firm line leaves the two
// records unchosen and the second range gives no answer.
TEST(FirmAddOnChoiceLookupTest, TheInputsAddOnPicksTheFirmRecordWhoseRangeHoldsIt) {
  const std::optional<testkit::SampleInquiry> q = FirstFirmInquiry();
  ASSERT_TRUE(q.has_value());
  SampleLookupEngine lookup(kSeed, SecondRecordOfFirm(q->zip, q->line2));
  ASSERT_TRUE(lookup.IsOpen());
  const AddOnCase cases[] = {
      {"9920", 9920},
      {"9900", 9900},
      {"9949", 9949},
      {"", 0},
      {"9950", 0},
  };
  for (const AddOnCase& c : cases) {
    SCOPED_TRACE(std::string(q->line1) + " | " + q->line2 + " | " + c.addOn);
    const std::string zip = std::string(c.addOn).empty() ? q->zip : q->zip + "-" + c.addOn;
    const std::unique_ptr<vqm::LookupData> data =
        lookup.Ask({q->city + " " + q->state + " " + zip, q->line1, q->line2});
    EXPECT_EQ(data->result.assignedCodes.zip, static_cast<std::int32_t>(q->answerZip));
    const std::int32_t zip4 = data->result.assignedCodes.zip4;
    if (c.zip4 != 0) {
      EXPECT_EQ(zip4, c.zip4);
    } else {
      EXPECT_FALSE(zip4 >= 9900 && zip4 <= 9949) << zip4;
    }
  }
}

// No step fills the binary street table, so the firm line gives no
// expected name length: without an add-on that a record's range holds, the
// two records of the firm's name (longer than 8 letters) are chosen by the
// lower add-on, the firm's own, instead of being left unchosen.
TEST(FirmAddOnChoiceLookupTest, WithoutAnAddOnARangeHoldsTheFirmsLowerAddOnIsChosen) {
  const std::optional<testkit::SampleInquiry> q = FirstFirmInquiry();
  ASSERT_TRUE(q.has_value());
  ASSERT_GE(q->line2.size(), 8U);
  ASSERT_LT(q->answerAddon, 9900);
  SampleLookupEngine lookup(kSeed, SecondRecordOfFirm(q->zip, q->line2));
  ASSERT_TRUE(lookup.IsOpen());
  for (const std::string addOn : {"", "9950"}) {
    SCOPED_TRACE(std::string(q->line1) + " | " + q->line2 + " | " + addOn);
    const std::string zip = addOn.empty() ? q->zip : q->zip + "-" + addOn;
    const std::unique_ptr<vqm::LookupData> data =
        lookup.Ask({q->city + " " + q->state + " " + zip, q->line1, q->line2});
    EXPECT_EQ(data->result.assignedCodes.zip, static_cast<std::int32_t>(q->answerZip));
    EXPECT_EQ(data->result.assignedCodes.zip4, q->answerAddon);
  }
}

}  // namespace firm_add_on_choice_lookup_test
}  // namespace
}  // namespace tarnwicktest
