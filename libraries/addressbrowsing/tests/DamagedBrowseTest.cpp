#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BrowseFixtures.h"
#include "addressbrowsing/ZipQueryResults.h"
#include "testing/environment.h"

namespace {

using namespace browse_fixtures;

// Overwrites the ZIP+4 block of the first location of the street.
void DamageZipPlus4Block(const testkit::AddressCas& cas, testkit::WrittenAddressCas& written,
                         const std::string& streetName) {
  for (std::size_t area = 0; area < cas.financeAreas.size(); ++area) {
    const auto& streets = cas.financeAreas[area].streets;
    for (std::size_t street = 0; street < streets.size(); ++street) {
      if (streets[street].name != streetName) continue;
      const auto& location = written.layout.financeAreas[area].streets[street].locations.front();
      std::fill_n(written.bytes.begin() + static_cast<std::ptrdiff_t>(location.block), location.blockLength, 0xFF);
    }
  }
}

// A search over the street corpus whose MAIN street has a damaged ZIP+4
// block, with the log captured from the start.
class DamagedBrowseTest : public ::testing::Test {
 protected:
  DamagedBrowseTest()
      : data(0, [](testkit::WrittenAddressCas& written) {
          DamageZipPlus4Block(testkit::BuildStreetCorpus(0).cas, written, "MAIN");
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

TEST(DamagedCityStateTest, AZipPrefixWhoseCityCannotBeReadKeepsWhatWasReadAndLogsAnError) {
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
