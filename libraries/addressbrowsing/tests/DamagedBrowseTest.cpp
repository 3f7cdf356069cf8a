#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BrowseFixtures.h"
#include "addressbrowsing/Plus4Info.h"
#include "addressbrowsing/ZipQueryResults.h"
#include "testing/address_cas_damage.h"
#include "testing/environment.h"
#include "testing/fresh_configuration.h"

namespace {

using namespace browse_fixtures;

// A search over the street corpus whose MAIN street has a damaged ZIP+4
// block, with the log captured from the start.
class DamagedBrowseTest : public ::testing::Test {
 protected:
  DamagedBrowseTest()
      : data(0, [](testkit::WrittenAddressCas& written) {
          testkit::DamageLocationBlocks(testkit::BuildStreetCorpus(0).cas, written, "MAIN");
        }) {}

  void SetUp() override {
    ASSERT_TRUE(data.Loaded());
    query = std::make_shared<AB::CZipQuery>(data.module);
    query->SetPrefs(std::make_shared<ML::CMatchingPrefs>());
    query->City = "SPRINGFIELD";
    query->State = "IL";
    query->PrepareAndSearch();
    ASSERT_NE(query->m_currentState, nullptr);
    ASSERT_NE(query->m_currentState->m_selectedCity, nullptr);
  }

  // The first location item of the filed street.
  std::shared_ptr<AB::CMinusInfo> FirstLocation(const std::string& name) const {
    std::shared_ptr<AB::CMinusInfo> found;
    query->m_currentState->m_selectedCity->m_streetNameIndex->VisitSubtree(
        [&](const std::shared_ptr<AB::CStreetInfo>& street) {
          if (found || street->GetStreetName().str() != name || street->m_variants.empty()) return;
          if (!street->m_variants.front()->m_items.empty()) found = street->m_variants.front()->m_items.front();
        });
    return found;
  }

  // The ZIP+4 records written for MAIN's first location.
  std::size_t MainRecordCount() const {
    for (const auto& area : data.corpus.cas.financeAreas) {
      for (const auto& street : area.streets) {
        if (street.name == "MAIN") return street.locations.front().records.size();
      }
    }
    return 0;
  }

  testkit::FreshConfiguration freshConfiguration;  // the logger reads the capture's settings
  testkit::LogCapture log{"WARN"};
  CorpusModule data;
  std::shared_ptr<AB::CZipQuery> query;
};

TEST_F(DamagedBrowseTest, AnUnreadableLocationShowsFewerRecordsAndLogsAnError) {
  const struct {
    const char* street;
    const char* reading;
  } rows[] = {
      {"MAIN", "the ZIP+4 records of a location"},          // its own block
      {"BIRCH", "the ZIP+4 records of an alias location"},  // an alias of that location
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.street);
    const auto location = FirstLocation(row.street);
    ASSERT_NE(location, nullptr);
    const std::size_t before = log.LinesWith(row.reading).size();
    EXPECT_NO_THROW(query->ExpandMinusItem(*location));
    // What was decoded before the damage stays: fewer than were written.
    EXPECT_LT(location->m_zipPlus4Items.size(), MainRecordCount());
    const auto lines = log.LinesWith(row.reading);
    ASSERT_EQ(lines.size(), before + 1) << log.Text();
    EXPECT_NE(lines.back().find("FATAL"), std::string::npos) << lines.back();
  }
}

TEST_F(DamagedBrowseTest, TheOtherStreetsStillBrowse) {
  query->ResetResults();
  std::vector<std::string> listed;
  auto& results = *query->GetResults();
  while (results.HasNext()) listed.push_back(results.Next()->GetText(*query).str());
  EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [](const std::string& t) { return t.rfind("MAINE", 0) == 0; }));
  const auto maine = FirstLocation("MAINE");
  ASSERT_NE(maine, nullptr);
  query->ExpandMinusItem(*maine);
  EXPECT_FALSE(maine->m_zipPlus4Items.empty());
}

// LINDEN ST, an alias location of kind 3 at 62704 standing for MAIN ST's
// first location twice: 100-199 and the overlapping 100-200.
void AddLindenOverMain(testkit::AddressCas& cas) {
  auto& streets = cas.financeAreas.front().streets;
  const auto main = StreetNamed(streets, "MAIN");
  ASSERT_NE(main, streets.end());
  testkit::CasLocation location = main->locations.front();
  location.type = 3;
  location.records.clear();
  location.aliasLocations.clear();
  const testkit::CasLocationRef base{-1, static_cast<std::int32_t>(main - streets.begin()), 0, 1};
  location.aliases = {{base, "MAIN", testkit::CasRange{"100", "199", 0}, ""},
                      {base, "MAIN", testkit::CasRange{"100", "200", 0}, ""}};
  streets.push_back({"LINDEN", 0, {location}});
}

