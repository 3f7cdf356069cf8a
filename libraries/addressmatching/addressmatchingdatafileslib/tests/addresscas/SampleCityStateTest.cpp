// The sample City-State data set of the test library, written into an
// Address.cas and read back through the City-State reader and the last-line
// resolution.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "AddressCasSample.h"
#include "LastLineTestParts.h"
#include "ReaderTestSupport.h"
#include "datafiles/LastLineInfo.h"
#include "datafiles/Plus4FileInterface.h"
#include "testing/address_corpus.h"
#include "testing/address_cas_phonetic.h"
#include "testing/sample_dictionary.h"

namespace {

using AddressMatching::DataFiles::CCityStateFileInterface;
using AddressMatching::DataFiles::CLastLineInfo;
using AddressMatching::DataFiles::CNormStringKeyList;
using AddressMatching::DataFiles::CPlus4FileInterface;
using lastlinetest::TestParts;

// A code other than these seven gives -1, and so does an empty text, which is how Parts passes a
// last line without a state. A sample row from a further state needs its own line here, or the
// state comparisons would expect -1.
std::int32_t StateId(const std::string& code) {
  using namespace testkit::sample_ids;
  if (code == "IL") return kIllinois;
  if (code == "WI") return kWisconsin;
  if (code == "NY") return kNewYork;
  if (code == "CA") return kCalifornia;
  if (code == "PR") return kPuertoRico;
  if (code == "AE") return kArmedForcesEurope;
  if (code == "AP") return kArmedForcesPacific;
  return -1;
}

// Writes the sample data anew for each test and opens the reader on it. Tests resolve one last
// line at a time into the shared info and then query it.
class SampleCityStateTest : public ::testing::Test {
 protected:
  SampleCityStateTest() : file(testkit::SampleCityStateCas()) {
    // A failed open is only recorded, because the fatal ASSERT macros return from the function and
    // cannot be used in a constructor. The test body still runs afterwards.
    const auto error = cityState.Open(file.Location());
    EXPECT_FALSE(error.IsError()) << error.message;
  }

  // Builds the parsed last line by hand, so no parser is involved. The ZIP Code must be numeric,
  // since std::stoi throws on anything else. The text keeps its leading zeros while the number
  // loses them: "00901" gives zipText "00901" and zipValue 901.
  TestParts Parts(const std::string& city, const std::string& state, const std::string& zip) const {
    TestParts p;
    p.texts[TestParts::City] = city;
    p.texts[TestParts::State] = state;
    // The word ids come from the writer of this same file, so they match the ids stored in it.
    // "LOS ANGELES" adds one key for each of its word ids, in order.
    for (const std::int32_t id : file.written.WordIds(city)) p.cityKeys.Add({id, 255});
    p.stateId = StateId(state);
    p.zipText = zip;
    p.zipValue = std::stoi(zip);
    p.zipKey = {p.zipValue, 255};
    return p;
  }

  // Overwrites the result of the previous call, so whatever a test wants to compare across two
  // calls must be copied out of info first.
  void Resolve(const std::string& city, const std::string& state, const std::string& zip) {
    info.ResolveFromParsed(Parts(city, state, zip), &cityState, nullptr);
  }

  std::vector<std::int32_t> Ids(const std::string& words) const { return file.written.WordIds(words); }

  // Drops the second number of each key, so names are compared by their word ids alone.
  static std::vector<std::int32_t> IdsOf(const CNormStringKeyList& list) {
    std::vector<std::int32_t> ids;
    for (const auto& key : list.GetKeys()) ids.push_back(key.GetId());
    return ids;
  }

  // The names VisitZipCities passes for a ZIP Code.
  std::set<std::vector<std::int32_t>> NamesOfZip(std::int32_t zip) {
    readertest::CityCollector cities;
    // The visitor takes the value that GetZipValue returns for a ZIP Code, not the ZIP Code
    // itself.
    EXPECT_TRUE(cityState.VisitZipCities(cityState.GetZipValue(zip), cities));
    // A set makes the comparison independent of the visiting order, but a name passed twice counts
    // once.
    std::set<std::vector<std::int32_t>> names;
    for (const auto& c : cities.seen) {
      // The flag is 0 for aliases too: HOLLYWOOD under 90028 goes through this check.
      EXPECT_EQ(c.flag, 0);
      names.insert(c.ids);
    }
    return names;
  }

