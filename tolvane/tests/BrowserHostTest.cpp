// The browser object as a host uses it: the library opened with dlopen, the
// factory, the query setters, searches level by level, the walk over a ZIP
// Code's streets and the dialog pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BrowserHostSupport.h"

namespace {

using browserhost::BrowserHost;
using browserhost::BrowserHostData;
using browserhost::Read;
using browserhost::Value;
using singlehost::Take;
using singlehost::VtableEntry;

constexpr int kFail = static_cast<int>(0x80004005u);

// A browser made over the sample data set, not yet loaded.
class BrowserOnSampleDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owned_ = host_.Create(data_.folder, data_.logs);
    ASSERT_NE(owned_, nullptr);
    browser = owned_.get();
  }

  BrowserHost host_;
  BrowserHostData data_;
  std::unique_ptr<ITolvaneBrowser> owned_;
  ITolvaneBrowser* browser = nullptr;
};

TEST(BrowserHostTest, PositionsFollowTheTable) {
  struct Anchor {
    std::size_t position;
    std::size_t entry;
  };
  const Anchor anchors[] = {
      {1, VtableEntry(&ITolvaneBrowser::GetDataFileDate)}, {3, VtableEntry(&ITolvaneBrowser::Initialize)},
      {7, VtableEntry(&ITolvaneBrowser::SearchNext)},       {16, VtableEntry(&ITolvaneBrowser::SelectEntry)},
      {39, VtableEntry(&ITolvaneBrowser::SetPrimaryHigh)},  {59, VtableEntry(&ITolvaneBrowser::Search)},
      {61, VtableEntry(&ITolvaneBrowser::GetEntryTexts)},   {66, VtableEntry(&ITolvaneBrowser::GetCountyNumberAgain)},
      {71, VtableEntry(&ITolvaneBrowser::ShowBrowseDialog)}, {72, VtableEntry(&ITolvaneBrowser::CloseBrowseDialog)},
  };
  for (const Anchor& a : anchors) EXPECT_EQ(a.entry, a.position + 1) << a.position;
  const std::vector<int> positions = {
#define BROWSER_HOST_POSITION(position, form, name) position,
      TOLVANE_BROWSER_OPERATIONS(BROWSER_HOST_POSITION)
#undef BROWSER_HOST_POSITION
  };
  ASSERT_EQ(positions.size(), 72u);
  for (std::size_t i = 0; i < positions.size(); ++i) EXPECT_EQ(positions[i], static_cast<int>(i) + 1);
}

TEST(BrowserHostTest, FactoryRefusesNullAndFailingSettings) {
  BrowserHost host;
  BrowserHostData data;
  EXPECT_EQ(host.createBrowser(nullptr), nullptr);
  const std::string three = data.folder + "\t" + data.folder + "\t" + data.folder;
  EXPECT_EQ(host.Create(three, data.logs), nullptr);
  EXPECT_NE(host.Create(data.folder, data.logs), nullptr);
}

TEST_F(BrowserOnSampleDataTest, NullTextsGiveMinusTwoAndIgnoredSettersChangeNothing) {
  const std::vector<browserhost::TextSetter> setters = browserhost::TextSetters();
  ASSERT_EQ(setters.size(), 17u);
  for (browserhost::TextSetter set : setters) {
    EXPECT_EQ((browser->*set)(nullptr), -2);
    EXPECT_EQ((browser->*set)("X"), 0);
  }
  // The two range ends a query has no field for leave the query as it was.
  ASSERT_EQ(browser->ClearQuery(), 0);
  const std::string before = Read(browser, &ITolvaneBrowser::GetQueryKeyText);
  EXPECT_EQ(browser->SetPrimaryHigh("198"), 0);
  EXPECT_EQ(browser->SetSecondaryHigh("20"), 0);
  EXPECT_EQ(Read(browser, &ITolvaneBrowser::GetQueryKeyText), before);
  // Casing is clamped and never fails.
  for (int casing : {-1, 0, 3, 7}) EXPECT_EQ(browser->SetCasing(casing), 0) << casing;
}

