// Whole inquiries (z4adrinq) of street lines whose house number the number
// evaluation leaves out: a street of one detail record gives them its
// add-on, a street of several gives none; without a delivery point the
// add-on stays only when the open keeps add-ons without one (option 2).
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "lookup_fixtures.h"
#include "opened_inquiry_library.h"

namespace tarnwicktest {
namespace {
namespace no_house_number_test {

constexpr int kOneRecordAddOn = 9201;
constexpr int kFirstOfTwoAddOn = 9202;
constexpr int kSecondOfTwoAddOn = 9203;

// "101-199 OAKHURST LN" alone, and "101-199" and "201-299 WILLOWMERE CT",
// in the first ZIP Code of the city.
void AddStreets(testkit::SampleModel& model) {
  const testkit::SampleCity& city = CityOfTwoZipCodes(model);
  model.ranges.push_back(StreetRangeOf(city.zips[0], "", "OAKHURST", "LN", "", "101", "199", 3, kOneRecordAddOn));
  model.ranges.push_back(StreetRangeOf(city.zips[0], "", "WILLOWMERE", "CT", "", "101", "199", 3, kFirstOfTwoAddOn));
  model.ranges.push_back(StreetRangeOf(city.zips[0], "", "WILLOWMERE", "CT", "", "201", "299", 3, kSecondOfTwoAddOn));
}

const testkit::SampleCity& StreetsCity() {
  static const testkit::SampleModel model = [] {
    testkit::SampleDescription description;
    description.seed = 7;
    description.inquiriesPerKind = 2;
    return testkit::GenerateLinkedSample(description).model;
  }();
  static const testkit::SampleCity city = CityOfTwoZipCodes(model);
  return city;
}

TEST(NoHouseNumberInquiryTest, AStreetOfOneDetailRecordGivesItsAddOnToALineWithoutANumber) {
  OpenedInquiryLibrary::Settings settings;
  settings.dpv = false;
  settings.editModel = AddStreets;
  OpenedInquiryLibrary library(settings);
  ASSERT_EQ(library.OpenCode(), 0);
  const std::string zip = ZipText(StreetsCity().zips[0]);
  const auto zip4 = [&](int addon) { return "31 " + zip + "-" + std::to_string(addon); };
  const std::string notFound = "21 " + zip + "-";
  const struct {
    const char* line1;
    bool keepAddOnWithoutPoint;
    std::string answer;
  } cases[] = {
      // A word the number evaluation cannot pass stands between the number
      // and the street: the line has no house number.
      {"150 HELLO OAKHURST LN", true, zip4(kOneRecordAddOn)},
      {"150 XYZW OAKHURST LN", true, zip4(kOneRecordAddOn)},
      // Several detail records with numbers: nothing is assigned.
      {"150 QRST WILLOWMERE CT", true, notFound},
      // Without a delivery point the add-on is not kept.
      {"150 HELLO OAKHURST LN", false, notFound},
      // A name with nothing before it keeps a number form without
      // readings, which no range holds.
      {"OAKHURST LN", true, notFound},
      // Numbered lines are matched by their ranges either way.
      {"150 OAKHURST LN", true, zip4(kOneRecordAddOn)},
      {"250 WILLOWMERE CT", false, zip4(kSecondOfTwoAddOn)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line1) + (c.keepAddOnWithoutPoint ? ", add-ons kept" : ""));
    const OptionScope option(Option::kFirmNamesStreamed, c.keepAddOnWithoutPoint ? 1 : 0);
    testkit::SampleInquiry q;
    q.line1 = c.line1;
    q.city = StreetsCity().name;
    q.state = StreetsCity().state;
    q.zip = zip;
    ZIP4_PARM parm = InquiryBlockOf(q);
    ASSERT_EQ(z4adrinq(&parm), 0);
    EXPECT_EQ(RetccAndZip4(parm), c.answer);
  }
}

}  // namespace no_house_number_test
}  // namespace
}  // namespace tarnwicktest