  // The order of these members matters: file is built before cityState and destroyed after it, so
  // the data outlives the reader opened on it.
  sample::WrittenFile file;
  CCityStateFileInterface cityState;
  CLastLineInfo info;
};

TEST(SampleCityStateCas, ListsNamesUnderTheEnginesPhoneticKeys) {
  const testkit::AddressCas cas = testkit::SampleCityStateCas();
  ASSERT_FALSE(cas.cities.empty());
  for (const testkit::CasCity& city : cas.cities) {
    ASSERT_FALSE(city.stateNames.empty()) << city.name;
    for (const testkit::CasCityName& name : city.stateNames) {
      // Only the first word forms the key: "LOS ANGELES" is listed under the key of "LOS". For a
      // one-word name find returns npos, and substr then yields the whole name.
      EXPECT_EQ(name.phoneticKey, testkit::EnginePhoneticKey(name.name.substr(0, name.name.find(' ')))) << name.name;
    }
  }
}

TEST_F(SampleCityStateTest, EveryRowResolvesToItsCityAndZipCode) {
  // Holds the ZIP Codes whose preferred city has already come by. insert reports true only the
  // first time, and the && keeps alias rows from inserting at all, so an alias listed first does
  // not take the place of the preferred city. The result therefore depends on the order of the
  // sample rows.
  std::set<std::string> preferredZips;
  for (const auto& row : testkit::SampleCityRows()) {
    SCOPED_TRACE(row.city + " " + row.state + " " + row.zip);
    Resolve(row.city, row.state, row.zip);
    EXPECT_TRUE(info.HasLocationFlag());
    EXPECT_EQ(info.GetStateId(), StateId(row.state));
    EXPECT_TRUE(info.IsCityFound());
    EXPECT_EQ(info.GetBestScoreKind(), 5);
    EXPECT_EQ(info.GetChosenFlag(), row.alias ? 1 : 0);
    EXPECT_TRUE(info.HasZipInKeySet());
    EXPECT_FALSE(info.HasFinanceMismatch());
    EXPECT_FALSE(info.IsStateMismatch());
    // The first city of a ZIP Code that is no alias is its preferred name.
    const bool preferred = !row.alias && preferredZips.insert(row.zip).second;
    EXPECT_EQ(info.ContainsMarkedZip(std::stoi(row.zip)), preferred);
    CNormStringKeyList name;
    std::int32_t state = 0;
    // Follows the key of the resolved city back to its stored name, which shows that the key leads
    // to this row's city and not just to some match.
    cityState.GetCityName(info.GetKeyId(), name, state);
    EXPECT_EQ(IdsOf(name), Ids(row.city));
    EXPECT_EQ(state, StateId(row.state));
  }
}

TEST_F(SampleCityStateTest, SpringfieldIllinois62704) {
  Resolve("SPRINGFIELD", "IL", "62704");
  EXPECT_TRUE(info.IsCityFound());
  EXPECT_EQ(info.GetCityText(), "SPRINGFIELD");
  EXPECT_EQ(info.GetParsedStateId(), testkit::sample_ids::kIllinois);
  EXPECT_EQ(info.GetStateId(), testkit::sample_ids::kIllinois);
  EXPECT_TRUE(info.ContainsZip(62701));
  EXPECT_TRUE(info.ContainsZip(62704));
  EXPECT_FALSE(info.HasSingleZip());
  EXPECT_FALSE(info.HasSeveralFinanceKeys());
  // The city and the ZIP Code are resolved separately, and agreeing on the finance key is what
  // keeps HasFinanceMismatch false.
  EXPECT_EQ(info.GetFinanceKeyAt(0).code, info.GetZipFinanceKey().code);
  EXPECT_EQ(info.IsAmbiguous(), 0);

  // Named in another state, the ZIP Code's own state still knows the city.
  Resolve("SPRINGFIELD", "WI", "62704");
  EXPECT_TRUE(info.IsStateMismatch());
  EXPECT_FALSE(info.IsCityFound());
  EXPECT_TRUE(info.HasOwnStateMatch());
}

TEST_F(SampleCityStateTest, AZipCodeOfTwoCities) {
  EXPECT_EQ(NamesOfZip(53711), (std::set<std::vector<std::int32_t>>{Ids("MADISON"), Ids("FITCHBURG")}));
  EXPECT_EQ(NamesOfZip(53703), (std::set<std::vector<std::int32_t>>{Ids("MADISON")}));

  Resolve("MADISON", "WI", "53711");
  // Kept in a local because the next Resolve replaces the key in info.
  const std::int32_t madison = info.GetKeyId();
  EXPECT_TRUE(info.HasZipInKeySet());
  EXPECT_TRUE(info.ContainsMarkedZip(53711));
  Resolve("FITCHBURG", "WI", "53711");
  EXPECT_NE(info.GetKeyId(), madison);
  EXPECT_TRUE(info.HasZipInKeySet());
  EXPECT_TRUE(info.HasSingleZip());
  // The mark belongs to the pair of city and ZIP Code: 53711 is marked for MADISON but not for
  // FITCHBURG, although it is in the key set of both.
  EXPECT_FALSE(info.ContainsMarkedZip(53711));
  EXPECT_FALSE(info.HasFinanceMismatch());  // served by the same post office

  // The city is known, the ZIP Code is not one of its own.
  Resolve("FITCHBURG", "WI", "53703");
  EXPECT_TRUE(info.IsCityFound());
  EXPECT_FALSE(info.HasZipInKeySet());
}

TEST_F(SampleCityStateTest, AnAliasNamesOneZipCode) {
  EXPECT_EQ(NamesOfZip(90028), (std::set<std::vector<std::int32_t>>{Ids("LOS ANGELES"), Ids("HOLLYWOOD")}));

  Resolve("HOLLYWOOD", "CA", "90028");
  EXPECT_TRUE(info.IsCityFound());
  EXPECT_EQ(info.GetChosenFlag(), 1);  // a non-preferred name
  EXPECT_EQ(info.GetSingleZip(), 90028);
  EXPECT_FALSE(info.ContainsMarkedZip(90028));
  EXPECT_FALSE(info.HasFinanceMismatch());

  Resolve("HOLLYWOOD", "CA", "90012");
  EXPECT_TRUE(info.IsCityFound());
  // 90012 belongs to LOS ANGELES. The alias does not take over the ZIP Codes of the city it stands
  // for.
  EXPECT_FALSE(info.HasZipInKeySet());

  Resolve("LOS ANGELES", "CA", "90028");
  EXPECT_EQ(info.GetChosenFlag(), 0);
  EXPECT_TRUE(info.ContainsZip(90012));
  EXPECT_TRUE(info.ContainsMarkedZip(90028));
}

TEST_F(SampleCityStateTest, MilitaryAndPuertoRicoZipCodes) {
  Resolve("APO", "AE", "09021");
  EXPECT_TRUE(info.IsCityFound());
  EXPECT_TRUE(info.IsState166To168());
  EXPECT_FALSE(info.IsPuertoRico());
  Resolve("FPO", "AP", "96349");
  EXPECT_TRUE(info.IsState166To168());

  Resolve("SAN JUAN", "PR", "00901");
  EXPECT_TRUE(info.IsCityFound());
  EXPECT_TRUE(info.IsPuertoRico());
  // ZIP Codes are compared as numbers, so 00901 appears as 901.
  EXPECT_EQ(info.GetSingleZip(), 901);

  // Without a state, the ZIP Code's state decides.
  TestParts parts = Parts("CAROLINA", "", "00983");
  // StateId gives -1 for the empty state. The ZIP Code then supplies the state, but the city still
  // does not count as found.
  info.ResolveFromParsed(parts, &cityState, nullptr);
  EXPECT_TRUE(info.IsPuertoRico());
  EXPECT_FALSE(info.IsCityFound());
}

TEST_F(SampleCityStateTest, UnknownZipCodesAndCounties) {
  Resolve("SPRINGFIELD", "IL", "62799");
  EXPECT_FALSE(info.HasLocationFlag());
  // City and state are enough to find the city, even when the ZIP Code is unknown.
  EXPECT_TRUE(info.IsCityFound());
  EXPECT_FALSE(info.HasZipInKeySet());
  EXPECT_EQ(cityState.GetZipValue(62799), -1);

  // A fatal check, so that GetCounty is not asked for entry 0 of an empty list.
  ASSERT_GT(cityState.GetCountyCount(), 0);
  CNormStringKeyList name;
  std::int32_t code = 0;
  cityState.GetCounty(0, name, code);
  EXPECT_EQ(code, 167);
  EXPECT_EQ(IdsOf(name), Ids("SANGAMON"));
}

TEST_F(SampleCityStateTest, TheFinanceAreasOfTheCitiesHoldNoStreets) {
  CPlus4FileInterface reader;
  ErrorHandling::CGenericError error;
  reader.Open(error, file.Location(), false);
  ASSERT_FALSE(error.IsError()) << error.message;
  // Gathers the finance areas reached from all sample cities. Cities that share an area count
  // once.
  std::set<std::int32_t> areas;
  for (const auto& row : testkit::SampleCityRows()) {
    Resolve(row.city, row.state, row.zip);
    for (std::int32_t n = 0; n < info.GetFinanceKeyCount(); ++n) {
      const auto key = info.GetFinanceKeyAt(n);
      areas.insert(key.code);
      EXPECT_TRUE(reader.FindFinanceInfo(key).HasData()) << row.city;
      readertest::StreetCollector streets;
      AddressMatching::DataTypes::CPhoneticKey letter(row.city);
      // Visiting an area without streets still succeeds. Only the empty collector shows that
      // nothing was passed.
      EXPECT_TRUE(reader.VisitStreetsByPhonetic(letter, key, streets, false));
      EXPECT_TRUE(streets.seen.empty());
    }
  }
  // Equal counts mean that the file holds no finance area beyond those the sample cities lead to.
  EXPECT_EQ(static_cast<std::int32_t>(areas.size()), reader.GetFinanceAreaCount());
}

}  // namespace