// Points LINDEN's second alias record far past the location area.
void DamageSecondAlias(testkit::WrittenAddressCas& written) {
  const auto& streets = written.layout.financeAreas.front().streets;
  const std::size_t first = streets.back().locations.front().block;
  // Reference (4), record count, then the counts of ids, range and number
  // bytes (one each), then the ids (4 each), range and number.
  ASSERT_LE(first + 8, written.bytes.size());
  const std::size_t length = 8 + 4 * std::size_t{written.bytes[first + 5]} + written.bytes[first + 6] +
                             written.bytes[first + 7];
  const std::uint8_t far[] = {0xF0, 0xFF, 0xFF, 0x3F};
  ASSERT_LE(first + length + sizeof far, written.bytes.size());
  std::copy(std::begin(far), std::end(far), written.bytes.begin() + static_cast<std::ptrdiff_t>(first + length));
}

// The add-ons of the ZIP+4 items LINDEN's location takes over from MAIN.
std::vector<std::int32_t> LindenAddOns(const CorpusModule& data) {
  auto query = std::make_shared<AB::CZipQuery>(data.module);
  query->SetPrefs(std::make_shared<ML::CMatchingPrefs>());
  query->City = "SPRINGFIELD";
  query->State = "IL";
  query->StreetName = "LINDEN";
  query->PrepareAndSearch();
  std::vector<std::int32_t> addOns;
  if (!query->m_currentState || !query->m_currentState->m_selectedCity) return addOns;
  query->m_currentState->m_selectedCity->m_streetNameIndex->VisitSubtree(
      [&](const std::shared_ptr<AB::CStreetInfo>& street) {
        if (street->GetStreetName().str() != "LINDEN" || street->m_variants.empty()) return;
        const auto location = street->m_variants.front()->m_items.front();
        query->ExpandMinusItem(*location);
        for (const auto& item : location->m_zipPlus4Items) addOns.push_back(item->addOnLow);
      });
  std::sort(addOns.begin(), addOns.end());
  return addOns;
}

// Two aliases of one location: a record both cover is taken once; a read
// error on the second keeps what the first gave and is logged.
TEST(AliasOverlapTest, EachRecordOnceAndAFailedSecondAliasKeepsTheFirstsRecords) {
  const struct {
    const char* name;
    bool damaged;
    std::vector<std::int32_t> addOns;
  } rows[] = {
      {"overlapping", false, {1001, 1002, 2000, 2001}},
      {"second unreadable", true, {1001, 1002}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    testkit::FreshConfiguration freshConfiguration;
    testkit::LogCapture log{"WARN"};
    CorpusModule data(0, row.damaged ? DamageSecondAlias : nullptr, AddLindenOverMain);
    ASSERT_TRUE(data.Loaded());
    EXPECT_EQ(LindenAddOns(data), row.addOns);
    EXPECT_EQ(log.LinesWith("the ZIP+4 records of an alias location").size(), row.damaged ? 1u : 0u) << log.Text();
  }
}

// Points the ZIP list of the city's record outside the city section.
void DamageCityZipList(const testkit::AddressCas& cas, testkit::WrittenAddressCas& written, const std::string& city) {
  constexpr std::size_t kCityHeader = 22;
  constexpr std::size_t kCityRecord = 18;
  for (std::size_t id = 0; id < cas.cities.size(); ++id) {
    if (cas.cities[id].name != city) continue;
    const std::size_t at = written.layout.citySection + kCityHeader + id * kCityRecord;
    for (std::size_t i = 0; i < 4; ++i) written.bytes[at + i] = i == 3 ? 0x7F : 0xF0;
  }
}

// The city id the corpus gives the city: its place in the city list.
std::int32_t CorpusCityId(const testkit::AddressCas& cas, const std::string& city) {
  for (std::size_t id = 0; id < cas.cities.size(); ++id) {
    if (cas.cities[id].name == city) return static_cast<std::int32_t>(id);
  }
  return -1;
}

// A query over the corpus whose SPRINGFIELD record cannot be read whole.
class DamagedCityTest : public ::testing::Test {
 protected:
  DamagedCityTest()
      : data(0, [](testkit::WrittenAddressCas& written) {
          DamageCityZipList(testkit::BuildStreetCorpus(0).cas, written, "SPRINGFIELD");
        }) {}

  void SetUp() override {
    ASSERT_TRUE(data.Loaded());
    query = std::make_shared<AB::CZipQuery>(data.module);
    query->SetPrefs(std::make_shared<ML::CMatchingPrefs>());
  }

  void Search(const std::string& city, const std::string& state) {
    query->ClearInput();
    query->City = city;
    query->State = state;
    query->PrepareAndSearch();
  }

  // The city items filed under the name.
  std::vector<std::shared_ptr<AB::CCityInfo>> Filed(const std::string& name) const {
    std::vector<std::shared_ptr<AB::CCityInfo>> found;
    if (!query->m_currentState) return found;
    query->m_currentState->m_cityNameIndex->VisitSubtree([&](const std::shared_ptr<AB::CCityInfo>& city) {
      if (city->GetCityName().str() == name) found.push_back(city);
    });
    return found;
  }

  testkit::FreshConfiguration freshConfiguration;  // the logger reads the capture's settings
  testkit::LogCapture log{"WARN"};
  CorpusModule data;
  std::shared_ptr<AB::CZipQuery> query;
};

TEST_F(DamagedCityTest, AFailedReadOfACityGroupIsNotRememberedAsRead) {
  // No state typed: the cities sounding like SPR are read nation-wide.
  EXPECT_ANY_THROW(Search("SPR", ""));
  EXPECT_TRUE(query->m_loadedNames.empty());
  // The next keystroke reads the group again and meets the damage again.
  EXPECT_ANY_THROW(Search("SPRI", ""));
  EXPECT_TRUE(query->m_loadedNames.empty());
}

TEST_F(DamagedCityTest, ACityWhoseRecordFailsIsFiledOnceUnderItsKey) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_ANY_THROW(Search("", "IL"));
    ASSERT_NE(query->m_currentState, nullptr);
    EXPECT_EQ(query->m_currentState->m_citiesLoaded, 0);
    const auto filed = Filed("SPRINGFIELD");
    ASSERT_EQ(filed.size(), 1u);
    EXPECT_EQ(filed.front()->keyId, CorpusCityId(data.corpus.cas, "SPRINGFIELD"));
  }
}

