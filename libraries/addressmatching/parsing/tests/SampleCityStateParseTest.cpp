// The last lines of the sample City-State rows, split by the token-list
// processor over the data set's own string table and resolved through the
// City-State reader: the keys the parser gives city words are the keys the
// data set stores.

#include <gtest/gtest.h>

#include <string>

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
using parsesupport::Tokens;

TEST(SampleCityStateParseTest, EveryRowsLastLineResolves) {
  const sampletable::WrittenCas& file = sampletable::LoadSample(testkit::SampleCityStateCas());
  DF::CCityStateFileInterface cityState;
  const auto error = cityState.Open(sampletable::LocationOf(file.path));
  ASSERT_FALSE(error.IsError()) << error.message;

  P::CTokenListProcessor processor;
  for (const auto& row : testkit::SampleCityRows()) {
    for (const std::string& line : {row.city + " " + row.state + " " + row.zip, row.city + ", " + row.state + " " +
                                                                                    row.zip + "-1234"}) {
      SCOPED_TRACE(line);
      P::CLastLineParts parts;
      EXPECT_FALSE(processor.ParseLastLine(Tokens(line), parts).IsError());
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
