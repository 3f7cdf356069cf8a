// Whole inquiries (z4adrinq) whose answers rest on a value one step of the
// match decides and a later step reads: the route and box numbers of a
// route line, the box word of an unmatched route line, the firm on the
// third line, the fraction of a house number, the second pass a DPV answer
// calls for, the kind of a military line, the abbreviation of the answer's
// city, a city the directory does not know and a written ZIP Code the city
// step finds doubtful.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "database/open/library_directory.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "opened_inquiry_library.h"
#include "testing/directory_writer.h"
#include "testing/sample_data.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {
namespace step_values {
namespace {

// The model's additions: route 2 of 60001 (boxes 1-50, add-on 0145) and
// 100-198 ORCHARD PL in 75001.
constexpr int kRouteTwoAddOn = 145;
constexpr const char* kOrchard = "ORCHARD";
// ORCHARD PL as the directory holds it: one record of number pairs, 101-123
// on add-on 7105 and the half number 123 1/2 on 7106 of its own.
constexpr std::uint16_t kOrchardAddOn = 0x7105, kOrchardHalfAddOn = 0x7106;
// The city key REDTON gets, and the abbreviation the directory keeps for it.
constexpr const char* kRedtonKey = "R00001";
constexpr const char* kRedtonAbbreviation = "RDTN";

std::string Text(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

std::string Zip4Of(const ZIP4_PARM& parm) {
  return Text(parm.zipc, sizeof parm.zipc) + "-" + Text(parm.addon, sizeof parm.addon);
}

std::string TailText(const ZIP4_PARM& parm, std::size_t at, std::size_t size) {
  return Text(parm.rsvd4 + at, size);
}

void AddModelStreets(testkit::SampleModel& model) {
  testkit::SampleRange route;
  route.kind = testkit::SampleKind::kRuralRoute;
  route.zip = 60001;
  route.route = 2;
  route.primaryLow = "1";
  route.primaryHigh = "50";
  route.addon = kRouteTwoAddOn;
  route.carrierRoute = "R002";
  model.ranges.push_back(route);
  testkit::SampleRange street;
  street.kind = testkit::SampleKind::kStreet;
  street.zip = 75001;
  street.name = kOrchard;
  street.suffix = "PL";
  street.primaryLow = "100";
  street.primaryHigh = "198";
  street.parity = 3;
  street.addon = 7105;
  street.carrierRoute = "C001";
  model.ranges.push_back(street);
}

void EditDirectory(testkit::DirectoryDescription& d) {
  for (testkit::DirectoryState& state : d.states) {
    for (testkit::DirectoryCity& city : state.cities) {
      if (city.name != "REDTON") continue;
      const std::vector<std::uint8_t> key = testkit::TarnwickPackedKey(kRedtonKey);
      std::copy_n(key.begin(), city.key.size(), city.key.begin());
      city.flags = static_cast<std::uint8_t>(key[city.key.size()] >> 4);
    }
  }
  d.cityAbbreviations.push_back({kRedtonKey, kRedtonAbbreviation});
  bool orchard = false;
  for (testkit::DirectoryZip& zip : d.zips) {
    if (zip.zip != 75001 || !zip.streets || !zip.streets->block) continue;
    for (testkit::DirectoryStreet& street : zip.streets->block->streets) {
      if (street.name.names.empty() || street.name.names.front() != kOrchard) continue;
      for (testkit::StreetRecord& record : street.records) {
        record.grossType = 3;
        record.grossSize.reset();
        record.ranges = {
            {.numbers = testkit::GrossNumbers3(0, 0x101, 0, 0x123), .addOn = kOrchardAddOn, .flags = 0x30},
            {.numbers = testkit::GrossNumbers3(1, 0x123, 1, 0x123), .addOn = kOrchardHalfAddOn, .flags = 0x30}};
        orchard = true;
      }
    }
  }
  ASSERT_TRUE(orchard);
}

class StepValuesInquiryTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    OpenedInquiryLibrary::Settings settings;
    settings.seed = 7;
    settings.dpv = false;
    settings.editModel = AddModelStreets;
    settings.editDirectory = EditDirectory;
    library_ = std::make_unique<OpenedInquiryLibrary>(settings);
  }
  static void TearDownTestSuite() { library_.reset(); }
  void SetUp() override { ASSERT_EQ(library_->OpenCode(), 0); }

