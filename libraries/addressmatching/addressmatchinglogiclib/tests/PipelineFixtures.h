#pragma once
// A matching module opened on the street corpus's Address.cas and DPV.cas in
// a folder of its own, for tests that run records through the pipeline.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "errorhandling/GenericError.h"
#include "matchinglogic/MatchingEngines.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/MatchingPrefs.h"
#include "testing/address_cas.h"
#include "testing/corpus_folder.h"
#include "testing/street_corpus.h"

namespace pipeline_fixtures {

namespace ML = AddressMatching::MatchingLogic;

// The corpus's files written once per test.
using testkit::CorpusFolder;

// A location of a street in a ZIP Code with a suffix (a semantic id) and no
// directionals.
inline testkit::CasLocation CorpusLocation(std::int32_t zip, std::int32_t suffix,
                                           std::vector<testkit::CasPlus4Record> records) {
  testkit::CasLocation location;
  location.zip = zip;
  location.number16 = suffix;
  location.records = std::move(records);
  return location;
}

// The building 200 MAIN ST's default record carries the delivery-point
// alternates flag.
inline void FlagBuildingDefaultForAlternates(testkit::StreetCorpus& corpus) {
  for (testkit::CasFinanceArea& area : corpus.cas.financeAreas) {
    for (testkit::CasStreet& street : area.streets) {
      for (testkit::CasLocation& location : street.locations) {
        for (testkit::CasPlus4Record& record : location.records) {
          if (record.type == 'H' && record.addOnLow == 2000) record.flag8 = true;
        }
      }
    }
  }
}

// Preferences of a batch run with DPV: capitals, the lines as they are.
inline ML::CMatchingPrefs PipelinePrefs() {
  ML::CMatchingPrefs prefs;
  prefs.CASING = 0;
  prefs.dpvEnabled = true;
  prefs.suiteLinkEnabled = true;
  return prefs;
}

inline ML::CMatchingInput PipelineInput(const std::string& line1, const std::string& lastLine,
                                        const std::string& line2 = std::string()) {
  ML::CMatchingInput input;
  input.AddressLine1 = line1;
  input.AddressLine2 = line2;
  input.LastLine = lastLine;
  return input;
}

// A module opened before each test on a corpus folder (the corpus as the
// extension leaves it), running records through the pipeline with the batch
// preferences; `error` holds the last record's error.
class PipelineTest : public ::testing::Test {
 protected:
  explicit PipelineTest(const std::function<void(testkit::StreetCorpus&)>& extend = {}) : data(extend) {}

  void SetUp() override { ASSERT_TRUE(data.Open(module)); }

  ML::CMatchingOutput Process(const ML::CMatchingInput& input) {
    ML::CMatchingOutput output;
    error = module.ProcessRecord(input, 5, prefs, output);
    return output;
  }

  CorpusFolder data;
  ML::CMatchingModule module;
  ML::CMatchingPrefs prefs = PipelinePrefs();
  ErrorHandling::CGenericError error;
};

}  // namespace pipeline_fixtures