// The data's date; a date no calendar holds raises inside the library,
// which answers -1 and leaves the caller's variable as it was.
TEST(BrowserHostTest, DataDateOrMinusOneForARaisedFailure) {
  struct Case {
    testkit::PackedDate date;
    int result;
    const char* text;
  };
  const Case cases[] = {{{2024, 5, 1}, 0, "2024/05/01"}, {{2024, 13, 1}, -1, "before"}};
  BrowserHost host;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testkit::IsolatedSystem system;
    testkit::TempDir dir;
    testkit::StreetCorpus corpus = testkit::BuildStreetCorpus(0);
    corpus.cas.dataDate = c.date;
    testkit::UseEnginePhoneticKeys(corpus.cas);
    const std::string folder = dir.MakeDir("data");
    dir.WriteFile("data/Address.cas", testkit::WriteAddressCas(corpus.cas).bytes);
    auto browser = host.Create(folder, dir.MakeDir("logs"));
    ASSERT_NE(browser, nullptr);
    IKvString* before = nullptr;
    ASSERT_EQ(browser->GetQueryKeyText(&before), 0);
    IKvString* date = before;
    EXPECT_EQ(browser->GetDataFileDate(&date), c.result);
    if (c.result != 0) {
      EXPECT_EQ(date, before);
      delete before;
    } else {
      EXPECT_EQ(Take(date), c.text);
    }
  }
}

TEST_F(BrowserOnSampleDataTest, NumberInRange) {
  struct Case {
    const char* low;
    const char* high;
    int parity;
    const char* number;
    int result;
    bool inside;
  };
  const Case cases[] = {
      {"100", "198", 0, "150", 0, true},   {"100", "198", 1, "150", 0, true},  {"100", "198", 2, "150", 0, false},
      {"101", "199", 2, "151", 0, true},   {"100", "198", 0, "200", 0, false}, {"100", "", 0, "100", 0, true},
      {"100", "", 0, "102", 0, false},     {"", "", 0, "", 0, true},           {nullptr, "1", 0, "1", -2, true},
      {"1", nullptr, 0, "1", -2, false},    {"1", "1", 0, nullptr, -2, true},
  };
  for (const Case& c : cases) {
    // A result is written over the opposite; a null text leaves it as it was.
    bool inside = c.result == 0 ? !c.inside : c.inside;
    EXPECT_EQ(browser->IsNumberInRange(c.low, c.high, c.parity, c.number, &inside), c.result)
        << (c.low ? c.low : "null") << " " << (c.number ? c.number : "null");
    EXPECT_EQ(inside, c.inside) << (c.low ? c.low : "null") << "-" << (c.high ? c.high : "null") << " "
                                << (c.number ? c.number : "null");
  }
}

TEST_F(BrowserOnSampleDataTest, SearchesBeforeTheDataAreLoadedFail) {
  browser->SetState("IL");
  EXPECT_EQ(browser->Search(), kFail);
  int count = 42;
  EXPECT_EQ(browser->SearchNext(&count), kFail);
  EXPECT_EQ(count, 42);
  EXPECT_EQ(browser->Initialize(), 0);
  EXPECT_EQ(browser->Initialize(), 0);
  EXPECT_EQ(browser->Search(), 0);
  // A reset asks for the data again.
  EXPECT_EQ(browser->Reset(), 0);
  EXPECT_EQ(browser->Search(), kFail);
}

