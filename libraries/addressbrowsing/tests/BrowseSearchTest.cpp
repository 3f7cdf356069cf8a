/*
 * Runs whole searches over the street corpus and checks both the listed texts and what was read
 * from the data file to get them. A search picks a state item, then a city and its streets, and
 * files what it reads in trees by name, by phonetic code and by ZIP Code. Those trees outlive a
 * single search, so many tests search twice and compare the items, or swap an index for an empty
 * one to see whether anything is read again. Further tests add records to the corpus for names met
 * twice, or call the state, city, alias and answer steps directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "BrowseFixtures.h"
#include "addressbrowsing/BrowsingOutput.h"
#include "addressbrowsing/FilterCriteria.h"
#include "addressbrowsing/LocationAliasProcessor.h"
#include "addressbrowsing/Plus4Info.h"
#include "addressbrowsing/ZipQueryResults.h"
#include "datafiles/Plus4Data.h"
#include "parsing/PhoneticCodes.h"
#include "testing/sample_dictionary.h"

namespace {

using namespace browse_fixtures;
using platform::CString;

// A search query over the street corpus.
class BrowseSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.Loaded());
    query = std::make_shared<AB::CZipQuery>(data.module);
    query->SetPrefs(std::make_shared<ML::CMatchingPrefs>());
  }

  // Types the four fields, searches and lists the results' texts.
  std::vector<std::string> Search(const std::string& city, const std::string& state, const std::string& zip,
                                  const std::string& street = std::string()) {
    query->ClearInput();
    query->City = city;
    query->State = state;
    query->ZipCode = zip;
    query->StreetName = street;
    query->PrepareAndSearch();
    // Has to follow the search and precede the loop, which consumes the results up to their end.
    query->ResetResults();
    std::vector<std::string> texts;
    auto& results = *query->GetResults();
    while (results.HasNext()) texts.push_back(results.Next()->GetText(*query).str());
    return texts;
  }

  // The street items filed in the selected city's name index.
  std::vector<std::shared_ptr<AB::CStreetInfo>> FiledStreets() const {
    // Walks the whole name index, so an item filed twice would appear twice here.
    std::vector<std::shared_ptr<AB::CStreetInfo>> streets;
    query->m_currentState->m_selectedCity->m_streetNameIndex->VisitSubtree(
        [&streets](const std::shared_ptr<AB::CStreetInfo>& street) { streets.push_back(street); });
    return streets;
  }

  // Gives null for a name that was not filed, which tests use to show that a street was not read.
  std::shared_ptr<AB::CStreetInfo> FiledStreet(const std::string& name) const {
    for (const auto& street : FiledStreets()) {
      if (street->GetStreetName().str() == name) return street;
    }
    return nullptr;
  }

  CorpusModule data;
  std::shared_ptr<AB::CZipQuery> query;
};

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(BrowseSearchTest, TheStateLevelFollowsTheTypedState) {
  const struct {
    const char* text;
    const char* stateId;  // abbreviation of the parsed state id; "" for -1
    bool haveCityOrZip;
    bool selected;
    // Kept apart from -1, which is the id of an empty state item and so a possible value.
    int currentId;        // -2: no current state item
    bool nodeIsRoot;
  } rows[] = {
      {"", "", false, false, -2, true},                  // nothing typed: every state
      {"M", "", false, false, -2, false},                // several abbreviations begin with M
      {"Q", "", false, false, -2, true},                 // no state begins with Q
      {"", "", true, true, AB::kNationStateId, true},    // a city or ZIP Code alone: the nation
      {"IL", "IL", false, true, StateId("IL"), false},   // a parsed state
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    // Each row starts without a current state, since a state left from the row before would change
    // the outcome.
    query->ResetIndexes();
    const int id = *row.stateId == '\0' ? -1 : StateId(row.stateId);
    EXPECT_EQ(query->SelectState(row.text, id, row.haveCityOrZip), row.selected);
    EXPECT_EQ(query->m_currentState ? query->m_currentState->m_stateId : -2, row.currentId);
    EXPECT_EQ(query->m_currentStateNode->IsRoot(), row.nodeIsRoot);
    // The results have to walk the same node the query settled on, or the list would show another
    // part of the tree.
    EXPECT_EQ(query->GetResults()->m_stateTree, query->m_currentStateNode);
  }
  query->ResetIndexes();
  query->SelectState("M", -1, false);
  // The descent stops at the node for M, below the root, so that only the states beginning with M
  // are listed.
  EXPECT_EQ(query->m_currentStateNode->GetLabel().str(), "M");
}

TEST_F(BrowseSearchTest, AParsedStateOfTheCurrentItemChangesNothing) {
  ASSERT_TRUE(query->SelectState("IL", StateId("IL"), false));
  const auto item = query->m_currentState;
  // Emptied so that any renewed setup of the state would show by filling it again.
  query->GetResults()->m_topItem.reset();
  // The text and the id disagree on purpose: the id is that of the current item, so WI is not
  // looked at and the item stays.
  EXPECT_TRUE(query->SelectState("WI", StateId("IL"), false));
  EXPECT_EQ(query->m_currentState, item);
  EXPECT_EQ(query->GetResults()->m_topItem, nullptr);
}

TEST_F(BrowseSearchTest, AStateIdNotFiledUnderItsAbbreviationGivesAnEmptyStateItem) {
  // The nation's id has no abbreviation of its own: it descends with the
  // typed text and finds no state with that id there.
  EXPECT_TRUE(query->SelectState("IL", AB::kNationStateId, true));
  ASSERT_NE(query->m_currentState, nullptr);
  EXPECT_EQ(query->m_currentState->m_stateId, -1);
}

// A new text is dropped when an entry already in the list begins it: after 12, the text 123 adds
// nothing. The reverse is not tidied up, so adding 1 afterwards leaves both 12 and 1. An empty
// entry covers every later text.
TEST_F(BrowseSearchTest, LoadedListsKeepNoTextAnEarlierEntryBegins) {
  const struct {
    std::vector<std::string> added;
    std::vector<std::string> kept;
  } rows[] = {
      {{"12", "123", "1"}, {"12", "1"}},
      {{"1", "12"}, {"1"}},
      {{"", "9"}, {""}},
      {{"SPR", "SPRI", "SPA"}, {"SPR", "SPA"}},
  };
  for (const auto& row : rows) {
    std::list<CString> list;
    for (const auto& text : row.added) AB::CZipQuery::RememberLoaded(list, text);
    std::vector<std::string> kept;
    for (const auto& text : list) kept.push_back(text.str());
    EXPECT_EQ(kept, row.kept);
    // One more letter after the last text added still finds a covering entry, even where that text
    // itself was dropped: 12X is covered by 1.
    EXPECT_TRUE(AB::HasLoadedPrefix(list, CString(row.added.back() + "X")));
  }
  // Coverage works in one direction only: having loaded 12 says nothing about the other ZIP Codes
  // that begin with 1.
  EXPECT_FALSE(AB::HasLoadedPrefix(std::list<CString>{CString("12")}, CString("1")));
}

TEST_F(BrowseSearchTest, AZipPrefixListsTheCitiesOfItsZipCodes) {
  const struct {
    const char* zip;
    std::vector<std::string> listed;
  } rows[] = {
      {"6", {"SPRINGFIELD|IL"}},
      {"627", {"SPRINGFIELD|IL"}},
      {"53", {"MADISON|WI", "MILWAUKEE|WI"}},
      {"537", {"MADISON|WI"}},
      {"9", {"FPO|AP"}},
      {"ABC", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.zip);
    std::vector<std::string> listed = Search("", "", row.zip);
    // The named cities have to be present, but others may be listed too. Only the row without any
    // city demands an empty list.
    for (const auto& city : row.listed) EXPECT_TRUE(Contains(listed, city)) << city;
    if (row.listed.empty()) {
      // The streamed front() is evaluated only when the check fails, which is when the list has an
      // entry.
      EXPECT_TRUE(listed.empty()) << listed.front();
    }
    // The row 53 has already loaded MILWAUKEE into the same query, so this shows that 537 narrows
    // the list and does not merely limit what is read.
    EXPECT_FALSE(Contains(listed, "MILWAUKEE|WI") && std::string(row.zip) == "537");
  }
}

TEST_F(BrowseSearchTest, ALongerZipTextIsServedFromTheLoadedPrefix) {
  Search("", "", "62");
  ASSERT_EQ(query->m_loadedPrefixes.size(), 1u);
  const auto index = query->m_zipIndex;
  // Whatever is read from now on lands in an emptied city index.
  ASSERT_NE(query->m_currentState, nullptr);
  // An empty index in place of the filled one works as a probe: it stays empty as long as no city
  // is read.
  query->m_currentState->m_cityNameIndex = AB::WalkNode<AB::CCityInfo>::MakeRoot();
  // 62701 and 62704 part after 6270: the index ends exactly there.
  Search("", "", "6270");
  // 62 begins 6270, so the list of loaded prefixes does not grow.
  EXPECT_EQ(query->m_loadedPrefixes.size(), 1u);
  EXPECT_EQ(query->m_zipIndex, index);
  EXPECT_FALSE(query->m_currentState->m_cityNameIndex->HasContent());
  EXPECT_NE(query->GetResults()->m_cityTree, nullptr);
  // A prefix not loaded yet is read.
  Search("", "", "537");
  // 62 does not begin 537, so this search has to read, and the probe gets content.
  EXPECT_TRUE(query->m_currentState->m_cityNameIndex->HasContent());
  // Separators: the digits decide what is read; the text as typed finds
  // nothing exact.
  query->ResetIndexes();
  EXPECT_TRUE(Search("", "", "6-2 7").empty());
  // The list keeps the text as it was typed, separators included.
  EXPECT_EQ(query->m_loadedPrefixes.front().str(), "6-2 7");
}

TEST_F(BrowseSearchTest, AnEmptyZipTextDropsTheCityTree) {
  Search("", "", "62");
  EXPECT_NE(query->GetResults()->m_cityTree, nullptr);
  // The second search has a state but no ZIP text, so the tree of the first must not stay behind
  // in the results.
  Search("", "IL", "");
  EXPECT_EQ(query->GetResults()->m_cityTree, nullptr);
}

TEST_F(BrowseSearchTest, AStateTypedAloneReadsItsCitiesOnce) {
  const auto listed = Search("", "IL", "");
  ASSERT_NE(query->m_currentState, nullptr);
  EXPECT_EQ(query->m_currentState->m_stateId, StateId("IL"));
  EXPECT_EQ(query->m_currentState->m_citiesLoaded, 1);
  // With no city typed the node is the root of the name index, so the list covers every city read
  // for the state.
  EXPECT_EQ(query->m_currentState->m_cityNode, query->m_currentState->m_cityNameIndex);
  EXPECT_TRUE(Contains(listed, "SPRINGFIELD|IL"));
  EXPECT_FALSE(Contains(listed, "MADISON|WI"));
}

TEST_F(BrowseSearchTest, ACityWithItsStateListsItsStreetsFromEveryCode) {
  const auto listed = Search("SPRINGFIELD", "IL", "");
  ASSERT_NE(query->m_currentState, nullptr);
  ASSERT_NE(query->m_currentState->m_selectedCity, nullptr);
  const auto& city = *query->m_currentState->m_selectedCity;
  EXPECT_EQ(city.GetCityName().str(), "SPRINGFIELD");
  EXPECT_EQ(city.m_streetsLoaded, 1);
  // The names begin with different letters, so finding all of them shows that the pass went beyond
  // a single phonetic group.
  for (const char* name : {"MAIN", "MAINE", "OAK", "DALTON", "ELM", "BIRCH"})
    EXPECT_NE(FiledStreet(name), nullptr) << name;
  EXPECT_FALSE(listed.empty());
  // Each street name is filed once, also under its phonetic code.
  std::vector<std::string> names;
  for (const auto& street : FiledStreets()) names.push_back(street->GetStreetName().str());
  // Sorting brings equal names together, which adjacent_find needs in order to notice a street
  // filed twice.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  CString path;
  bool exact = false;
  // The code index is keyed by the text MakePhoneticKeyText makes from the name, not by the name
  // itself.
  auto node = city.m_streetCodeIndex->Find(AB::CZipQuery::MakePhoneticKeyText("MAINE"), path, exact);
  EXPECT_TRUE(exact);
}

TEST_F(BrowseSearchTest, ACityTypedWithoutStateReadsItsSoundGroupOnce) {
  auto listed = Search("SPR", "", "");
  ASSERT_NE(query->m_currentState, nullptr);
  // Without a state the city is filed below the item that stands for the whole nation.
  EXPECT_EQ(query->m_currentState->m_stateId, AB::kNationStateId);
  EXPECT_TRUE(Contains(listed, "SPRINGFIELD|IL"));
  // Whatever is read from now on is filed again in an emptied code index.
  query->m_currentState->m_cityCodeIndex = AB::WalkNode<AB::CCityInfo>::MakeRoot();
  listed = Search("SPRI", "", "");
  // The city is listed although the code index was emptied, so this list does not depend on that
  // index.
  EXPECT_TRUE(Contains(listed, "SPRINGFIELD|IL"));
  EXPECT_FALSE(query->m_currentState->m_cityCodeIndex->HasContent());
  std::vector<std::string> names;
  for (const auto& text : query->m_loadedNames) names.push_back(text.str());
  // SPR begins SPRI, so the second search added no entry and read nothing.
  EXPECT_EQ(names, std::vector<std::string>{"SPR"});
  // Another sound is read.
  Search("MAD", "", "");
  EXPECT_TRUE(query->m_currentState->m_cityCodeIndex->HasContent());
}

TEST_F(BrowseSearchTest, ATypedStreetReadsOnlyItsCodes) {
  const auto listed = Search("SPRINGFIELD", "IL", "", "MAI");
  ASSERT_NE(query->m_currentState->m_selectedCity, nullptr);
  // Only part of the streets was read, so the city must not be marked as complete. With the mark
  // set, a later search for OAK would find nothing and read nothing.
  EXPECT_EQ(query->m_currentState->m_selectedCity->m_streetsLoaded, 0);
  EXPECT_NE(FiledStreet("MAINE"), nullptr);
  EXPECT_EQ(FiledStreet("OAK"), nullptr);
  EXPECT_EQ(FiledStreet("DALTON"), nullptr);
  EXPECT_FALSE(listed.empty());
  // A rfind that may only match at position 0 tests whether the text begins with MAI.
  for (const auto& text : listed) EXPECT_EQ(text.rfind("MAI", 0), 0u) << text;
}

// Once a city's streets were all read, a typed street reads nothing more:
// what would be read is filed again into emptied indexes, which stay empty.
TEST_F(BrowseSearchTest, AfterAFullStreetPassATypedStreetReadsNothing) {
  Search("SPRINGFIELD", "IL", "");
  ASSERT_NE(query->m_currentState, nullptr);
  const auto city = query->m_currentState->m_selectedCity;
  ASSERT_NE(city, nullptr);
  // The rest of the test rests on this mark, which tells later searches that no street is left to
  // read.
  ASSERT_EQ(city->m_streetsLoaded, 1);
  for (const char* street : {"OAK", "MAI", "KN", "ZZZ"}) {
    SCOPED_TRACE(street);
    city->m_streetNameIndex = AB::WalkNode<AB::CStreetInfo>::MakeRoot();
    city->m_streetCodeIndex = AB::WalkNode<AB::CStreetInfo>::MakeRoot();
    Search("SPRINGFIELD", "IL", "", street);
    // If the search had replaced the city item, the two emptied indexes checked below would no
    // longer be the ones it files into.
    ASSERT_EQ(query->m_currentState->m_selectedCity, city);
    EXPECT_FALSE(city->m_streetNameIndex->HasContent());
    EXPECT_FALSE(city->m_streetCodeIndex->HasContent());
  }
}

TEST_F(BrowseSearchTest, TheTreesStayWhileTheStateStaysAndGoWhenItChanges) {
  Search("SPRINGFIELD", "IL", "");
  const auto state = query->m_currentState;
  const auto zipIndex = query->m_zipIndex;
  const auto stateIndex = query->m_stateIndex;
  // Only the street is added, so the state item and both indexes have to be the same objects as
  // before, not equal copies.
  Search("SPRINGFIELD", "IL", "", "OAK");
  EXPECT_EQ(query->m_currentState, state);
  EXPECT_EQ(query->m_stateIndex, stateIndex);
  EXPECT_EQ(query->m_zipIndex, zipIndex);
  Search("MADISON", "WI", "");
  EXPECT_NE(query->m_currentState, state);
  EXPECT_NE(query->m_stateIndex, stateIndex);
  ASSERT_NE(query->m_currentState, nullptr);
  EXPECT_EQ(query->m_currentState->m_stateId, StateId("WI"));
  // Unresolved last lines: another State text rebuilds and empties the
  // loaded lists.
  Search("", "", "62");
  ASSERT_FALSE(query->m_loadedPrefixes.empty());
  // The state text changes from empty to WI, which drops the loaded 62. Otherwise the list would
  // hold two entries, because 62 does not begin 5.
  Search("", "WI", "5");
  EXPECT_EQ(query->m_loadedPrefixes.size(), 1u);
  EXPECT_EQ(query->m_loadedPrefixes.front().str(), "5");
}

TEST_F(BrowseSearchTest, AZipCodeOfOneCityWalksThatCitysStreets) {
  const struct {
    const char* zip;
    const char* street;
    const char* city;
    const char* listedStreet;
  } rows[] = {
      {"62704", "", "SPRINGFIELD", "MAINE"},
      {"62704", "OA", "SPRINGFIELD", "OAK"},
      {"53703", "", "MADISON", "STATE"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.zip) + " " + row.street);
    const auto listed = Search("", "", row.zip, row.street);
    // Search cleared the typed city, so the name found here was filled in by the search from the
    // ZIP Code.
    EXPECT_EQ(query->City, row.city);
    ASSERT_NE(query->m_currentState, nullptr);
    ASSERT_NE(query->m_currentState->m_selectedCity, nullptr);
    EXPECT_EQ(query->m_currentState->m_selectedCity->GetCityName().str(), row.city);
    EXPECT_NE(FiledStreet(row.listedStreet), nullptr);
    // Looks for the street at the start of a listed text, since the suffix and further parts
    // follow the name.
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                            [&row](const std::string& text) { return text.rfind(row.listedStreet, 0) == 0; }));
  }
}

// A second SPRINGFIELD record in Illinois, of the ZIP Codes 501 and 12345.
void AddSecondSpringfield(testkit::AddressCas& cas) {
  testkit::CasCity city;
  city.name = "SPRINGFIELD";
  city.stateId = StateId("IL");
  // 501 is the ZIP Code 00501, which tests that leading zeros are restored when the city is filed.
  city.zips = {{501, true, 0, 0}, {12345, true, 0, 0}};
  cas.cities.push_back(city);
}

// Two city records of one name in one state: one name node holds both, each
// filed under its own five-digit ZIP Codes.
TEST(TwoCityRecordsTest, OneNameNodeHoldsBothAndEachIsFiledUnderItsZipCodes) {
  CorpusModule data(0, nullptr, AddSecondSpringfield);
  ASSERT_TRUE(data.Loaded());
  auto query = std::make_shared<AB::CZipQuery>(data.module);
  query->SetPrefs(std::make_shared<ML::CMatchingPrefs>());
  // The state alone makes the search read all its cities, so both records arrive in one pass.
  query->State = "IL";
  query->PrepareAndSearch();
  ASSERT_NE(query->m_currentState, nullptr);
  CString path;
  bool exact = false;
  const auto node = query->m_currentState->m_cityNameIndex->Find(CString("SPRINGFIELD"), path, exact);
  ASSERT_TRUE(exact);
  ASSERT_EQ(node->GetItems().size(), 2u);
  // Different keys show that these are two records, not one record filed twice under the name.
  EXPECT_NE(node->GetItems()[0]->GetKey(), node->GetItems()[1]->GetKey());
  const struct {
    const char* zip;
    // Position within the items of the name node: the corpus's own SPRINGFIELD is 0 and the added
    // one is 1.
    std::size_t record;  // of the name node's two
  } rows[] = {{"62704", 0}, {"00501", 1}, {"12345", 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.zip);
    CString zipPath;
    bool zipExact = false;
    const auto zipNode = query->m_zipIndex->Find(CString(row.zip), zipPath, zipExact);
    // Find reports through this flag whether the whole text was met, so the node is used only once
    // that is certain.
    ASSERT_TRUE(zipExact);
    ASSERT_EQ(zipNode->GetItems().size(), 1u);
    EXPECT_EQ(zipNode->GetItems().front(), node->GetItems()[row.record]);
  }
  // ZIP 501 is never filed under its three digits.
  CString shortPath;
  bool shortExact = false;
  query->m_zipIndex->Find(CString("501"), shortPath, shortExact);
  EXPECT_FALSE(shortExact);
}

// A second street record named MAIN in SPRINGFIELD's finance area, its one
// location a road.
void AddMainRoad(testkit::AddressCas& cas) {
  auto& streets = cas.financeAreas.front().streets;
  const auto main = StreetNamed(streets, "MAIN");
  ASSERT_NE(main, streets.end());
  // Copied before the push_back below, which may move the vector's elements and so invalidate the
  // iterator main.
  testkit::CasStreet road = *main;
  road.locations.resize(1);
  // Gives the one remaining location another suffix, so that its variant can be told from those of
  // the first MAIN record.
  road.locations.front().number16 = testkit::sample_ids::kRoad;
  road.locations.front().aliasLocations.clear();
  streets.push_back(road);
}

// One street name under two finance-plus-street keys of one city: one
// street item, whose variants hold the locations of both keys.
TEST(StreetUnderTwoKeysTest, OneItemTakesTheLocationsOfBothKeys) {
  CorpusModule data(0, nullptr, AddMainRoad);
  ASSERT_TRUE(data.Loaded());
  auto query = std::make_shared<AB::CZipQuery>(data.module);
  query->SetPrefs(std::make_shared<ML::CMatchingPrefs>());
  // The same query serves both rounds: the first reads the streets for the typed name, the second
  // reads all of them with MAIN already filed, and still only one item may result.
  for (const char* street : {"MAIN", ""}) {
    SCOPED_TRACE(street);
    query->ClearInput();
    query->City = "SPRINGFIELD";
    query->State = "IL";
    query->StreetName = street;
    query->PrepareAndSearch();
    ASSERT_NE(query->m_currentState, nullptr);
    ASSERT_NE(query->m_currentState->m_selectedCity, nullptr);
    CString path;
    bool exact = false;
    const auto node = query->m_currentState->m_selectedCity->m_streetNameIndex->Find(CString("MAIN"), path, exact);
    ASSERT_TRUE(exact);
    ASSERT_EQ(node->GetItems().size(), 1u);
    std::vector<int> suffixes;
    for (const auto& variant : node->GetItems().front()->m_variants) suffixes.push_back(variant->m_suffixId);
    EXPECT_EQ(std::count(suffixes.begin(), suffixes.end(), testkit::sample_ids::kRoad), 1) << suffixes.size();
    // The first record brings two variants with this suffix, one plain and one with the
    // directional N. The added record has to leave both in place beside its own road.
    EXPECT_EQ(std::count(suffixes.begin(), suffixes.end(), testkit::sample_ids::kStreet), 2) << suffixes.size();
  }
}

// ELDER, a street of two ranges of alias names, both naming WATER (no
// street of SPRINGFIELD): one stands for MAIN ST, the other for MAIN AVE.
void AddElderNamingWaterTwice(testkit::AddressCas& cas) {
  auto& streets = cas.financeAreas.front().streets;
  const auto main = StreetNamed(streets, "MAIN");
  ASSERT_NE(main, streets.end());
  // An index stays valid when ELDER is appended at the end of the streets, whereas the iterator
  // may not.
  const auto mainIndex = static_cast<std::int32_t>(main - streets.begin());
  testkit::CasStreet elder{"ELDER", 0, {}};
  // Each round copies one of MAIN's first two locations and makes it a range of alias names that
  // points back to the location with the same number.
  for (std::int32_t base = 0; base < 2; ++base) {
    testkit::CasLocation location = main->locations[static_cast<std::size_t>(base)];
    // Type 1 marks a range of alias names, which has no ZIP+4 records of its own, so the copied
    // ones are cleared.
    location.type = 1;
    location.records.clear();
    location.aliasLocations.clear();
    location.aliases = {{{-1, mainIndex, base, 1}, "WATER", std::nullopt, ""}};
    elder.locations.push_back(location);
  }
  streets.push_back(elder);
}

// The same alias name met twice: one alias item, which takes the base
// locations of both.
TEST(AliasMetTwiceTest, OneAliasItemTakesTheBaseLocationsOfBoth) {
  CorpusModule data(0, nullptr, AddElderNamingWaterTwice);
  ASSERT_TRUE(data.Loaded());
  auto query = std::make_shared<AB::CZipQuery>(data.module);
  query->SetPrefs(std::make_shared<ML::CMatchingPrefs>());
  query->City = "SPRINGFIELD";
  query->State = "IL";
  query->PrepareAndSearch();
  ASSERT_NE(query->m_currentState, nullptr);
  ASSERT_NE(query->m_currentState->m_selectedCity, nullptr);
  std::vector<std::shared_ptr<AB::CStreetInfo>> waters;
  query->m_currentState->m_selectedCity->m_streetNameIndex->VisitSubtree(
      [&waters](const std::shared_ptr<AB::CStreetInfo>& street) {
        if (street->GetStreetName().str() == "WATER") waters.push_back(street);
      });
  // Both ranges name WATER, so the second has to find the item made for the first instead of
  // filing another.
  ASSERT_EQ(waters.size(), 1u);
  EXPECT_EQ(waters.front()->m_isAlias, 1);
  std::vector<int> suffixes;
  for (const auto& variant : waters.front()->m_variants) suffixes.push_back(variant->m_suffixId);
  // Both lists are sorted because the order of the variants is not part of what is tested.
  std::sort(suffixes.begin(), suffixes.end());
  std::vector<int> expected = {testkit::sample_ids::kStreet, testkit::sample_ids::kAvenue};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(suffixes, expected);
  // The street being filled from an alias is held only while its base locations are read, so none
  // may remain afterwards.
  EXPECT_EQ(query->m_currentAliasStreet, nullptr);
}

TEST_F(BrowseSearchTest, FindingACityNeedsTheLastLinesCityKey) {
  Search("", "IL", "");
  ASSERT_NE(query->m_currentState, nullptr);
  const struct {
    const char* city;
    bool found;
    bool selected;
  } rows[] = {
      {"SPRINGFIELD", false, false},  // exact, but the last line names no city key
      {"SPRING", false, false},       // not exact
      {"", true, false},              // every city: the state was read whole
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.city);
    // Clears the city key the last line may hold. SPRINGFIELD is then met exactly in the index and
    // still does not count as found.
    query->m_lastLine.Reset();
    EXPECT_EQ(query->FindCity(row.city), row.found);
    EXPECT_EQ(query->m_currentState->m_selectedCity != nullptr, row.selected);
  }
  // The last row has the empty text, which leaves the city node at the root of the name index.
  EXPECT_EQ(query->m_currentState->m_cityNode, query->m_currentState->m_cityNameIndex);
}

TEST_F(BrowseSearchTest, SoundsLikeDescendsTheCityCodeIndex) {
  // Set before the search, because it decides which of the city's two indexes the search descends.
  query->SetSoundsLike(1);
  Search("SPRINGFIELD", "IL", "");
  ASSERT_NE(query->m_currentState, nullptr);
  ASSERT_NE(query->m_currentState->m_selectedCity, nullptr);
  CString path;
  bool exact = false;
  const auto node = query->m_currentState->m_cityCodeIndex->Find(
      AddressMatching::Parsing::BuildPhoneticCode("SPRINGFIELD", 1), path, exact);
  EXPECT_TRUE(exact);
  // The node chosen is the very one the phonetic code of the whole name leads to in the code
  // index.
  EXPECT_EQ(query->m_currentState->m_cityNode, node);
}

TEST_F(BrowseSearchTest, AResolvedCityIsFetchedByItsKeyWithoutItsState) {
  Search("SPRINGFIELD", "IL", "");
  ASSERT_NE(query->m_currentState, nullptr);
  // The state was not read as a whole, so it must not be marked as loaded. Otherwise a later
  // search for the state alone would list this single city.
  EXPECT_EQ(query->m_currentState->m_citiesLoaded, 0);
  std::size_t cities = 0;
  query->m_currentState->m_cityNameIndex->VisitSubtree([&cities](const auto&) { ++cities; });
  // One city in the index confirms that its record was fetched alone, in contrast to a state typed
  // without a city.
  EXPECT_EQ(cities, 1u);
}

TEST_F(BrowseSearchTest, AStreetWhoseCodeIsNotItsFirstLetterIsReadUnderBoth) {
  const struct {
    const char* typed;
    const char* filed;
  } rows[] = {
      {"CED", "CEDAR"},
      {"COU", "COUNTY HIGHWAY 66"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    // The index files the street under its sound, not its letter.
    ASSERT_NE(AddressMatching::DataTypes::CPhoneticKey(row.typed).GetKeyChar(), row.typed[0]);
    // Drops what the row before has read, so that the street can only come from this row's own
    // search.
    query->ResetIndexes();
    Search("SPRINGFIELD", "IL", "", row.typed);
    ASSERT_NE(query->m_currentState->m_selectedCity, nullptr);
    // The mark stays 0, so the street was found through the codes of the typed text and not by a
    // full pass.
    EXPECT_EQ(query->m_currentState->m_selectedCity->m_streetsLoaded, 0);
    EXPECT_NE(FiledStreet(row.filed), nullptr);
  }
}

TEST_F(BrowseSearchTest, SoundsLikeChoosesTheStreetsByTheirCode) {
  const struct {
    int soundsLike;
    const char* typed;
    // Whether the city descends its code index, which here follows the sounds-like setting.
    int useCodeIndex;
    std::vector<std::string> under;     // streets under the chosen node
    std::vector<std::string> notUnder;
    // Whether one street ends up selected. No row with sounds-like on expects it, not even for a
    // name typed in full.
    bool selected;
  } rows[] = {
      {0, "MAINE", 0, {"MAINE"}, {"MAIN", "OAK"}, true},
      {1, "MAINE", 1, {"MAIN", "MAINE"}, {"OAK"}, false},  // MAIN sounds like MAINE
      {1, "MAIN", 1, {"MAIN", "MAINE"}, {"OAK"}, false},
      {1, "OAK", 1, {"OAK"}, {"MAIN"}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.typed) + " " + std::to_string(row.soundsLike));
    query->SetSoundsLike(row.soundsLike);
    // Reads every street first, so the second search chooses among all of them and not just among
    // those its own codes would bring in.
    Search("SPRINGFIELD", "IL", "");
    Search("SPRINGFIELD", "IL", "", row.typed);
    ASSERT_NE(query->m_currentState->m_selectedCity, nullptr);
    const auto& city = *query->m_currentState->m_selectedCity;
    EXPECT_EQ(city.m_useCodeIndex, row.useCodeIndex);
    EXPECT_EQ(city.m_selectedStreet != nullptr, row.selected);
    ASSERT_NE(city.m_streetNode, nullptr);
    std::vector<std::string> under;
    // The whole subtree is collected, because the chosen node can stand for several streets, such
    // as MAIN and MAINE under one code.
    city.m_streetNode->VisitSubtree(
        [&under](const std::shared_ptr<AB::CStreetInfo>& street) { under.push_back(street->GetStreetName().str()); });
    for (const auto& name : row.under) EXPECT_TRUE(Contains(under, name)) << name;
    for (const auto& name : row.notUnder) EXPECT_FALSE(Contains(under, name)) << name;
  }
}

// The item of a street's only location record.
std::shared_ptr<AB::CMinusInfo> OnlyLocation(const AB::CStreetInfo& street) {
  // Any other shape gives null, so a test never picks one of several locations by chance.
  if (street.m_variants.size() != 1 || street.m_variants.front()->m_items.size() != 1) return nullptr;
  return street.m_variants.front()->m_items.front();
}

TEST_F(BrowseSearchTest, AliasLocationsExpandToTheBaseRecordsTheirRangeCovers) {
  Search("SPRINGFIELD", "IL", "");
  const struct {
    const char* name;
    int kind;
    bool expands;
  } rows[] = {
      {"CEDAR", 2, false}, {"BIRCH", 3, true}, {"PINE", 4, true}, {"ASH", 5, true}, {"WILLOW", 6, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto street = FiledStreet(row.name);
    ASSERT_NE(street, nullptr);
    const auto location = OnlyLocation(*street);
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->GetKind(), row.kind);
    // The expansion reads the ZIP+4 records of the base location into the item. Kind 2 is checked
    // to stay without any, so the loop below has nothing to do for CEDAR.
    query->ExpandMinusItem(*location);
    EXPECT_EQ(!location->m_zipPlus4Items.empty(), row.expands);
    for (const auto& item : location->m_zipPlus4Items) {
      const auto& range = item->primaryRange;
      // The limits are compared as numbers, not as texts. A record is kept only if both its ends
      // lie within 100 to 199.
      EXPECT_GE(std::atoi(range.low.Format().c_str()), 100);
      EXPECT_LE(std::atoi(range.high.Format().c_str()), 199);
    }
  }
}

// The location records filed for the street, over all its variants.
std::size_t LocationCount(const AB::CStreetInfo& street) {
  std::size_t count = 0;
  for (const auto& variant : street.m_variants) count += variant->m_items.size();
  return count;
}

TEST_F(BrowseSearchTest, ARangeOfAliasNamesExpandsToNothing) {
  Search("SPRINGFIELD", "IL", "");
  const auto elm = FiledStreet("ELM");
  ASSERT_NE(elm, nullptr);
  // ELM's range names MAIN as its alias; read it again as the street
  // filter sets it aside.
  AB::CStreetInfo reread(DF::CNormStringKeyList(), elm->m_streetKey, query->m_currentState->m_selectedCity.get());
  // Reads ELM's locations into a separate item that is not filed in any index, so the city's own
  // street stays as the search left it.
  data.ZipPlus4().VisitStreetLocations(elm->m_streetKey, reread);
  // A range of alias names is set aside in this list instead of being filed in a variant.
  ASSERT_EQ(reread.m_pendingAliases.size(), 1u);
  auto& range = *reread.m_pendingAliases.front();
  ASSERT_EQ(range.GetKind(), 1);
  query->ExpandMinusItem(range);
  EXPECT_TRUE(range.m_zipPlus4Items.empty());
}

TEST_F(BrowseSearchTest, AnAliasNamingARealStreetAddsNoSecondItem) {
  // MAIN is read first; the full pass then meets ELM, whose range names
  // MAIN as its alias.
  Search("SPRINGFIELD", "IL", "", "MAIN");
  const auto main = FiledStreet("MAIN");
  ASSERT_NE(main, nullptr);
  ASSERT_FALSE(main->m_streetKey.IsUnset());
  // Counted before the full pass. A base location added through ELM's alias would raise the
  // number.
  const std::size_t locations = LocationCount(*main);
  Search("SPRINGFIELD", "IL", "");
  ASSERT_NE(FiledStreet("ELM"), nullptr);
  std::size_t mains = 0;
  for (const auto& street : FiledStreets()) mains += street->GetStreetName().str() == "MAIN" ? 1 : 0;
  EXPECT_EQ(mains, 1u);
  // Compares the pointers: the item of the first search has to survive the full pass, not be
  // replaced by one of the same name.
  EXPECT_EQ(FiledStreet("MAIN"), main);
  EXPECT_EQ(main->m_isAlias, 0);
  EXPECT_FALSE(main->m_streetKey.IsUnset());
  // No base location was read into the real street.
  EXPECT_EQ(LocationCount(*main), locations);
  EXPECT_EQ(query->m_currentAliasStreet, nullptr);
}

// A record is taken when its whole range lies inside the alias range and its parity agrees.
// Against 100 to 198 even, 100 to 150 even passes, 101 to 151 fails by parity and 100 to 250 fails
// because it ends beyond 198. An alias with parity 0 accepts every parity, and an alias without
// numbers accepts every record, even one that has no numbers itself.
TEST_F(BrowseSearchTest, AnAliasRangeTakesTheRecordsInsideIt) {
  const struct {
    const char* aliasLow;
    const char* aliasHigh;
    int aliasParity;
    const char* low;
    const char* high;
    int parity;
    bool taken;
  } rows[] = {
      {"100", "198", 1, "100", "150", 1, true},  {"100", "198", 1, "102", "102", 1, true},
      {"100", "198", 1, "101", "151", 2, false}, {"100", "198", 1, "100", "250", 1, false},
      {"100", "198", 1, "", "", 1, false},       {"1", "99", 0, "3", "41", 2, true},
      {"1", "99", 0, "2", "98", 1, true},        {"1", "99", 0, "1", "99", 0, true},
      {"", "", 0, "500", "900", 2, true},        {"", "", 0, "", "", 0, true},
  };
  AB::CLocationAliasProcessor processor(data.module);
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.aliasLow) + "-" + row.aliasHigh + " " + row.low + "-" + row.high);
    // The processor serves all rows, so each begins with a new alias and carries nothing over from
    // the last.
    processor.m_currentAlias = DF::CAliasData();
    processor.m_currentAlias.range.low.Parse(row.aliasLow);
    processor.m_currentAlias.range.high.Parse(row.aliasHigh);
    processor.m_currentAlias.range.oddEvenCode = row.aliasParity;
    DF::CPlus4Data record;
    record.primaryRange.low.Parse(row.low);
    record.primaryRange.high.Parse(row.high);
    record.primaryRange.oddEvenCode = row.parity;
    EXPECT_EQ(processor.IsInAliasRange(record), row.taken);
  }
}

// Both missing parts have to be tolerated: without a module no base record can be read, and
// without an item there is nowhere to put one.
TEST_F(BrowseSearchTest, AProcessorWithoutItemOrModuleReadsNothing) {
  AB::CLocationAliasProcessor none(nullptr);
  DF::CLocationMinusData record;
  record.locationType = 3;
  AB::CMinusInfo item(record);
  none.Process(&item, *query);
  EXPECT_TRUE(item.m_zipPlus4Items.empty());
  DF::CLocationMinusData base;
  base.locationType = 0;
  // Hands a base record directly to the processor that has no module. The call only has to return.
  none.Filter(base);
  AB::CLocationAliasProcessor processor(data.module);
  processor.Process(nullptr, *query);
  // A null item leaves the processor without a target and without aliases to work through.
  EXPECT_EQ(processor.m_target, nullptr);
  EXPECT_TRUE(processor.m_aliases.empty());
}

TEST_F(BrowseSearchTest, TheAnswerCodesCompareTheAnswerWithTheSearchedZip) {
  // SPRINGFIELD, the corpus's first city, serves 62704.
  constexpr std::int32_t key62704 = 0;
  const struct {
    bool searched;
    const char* zip;
    int lastLineId;
    int expected;
  } rows[] = {
      {false, "", key62704, 0},  // no search yet: the value stays
      {true, "", key62704, AB::ZipAgreement::NotCompared},
      {true, "ABC", key62704, AB::ZipAgreement::NotCompared},
      {true, "62704", -1, AB::ZipAgreement::NotCompared},
      {true, "62704", key62704, AB::ZipAgreement::Agrees},
      {true, "62704", key62704 + 1, AB::ZipAgreement::Differs},
      {true, "99999", key62704, AB::ZipAgreement::Differs},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.zip);
    // Removes the source of the row before, so that the rows set up as not searched really have
    // none.
    query->m_lastSearchSource.reset();
    if (row.searched) {
      query->m_lastSearchSource = std::make_shared<AB::CZipQuerySource>();
      query->m_lastSearchSource->ZipCode = row.zip;
    }
    AB::CBrowsingOutput answer;
    // Set beforehand, so that the row without a search can show that the value is left alone.
    answer.m_zipAgreement = 0;
    answer.m_lastLineId = row.lastLineId;
    query->m_matchIndicator1 = true;
    query->FillAnswerCodes(answer);
    // The comparison needs both a usable ZIP Code and a known last line: with 62704 the id -1 is
    // not compared, the city's own key agrees and the next key differs. 99999 differs although the
    // key is valid.
    EXPECT_EQ(answer.m_zipAgreement, row.expected);
    // The indicator is carried over in every row, including the one without a search.
    EXPECT_EQ(answer.InputLastLineFlag1, 1);
  }
}

TEST_F(BrowseSearchTest, AnAnswerReplacesTheInput) {
  query->ZipCode = "62704";
  query->StreetName = "OAK";
  // Switched on first, so that the last check shows the reset turning it off.
  query->SetKeepInput(true);
  AB::CBrowsingOutput answer;
  answer.City = "MADISON";
  answer.State = "WI";
  answer.StreetName = "STATE";
  query->ResetFromAnswer(answer);
  EXPECT_EQ(query->City, "MADISON");
  EXPECT_EQ(query->State, "WI");
  EXPECT_EQ(query->StreetName, "STATE");
  // The answer has no ZIP Code, and its empty field still replaces the typed 62704. The reset
  // takes over the whole address and does not merge it with the input.
  EXPECT_EQ(query->ZipCode, "");
  EXPECT_FALSE(query->m_keepInput);
}

}  // namespace
