// Whole lookups (LookupTheAddress) over the generated z4 sample: the
// standardized last line names the city and state the lookup settled on,
// or, with the input city kept, the city the input named.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "sample_lookup_engine.h"
#include "support/fixed_text.h"
#include "testing/sample_tarnwick.h"
#include "testing/standard_cities_writer.h"

namespace tarnwicktest {
namespace {

struct StandardizedLastLine {
  std::string lastLine, city, state;
  std::int32_t zip = 0, zip4 = 0;
};

// The standardized last line of the lines.
StandardizedLastLine AskStandardized(SampleLookupEngine& lookup, const std::vector<std::string>& lines) {
  const std::unique_ptr<vqm::LookupData> data = lookup.Ask(lines);
  const LookupResult& r = data->result;
  StandardizedLastLine a;
  a.lastLine = std::string(FixedText(r.standardization.lastLine));
  a.city = r.standardization.cityText;
  a.state = r.standardization.stateText;
  a.zip = r.assignedCodes.zip;
  a.zip4 = r.assignedCodes.zip4;
  return a;
}

// "CITY ST 12345-6789", the ZIP+4 part of the answer.
std::string CityStateZip4(const testkit::SampleInquiry& q) {
  char zip4[16];
  std::snprintf(zip4, sizeof zip4, "%05u-%04u", static_cast<unsigned>(q.answerZip), static_cast<unsigned>(q.answerAddon));
  return q.city + " " + q.state + " " + zip4;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// A street inquiry's standardized last line names the directory's city and
// state whatever the input's spelling, with the ZIP+4 found; an inquiry
// whose street is not found keeps the ZIP Code it wrote when the directory
// does not have it.
TEST(StandardizedLastLineLookupTest, TheLastLineNamesTheCityAndStateOfTheAnswer) {
  SampleLookupEngine lookup(7);
  ASSERT_TRUE(lookup.IsOpen());
  const testkit::SampleInquiry* q = lookup.StreetInquiryWithCity(8);
  ASSERT_NE(q, nullptr);
  std::string misspelled = q->city;
  std::swap(misspelled[2], misspelled[3]);
  const std::string cityState = q->city + " " + q->state;
  const struct {
    std::vector<std::string> lines;
    std::string lastLineStart;
    bool matched;
  } cases[] = {
      {{cityState + " " + q->zip, q->line1}, CityStateZip4(*q), true},
      {{misspelled + " " + q->state + " " + q->zip, q->line1}, CityStateZip4(*q), true},
      {{cityState, q->line1}, CityStateZip4(*q), true},
      {{cityState + " 99999", "9999 NOWHERE ST"}, cityState + " 99999", false},
      {{cityState + " 12345", "9999 NOWHERE ST"}, cityState + " 12345", false},
  };
  for (const auto& c : cases) {
    const StandardizedLastLine a = AskStandardized(lookup, c.lines);
    EXPECT_TRUE(StartsWith(a.lastLine, c.lastLineStart)) << c.lines.front() << " -> " << a.lastLine;
    if (c.matched) {
      EXPECT_EQ(a.city, q->city) << c.lines.front();
    }
    EXPECT_EQ(a.state, q->state) << c.lines.front();
  }
}

// With a standard-cities list that does not give the ZIP Code's city, a
// ZIP+4 answer names the ZIP Code's own city from the directory.
TEST(StandardizedLastLineLookupTest, ACityTheStandardCitiesDoNotListBecomesTheZipCodesOwnCity) {
  const auto unlisted = [](testkit::DirectoryDescription& d) {
    const std::string text = testkit::StandardCitiesText({{"99999", "NOWHERE"}});
    d.rawFiles[std::string("out/") + testkit::kStandardCitiesFileName] = testkit::ByteVector(text.begin(), text.end());
  };
  SampleLookupEngine lookup(7, unlisted);
  ASSERT_TRUE(lookup.IsOpen());
  const testkit::SampleInquiry* q = lookup.StreetInquiryWithCity(8);
  ASSERT_NE(q, nullptr);
  std::string misspelled = q->city;
  std::swap(misspelled[2], misspelled[3]);
  for (const std::string& city : {q->city, misspelled}) {
    const StandardizedLastLine a = AskStandardized(lookup, {city + " " + q->state + " " + q->zip, q->line1});
    EXPECT_TRUE(StartsWith(a.lastLine, CityStateZip4(*q))) << city << " -> " << a.lastLine;
    EXPECT_EQ(a.zip4, static_cast<std::int32_t>(q->answerAddon)) << city;
  }
}

}  // namespace
}  // namespace tarnwicktest
