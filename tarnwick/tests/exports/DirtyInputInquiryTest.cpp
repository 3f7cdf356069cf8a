// Whole inquiries (z4adrinq) of dirty input: a street name one letter off
// a street the ZIP Code files under other directionals and suffix (MILL
// written for HILL), a street with both directionals asked with another
// suffix before its postdirectional, and the common spellings of a PO Box
// line.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "opened_inquiry_library.h"

namespace tarnwicktest {
namespace {
namespace dirty_input_test {

constexpr int kHillLaneAddOn = 9301;
constexpr int kNorthwestHillStreetAddOn = 9302;
constexpr int kMillCourtAddOn = 9303;
constexpr int kSouthValleyParkwayEastAddOn = 9304;

void AddStreets(testkit::SampleModel& model) {
  const testkit::SampleCity& city = CityOfTwoZipCodes(model);
  model.ranges.push_back(StreetRangeOf(city.zips[0], "", "HILL", "LN", "", "401", "499", 3, kHillLaneAddOn));
  model.ranges.push_back(
      StreetRangeOf(city.zips[0], "NW", "HILL", "ST", "", "200", "298", 2, kNorthwestHillStreetAddOn));
  model.ranges.push_back(StreetRangeOf(city.zips[1], "", "MILL", "CT", "", "101", "199", 3, kMillCourtAddOn));
  model.ranges.push_back(
      StreetRangeOf(city.zips[0], "S", "VALLEY", "PKWY", "E", "300", "398", 2, kSouthValleyParkwayEastAddOn));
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

testkit::SampleInquiry StreetsInquiry(const std::string& line1, std::uint32_t zip) {
  testkit::SampleInquiry q;
  q.line1 = line1;
  q.city = StreetsCity().name;
  q.state = StreetsCity().state;
  q.zip = ZipText(zip);
  return q;
}

// The ZIP+4 of a sample inquiry's answer: "31 60001-0273".
std::string ExpectedAnswer(const testkit::SampleInquiry& q) {
  char addOn[8];
  std::snprintf(addOn, sizeof addOn, "%04d", q.answerAddon);
  return "31 " + ZipText(q.answerZip) + "-" + addOn;
}

std::string LastWord(const std::string& line) { return line.substr(line.rfind(' ') + 1); }

// The sample with the streets above, opened without DPV.
OpenedInquiryLibrary::Settings StreetsLibrarySettings() {
  OpenedInquiryLibrary::Settings settings;
  settings.dpv = false;
  settings.editModel = AddStreets;
  return settings;
}

TEST(DirtyInputInquiryTest, ANearNameIsNoMatchOnceTwoOfItsSuffixAndDirectionalsChange) {
  OpenedInquiryLibrary library(StreetsLibrarySettings());
  ASSERT_EQ(library.OpenCode(), 0);
  const std::uint32_t zip = StreetsCity().zips[0];
  const std::string first = ZipText(zip), second = ZipText(StreetsCity().zips[1]);
  const auto zip4 = [](const std::string& z, int addOn) { return "31 " + z + "-" + std::to_string(addOn); };
  const std::string notFound = "21 " + first + "-";
  const struct {
    const char* line1;
    std::string answer;
  } cases[] = {
      // MILL for HILL with two more changes: the directional dropped or
      // changed, and the suffix changed.
      {"401 E MILL RD", notFound},
      {"200 NE MILL BLVD", notFound},
      // MILL for HILL with one change beside it, or none.
      {"401 MILL LN", zip4(first, kHillLaneAddOn)},
      {"401 E MILL LN", zip4(first, kHillLaneAddOn)},
      {"401 MILL RD", zip4(first, kHillLaneAddOn)},
      {"200 NE MILL ST", zip4(first, kNorthwestHillStreetAddOn)},
      {"200 NW MILL ST", zip4(first, kNorthwestHillStreetAddOn)},
      // The name itself, with two changes beside it.
      {"401 E HILL RD", zip4(first, kHillLaneAddOn)},
      {"200 HILL ST", zip4(first, kNorthwestHillStreetAddOn)},
      // MILL itself is filed in the city's other ZIP Code.
      {"150 E MILL RD", zip4(second, kMillCourtAddOn)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line1);
    ZIP4_PARM parm = InquiryBlockOf(StreetsInquiry(c.line1, zip));
    ASSERT_EQ(z4adrinq(&parm), 0);
    EXPECT_EQ(RetccAndZip4(parm), c.answer);
  }
}

TEST(DirtyInputInquiryTest, AWrongSuffixBeforeAPostdirectionalKeepsTheStreetsDirectionals) {
  OpenedInquiryLibrary library(StreetsLibrarySettings());
  ASSERT_EQ(library.OpenCode(), 0);
  const std::uint32_t zip = StreetsCity().zips[0];
  const char* const lines[] = {
      // Another suffix than the street's, then its postdirectional.
      "368 S VALLEY CT E", "368 S VALLEY AVE E", "368 S VALLEY DR E", "368 S VALLEY ST E", "368 S VALLEY RD E",
      "368 S VALLEY CT EAST",
      // The street's own suffix, or another spelling of it; a unit after
      // the postdirectional.
      "368 S VALLEY PKWY E", "368 S VALLEY PKY E", "368 S VALLEY PKWY E APT 2",
      // No predirectional, with the street's suffix or another.
      "368 VALLEY PKWY E", "368 VALLEY CT E",
      // No postdirectional, with the street's suffix or another.
      "368 S VALLEY PKWY", "368 S VALLEY CT",
      // Another suffix, the postdirectional, then a unit.
      "368 S VALLEY CT E APT 2", "368 VALLEY CT E APT 2",
  };
  for (const char* line1 : lines) {
    SCOPED_TRACE(line1);
    ZIP4_PARM parm = InquiryBlockOf(StreetsInquiry(line1, zip));
    ASSERT_EQ(z4adrinq(&parm), 0);
    EXPECT_EQ(RetccAndZip4(parm), "31 " + ZipText(zip) + "-" + std::to_string(kSouthValleyParkwayEastAddOn));
    // The delivery line of a line without a unit (the street files no
    // secondary ranges).
    if (!std::string(line1).ends_with(" APT 2")) {
      EXPECT_EQ(std::string(parm.dadl1), "368 S VALLEY PKWY E");
    }
  }
}

TEST(DirtyInputInquiryTest, PoBoxSpellingsAnswerTheBoxRecord) {
  OpenedInquiryLibrary::Settings settings;
  settings.dpv = false;
  OpenedInquiryLibrary library(settings);
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleInquiry& box = library.InquiryOfKind("pobox");
  const std::string number = LastWord(box.line1);
  for (const std::string& line1 : {"PO BOX " + number, "P O BOX " + number, "POB " + number, "POBOX " + number}) {
    SCOPED_TRACE(line1);
    testkit::SampleInquiry q = box;
    q.line1 = line1;
    ZIP4_PARM parm = InquiryBlockOf(q);
    ASSERT_EQ(z4adrinq(&parm), 0);
    EXPECT_EQ(RetccAndZip4(parm), ExpectedAnswer(box));
    EXPECT_EQ(std::string(parm.dadl1), "PO BOX " + number);
  }
}

}  // namespace dirty_input_test
}  // namespace
}  // namespace tarnwicktest
