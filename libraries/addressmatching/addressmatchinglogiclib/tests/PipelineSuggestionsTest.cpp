// The suggestion list of a failed match: how many answers it lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PipelineFixtures.h"
#include "testing/sample_dictionary.h"

namespace {

using namespace pipeline_fixtures;

// Streets whose number 150 lies on as many locations as the street has
// suffixes, so that the street without a suffix answers each alike; each
// 150 is a delivery point.
void AddSuggestionStreets(testkit::StreetCorpus& corpus) {
  namespace ids = testkit::sample_ids;
  const struct {
    std::int32_t id;
    const char* abbreviation;
  } suffixes[] = {{ids::kAvenue, "AVE"}, {ids::kBoulevard, "BLVD"}, {ids::kCenter, "CTR"},  {ids::kCircle, "CIR"},
                  {ids::kCourt, "CT"},   {ids::kCrescent, "CRES"},  {ids::kCrest, "CRST"},  {ids::kCrossing, "XING"},
                  {ids::kDrive, "DR"},   {ids::kHeights, "HTS"},    {ids::kLane, "LN"},     {ids::kLoop, "LOOP"}};
  // The counts sit on both sides of ten: 12, 11, 10 and 3. None may exceed the twelve suffixes
  // above, because a location's index also picks its suffix; TULIP takes AVE, BLVD and CTR.
  const struct {
    const char* name;
    std::size_t locations;
  } streets[] = {{"QUARRY", 12}, {"RAVEN", 11}, {"SPRUCE", 10}, {"TULIP", 3}};
  // Runs on across the streets, so no two locations share an add-on: QUARRY gets 5001 to 5012,
  // RAVEN starts at 5013 and TULIP ends at 5036.
  std::int32_t addOn = 5001;
  for (const auto& street : streets) {
    std::vector<testkit::CasLocation> locations;
    for (std::size_t i = 0; i < street.locations; ++i) {
      locations.push_back(
          CorpusLocation(62704, suffixes[i].id, {testkit::StreetCorpusRecord('S', "100", "198", 1, addOn, "C010")}));
      // Lists 150 as an address under the add-on of the record just made, so the counter may only
      // advance after both have used it.
      corpus.addresses.push_back({"150 " + std::string(street.name) + " " + suffixes[i].abbreviation, "",
                                  "SPRINGFIELD IL 62704", "62704", std::to_string(addOn), "C010"});
      ++addOn;
    }
    testkit::AddCorpusStreet(corpus, street.name, std::move(locations));
  }
}

class PipelineSuggestionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.Open(module));
    prefs.suggestionListRequested = true;
  }

  CorpusFolder data{AddSuggestionStreets};
  ML::CMatchingModule module;
  ML::CMatchingPrefs prefs = PipelinePrefs();
};

// An empty list gives no entries rather than one empty entry, so a missing list counts as 0. A
// separator at the very end would add an empty last entry and raise the count.
std::vector<std::string> SplitSuggestionEntries(const std::string& list, char separator) {
  std::vector<std::string> entries;
  if (list.empty()) return entries;
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type end = list.find(separator, start);
    // For the last entry end is npos; the count is then huge and substr stops at the end of the
    // text.
    entries.push_back(list.substr(start, end - start));
    if (end == std::string::npos) return entries;
    start = end + 1;
  }
}

TEST_F(PipelineSuggestionsTest, AtMostTenAnswersAreListed) {
  // 12 and 11 candidates are cut to ten, exactly ten all stay, and three are not padded.
  const struct {
    const char* line;
    std::size_t listed;
  } rows[] = {{"150 QUARRY", 10}, {"150 RAVEN", 10}, {"150 SPRUCE", 10}, {"150 TULIP", 3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    ML::CMatchingOutput out;
    ASSERT_FALSE(module.ProcessRecord(PipelineInput(row.line, "SPRINGFIELD IL 62704"), 5, prefs, out).IsError());
    EXPECT_EQ(out.MatchSucceeded, 0);
    const std::vector<std::string> entries = SplitSuggestionEntries(out.AddressSuggestionList, prefs.suggestionSeparators[1]);
    ASSERT_EQ(entries.size(), row.listed) << out.AddressSuggestionList;
    for (const std::string& entry : entries) {
      // rfind from position 0 can only match at the start, so this checks that the entry begins
      // with the number and street as typed.
      EXPECT_EQ(entry.rfind(row.line, 0), 0u) << entry;
      EXPECT_NE(entry.find("62704"), std::string::npos) << entry;
    }
  }
}

}  // namespace
