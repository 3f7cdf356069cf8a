/*
 * Exercises state and city items built by hand, without data files behind them. A city is filtered
 * by its ZIP Codes, a typed street text selects a node in its street index, and a state lists the
 * cities held in its name index. The tests concentrate on the edges: missing names, a city with no
 * streets, and what a reset drops or keeps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "addressbrowsing/FilterCriteria.h"
#include "addressbrowsing/StateCityItems.h"
#include "addressbrowsing/StreetInfo.h"
#include "addressbrowsing/ZipQuery.h"
#include "matchinglogic/MatchingInput.h"

namespace {

namespace AB = AddressBrowsing;

struct CityFilterCase {
  std::vector<int> zips;
  const char* zipText;
  const char* cityText;
  bool passes;
};

void PrintTo(const CityFilterCase& c, std::ostream* os) { *os << c.zipText << "/" << c.cityText; }

class CityFilterTest : public ::testing::TestWithParam<CityFilterCase> {};

TEST_P(CityFilterTest, TheZipTextMeetsTheCitysZipCodesWithLeadingZeros) {
  AB::CCityInfo city;
  for (int zip : GetParam().zips) city.InsertZip(zip);
  auto criteria = std::make_shared<AB::CFilterCriteria>();
  criteria->m_zipText = GetParam().zipText;
  // Without a module the typed city text is not looked at.
  criteria->m_cityText = GetParam().cityText;
  EXPECT_EQ(city.Matches(criteria), GetParam().passes);
}

// ZIP Codes are stored as numbers but compared as five digits, so 1103 is met as 01103: 011 and
// 0110 fit, 1103 does not. A city without ZIP Codes fails on any typed digit yet passes an empty
// text.
INSTANTIATE_TEST_SUITE_P(Cities, CityFilterTest,
                         ::testing::Values(CityFilterCase{{1103, 1104}, "011", "", true},
                                           CityFilterCase{{1103, 1104}, "0110", "", true},
                                           CityFilterCase{{1103, 1104}, "1103", "", false},
                                           CityFilterCase{{}, "0", "", false}, CityFilterCase{{}, "", "", true},
                                           CityFilterCase{{62704}, "", "NOWHERE", true}));

TEST(StateCityItemsTest, TheNationReadsNationAndAStateFillsItsAbbreviation) {
  AB::CZipQuery query(nullptr);
  AB::CStateInfo nation("nation", "nation", AB::kNationStateId);
  EXPECT_EQ(nation.GetText(query).str(), "nation");
  // A null name is allowed and gives an empty one. The blanks around the abbreviation are gone
  // when it reaches the input.
  AB::CStateInfo state(nullptr, " IL ", 7);
  EXPECT_TRUE(state.m_fullName.IsEmpty());
  AddressMatching::MatchingLogic::CMatchingInput input;
  state.FillInput(input, nullptr);
  EXPECT_EQ(input.State, "IL");
}

TEST(StateCityItemsTest, ACityWithoutStreetsSelectsNothingAndKeepsItsNode) {
  AB::CZipQuery query(nullptr);
  AB::CCityInfo city;
  auto criteria = std::make_shared<AB::CFilterCriteria>();
  criteria->m_streetText = "MAIN";
  // The failed search leaves the node null, so no street position is recorded.
  EXPECT_FALSE(city.SelectFromInput(query, criteria));
  EXPECT_EQ(city.m_streetNode, nullptr);
  // An empty street text takes the whole index.
  criteria->m_streetText.Empty();
  EXPECT_TRUE(city.SelectFromInput(query, criteria));
  EXPECT_EQ(city.m_streetNode, city.m_streetNameIndex);
  // A street that is not found still yields an item that can be dereferenced; its unset key tells
  // it from a real one.
  EXPECT_TRUE(city.FindStreet("MAIN")->m_streetKey.IsUnset());
}

TEST(StateCityItemsTest, ResetReplacesTheIndexesAndKeepsTheSelection) {
  AB::CStateInfo state("ILLINOIS", "IL", 7);
  auto city = std::make_shared<AB::CCityInfo>();
  city->keyId = 3;
  const auto oldIndex = state.m_cityNameIndex;
  // Index, node, selection and loaded flag are set by hand to give the state of a filled item, so
  // that each can be checked after the reset.
  state.m_cityNode = state.m_cityNameIndex->Insert("SPRINGFIELD", city);
  state.m_selectedCity = city;
  state.m_citiesLoaded = 1;
  AB::ItemList list;
  state.CollectChildren(list, nullptr);
  ASSERT_EQ(list.size(), 1u);
  state.Reset();
  EXPECT_NE(state.m_cityNameIndex, oldIndex);
  EXPECT_EQ(state.m_cityNode, nullptr);
  EXPECT_EQ(state.m_citiesLoaded, 0);
  // The selected city outlives the reset, but it is no longer listed because the new name index is
  // empty.
  EXPECT_EQ(state.m_selectedCity, city);
  list.clear();
  state.CollectChildren(list, nullptr);
  EXPECT_TRUE(list.empty());
}

}  // namespace
