// City names of a city id by the city format, and a line joined with its
// extra text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AddressCasFixture.h"
#include "datafiles/CityStateFile.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "testing/address_corpus.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace DF = AddressMatching::DataFiles;
using Matcher = ML::CZip4CandidateMatcher;

// The sample City-State data with LOS ANGELES also known as LA.
class CityNamingTest : public ::testing::Test {
 protected:
  // The second name has to be added before Load, because the City-State data is opened from what
  // Load stored. The index of a city in the sample list is later passed to NameCity as its city
  // id.
  void SetUp() override {
    testkit::AddressCas cas = testkit::SampleCityStateCas();
    for (std::size_t i = 0; i < cas.cities.size(); ++i) {
      if (cas.cities[i].name == "LOS ANGELES") {
        cas.cities[i].secondName = "LA";
        losAngeles_ = static_cast<std::int32_t>(i);
      }
      if (cas.cities[i].name == "MADISON") madison_ = static_cast<std::int32_t>(i);
    }
    // An id still at -1 means the sample no longer has that city. Stopping here matters because
    // NameCity accepts -1 and answers with empty names, which would make the later failures
    // misleading.
    ASSERT_NE(losAngeles_, -1);
    ASSERT_NE(madison_, -1);
    ASSERT_TRUE(addressCas_.Load(cas));
    ASSERT_FALSE(cityState_.Open(addressCas_.Location()).IsError());
  }

  // Members are destroyed in reverse order, so the City-State reader goes before the data it was
  // opened from. Keep this one declared first.
  address_cas_fixture::AddressCasFile addressCas_;
  DF::CCityStateFileInterface cityState_;
  std::int32_t losAngeles_ = -1;
  std::int32_t madison_ = -1;
};

// Format 0 gives the full name whatever the flag and format 1 gives the second name. Under format
// 2 the flag decides: true gives LA and false gives LOS ANGELES. Casing 2 then turns LOS ANGELES
// into Los Angeles.
TEST_F(CityNamingTest, CityShownByFormatAndStyle) {
  struct Row {
    int format;
    bool longName;
    int casing;
    const char* city;
  };
  const std::vector<Row> rows = {
      {0, false, 0, "LOS ANGELES"}, {0, true, 0, "LOS ANGELES"}, {1, false, 0, "LA"},
      {2, false, 0, "LOS ANGELES"}, {2, true, 0, "LA"},          {0, false, 2, "Los Angeles"},
  };
  for (const Row& row : rows) {
    ML::CMatchingPrefs prefs;
    prefs.casingOff = false;
    prefs.CASING = row.casing;
    prefs.CITY_FORMAT = row.format;
    const ML::CCityNames names = Matcher::NameCity(prefs, row.longName, losAngeles_, cityState_);
    EXPECT_EQ(names.city, row.city) << row.format << row.longName;
    EXPECT_EQ(names.state, "CA");
  }
  ML::CMatchingPrefs prefs;
  prefs.casingOff = false;
  prefs.CASING = 0;
  const ML::CCityNames la = Matcher::NameCity(prefs, false, losAngeles_, cityState_);
  EXPECT_EQ(la.fullName, "LOS ANGELES");
  EXPECT_EQ(la.abbreviation, "LA");
  // Without a second name the full name is shown whatever the format.
  prefs.CITY_FORMAT = 1;
  const ML::CCityNames madison = Matcher::NameCity(prefs, true, madison_, cityState_);
  EXPECT_EQ(madison.city, "MADISON");
  EXPECT_EQ(madison.abbreviation, "");
  EXPECT_EQ(madison.state, "WI");
  // A city id of -1 is valid input for a place without a city, and it gives empty names instead of
  // an error.
  const ML::CCityNames none = Matcher::NameCity(prefs, true, -1, cityState_);
  EXPECT_EQ(none.city, "");
  EXPECT_EQ(none.state, "");
}

// The last two numbers of an element are its offset and length in the text. Joining shifts the
// extra elements by the line's length plus one space: APT 12 has 6 characters, so CONDO moves from
// offset 0 to 7.
TEST(CopyLineWithExtraTest, ExtraJoinedOnceWithItsElements) {
  const ML::CElementList unit = {{9, 0, 3}, {8, 4, 2}};
  const ML::CElementList extra = {{22, 0, 5}};
  std::string text;
  ML::CElementList elements;
  Matcher::CopyLineWithExtra("APT 12", unit, "CONDO", extra, text, elements);
  EXPECT_EQ(text, "APT 12 CONDO");
  EXPECT_EQ(elements, (ML::CElementList{{9, 0, 3}, {8, 4, 2}, {22, 7, 5}}));
  // Extra text equal to the line is not added again, and its elements are not doubled either.
  Matcher::CopyLineWithExtra("APT 12", unit, "APT 12", unit, text, elements);
  EXPECT_EQ(text, "APT 12");
  EXPECT_EQ(elements, unit);
  // With an empty line there is no joining space, so the extra elements keep their offset 0.
  Matcher::CopyLineWithExtra("", {}, "CONDO", extra, text, elements);
  EXPECT_EQ(text, "CONDO");
  EXPECT_EQ(elements, extra);
  Matcher::CopyLineWithExtra("APT 12", unit, "", {}, text, elements);
  EXPECT_EQ(text, "APT 12");
  EXPECT_EQ(elements, unit);
}

}  // namespace
