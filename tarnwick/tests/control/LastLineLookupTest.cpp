// Whole lookups (LookupTheAddress) over the generated z4 sample whose last
// line decides what the answer does with the city and the ZIP Code.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "sample_lookup_engine.h"
#include "testing/sample_tarnwick.h"

namespace tarnwicktest {
namespace {

struct LastLineAnswer {
  std::int32_t termination = 0, zip = 0, zip4 = 0;
  int alternateZip = 0;
  std::int32_t foreign = 0;
};

// The answer of the lines as the last-line cases read it.
LastLineAnswer AskLastLine(SampleLookupEngine& lookup, const std::vector<std::string>& lines, bool block) {
  const std::unique_ptr<vqm::LookupData> data = lookup.Ask(lines, block);
  const LookupResult& r = data->result;
  LastLineAnswer a;
  a.termination = r.terminationCode;
  a.zip = r.assignedCodes.zip;
  a.zip4 = r.assignedCodes.zip4;
  a.alternateZip = r.alternateZipFlag;
  a.foreign = r.ForeignDestination();
  return a;
}

// A misspelled city confirms the ZIP Code less than the directory's
// spelling: with a ZIP Code digit unreadable and no street found, the last
// line is too doubtful to answer; a spelled city keeps its ZIP Code, and a
// street found keeps the answer whatever the spelling.
TEST(LastLineLookupTest, AMisspelledCityWithAnUnreadableZipDigitAndNoStreetIsRejected) {
  SampleLookupEngine lookup(7);
  ASSERT_TRUE(lookup.IsOpen());
  const testkit::SampleInquiry* q = lookup.StreetInquiryWithCity(8);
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
    const LastLineAnswer a = AskLastLine(lookup, {last, c.line1}, false);
    EXPECT_EQ(a.termination, c.termination) << last << " | " << c.line1;
    EXPECT_EQ(a.zip, c.resultZip) << last << " | " << c.line1;
    EXPECT_EQ(a.zip4, c.addon) << last << " | " << c.line1;
  }
}

// A ZIP Code the city does not have: the street is found in the city's
// own ZIP Code, which the answer marks as an alternate of the one written.
// The written ZIP Code itself, or one that reads 00000, is no alternate.
TEST(LastLineLookupTest, TheCitysZipCodeInPlaceOfAnotherWrittenIsMarkedAlternate) {
  SampleLookupEngine lookup(7);
  ASSERT_TRUE(lookup.IsOpen());
  const testkit::SampleInquiry* q = lookup.StreetInquiryWithCity(1);
  ASSERT_NE(q, nullptr);
  const struct {
    std::string zip;
    int alternate;
  } cases[] = {{q->zip, 0}, {"99999", 1}, {"12345", 1}, {"00000", 0}};
  for (const auto& c : cases) {
    const std::string last = q->city + " " + q->state + " " + c.zip;
    const LastLineAnswer a = AskLastLine(lookup, {last, q->line1}, false);
    EXPECT_EQ(a.zip, static_cast<std::int32_t>(q->answerZip)) << last;
    EXPECT_EQ(a.zip4, q->answerAddon) << last;
    EXPECT_EQ(a.alternateZip, c.alternate) << last;
  }
}

// A foreign region named on the last line over a ZIP Code that reads
// 00000 or 001xx sends the mailpiece abroad: termination 7 with the
// region's pseudo ZIP+4 Code (00100 + its ZIP offset, its add-on value, in
// thousands below 10). A province before its country names the province.
// A country without a filter of its own is passed over inside a longer
// line (a city before it), and a region's name over a domestic ZIP Code;
// a domestic address keeps its answer.
TEST(LastLineLookupTest, AForeignRegionOverAForeignZipCodeEndsAsAForeignDestination) {
  SampleLookupEngine lookup(7);
  ASSERT_TRUE(lookup.IsOpen());
  const testkit::SampleInquiry* q = lookup.StreetInquiryWithCity(1);
  ASSERT_NE(q, nullptr);
  const std::string domestic = q->city + " " + q->state + " " + q->zip;
  const auto zip = static_cast<std::int32_t>(q->answerZip);
  const struct {
    std::vector<std::string> lines;
    std::int32_t termination, zip, zip4, foreign;
  } cases[] = {
      {{"AUSTRALIA 00000"}, 7, 112, 3000, 1},
      {{"AUSTRALIA 00000", "SYDNEY", "12 GEORGE ST"}, 7, 112, 3000, 1},
      {{"JAPAN 00145", "1 CHOME"}, 7, 145, 1234, 1},
      {{"JAPAN 00100"}, 7, 145, 1234, 1},
      {{"SWEDEN 00000"}, 7, 107, 10, 1},
      {{"CANADA 00000"}, 7, 120, 2000, 1},
      {{"ONTARIO CANADA 00000"}, 7, 121, 8000, 1},
      {{"TORONTO ONTARIO 00000"}, 7, 121, 8000, 1},
      {{"STOCKHOLM SWEDEN 00000"}, 50, 0, 0, 0},
      {{"JAPAN " + q->zip, q->line1}, 0, zip, q->answerAddon, 0},
      {{domestic, q->line1}, 0, zip, q->answerAddon, 0},
  };
  for (const auto& c : cases) {
    for (const bool block : {false, true}) {
      const LastLineAnswer a = AskLastLine(lookup, c.lines, block);
      const std::string label = c.lines.front() + (block ? " (block)" : "");
      EXPECT_EQ(a.termination, c.termination) << label;
      EXPECT_EQ(a.zip, c.zip) << label;
      EXPECT_EQ(a.zip4, c.zip4) << label;
      EXPECT_EQ(a.foreign, c.foreign) << label;
    }
  }
}

// Last lines of nothing but digits or blanks end without a ZIP Code, as
// the lookup itself and as a parameter block.
TEST(LastLineLookupTest, OddLastLinesEndWithoutAZipCode) {
  SampleLookupEngine lookup(7);
  ASSERT_TRUE(lookup.IsOpen());
  const std::vector<std::vector<std::string>> cases = {
      {""}, {"00000"}, {"12345678901234567890"}, {"", ""}, {"00000", "00000"}, {"?????"}, {"001"}, {"00123"}};
  for (const auto& lines : cases) {
    for (const bool block : {false, true}) {
      const LastLineAnswer a = AskLastLine(lookup, lines, block);
      EXPECT_EQ(a.zip, 0) << lines.front() << (block ? " (block)" : "");
      EXPECT_NE(a.termination, 0) << lines.front() << (block ? " (block)" : "");
    }
  }
}

}  // namespace
}  // namespace tarnwicktest