// Points the first phonetic group of every finance area before its street
// block.
void DamageFirstStreetGroup(testkit::WrittenAddressCas& written) {
  constexpr std::size_t kGroupStreetsAt = 3;
  for (const auto& area : written.layout.financeAreas) {
    if (area.phoneticIndex == 0) continue;
    for (std::size_t i = 0; i < 4; ++i) written.bytes[area.phoneticIndex + kGroupStreetsAt + i] = 0xFF;
  }
}

TEST(DamagedStreetIndexTest, AFailedFullReadLeavesTheCityToBeReadAgain) {
  CorpusModule data(0, DamageFirstStreetGroup);
  ASSERT_TRUE(data.Loaded());
  auto query = std::make_shared<AB::CZipQuery>(data.module);
  query->SetPrefs(std::make_shared<ML::CMatchingPrefs>());
  query->City = "SPRINGFIELD";
  query->State = "IL";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_ANY_THROW(query->PrepareAndSearch());
    ASSERT_NE(query->m_currentState, nullptr);
    ASSERT_NE(query->m_currentState->m_selectedCity, nullptr);
    EXPECT_EQ(query->m_currentState->m_selectedCity->m_streetsLoaded, 0);
  }
}

TEST(DamagedCityStateTest, AZipPrefixWhoseCityCannotBeReadKeepsWhatWasReadAndLogsAnError) {
  testkit::FreshConfiguration freshConfiguration;
  testkit::LogCapture log("WARN");
  CorpusModule data(0, [](testkit::WrittenAddressCas& written) {
    DamageCityZipList(testkit::BuildStreetCorpus(0).cas, written, "SPRINGFIELD");
  });
  ASSERT_TRUE(data.Loaded());
  auto query = std::make_shared<AB::CZipQuery>(data.module);
  query->ZipCode = "5";
  ASSERT_TRUE(query->SelectState("", -1, true));
  EXPECT_NO_THROW(query->SearchZip());
  EXPECT_TRUE(log.LinesWith("the cities of a ZIP prefix").empty());
  EXPECT_NE(query->GetResults()->m_cityTree, nullptr);
  query->ZipCode = "6";
  EXPECT_NO_THROW(query->SearchZip());
  const auto lines = log.LinesWith("the cities of a ZIP prefix");
  ASSERT_EQ(lines.size(), 1u) << log.Text();
  EXPECT_NE(lines.front().find("FATAL"), std::string::npos);
  std::vector<std::string> loaded;
  for (const auto& text : query->m_loadedPrefixes) loaded.push_back(text.str());
  EXPECT_EQ(loaded, (std::vector<std::string>{"5", "6"}));
  // The cities of 5 read before stay in the ZIP index.
  EXPECT_TRUE(query->FindZip("53703"));
}

}  // namespace