TEST_F(BrowserOnSampleDataTest, BrowsesFromStateToRanges) {
  ASSERT_EQ(browser->Initialize(), 0);
  ASSERT_EQ(browser->SetState("IL"), 0);
  ASSERT_EQ(browser->Search(), 0);
  // The state's cities; the answer is the first.
  EXPECT_EQ(Value(browser, &ITolvaneBrowser::GetBrowseLevel), 2);
  EXPECT_EQ(Read(browser, &ITolvaneBrowser::GetState), "IL");
  const std::string firstCity = Read(browser, &ITolvaneBrowser::GetCity);
  const int cities = Value(browser, &ITolvaneBrowser::GetEntryCount, -5);
  ASSERT_GT(cities, 1);
  // The selected entry (the last city) is the one descended into.
  browser->SelectEntry(cities - 1);
  int count = 0;
  ASSERT_EQ(browser->SearchNext(&count), 0);
  EXPECT_EQ(Value(browser, &ITolvaneBrowser::GetBrowseLevel), 4);
  EXPECT_NE(Read(browser, &ITolvaneBrowser::GetCity), firstCity);
  EXPECT_GT(count, 0);
  // Into a street, down to its ranges.
  int level = 4;
  for (int step = 0; step < 3 && level != 8; ++step) {
    browser->SelectEntry(0);
    ASSERT_EQ(browser->SearchNext(&count), 0);
    level = Value(browser, &ITolvaneBrowser::GetBrowseLevel);
  }
  ASSERT_EQ(level, 8);
  EXPECT_GT(count, 0);
  EXPECT_NE(Read(browser, &ITolvaneBrowser::GetStreetName), "");
  EXPECT_NE(Read(browser, &ITolvaneBrowser::GetZip).find('-'), std::string::npos);
  EXPECT_NE(Read(browser, &ITolvaneBrowser::GetPrimaryLow), "");
  EXPECT_NE(Read(browser, &ITolvaneBrowser::GetCarrierRoute), "");
  EXPECT_NE(Value(browser, &ITolvaneBrowser::GetRecordTypeLetter, ' '), ' ');
  EXPECT_EQ(Read(browser, &ITolvaneBrowser::GetCountyNumber).size(), 3u);
  EXPECT_EQ(Read(browser, &ITolvaneBrowser::GetCountyNumberAgain),
            Read(browser, &ITolvaneBrowser::GetCountyNumber));
}

// Of the two streets a typed MAIN ST lists, the selected one is opened:
// its ranges follow, not those of the other.
TEST_F(BrowserOnSampleDataTest, TheSelectedStreetIsOpened) {
  ASSERT_EQ(browser->Initialize(), 0);
  struct Case {
    int entry;
    const char* preDirectional;
  };
  for (const Case c : {Case{0, ""}, Case{1, "N"}, Case{-1, ""}}) {
    SCOPED_TRACE(c.entry);
    ASSERT_EQ(browser->ClearQuery(), 0);
    browser->SetState("IL");
    browser->SetCity("SPRINGFIELD");
    browser->SetStreetName("MAIN ST");
    ASSERT_EQ(browser->Search(), 0);
    ASSERT_EQ(Value(browser, &ITolvaneBrowser::GetEntryCount), 2);
    browser->SelectEntry(c.entry);
    int count = 0;
    ASSERT_EQ(browser->SearchNext(&count), 0);
    if (c.entry < 0) {
      // Nothing selected: the answer's own street is searched again.
      EXPECT_EQ(Value(browser, &ITolvaneBrowser::GetBrowseLevel), 4);
      continue;
    }
    EXPECT_EQ(Value(browser, &ITolvaneBrowser::GetBrowseLevel), 8);
    EXPECT_GT(count, 0);
    EXPECT_EQ(Read(browser, &ITolvaneBrowser::GetPreDirectional), c.preDirectional);
    EXPECT_EQ(Read(browser, &ITolvaneBrowser::GetStreetName), "Main");
  }
}

