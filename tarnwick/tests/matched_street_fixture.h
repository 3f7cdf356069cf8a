#pragma once
// The set-up of the standardization tests: an engine, its lookup data and a
// matched street range (100 MAIN ST in 15201, record type 17) in the
// result, with the word tables loaded and the option set restored after.

#include <gtest/gtest.h>

#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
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
