// The last lines of the sample City-State rows, split by the token-list
// processor over the data set's own string table into city, state (with its
// id), ZIP Code and add-on, and resolved through the City-State reader: the
// keys the parser gives city words are the keys the data set stores.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "ParseSupport.h"
#include "SampleTable.h"
#include "datafiles/CityStateFile.h"
#include "datafiles/LastLineInfo.h"
#include "parsing/LastLineParts.h"
#include "parsing/TokenListProcessor.h"
#include "testing/address_corpus.h"

namespace {

namespace P = AddressMatching::Parsing;
namespace DF = AddressMatching::DataFiles;
namespace ids = testkit::sample_ids;
using parsesupport::Tokens;

TEST(SampleCityStateParseTest, EveryRowsLastLineResolves) {
  const sampletable::WrittenCas& file = sampletable::LoadSample(testkit::SampleCityStateCas());
  DF::CCityStateFileInterface cityState;
  const auto error = cityState.Open(sampletable::LocationOf(file.path));
  ASSERT_FALSE(error.IsError()) << error.message;

  // The sample rows' states.
  const std::map<std::string, std::int32_t> stateIds = {
      {"IL", ids::kIllinois},   {"WI", ids::kWisconsin},          {"NY", ids::kNewYork},
      {"CA", ids::kCalifornia}, {"PR", ids::kPuertoRico},         {"AE", ids::kArmedForcesEurope},
      {"AP", ids::kArmedForcesPacific},
  };
  P::CTokenListProcessor processor;
  for (const auto& row : testkit::SampleCityRows()) {
    const std::pair<std::string, const char*> lines[] = {
        {row.city + " " + row.state + " " + row.zip, ""},
        {row.city + ", " + row.state + " " + row.zip + "-1234", "1234"},
    };
    for (const auto& [line, addOn] : lines) {
      SCOPED_TRACE(line);
      P::CLastLineParts parts;
      processor.ParseLastLine(Tokens(line), parts);
      EXPECT_EQ(parts.GetCityText(), row.city);
      EXPECT_EQ(parts.GetStateText(), row.state);
      EXPECT_EQ(parts.GetStateId(), stateIds.at(row.state));
      EXPECT_EQ(parts.GetTokenText(), row.zip);
      EXPECT_EQ(parts.GetZipValue(), std::stoi(row.zip));
      EXPECT_EQ(parts.GetAddOnText(), addOn);
      DF::CLastLineInfo info;
      info.ResolveFromParsed(parts, &cityState, nullptr);
      EXPECT_EQ(info.GetCityText(), row.city);
      EXPECT_TRUE(info.HasLocationFlag());
      EXPECT_TRUE(info.IsCityFound());
      EXPECT_TRUE(info.HasZipInKeySet());
      EXPECT_FALSE(info.IsStateMismatch());
      EXPECT_EQ(info.GetChosenFlag(), row.alias ? 1 : 0);
    }
  }
}

}  // namespace