// The street an answer names, its words joined by single blanks.
std::string StreetOf(ITolvaneBrowser* browser) {
  std::string street;
  for (auto get : {&ITolvaneBrowser::GetPreDirectional, &ITolvaneBrowser::GetStreetName, &ITolvaneBrowser::GetSuffix,
                   &ITolvaneBrowser::GetPostDirectional}) {
    const std::string word = Read(browser, get);
    if (!word.empty()) street += (street.empty() ? "" : " ") + word;
  }
  return street;
}

// Every street of the ZIP Code in turn with its ranges, and no street of
// the city's other ZIP Code. Only CEDAR ST stays on the street: its one
// location is an alias of kind 2, which lists no ranges.
TEST_F(BrowserOnSampleDataTest, WalksTheStreetsOfAZipCode) {
  struct Case {
    const char* zip;
    std::vector<std::string> streets;  // in walk order, the first ones
    std::set<std::string> withoutRanges;
    std::set<std::string> otherZipStreets;
  };
  const Case cases[] = {
      {"62701", {"General Delivery", "N Main St", "PO Box", "RR 2"}, {}, {"12th St", "Main St", "Cedar St"}},
      {"62704", {"12th St", "Ash St"}, {"Cedar St"}, {"N Main St", "General Delivery", "PO Box", "RR 2"}},
  };
  ASSERT_EQ(browser->Initialize(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zip);
    ASSERT_EQ(browser->SetZip((std::string(" ") + c.zip + " ").c_str()), 0);
    ASSERT_EQ(browser->BrowseFromZip(), 0);
    EXPECT_EQ(Value(browser, &ITolvaneBrowser::GetEntryCount), -1);
    std::vector<std::string> streets;
    std::set<std::string> stayed;
    int ranges = 0;
    int steps = 0;
    do {
      const int level = Value(browser, &ITolvaneBrowser::GetBrowseLevel);
      const std::string street = StreetOf(browser);
      if (streets.empty() || streets.back() != street) streets.push_back(street);
      if (level != 8) {
        EXPECT_EQ(level, 4) << street;
        stayed.insert(street);
        continue;
      }
      ++ranges;
      EXPECT_EQ(Read(browser, &ITolvaneBrowser::GetZip).substr(0, 6), std::string(c.zip) + "-") << street;
    } while (browser->ResolveCurrentItem() == 0 && ++steps < 10000);
    EXPECT_EQ(stayed, c.withoutRanges);
    ASSERT_GE(streets.size(), c.streets.size());
    EXPECT_EQ(std::vector<std::string>(streets.begin(), streets.begin() + static_cast<long>(c.streets.size())),
              c.streets);
    for (const std::string& other : c.otherZipStreets)
      EXPECT_EQ(std::count(streets.begin(), streets.end(), other), 0) << other;
    EXPECT_GE(ranges, static_cast<int>(streets.size() - stayed.size()));
    EXPECT_FALSE(Value(browser, &ITolvaneBrowser::HasMoreResults, true));
    // The walk stays until a discarding search: a second walk meanwhile
    // fails (its entry count reads -1), a search ends it.
    EXPECT_EQ(Value(browser, &ITolvaneBrowser::GetEntryCount), -1);
    browser->SetZip(c.zip);
    EXPECT_EQ(browser->BrowseFromZip(), kFail);
    int count = -7;
    browser->SetZip(c.zip);
    EXPECT_EQ(browser->SearchNext(&count), 0);
    EXPECT_GT(count, 0);
    EXPECT_EQ(Value(browser, &ITolvaneBrowser::GetEntryCount), count);
  }
  browser->SetZip("62704");
  EXPECT_EQ(browser->BrowseFromZip(), 0);
}

TEST_F(BrowserOnSampleDataTest, AZipCodeTheDataLackGivesNoWalk) {
  ASSERT_EQ(browser->Initialize(), 0);
  ASSERT_EQ(browser->SetZip("99999"), 0);
  EXPECT_EQ(browser->BrowseFromZip(), kFail);
  EXPECT_NE(Value(browser, &ITolvaneBrowser::GetEntryCount), -1);
}

}  // namespace
