// Whole inquiries (z4adrinq) on a street whose record names, by its city
// key, a second city of its ZIP Code: the answer carries that city, and a
// last line that named the ZIP Code's own city with another of its ZIP
// Codes is marked as changed (footnote V). The key field of a Puerto Rico
// record holds its urbanization's key.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "opened_inquiry_library.h"
#include "testing/directory_writer.h"
#include "testing/sample_data.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {
namespace {

constexpr int kSpruceAddOn = 9121;
constexpr const char* kSecondCity = "KESTREL HEIGHTS";
constexpr const char* kSecondCityKey = "K00001";

// The two ZIP Codes of the model's first city of two ZIP Codes.
struct TwoZipCodes {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  std::string city;
  std::string state;
};

// "101-199 SPRUCE CT" (odd) in the city's first ZIP Code only.
void AddSpruceCourt(testkit::SampleModel& model, TwoZipCodes& zips) {
  const testkit::SampleCity& city = CityOfTwoZipCodes(model);
  zips = {city.zips[0], city.zips[1], city.name, city.state};
  testkit::SampleRange r;
  r.kind = testkit::SampleKind::kStreet;
  r.zip = city.zips[0];
  r.name = "SPRUCE";
  r.suffix = "CT";
  r.primaryLow = "101";
  r.primaryHigh = "199";
  r.parity = 1;
  r.addon = kSpruceAddOn;
  r.carrierRoute = "C007";
  model.ranges.push_back(r);
}

// The first ZIP Code gets a second city, KESTREL HEIGHTS, keyed K00001, and
// wide street records; its SPRUCE CT record carries that key.
void KeySpruceCourtToASecondCity(testkit::DirectoryDescription& d, const TwoZipCodes& zips) {
  auto zip = std::find_if(d.zips.begin(), d.zips.end(),
                          [&](const testkit::DirectoryZip& z) { return z.zip == static_cast<std::int32_t>(zips.first); });
  ASSERT_NE(zip, d.zips.end());
  ASSERT_FALSE(zip->cities.empty());
  const testkit::DirectoryZipCity own = zip->cities.front();
  std::vector<testkit::DirectoryCity>& cities = d.states[static_cast<std::size_t>(own.state)].cities;
  testkit::DirectoryCity second{.name = kSecondCity, .zips = {zip->zip}};
  const std::vector<std::uint8_t> key = testkit::TarnwickPackedKey(kSecondCityKey);
  std::copy_n(key.begin(), second.key.size(), second.key.begin());
  second.flags = static_cast<std::uint8_t>(key[second.key.size()] >> 4);
  cities.push_back(second);
  zip->cities.push_back({own.state, static_cast<int>(cities.size()) - 1, own.city, 0});
  ASSERT_TRUE(zip->streets && zip->streets->block);
  testkit::DirectoryStreetBlock& block = *zip->streets->block;
  block.wide = true;
  bool keyed = false;
  for (testkit::DirectoryStreet& street : block.streets) {
    if (street.name.names.empty() || street.name.names.front() != "SPRUCE") continue;
    for (testkit::StreetRecord& record : street.records) record.lastLine = kSecondCityKey;
    keyed = true;
  }
  ASSERT_TRUE(keyed);
}

std::string Text(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

// The street is answered in its ZIP Code with the city its record names.
// A last line that named the ZIP Code's own city with another ZIP Code (or
// one not on file) is marked as changed (V); one that named the record's
// city, or the street's own ZIP Code, is not.
TEST(RecordCityKeyInquiryTest, TheRecordsCityKeyNamesTheAnswersCity) {
  TwoZipCodes zips;
  OpenedInquiryLibrary::Settings settings;
  settings.seed = 7;
  settings.dpv = false;
  settings.editModel = [&](testkit::SampleModel& model) { AddSpruceCourt(model, zips); };
  settings.editDirectory = [&](testkit::DirectoryDescription& d) { KeySpruceCourtToASecondCity(d, zips); };
  OpenedInquiryLibrary library(settings);
  ASSERT_EQ(library.OpenCode(), 0);
  const std::string ownCity = zips.city;
  const struct {
    std::string zip;
    std::string city;
    bool changed;
  } cases[] = {
      {ZipText(zips.second), ownCity, true},
      {"99998", ownCity, true},
      {ZipText(zips.second), kSecondCity, false},
      {ZipText(zips.first), ownCity, false},
      {ZipText(zips.first), kSecondCity, false},
  };
  for (const auto& c : cases) {
    testkit::SampleInquiry q;
    q.line1 = "115 SPRUCE CT";
    q.city = c.city;
    q.state = zips.state;
    q.zip = c.zip;
    SCOPED_TRACE(q.line1 + ", " + q.city + " " + q.state + " " + q.zip);
    ZIP4_PARM parm = InquiryBlockOf(q);
    ASSERT_EQ(z4adrinq(&parm), 0);
    EXPECT_EQ(parm.retcc, 31);
    EXPECT_EQ(Text(parm.zipc, sizeof parm.zipc) + "-" + Text(parm.addon, sizeof parm.addon),
              ZipText(zips.first) + "-" + std::to_string(kSpruceAddOn));
    EXPECT_EQ(Text(parm.dctya, sizeof parm.dctya), kSecondCity);
    EXPECT_EQ(FootnoteLetters(parm).find('V') != std::string::npos, c.changed) << FootnoteLetters(parm);
  }
}

// A Puerto Rico street record carries its urbanization's key in the same
// field: the answer's first response entry names that urbanization.
TEST(RecordCityKeyInquiryTest, APuertoRicoAnswerCarriesItsUrbanizationsKey) {
  std::vector<std::string> urbanizations;
  OpenedInquiryLibrary::Settings settings;
  settings.seed = 7;
  settings.editModel = [&](testkit::SampleModel& model) {
    for (const testkit::SampleUrbanization& u : model.urbanizations) urbanizations.push_back(u.name);
  };
  OpenedInquiryLibrary library(settings);
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleInquiry& q = library.InquiryOfKind("puerto-rico");
  const auto named = std::find(urbanizations.begin(), urbanizations.end(), q.urbanization);
  ASSERT_NE(named, urbanizations.end()) << q.urbanization;
  char key[16];
  std::snprintf(key, sizeof key, "U%05d", static_cast<int>(named - urbanizations.begin()) + 1);
  ZIP4_PARM parm = InquiryBlockOf(q);
  ASSERT_EQ(z4adrinq(&parm), 0);
  ASSERT_GE(parm.retcc, 31) << q.line1;
  EXPECT_EQ(Text(parm.stack[0].urbanization, sizeof parm.stack[0].urbanization), key);
}

}  // namespace
}  // namespace tarnwicktest
