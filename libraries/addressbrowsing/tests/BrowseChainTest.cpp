/*
 * Checks how a typed address selects its way from a state through city, street, variant and
 * location range to a ZIP+4 record, and what is listed or written from that chain. The fixture
 * builds the chain by hand from the corpus, without running a search. A test usually calls Type to
 * set the query and its criteria, then SelectFromInput to set the selections, and last Listed,
 * FillOutput or FillInput, which read the selections. That order matters, because the later steps
 * show whatever the chain holds at that moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BrowseFixtures.h"
#include "addressbrowsing/BrowsingOutput.h"
#include "addressbrowsing/FilterCriteria.h"
#include "addressbrowsing/Plus4Info.h"
#include "addressbrowsing/ZipQueryResults.h"
#include "matchinglogic/MatchingInput.h"

namespace {

using namespace browse_fixtures;

// A state, its city SPRINGFIELD (62704) with the corpus's streets loaded,
// and a query whose location items read the corpus's ZIP+4 records.
class BrowseChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fatal on failure, because the readers used below are reached through the opened module.
    ASSERT_TRUE(data.Loaded());
    query = std::make_shared<AB::CZipQuery>(data.module);
    query->SetPrefs(std::make_shared<ML::CMatchingPrefs>());
    state = std::make_shared<AB::CStateInfo>("ILLINOIS", "IL", StateId("IL"));
    city = CityOfZip(data.CityState(), 62704);
    state->m_cityNameIndex->Insert(city->GetCityName(), city);
    state->m_cityNode = state->m_cityNameIndex;
    // Listing starts at the state, so the city has to be its selected item to be reached.
    state->m_selectedCity = city;
    // Needs the finance keys that CityOfZip put into the city, as the loader walks the streets of
    // those areas.
    StreetLoader(data.ZipPlus4(), *city).LoadAll();
    // Points to the criteria held by the query's own results, so what a test writes here is also
    // what Listed works with.
    criteria = query->GetResults()->m_criteria;
  }

  // The typed street words and numbers, as the search resolves them.
  void Type(const std::string& street, const std::string& preDir, const std::string& suffix, const std::string& primary,
            const std::string& unit = std::string()) {
    // Every one of these fields is overwritten, so a second call within a test inherits nothing
    // from the first.
    query->StreetName = street;
    query->PreDirectional = preDir;
    query->Suffix = suffix;
    query->PrimaryNumber = primary;
    query->UnitNumber = unit;
    // Comes after the assignments, because the ids are resolved from the words just stored.
    query->ResolveComponentIds(AddressMatching::Parsing::GetSemanticStringTable());
    criteria->m_streetText = street;
    criteria->UpdateStreetCode();
  }

  // The sorted list below the state's selection chain.
  std::vector<std::string> Listed() {
    auto& results = *query->GetResults();
    // The chain was made by hand, so the results are given their top item and marked as filled
    // here before Build reads them.
    results.m_topItem = state;
    results.m_filledBySearch = true;
    results.Build(*query);
    std::vector<std::string> texts;
    while (results.HasNext()) texts.push_back(results.Next()->GetText(*query).str());
    return texts;
  }

  CorpusModule data;
  std::shared_ptr<AB::CZipQuery> query;
  std::shared_ptr<AB::CStateInfo> state;
  std::shared_ptr<AB::CCityInfo> city;
  AB::CriteriaPtr criteria;
};

TEST_F(BrowseChainTest, TheCityIsItsCityStateRecord) {
  EXPECT_EQ(city->GetText(*query).str(), "SPRINGFIELD|IL");
  EXPECT_TRUE(city->ContainsZip(62701));
  EXPECT_TRUE(city->ContainsZip(62704));
  EXPECT_EQ(city->GetKey(), city->keyId);
  // The ZIP text is matched as a prefix: 6270 begins both 62701 and 62704, while 5370 begins no
  // ZIP Code of this city.
  criteria->m_zipText = "6270";
  EXPECT_TRUE(city->Matches(criteria));
  criteria->m_zipText = "5370";
  EXPECT_FALSE(city->Matches(criteria));
}

TEST_F(BrowseChainTest, TypedAddressSelectsDownToTheZipPlus4RangeAndFillsBothRecords) {
  Type("MAIN", "", "ST", "120");
  // MAIN has both an ST and an N ST variant, so the suffix alone is ambiguous. With this set, the
  // variant without a directional is taken and the descent goes on to the number 120.
  criteria->m_takeFirstExact = 1;
  ASSERT_TRUE(city->SelectFromInput(*query, criteria));
  auto street = city->m_selectedStreet;
  ASSERT_NE(street, nullptr);
  EXPECT_EQ(street->GetStreetName().str(), "MAIN");
  ASSERT_TRUE(street->HasSelection());
  auto variant = street->m_selectedVariant;
  ASSERT_TRUE(variant->HasSelection());
  auto range = variant->m_selectedItem;
  EXPECT_EQ(range->GetZip(), 62704);
  ASSERT_TRUE(range->HasSelection());
  EXPECT_EQ(range->m_selectedZipPlus4->addOnLow, 1001);

  auto& results = *query->GetResults();
  results.m_topItem = state;
  results.m_filledBySearch = true;
  AB::CBrowsingOutput output;
  results.FillOutput(output, query);
  // The state name with the casing preference (mixed case by default).
  EXPECT_EQ(output.m_stateName.str(), "Illinois");
  EXPECT_EQ(output.m_lastLineId, city->keyId);
  EXPECT_EQ(output.ZipCode, "62704");
  EXPECT_EQ(output.AddOn, "1001");
  EXPECT_EQ(output.AddOnLow, "1001");
  EXPECT_EQ(output.AddOnHigh, "1001");
  // The output carries the range of the record found, 100 to 198, and not the typed 120.
  EXPECT_EQ(output.m_primaryLow.str(), "100");
  EXPECT_EQ(output.m_primaryHigh.str(), "198");
  EXPECT_EQ(output.m_primaryParity, 1);
  EXPECT_EQ(output.m_secondaryParity, 3);
  EXPECT_EQ(output.m_recordType, 5);
  EXPECT_EQ(output.CarrierRoute, "C001");
  EXPECT_EQ(output.GetBrowseLevel(), 8);

  ML::CMatchingInput input;
  results.FillInput(input, query);
  EXPECT_EQ(input.State, "IL");
  EXPECT_EQ(input.City, "SPRINGFIELD");
  EXPECT_EQ(input.StreetName, "MAIN");
  EXPECT_EQ(input.Suffix, "ST");
  EXPECT_EQ(input.PreDirectional, "");
  EXPECT_EQ(input.ZipCode, "62704");
  // The input gets the range as words, with parity 1 written as "Even".
  EXPECT_EQ(input.PrimaryNumber, "100 to 198 Even");
  EXPECT_EQ(input.UnitNumber, "");
  EXPECT_EQ(street->m_busy, 0);
}

TEST_F(BrowseChainTest, EachLevelListsItsChildrenInOrder) {
  // No street typed: every variant of every street of the city.
  Type("", "", "", "");
  EXPECT_TRUE(city->SelectFromInput(*query, criteria));
  const std::vector<std::string> all = Listed();
  // Keeps the order check below from passing on an empty or nearly empty list.
  ASSERT_GE(all.size(), 4u);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const std::string& a, const std::string& b) {
    return AB::CZipQueryResults::IsTextLess(a, b);
  }));
  // A prefix lists the variants of the streets it begins.
  Type("MAI", "", "", "");
  EXPECT_FALSE(city->SelectFromInput(*query, criteria));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"MAIN|AVE||", "MAIN|ST||", "MAIN|ST|N|", "MAINE|ST||"}));
  // A whole name with a suffix that two variants carry: those two.
  Type("MAIN", "", "ST", "");
  EXPECT_FALSE(city->SelectFromInput(*query, criteria));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"MAIN|ST||", "MAIN|ST|N|"}));
  // The variant alone: its ZIP+4 ranges by house number, unit and firm.
  Type("MAIN", "", "ST", "");
  criteria->m_takeFirstExact = 1;
  EXPECT_FALSE(city->SelectFromInput(*query, criteria));
  // The order is by number value: 12 stands ahead of 100, which plain text order would reverse.
  EXPECT_EQ(Listed(),
            (std::vector<std::string>{"12||A|", "100|||", "101|||", "200|||", "200|APT|1|", "300|STE|100|ACME"}));
}

TEST_F(BrowseChainTest, TypedNumbersNarrowTheRangesOfALocation) {
  Type("MAIN", "", "ST", "200", "5");
  criteria->m_takeFirstExact = 1;
  // Two records hold 200: no selection, the typed numbers filter the list.
  EXPECT_FALSE(city->SelectFromInput(*query, criteria));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"200|||", "200|APT|1|"}));
}

TEST_F(BrowseChainTest, StreetFilesRecordsIntoVariantsByTheirWords) {
  auto street = city->FindStreet("MAIN");
  ASSERT_EQ(street->m_variants.size(), 3u);
  const auto& first = *street->m_variants.front();
  // The variant without a pre-directional stands first, with -1 for the missing word.
  EXPECT_EQ(first.m_preDirId, -1);
  EXPECT_EQ(first.m_items.size(), 1u);
  // The same records again: nothing new.
  data.ZipPlus4().VisitStreetLocations(street->m_streetKey, *street);
  EXPECT_EQ(street->m_variants.size(), 3u);
  for (const auto& variant : street->m_variants) EXPECT_EQ(variant->m_items.size(), 1u);
  // MAI begins two streets but names none, so the item returned has no key.
  EXPECT_TRUE(city->FindStreet("MAI")->m_streetKey.IsUnset());
}

}  // namespace
