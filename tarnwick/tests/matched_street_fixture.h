#pragma once
// The set-up of the standardization tests: an engine, its lookup data and a
// matched street range (100 MAIN ST in 15201, record type 17) in the
// result, with the word tables loaded and the option set restored after.

#include <gtest/gtest.h>

#include "engine/lookup_data.h"
#include "engine/lookup_result.h"
#include "engine/zip5.h"
#include "lookup_fixtures.h"

namespace tarnwicktest {

class MatchedStreetFixture : public ::testing::Test {
 protected:
  MatchedStreetFixture() {
    SetMainStreetMatch(r);
    r.recordTypeCode = 17;
  }

  SavedOptions saved_;
  LoadedWordTables tables_;
  ZIP5 engine_;
  vqm::LookupData data_;
  LookupResult& r = data_.result;
  StandardizationFields& f = data_.result.standardization;
};

}  // namespace tarnwicktest