  static ZIP4_PARM Ask(const std::string& line1, const std::string& city, const std::string& state,
                       const std::string& zip) {
    testkit::SampleInquiry q;
    q.line1 = line1;
    q.city = city;
    q.state = state;
    q.zip = zip;
    ZIP4_PARM parm = InquiryBlockOf(q);
    EXPECT_EQ(z4adrinq(&parm), 0);
    return parm;
  }

  static std::unique_ptr<OpenedInquiryLibrary> library_;
};

std::unique_ptr<OpenedInquiryLibrary> StepValuesInquiryTest::library_;

// A matched route line reports the route number it read (three digits) and
// its box number, with the route's kind in the box-kind field.
TEST_F(StepValuesInquiryTest, AMatchedRouteLineReportsItsRouteAndBoxNumbers) {
  const struct {
    const char* line;
    const char* route;
    const char* box;
    const char* kind;
    const char* addOn;
  } cases[] = {
      {"RR 2 BOX 15", "002", "15", "RR", "0145"},
      {"RR 1 BOX 99", "001", "99", "RR", "0141"},
      {"HC 1 BOX 5", "001", "5", "HC", "0142"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ZIP4_PARM parm = Ask(c.line, "ELMBURG", "IL", "60001");
    EXPECT_EQ(parm.retcc, 31);
    EXPECT_EQ(Zip4Of(parm), std::string("60001-") + c.addOn);
    EXPECT_EQ(Text(parm.prote, sizeof parm.prote), c.route);
    EXPECT_EQ(Text(parm.ppnum, sizeof parm.ppnum), c.box);
    EXPECT_EQ(Text(parm.mpnum, sizeof parm.mpnum), c.box);
    EXPECT_EQ(TailText(parm, Z4_RSVD4_BOX_KIND, Z4_BOX_KIND_LENGTH), c.kind);
    EXPECT_EQ(TailText(parm, Z4_RSVD4_BOX_NUM, Z4_BOX_NUM_LENGTH), c.box);
  }
}

// A matched PO Box line is answered as a box: its kind PO and its box
// number as the matched number.
TEST_F(StepValuesInquiryTest, AMatchedPoBoxLineReportsItsBoxNumber) {
  const testkit::SampleInquiry& q = library_->InquiryOfKind("pobox");
  ASSERT_TRUE(q.line1.starts_with("PO BOX ")) << q.line1;
  const std::string box = q.line1.substr(7);
  ZIP4_PARM parm = InquiryBlockOf(q);
  ASSERT_EQ(z4adrinq(&parm), 0);
  EXPECT_EQ(parm.retcc, 31);
  EXPECT_EQ(Text(parm.mpnum, sizeof parm.mpnum), box);
  EXPECT_EQ(TailText(parm, Z4_RSVD4_BOX_KIND, Z4_BOX_KIND_LENGTH), "PO");
  EXPECT_EQ(TailText(parm, Z4_RSVD4_BOX_NUM, Z4_BOX_NUM_LENGTH), box);
}

// A route line no route of the ZIP Code holds is given back rebuilt from
// what the route step read: its kind as written (HC stays a highway
// contract), its route number and its box number.
TEST_F(StepValuesInquiryTest, AnUnmatchedRouteLineIsRebuiltWithItsOwnKind) {
  const struct {
    const char* line;
    const char* rebuilt;
  } cases[] = {
      {"hc 7 box 5", "HC 7 BOX 5"},
      {"RURAL ROUTE 7 BOX 5", "RR 7 BOX 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ZIP4_PARM parm = Ask(c.line, "ELMBURG", "IL", "60001");
    EXPECT_EQ(parm.retcc, 21);
    EXPECT_EQ(Text(parm.dadl1, sizeof parm.dadl1), c.rebuilt);
  }
}

// The firm of a SuiteLink inquiry given on the third line instead of the
// second finds its suite all the same.
TEST_F(StepValuesInquiryTest, ASuiteLinkFirmOnTheThirdLineFindsItsSuite) {
  const testkit::SampleInquiry& q = library_->InquiryOfKind("suitelink");
  ASSERT_FALSE(q.line2.empty());
  ASSERT_FALSE(q.pointSecondary.empty());
  char expected[16];
  std::snprintf(expected, sizeof expected, "%05u-%04d", static_cast<unsigned>(q.answerZip), q.answerAddon);
  for (const bool third : {false, true}) {
    SCOPED_TRACE(third ? "firm on line 3" : "firm on line 2");
    testkit::SampleInquiry asked = q;
    if (third) asked.line2.clear();
    ZIP4_PARM parm = InquiryBlockOf(asked);
    if (third) std::memcpy(parm.iadl3, q.line2.data(), std::min(q.line2.size(), sizeof parm.iadl3 - 1));
    ASSERT_EQ(z4adrinq(&parm), 0);
    EXPECT_EQ(parm.retcc, 31);
    EXPECT_EQ(Zip4Of(parm), expected);
    const std::string delivery = Text(parm.dadl1, sizeof parm.dadl1);
    EXPECT_TRUE(delivery.ends_with(q.pointDesignator + " " + q.pointSecondary)) << delivery;
  }
}

// A house number with a fraction takes the add-on of its own number pair
// and keeps the fraction in the delivery line and the matched number.
TEST_F(StepValuesInquiryTest, AHouseNumberWithAFractionTakesItsOwnAddOn) {
  const struct {
    const char* line;
    const char* zip4;
    const char* number;
  } cases[] = {
      {"123 1/2 ORCHARD PL", "75001-7106", "123 1/2"},
      {"123 ORCHARD PL", "75001-7105", "123"},
      {"121 ORCHARD PL", "75001-7105", "121"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ZIP4_PARM parm = Ask(c.line, "REDTON", "TX", "75001");
    EXPECT_EQ(parm.retcc, 31);
    EXPECT_EQ(Zip4Of(parm), c.zip4);
    EXPECT_EQ(Text(parm.dadl1, sizeof parm.dadl1), c.line);
    EXPECT_EQ(Text(parm.mpnum, sizeof parm.mpnum), c.number);
  }
}

// A military line is answered as a military address: its last line is the
// standardized one (with the delivery point) and footnote Y marks it.
TEST_F(StepValuesInquiryTest, AMilitaryLineIsAnsweredAsAMilitaryAddress) {
  const testkit::SampleInquiry& q = library_->InquiryOfKind("military");
  ZIP4_PARM parm = InquiryBlockOf(q);
  ASSERT_EQ(z4adrinq(&parm), 0);
  ASSERT_EQ(parm.retcc, 31);
  const std::string zip4 = Zip4Of(parm);
  const std::string point = Text(parm.dpbc, sizeof parm.dpbc).substr(0, 2);
  EXPECT_EQ(Text(parm.dlast, sizeof parm.dlast), q.city + " " + q.state + " " + zip4 + "-" + point);
  EXPECT_NE(FootnoteLetters(parm).find('Y'), std::string::npos) << FootnoteLetters(parm);
}

// A street line whose city the directory does not know is not matched;
// the answer does not call its last line an invalid city, state and ZIP
// Code combination (footnote C) merely because no step decided where the
// city's words lie.
TEST_F(StepValuesInquiryTest, AnUnknownCityIsNotFlaggedAsAnInvalidLastLine) {
  const testkit::SampleInquiry& q = library_->InquiryOfKind("street");
  const ZIP4_PARM parm = Ask(q.line1, "QWERTYVILLE", q.state, "");
  EXPECT_EQ(parm.retcc, 12);
  EXPECT_EQ(FootnoteLetters(parm).find('C'), std::string::npos) << FootnoteLetters(parm);
}

// A written ZIP Code one of whose first three digits differs from every
// ZIP Code of the city named is doubtful: a line the city does not hold is
// answered with the ZIP Code as written (the lookup's last line keeps it)
// instead of one of the city's own, which the answer would mark as
// corrected (footnote A).
TEST_F(StepValuesInquiryTest, ADoubtfulWrittenZipCodeIsKeptForAnUnmatchedLine) {
  const struct {
    const char* city;
    const char* state;
    const char* zip;
  } cases[] = {
      {"REDTON", "TX", "75102"},
      {"REDTON", "TX", "74002"},
      {"ELMBURG", "IL", "61001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.city << " " << c.state << " " << c.zip);
    const ZIP4_PARM parm = Ask("999 NOWHERE RD", c.city, c.state, c.zip);
    EXPECT_EQ(parm.retcc, 21);
    EXPECT_EQ(Text(parm.zipc, sizeof parm.zipc), c.zip);
    EXPECT_EQ(Text(parm.dlast, sizeof parm.dlast), std::string(c.city) + " " + c.state + " " + c.zip);
    EXPECT_EQ(FootnoteLetters(parm), "F");
  }
}

// Keeps the process-wide options of a test and gives them back.
class OptionsGuard {
 public:
  OptionsGuard() : saved_(lookupOptions) {}
  ~OptionsGuard() { lookupOptions = saved_; }
  OptionsGuard(const OptionsGuard&) = delete;
  OptionsGuard& operator=(const OptionsGuard&) = delete;

 private:
  LookupOptions saved_;
};

// Under option 63 (or 64) and the inquiry's standardization switch the
// standardized last line carries the abbreviation the directory keeps for
// the answer's city key, whether the inquiry named the city or gave the
// ZIP Code alone; without the switch, the city's name.
TEST_F(StepValuesInquiryTest, TheStandardizedLastLineAbbreviatesTheCity) {
  const testkit::SampleInquiry& q = library_->InquiryOfKind("street");
  ASSERT_EQ(q.city, "REDTON") << "the sample's first street inquiry lies elsewhere";
  for (const bool zipAlone : {false, true}) {
    for (const Option option : {Option::kInputAddOnRules, Option::kCycleNRules}) {
      for (const char standardize : {'Y', 'N'}) {
        SCOPED_TRACE(testing::Message() << (zipAlone ? "ZIP Code alone" : "city named") << ", option " << static_cast<int>(option)
                                        << ", switch " << standardize);
        const OptionsGuard guard;
        lookupOptions.Set(option, 1);
        testkit::SampleInquiry asked = q;
        if (zipAlone) asked.city.clear();
        ZIP4_PARM parm = InquiryBlockOf(asked);
        parm.rsvd4[Z4_RSVD4_ABCTY_PREF] = standardize;
        ASSERT_EQ(z4adrinq(&parm), 0);
        ASSERT_EQ(parm.retcc, 31);
        const std::shared_ptr<vqm::LookupData> last = LastLookupData();
        ASSERT_NE(last, nullptr);
        const std::string line(FixedText(last->result.standardization.lastLine));
        const std::string city = standardize == 'Y' ? kRedtonAbbreviation : "REDTON";
        EXPECT_TRUE(line.starts_with(city + " " + q.state + " " + Zip4Of(parm))) << line;
      }
    }
  }
}

}  // namespace

// The second pass a DPV answer calls for: a building answered by its
// high-rise default whose point the no-stat table (asked for) does not
// list is looked up again without the default, and its street range
// answers, confirmed by DPV.
TEST(StepValuesDpvInquiryTest, AnUnconfirmedHighriseDefaultIsAnsweredByItsStreetRange) {
  OpenedInquiryLibrary::Settings settings;
  settings.seed = 7;
  OpenedInquiryLibrary library(settings);
  ASSERT_EQ(library.OpenCode(), 0);
  int asked = 0;
  for (const testkit::SampleInquiry& q : library.Sample().inquiries) {
    if (q.kind != "street-default") continue;
    ++asked;
    for (const char noStat : {'N', 'Y'}) {
      SCOPED_TRACE(testing::Message() << q.line1 << ", no-stat table " << noStat);
      ZIP4_PARM parm = InquiryBlockOf(q);
      parm.rsvd4[Z4_RSVD4_DPV_SWITCH] = 'Y';
      parm.rsvd4[Z4_RSVD4_ASK_HSX] = noStat;
      ASSERT_EQ(z4adrinq(&parm), 0);
      char expected[16];
      std::snprintf(expected, sizeof expected, "%05u-%04d", static_cast<unsigned>(q.answerZip), q.answerAddon);
      EXPECT_EQ(Zip4Of(parm), expected);
      const bool second = noStat == 'Y';
      EXPECT_EQ(parm.retcc, second ? 31 : 32);
      EXPECT_EQ(parm.rsvd4[Z4_RSVD4_HIGHRISE_DFLT], second ? 'N' : 'Y');
      EXPECT_EQ(parm.rsvd4[Z4_RSVD4_DPV_ENH], second ? 'Y' : 'D');
      EXPECT_EQ(FootnoteLetters(parm), second ? "" : "HO");
    }
  }
  EXPECT_GT(asked, 0);
}

}  // namespace step_values
}  // namespace tarnwicktest
