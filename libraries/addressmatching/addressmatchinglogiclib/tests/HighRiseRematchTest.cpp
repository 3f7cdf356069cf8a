// The high-rise re-match: in a ZIP Code of type 3, a match to a building's
// default record is matched again on street records only, and the street
// answer replaces it when DPV coded it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PipelineFixtures.h"

namespace {

using namespace pipeline_fixtures;

// LAKE DR in MILWAUKEE 53202 (a ZIP Code of type 3, LAKE DR a location of
// it) gains the building 800, whose default record lies within the street
// range 1-999 (add-on 2401); the DPV file lists 800 on the street range.
void AddBuildingOnLakeDrive(testkit::StreetCorpus& corpus) {
  for (testkit::CasFinanceArea& area : corpus.cas.financeAreas) {
    for (testkit::CasStreet& street : area.streets) {
      if (street.name == "LAKE") {
        street.locations.front().records.push_back(testkit::StreetCorpusRecord('H', "800", "800", 0, 2402, "C012"));
      }
    }
  }
  corpus.addresses.push_back({"800 LAKE DR", "", "MILWAUKEE WI 53202", "53202", "2401", "C012", 'S'});
}

TEST(HighRiseRematchTest, TheStreetAnswerReplacesABuildingDefaultOnlyWithDPVAndNoUnit) {
  CorpusFolder data(AddBuildingOnLakeDrive);
  ML::CMatchingModule module;
  ASSERT_TRUE(data.Open(module));
  const struct {
    const char* what;
    const char* line1;
    bool dpv;
    const char* addOn;
    std::int32_t matchType;
    std::int32_t matchedToDefault;
  } rows[] = {
      {"the building alone, with DPV: matched again", "800 LAKE DR", true, "2401", 10, 0},
      {"without DPV: the building's default", "800 LAKE DR", false, "2402", 2, 1},
      {"a unit given: the building's default", "800 LAKE DR STE 3", true, "2402", 2, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ML::CMatchingPrefs prefs = PipelinePrefs();
    prefs.dpvEnabled = row.dpv;
    ML::CMatchingOutput out;
    ASSERT_FALSE(module.ProcessRecord(PipelineInput(row.line1, "MILWAUKEE WI 53202"), 5, prefs, out).IsError());
    EXPECT_EQ(out.ZipCode, "53202");
    EXPECT_EQ(out.AddOn, row.addOn);
    EXPECT_EQ(out.MatchType, row.matchType);
    EXPECT_EQ(out.MatchedToDefault, row.matchedToDefault);
    EXPECT_EQ(out.DPVCoded, row.dpv ? 1 : 0);
  }
}

}  // namespace
