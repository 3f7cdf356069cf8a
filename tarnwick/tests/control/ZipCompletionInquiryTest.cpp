// Whole inquiries (z4adrinq over the written sample) whose ZIP Code has
// unreadable digits, the city's ZIP Codes filed in two hundreds: the city
// step completes the ZIP Code over the hundred blocks of the city's ZIP
// Codes, and readings that fit both hundreds alike leave the ZIP Code open
// without holding its last two digits against the city.
#include <gtest/gtest.h>

#include "tarnwick/tarnwick.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "opened_inquiry_library.h"

namespace tarnwicktest {
namespace {
namespace zip_completion_inquiry_test {

std::string FootnoteLetters(const ZIP4_PARM& parm) {
  const char* bytes = reinterpret_cast<const char*>(&parm.foot);
  std::string letters;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (bytes[letter - 'A'] == letter) letters.push_back(letter);
  }
  return letters;
}

// The ZIP Code with its third digit changed: the same last two digits in
// the next hundred.
std::int32_t NeighbourZip(std::int32_t zip) { return (zip / 100) % 10 == 9 ? zip - 100 : zip + 100; }

// The city of the ZIP Code also gets the neighbouring ZIP Code (in its
// sectional centre's states), which holds no streets.
testkit::TarnwickDirectoryEdit CityInTwoHundreds(std::int32_t zip) {
  return [zip](testkit::DirectoryDescription& d) {
    const auto filed = std::find_if(d.zips.begin(), d.zips.end(), [zip](const auto& z) { return z.zip == zip; });
    if (filed == d.zips.end() || filed->cities.empty()) return;
    const testkit::DirectoryZipCity city = filed->cities.front();
    const std::int32_t neighbour = NeighbourZip(zip);
    testkit::DirectoryState& state = d.states[static_cast<std::size_t>(city.state)];
    state.cities[static_cast<std::size_t>(city.city)].zips.push_back(neighbour);
    testkit::DirectoryZip added;
    added.zip = neighbour;
    added.cities = {city};
    d.zips.insert(std::find_if(d.zips.begin(), d.zips.end(), [neighbour](const auto& z) { return z.zip > neighbour; }),
                  added);
    const auto scf = std::find_if(d.scfs.begin(), d.scfs.end(), [zip](const auto& s) { return s.number == zip / 100; });
    const bool listed = std::any_of(d.scfs.begin(), d.scfs.end(),
                                    [neighbour](const auto& s) { return s.number == neighbour / 100; });
    if (scf != d.scfs.end() && !listed) {
      testkit::DirectoryScf copy = *scf;
      copy.number = neighbour / 100;
      d.scfs.push_back(copy);
    }
  };
}

testkit::SampleInquiry FirstStreetInquiry() {
  const OpenedInquiryLibrary plain(OpenedInquiryLibrary::Settings{});
  return plain.InquiryOfKind("street");
}

// The ZIP Code with '?' (unreadable) where the pattern has one.
std::string Unreadable(std::string zip, const char* pattern) {
  for (std::size_t i = 0; i < zip.size() && pattern[i] != 0; ++i) {
    if (pattern[i] == '?') zip[i] = '?';
  }
  return zip;
}

TEST(ZipCompletionInquiryTest, ReadingsThatFitBothHundredsLeaveTheZipCodeOpenForTheStreet) {
  const testkit::SampleInquiry filed = FirstStreetInquiry();
  ASSERT_EQ(filed.kind, "street");
  OpenedInquiryLibrary::Settings settings;
  settings.editDirectory = CityInTwoHundreds(std::stoi(filed.zip));
  OpenedInquiryLibrary library(settings);
  ASSERT_EQ(library.OpenCode(), 0);
  ZIP4_PARM asFiled = InquiryBlockOf(filed);
  ASSERT_EQ(z4adrinq(&asFiled), 0);
  ASSERT_GT(asFiled.retcc, 22);
  const struct {
    const char* name;
    const char* zip;
    bool cityShort;      // the city given without its last letter
    bool unknownStreet;  // a street the city does not have
    int retcc;           // 0: the street's answer as filed
    const char* footnotes;
  } cases[] = {
      {"one unreadable digit in the hundred", "ab?de", false, false, 0, "A"},
      {"three unreadable digits, the city corrected", "???de", true, false, 0, "B"},
      {"three unreadable digits apart, the city corrected", "?b??e", true, false, 0, "B"},
      {"three unreadable digits, the city corrected, no such street", "???de", true, true, 21, "F"},
  };
  for (const auto& c : cases) {
    testkit::SampleInquiry q = filed;
    q.zip = Unreadable(q.zip, c.zip);
    if (c.cityShort) q.city.pop_back();
    if (c.unknownStreet) q.line1 = "1 ZZYZX RD";
    ZIP4_PARM parm = InquiryBlockOf(q);
    ASSERT_EQ(z4adrinq(&parm), 0) << c.name;
    const std::string given = std::string(c.name) + ": " + q.line1 + ", " + q.city + " " + q.zip;
    EXPECT_STREQ(parm.dctya, asFiled.dctya) << given;
    EXPECT_EQ(FootnoteLetters(parm), c.footnotes) << given;
    if (c.retcc == 0) {
      EXPECT_EQ(parm.retcc, asFiled.retcc) << given;
      EXPECT_STREQ(parm.zipc, asFiled.zipc) << given;
      EXPECT_STREQ(parm.addon, asFiled.addon) << given;
    } else {
      EXPECT_EQ(parm.retcc, c.retcc) << given;
      EXPECT_STREQ(parm.addon, "") << given;
    }
  }
}

}  // namespace zip_completion_inquiry_test
}  // namespace
}  // namespace tarnwicktest
