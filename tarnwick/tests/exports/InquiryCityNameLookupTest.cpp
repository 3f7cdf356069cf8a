// The city of whole inquiries whose last line names another city of the
// ZIP Code than its own: z4adrinq over the written sample (seed 40) with
// that city added to the directory, listed for the ZIP Code of the
// sample's first street inquiry beside the ZIP Code's own city.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <string>

#include "opened_inquiry_library.h"
#include "testing/sample_data.h"

namespace tarnwicktest {
namespace {

constexpr int kSampleSeed = 40;
// A name the ZIP Code lists but that is not to be mailed under, and one
// that is (the 0x40 kind bit of its entry).
constexpr const char* kUnofficialName = "NORTHVALE";
constexpr const char* kMailingName = "SOUTHVALE";
constexpr int kNotMailedUnder = 0;
constexpr int kMailedUnder = 1;

testkit::SampleInquiry FirstStreetInquiry() {
  testkit::SampleDescription description;
  description.seed = kSampleSeed;
  for (const testkit::SampleInquiry& q : testkit::GenerateSample(description).inquiries) {
    if (q.kind == "street") return q;
  }
  ADD_FAILURE() << "the sample has no street inquiry";
  return {};
}

// The city added to the state and listed for the ZIP Code, its last-line
// name the ZIP Code's own city.
void AddZipCity(testkit::DirectoryDescription& d, const testkit::SampleInquiry& q, const char* name, int kind) {
  const std::int32_t zip = std::stoi(q.zip);
  for (std::size_t s = 0; s < d.states.size(); ++s) {
    if (d.states[s].abbreviation != q.state) continue;
    const int city = static_cast<int>(d.states[s].cities.size());
    d.states[s].cities.push_back({.name = name, .zips = {zip}});
    for (testkit::DirectoryZip& z : d.zips) {
      if (z.zip == zip) z.cities.push_back({static_cast<int>(s), city, z.cities.front().city, kind});
    }
  }
}

struct CityNameCase {
  const char* name;
  const char* city;
  bool withZip;
  // The answer's city: the ZIP Code's own (true) or the one given.
  bool ownCity;
  const char* footnotes;
};

// A city the ZIP Code lists but not to mail under gives way to the ZIP
// Code's own city: U (with the ZIP Code given or not). A name to mail
// under stays, and the ZIP Code's own city needs no change.
TEST(InquiryCityNameLookupTest, ACityOfTheZipCodeNotToMailUnderGivesWayToItsOwnCity) {
  const testkit::SampleInquiry street = FirstStreetInquiry();
  OpenedInquiryLibrary::Settings settings;
  settings.seed = kSampleSeed;
  settings.editDirectory = [&street](testkit::DirectoryDescription& d) {
    AddZipCity(d, street, kUnofficialName, kNotMailedUnder);
    AddZipCity(d, street, kMailingName, kMailedUnder);
  };
  OpenedInquiryLibrary library(settings);
  ASSERT_EQ(library.OpenCode(), 0);
  const testkit::SampleInquiry& filed = library.InquiryOfKind("street");
  ASSERT_EQ(filed.line1, street.line1);
  ZIP4_PARM asFiled = InquiryBlockOf(filed);
  ASSERT_EQ(z4adrinq(&asFiled), 0);
  ASSERT_GT(asFiled.retcc, 22) << filed.line1;
  ASSERT_EQ(FootnoteLetters(asFiled), "") << filed.line1;
  const CityNameCase cases[] = {
      {"a name not to mail under, with the ZIP Code: U", kUnofficialName, true, true, "U"},
      {"a name not to mail under, without the ZIP Code: U", kUnofficialName, false, true, "U"},
      {"a name to mail under is kept", kMailingName, true, false, ""},
      {"a name to mail under, without the ZIP Code", kMailingName, false, false, ""},
      {"the ZIP Code's own city", filed.city.c_str(), true, true, ""},
  };
  for (const CityNameCase& c : cases) {
    testkit::SampleInquiry q = filed;
    q.city = c.city;
    if (!c.withZip) q.zip.clear();
    ZIP4_PARM parm = InquiryBlockOf(q);
    ASSERT_EQ(z4adrinq(&parm), 0) << c.name;
    EXPECT_GT(parm.retcc, 22) << c.name;
    EXPECT_STREQ(parm.dctya, c.ownCity ? filed.city.c_str() : c.city) << c.name;
    EXPECT_STREQ(parm.zipc, asFiled.zipc) << c.name;
    EXPECT_STREQ(parm.addon, asFiled.addon) << c.name;
    EXPECT_EQ(FootnoteLetters(parm), c.footnotes) << c.name;
  }
}

}  // namespace
}  // namespace tarnwicktest
