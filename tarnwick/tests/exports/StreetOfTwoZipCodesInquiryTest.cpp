// Whole inquiries (z4adrinq) on a street name that one city files in two
// of its ZIP Codes with different directionals and suffixes: each address
// is answered with the record of the ZIP Code it gives, never with the
// other ZIP Code's street that drops a directional or changes the suffix.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "opened_inquiry_library.h"

namespace tarnwicktest {
namespace {

constexpr int kBothDirectionalsAddOn = 9101;
constexpr int kPlainStreetAddOn = 9102;
constexpr int kRiverDriveAddOn = 9103;
// Streets whose name is also a suffix word (CENTER, RIVER, PARK).
constexpr int kCenterBoulevardAddOn = 9104;
constexpr int kCenterStreetAddOn = 9105;
constexpr int kRiverDriveBothAddOn = 9106;
constexpr int kPlainRiverDriveAddOn = 9107;
constexpr int kParkAvenueAddOn = 9108;
constexpr int kParkPlaceAddOn = 9109;
// One street filed alike in both ZIP Codes, with a pre-directional and
// without one.
constexpr int kElmwoodFirstAddOn = 9110;
constexpr int kElmwoodSecondAddOn = 9111;
constexpr int kBirchwoodFirstAddOn = 9112;
constexpr int kBirchwoodSecondAddOn = 9113;

testkit::SampleRange StreetRange(std::uint32_t zip, const char* preDir, const char* name, const char* suffix,
                                 const char* postDir, int addon) {
  return StreetRangeOf(zip, preDir, name, suffix, postDir, "101", "199", 1, addon);
}

// "101-199 E CEDAR BLVD N" and "101-199 W ASPEN DR N" in the city's
// first ZIP Code, "101-199 CEDAR ST" in its second; and streets named by
// a suffix word: "E CENTER BLVD N", "W RIVER DR N" and "PARK AVE" in the
// first, "CENTER ST", "RIVER DR" and "PARK PL" in the second.
void AddCenterStreets(testkit::SampleModel& model) {
  const testkit::SampleCity& city = CityOfTwoZipCodes(model);
  model.ranges.push_back(StreetRange(city.zips[0], "E", "CEDAR", "BLVD", "N", kBothDirectionalsAddOn));
  model.ranges.push_back(StreetRange(city.zips[1], "", "CEDAR", "ST", "", kPlainStreetAddOn));
  model.ranges.push_back(StreetRange(city.zips[0], "W", "ASPEN", "DR", "N", kRiverDriveAddOn));
  model.ranges.push_back(StreetRange(city.zips[0], "E", "CENTER", "BLVD", "N", kCenterBoulevardAddOn));
  model.ranges.push_back(StreetRange(city.zips[1], "", "CENTER", "ST", "", kCenterStreetAddOn));
  model.ranges.push_back(StreetRange(city.zips[0], "W", "RIVER", "DR", "N", kRiverDriveBothAddOn));
  model.ranges.push_back(StreetRange(city.zips[1], "", "RIVER", "DR", "", kPlainRiverDriveAddOn));
  model.ranges.push_back(StreetRange(city.zips[0], "", "PARK", "AVE", "", kParkAvenueAddOn));
  model.ranges.push_back(StreetRange(city.zips[1], "", "PARK", "PL", "", kParkPlaceAddOn));
  model.ranges.push_back(StreetRange(city.zips[0], "N", "ELMWOOD", "LN", "", kElmwoodFirstAddOn));
  model.ranges.push_back(StreetRange(city.zips[1], "N", "ELMWOOD", "LN", "", kElmwoodSecondAddOn));
  model.ranges.push_back(StreetRange(city.zips[0], "", "BIRCHWOOD", "RD", "", kBirchwoodFirstAddOn));
  model.ranges.push_back(StreetRange(city.zips[1], "", "BIRCHWOOD", "RD", "", kBirchwoodSecondAddOn));
}

std::string AddOnText(int addon) {
  char text[8];
  std::snprintf(text, sizeof text, "%04d", addon);
  return text;
}

// The sample with the streets added, opened without DPV: the DPV set
// confirms only the sample inquiries' points, and an unconfirmed answer
// would carry no add-on.
OpenedInquiryLibrary::Settings StreetOfTwoZipCodesInquiryTestSettings() {
  OpenedInquiryLibrary::Settings settings;
  settings.seed = 7;
  settings.dpv = false;
  settings.editModel = AddCenterStreets;
  return settings;
}

// The city the streets are added to, as the generated model holds it.
const testkit::SampleCity& StreetOfTwoZipCodesCity() {
  static const testkit::SampleModel model = [] {
    testkit::SampleDescription description;
    description.seed = 7;
    description.inquiriesPerKind = 2;
    return testkit::GenerateLinkedSample(description).model;
  }();
  static const testkit::SampleCity city = CityOfTwoZipCodes(model);
  return city;
}

struct TwoZipCase {
  const char* name;
  const char* line1;
  bool withCity;
  int zipIndex;     // the ZIP Code the inquiry gives
  int answerIndex;  // the ZIP Code of the answer
  int addon;
};

void ExpectAnswers(const TwoZipCase* cases, std::size_t count) {
  OpenedInquiryLibrary library(StreetOfTwoZipCodesInquiryTestSettings());
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleCity& city = StreetOfTwoZipCodesCity();
  for (std::size_t i = 0; i < count; ++i) {
    const TwoZipCase& c = cases[i];
    testkit::SampleInquiry q;
    q.line1 = c.line1;
    if (c.withCity) {
      q.city = city.name;
      q.state = city.state;
    }
    q.zip = ZipText(city.zips[static_cast<std::size_t>(c.zipIndex)]);
    ZIP4_PARM parm = InquiryBlockOf(q);
    ASSERT_EQ(z4adrinq(&parm), 0) << c.name;
    const std::string expected =
        "31 " + ZipText(city.zips[static_cast<std::size_t>(c.answerIndex)]) + "-" + AddOnText(c.addon);
    EXPECT_EQ(RetccAndZip4(parm), expected) << c.name << ": " << q.line1;
  }
}

TEST(StreetOfTwoZipCodesInquiryTest, EachAddressIsAnsweredInTheZipCodeItGives) {
  const TwoZipCase cases[] = {
      {"both directionals, with city and ZIP", "101 E CEDAR BLVD N", true, 0, 0, kBothDirectionalsAddOn},
      {"both directionals, ZIP alone", "101 E CEDAR BLVD N", false, 0, 0, kBothDirectionalsAddOn},
      {"both directionals of another number", "157 E CEDAR BLVD N", true, 0, 0, kBothDirectionalsAddOn},
      {"the pre-directional alone", "101 E CEDAR BLVD", true, 0, 0, kBothDirectionalsAddOn},
      {"the plain street in its own ZIP Code", "101 CEDAR ST", true, 1, 1, kPlainStreetAddOn},
      {"the plain street, ZIP alone", "101 CEDAR ST", false, 1, 1, kPlainStreetAddOn},
  };
  ExpectAnswers(cases, std::size(cases));
}

TEST(StreetOfTwoZipCodesInquiryTest, ASpelledOutDirectionalBeforeTheNameIsFoundWithOneAfterIt) {
  const TwoZipCase cases[] = {
      {"spelled-out pre-directional and a post-directional", "101 WEST ASPEN DR N", true, 0, 0, kRiverDriveAddOn},
      {"the same, ZIP alone", "101 WEST ASPEN DR N", false, 0, 0, kRiverDriveAddOn},
      {"abbreviated pre-directional and a post-directional", "101 W ASPEN DR N", true, 0, 0, kRiverDriveAddOn},
      {"spelled-out pre-directional alone", "101 WEST ASPEN DR", true, 0, 0, kRiverDriveAddOn},
      {"both spelled out", "101 WEST ASPEN DR NORTH", true, 0, 0, kRiverDriveAddOn},
      {"spelled out on the street of two ZIP Codes", "101 EAST CEDAR BLVD N", true, 0, 0, kBothDirectionalsAddOn},
  };
  ExpectAnswers(cases, std::size(cases));
}

// The name word stands before the real suffix: it is read as the name,
// though it is a suffix word too, with or without directionals.
TEST(StreetOfTwoZipCodesInquiryTest, AStreetNamedByASuffixWordIsFoundInItsZipCode) {
  const TwoZipCase cases[] = {
      {"both directionals", "101 E CENTER BLVD N", true, 0, 0, kCenterBoulevardAddOn},
      {"both directionals, ZIP alone", "101 E CENTER BLVD N", false, 0, 0, kCenterBoulevardAddOn},
      {"both directionals spelled out", "101 EAST CENTER BLVD NORTH", true, 0, 0, kCenterBoulevardAddOn},
      {"all spelled out", "101 EAST CENTER BOULEVARD NORTH", true, 0, 0, kCenterBoulevardAddOn},
      {"the pre-directional alone", "101 E CENTER BLVD", true, 0, 0, kCenterBoulevardAddOn},
      {"no directional, in the other ZIP Code", "121 CENTER ST", true, 1, 1, kCenterStreetAddOn},
      {"suffix spelled out, ZIP alone", "121 CENTER STREET", false, 1, 1, kCenterStreetAddOn},
      {"both directionals on the river", "191 W RIVER DR N", true, 0, 0, kRiverDriveBothAddOn},
      {"spelled-out pre-directional on the river", "191 WEST RIVER DR N", true, 0, 0, kRiverDriveBothAddOn},
      {"the river without directionals", "191 RIVER DR", true, 1, 1, kPlainRiverDriveAddOn},
      {"the river, suffix spelled out", "191 RIVER DRIVE", false, 1, 1, kPlainRiverDriveAddOn},
      {"the park avenue", "115 PARK AVE", true, 0, 0, kParkAvenueAddOn},
      {"the park avenue spelled out", "115 PARK AVENUE", false, 0, 0, kParkAvenueAddOn},
      {"the park place", "115 PARK PL", true, 1, 1, kParkPlaceAddOn},
  };
  ExpectAnswers(cases, std::size(cases));
}

// The ZIP Code an inquiry gives for a street filed in both ZIP Codes.
enum class GivenZip { kFirst, kSecond, kNone, kNotOnFile };

constexpr const char* kZipNotOnFile = "99998";

struct BothZipCase {
  const char* name;
  const char* line1;
  GivenZip zip;
  const char* answer;  // "31 <ZIP index>-<add-on>" or "22"
  int answerIndex;
  int addon;
};

std::string GivenZipText(GivenZip given, const testkit::SampleCity& city) {
  switch (given) {
    case GivenZip::kFirst:
      return ZipText(city.zips[0]);
    case GivenZip::kSecond:
      return ZipText(city.zips[1]);
    case GivenZip::kNotOnFile:
      return kZipNotOnFile;
    case GivenZip::kNone:
      break;
  }
  return "";
}

// A street filed alike in both ZIP Codes is answered in the ZIP Code the
// inquiry gives; given none, or one not on file, the city holds it twice
// and the answer is a multiple response, whether the inquiry and the file
// carry the directional or not.
TEST(StreetOfTwoZipCodesInquiryTest, AStreetFiledInBothZipCodesIsAMultipleResponseWithoutItsZipCode) {
  const BothZipCase cases[] = {
      {"directional, first ZIP Code", "115 N ELMWOOD LN", GivenZip::kFirst, "31", 0, kElmwoodFirstAddOn},
      {"directional, second ZIP Code", "115 N ELMWOOD LN", GivenZip::kSecond, "31", 1, kElmwoodSecondAddOn},
      {"directional, no ZIP Code", "115 N ELMWOOD LN", GivenZip::kNone, "22", 0, 0},
      {"directional, ZIP Code not on file", "115 N ELMWOOD LN", GivenZip::kNotOnFile, "22", 0, 0},
      {"directional spelled out, no ZIP Code", "115 NORTH ELMWOOD LN", GivenZip::kNone, "22", 0, 0},
      {"filed directional left out, no ZIP Code", "115 ELMWOOD LN", GivenZip::kNone, "22", 0, 0},
      {"no directional, first ZIP Code", "115 BIRCHWOOD RD", GivenZip::kFirst, "31", 0, kBirchwoodFirstAddOn},
      {"no directional, second ZIP Code", "115 BIRCHWOOD RD", GivenZip::kSecond, "31", 1, kBirchwoodSecondAddOn},
      {"no directional, no ZIP Code", "115 BIRCHWOOD RD", GivenZip::kNone, "22", 0, 0},
      {"no directional, ZIP Code not on file", "115 BIRCHWOOD RD", GivenZip::kNotOnFile, "22", 0, 0},
      {"directional not filed, no ZIP Code", "115 N BIRCHWOOD RD", GivenZip::kNone, "22", 0, 0},
      {"directional not filed, second ZIP Code", "115 N BIRCHWOOD RD", GivenZip::kSecond, "31", 1,
       kBirchwoodSecondAddOn},
  };
  OpenedInquiryLibrary library(StreetOfTwoZipCodesInquiryTestSettings());
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleCity& city = StreetOfTwoZipCodesCity();
  for (const BothZipCase& c : cases) {
    testkit::SampleInquiry q;
    q.line1 = c.line1;
    q.city = city.name;
    q.state = city.state;
    q.zip = GivenZipText(c.zip, city);
    ZIP4_PARM parm = InquiryBlockOf(q);
    ASSERT_EQ(z4adrinq(&parm), 0) << c.name;
    const std::string answer = RetccAndZip4(parm);
    if (std::string(c.answer) == "22") {
      EXPECT_EQ(parm.retcc, 22) << c.name << ": " << q.line1 << " answered " << answer;
      EXPECT_EQ(std::string(parm.addon, strnlen(parm.addon, 4)), "") << c.name << ": " << q.line1;
      continue;
    }
    const std::string expected =
        "31 " + ZipText(city.zips[static_cast<std::size_t>(c.answerIndex)]) + "-" + AddOnText(c.addon);
    EXPECT_EQ(answer, expected) << c.name << ": " << q.line1;
  }
}

}  // namespace
}  // namespace tarnwicktest
