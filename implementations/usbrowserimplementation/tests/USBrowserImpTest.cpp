// The browser task over the sample data set: loading, the result codes of
// each operation, the dialog's calls and the walk over a ZIP Code.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "addressbrowsing/ItemInfo.h"
#include "addressbrowsing/LocationItems.h"
#include "addressbrowsing/StreetInfo.h"
#include "addressbrowsing/ZipQuery.h"
#include "addressbrowsing/ZipQueryResults.h"
#include "generalcode/ConfigurationBuilder.h"
#include "platform/errors.h"
#include "testing/environment.h"
#include "testing/address_cas.h"
#include "testing/address_cas_damage.h"
#include "testing/address_cas_phonetic.h"
#include "testing/sample_data_set.h"
#include "testing/street_corpus.h"
#include "testing/tempdir.h"
#include "usbrowser/USBrowserImp.h"

namespace {

using USImplementation::USBrowserImp;

constexpr int kTaskFail = static_cast<int>(platform::E_FAIL);
constexpr int kInvalidValue = static_cast<int>(0x80040408u);

// The sample data set in a folder the engine is configured over (or an
// empty folder).
struct TaskData {
  explicit TaskData(bool withData = true) {
    folder = dir.MakeDir("data");
    if (withData) testkit::WriteSampleDataSet(folder, 20, false);
    configured = Configuration::ConfigurationBuilder(folder, '\t', "FATAL", true, "BrowserTaskTest");
  }
  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  std::string folder;
  bool configured = false;
};

TEST(USBrowserImpTest, LoadsOnceAndAgainAfterAReset) {
  TaskData data;
  ASSERT_TRUE(data.configured);
  USBrowserImp task;
  EXPECT_FALSE(task.IsLoaded());
  EXPECT_EQ(task.Initialize(USBrowserImp::kAddressData), 0);
  EXPECT_TRUE(task.IsLoaded());
  EXPECT_EQ(task.Initialize(USBrowserImp::kAddressData), 0);
  EXPECT_EQ(task.Reset(), 0);
  EXPECT_FALSE(task.IsLoaded());
  EXPECT_EQ(task.Search(true), kTaskFail);
  EXPECT_EQ(task.EnsureDataFile(USBrowserImp::kAddressData), 0);
  task.SetState("IL");
  EXPECT_EQ(task.Search(true), 0);
}

TEST(USBrowserImpTest, AFailedLoadRefusesSearchesAndLeavesTheAnswer) {
  TaskData data(false);
  USBrowserImp task;
  EXPECT_NE(task.Initialize(USBrowserImp::kAddressData), 0);
  task.SetState("IL");
  int count = 42;
  EXPECT_EQ(task.Search(true), kTaskFail);
  EXPECT_EQ(task.SearchNext(&count, true), kTaskFail);
  EXPECT_EQ(count, 42);
  EXPECT_EQ(task.Search(&count, true), kTaskFail);
  EXPECT_EQ(task.ParseInput(true), kTaskFail);
  EXPECT_EQ(task.BrowseFromZip(), kTaskFail);
  EXPECT_EQ(task.GetBrowseLevel(), USBrowserImp::kLevelState);
  EXPECT_EQ(task.GetCity(), "");
}

TEST(USBrowserImpTest, SettersAndPlainResults) {
  USBrowserImp task;
  struct Casing {
    int value;
    int result;
  };
  // Clamped to 0..3; 3 is refused by the preference.
  for (const Casing c : {Casing{-2, 0}, Casing{0, 0}, Casing{2, 0}, Casing{3, kInvalidValue}, Casing{7, kInvalidValue}})
    EXPECT_EQ(task.SetCasing(c.value), c.result) << c.value;
  struct Selection {
    int index;
    int stored;
  };
  for (const Selection s : {Selection{-5, -1}, Selection{-1, -1}, Selection{0, 0}, Selection{7, 7}}) {
    task.SelectEntry(s.index);
    EXPECT_EQ(task.GetSelectedEntry(), s.stored) << s.index;
  }
  task.SetCity("  SPRINGFIELD \t");
  task.SetState(" IL ");
  task.SetZip(" 62704 ");
  const std::string described = task.GetQueryKeyText();
  EXPECT_NE(described.find("SPRINGFIELD\r\n"), std::string::npos) << described;
  EXPECT_NE(described.find("IL\r\n"), std::string::npos) << described;
  EXPECT_NE(described.find("62704\r\n"), std::string::npos) << described;
  EXPECT_EQ(task.ClearInput(), 0);
  EXPECT_EQ(task.GetQueryKeyText().find("SPRINGFIELD"), std::string::npos);
  // No answer yet: an empty one.
  EXPECT_EQ(task.GetRecordTypeLetter(), ' ');
  EXPECT_EQ(task.GetCountyNumber(), "000");
  EXPECT_EQ(task.GetComparisonState(), 2);
  EXPECT_FALSE(task.HasMoreResults());
}

TEST(USBrowserImpTest, TheDialogsCountedSearchAndParse) {
  TaskData data;
  USBrowserImp task;
  ASSERT_EQ(task.EnsureDataFile(USBrowserImp::kAddressData), 0);
  task.SetState("IL");
  int count = 0;
  ASSERT_EQ(task.Search(&count, true), 0);
  EXPECT_GT(count, 1);
  EXPECT_EQ(count, task.GetEntryCount());
  EXPECT_EQ(task.GetLevel(), USBrowserImp::kLevelCity);
  EXPECT_EQ(task.GetState(), "IL");
  // Each Next makes the following entry the answer, then there is none.
  int answers = 1;
  while (task.Next() == 0) ++answers;
  EXPECT_EQ(answers, count);
  EXPECT_EQ(task.Next(), kTaskFail);
  // The typed input shown as one parsed entry.
  task.ClearQuery();
  task.SetAddress1("151 MAIN ST");
  task.SetLastLine("SPRINGFIELD IL 62704");
  ASSERT_EQ(task.ParseInput(true), 0);
  EXPECT_EQ(task.GetPrimaryLow(), "151");
  EXPECT_EQ(task.Next(), kTaskFail);
}

// The street an answer names, its words joined by single blanks.
std::string StreetOf(const USBrowserImp& task) {
  std::string street;
  for (const std::string& word :
       {task.GetPreDirectional(), task.GetStreetName(), task.GetSuffix(), task.GetPostDirectional()}) {
    if (!word.empty()) street += (street.empty() ? "" : " ") + word;
  }
  return street;
}

// SPRINGFIELD spans two ZIP Codes; a walk lists the streets of its own ZIP
// Code only, each down to its ranges. CEDAR ST's one location is an alias
// of kind 2, which has no ranges to list: its row stays on the street.
TEST(USBrowserImpTest, TheWalkGivesEachStreetsRanges) {
  struct Case {
    const char* zip;
    std::set<std::string> someStreets;
    std::set<std::string> otherZipStreets;
    std::set<std::string> withoutRanges;
    // The ranges listed: at least those of the fixed streets of the data
    // set, at most those and the generated streets'.
    int minRanges;
    int maxRanges;
    int minSingles;  // ranges of one number, which have no high end
  };
  const Case cases[] = {
      {"62701", {"General Delivery", "N Main St", "PO Box", "RR 2"}, {"Main St", "12th St", "Cedar St"}, {}, 4, 4, 0},
      {"62704", {"12th St", "Main St", "Main Ave", "Maine St", "N Oak Ave"}, {"N Main St", "PO Box", "RR 2"},
       {"Cedar St"}, 12, 1000, 4},
  };
  TaskData data;
  USBrowserImp task;
  ASSERT_EQ(task.Initialize(USBrowserImp::kAddressData), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zip);
    task.SetZip(c.zip);
    ASSERT_EQ(task.BrowseFromZip(), 0);
    EXPECT_TRUE(task.IsWalkActive());
    EXPECT_EQ(task.GetEntryCount(), -1);
    // Selections are ignored during a walk.
    task.SelectEntry(2);
    EXPECT_EQ(task.GetSelectedEntry(), -1);
    std::set<std::string> streets;
    std::set<std::string> stayed;
    int ranges = 0;
    int singles = 0;
    do {
      const std::string street = StreetOf(task);
      streets.insert(street);
      if (task.GetBrowseLevel() != USBrowserImp::kLevelRange) {
        EXPECT_EQ(task.GetBrowseLevel(), USBrowserImp::kLevelStreet) << street;
        stayed.insert(street);
        continue;
      }
      ++ranges;
      // A range of one number has no high end; only general delivery has
      // no range at all.
      if (task.GetPrimaryLow().empty()) {
        EXPECT_EQ(task.GetRecordTypeLetter(), 'G') << street;
      } else if (task.GetPrimaryHigh().empty()) {
        ++singles;
      } else {
        EXPECT_NE(task.GetPrimaryHigh(), task.GetPrimaryLow()) << street;
      }
      EXPECT_EQ(task.GetCountyNumber().size(), 3u);
      EXPECT_EQ(task.GetZipText().substr(0, 6), std::string(c.zip) + "-") << street;
    } while (task.ResolveCurrentItem() == 0 && ranges < 5000);
    EXPECT_EQ(stayed, c.withoutRanges);
    for (const std::string& street : c.someStreets) EXPECT_EQ(streets.count(street), 1u) << street;
    for (const std::string& street : c.otherZipStreets) EXPECT_EQ(streets.count(street), 0u) << street;
    EXPECT_GE(ranges, c.minRanges);
    EXPECT_LE(ranges, c.maxRanges);
    EXPECT_GE(singles, c.minSingles);
    // A search that discards the walk ends it.
    task.SetZip(c.zip);
    int count = 0;
    EXPECT_EQ(task.SearchNext(&count, true), 0);
    EXPECT_FALSE(task.IsWalkActive());
    EXPECT_EQ(count, task.GetEntryCount());
  }
}

// An entry whose answer cannot be made.
class UnreadableEntry : public AddressBrowsing::CItemInfo {
 public:
  void FillOutput(AddressBrowsing::CBrowsingOutput&, AddressBrowsing::QueryPtr) override {
    throw std::runtime_error("unreadable entry");
  }
};

// A failing resolve leaves the task by an exception, which the exported call
// turns into -1 (the searches catch it themselves: E_UNEXPECTED).
TEST(USBrowserImpTest, AFailingResolveLetsItsExceptionOut) {
  TaskData data;
  USBrowserImp task;
  ASSERT_EQ(task.Initialize(USBrowserImp::kAddressData), 0);
  task.SetState("IL");
  ASSERT_EQ(task.Search(true), 0);
  auto& results = *task.Query().GetResults();
  results.m_items.clear();
  results.AddItem(std::make_shared<UnreadableEntry>());
  results.m_cursor = results.m_items.begin();
  EXPECT_THROW(task.ResolveCurrentItem(), std::runtime_error);
  // Nothing is left to resolve afterwards.
  EXPECT_EQ(task.ResolveCurrentItem(), kTaskFail);
}

// The street corpus, changed before it is written and damaged after, in a
// folder the engine is configured over.
struct ChangedCorpus {
  using Change = void (*)(testkit::AddressCas&);
  using Damage = void (*)(const testkit::AddressCas&, testkit::WrittenAddressCas&);
  explicit ChangedCorpus(Change change, Damage damage = nullptr) {
    testkit::StreetCorpus corpus = testkit::BuildStreetCorpus(0);
    if (change != nullptr) change(corpus.cas);
    testkit::UseEnginePhoneticKeys(corpus.cas);
    testkit::WrittenAddressCas written = testkit::WriteAddressCas(corpus.cas);
    if (damage != nullptr) damage(corpus.cas, written);
    folder = dir.MakeDir("data");
    dir.WriteFile("data/Address.cas", written.str());
    configured = Configuration::ConfigurationBuilder(folder, '\t', "FATAL", true, "BrowserTaskTest");
  }
  testkit::IsolatedSystem system;
  testkit::TempDir dir;
  std::string folder;
  bool configured = false;
};

// A copy of the 62704 street, renamed 1ST: it sorts before every other
// street of 62704.
void AddFirstStreetLike(testkit::AddressCas& cas, const std::string& name) {
  auto& streets = cas.financeAreas.front().streets;
  for (const testkit::CasStreet& street : streets) {
    if (street.name != name) continue;
    testkit::CasStreet first = street;
    first.name = "1ST";
    streets.push_back(first);
    return;
  }
}

// SPRINGFIELD IL gets the ZIP Code 62702, which no location names.
void AddZipWithoutStreets(testkit::AddressCas& cas) {
  const auto named = [](std::int32_t zip) { return [zip](const auto& entry) { return entry.zip == zip; }; };
  const auto code = std::find_if(cas.zipCodes.begin(), cas.zipCodes.end(), named(62701));
  ASSERT_NE(code, cas.zipCodes.end());
  testkit::CasZipCode added = *code;
  added.zip = 62702;
  cas.zipCodes.insert(code + 1, added);
  for (testkit::CasCity& city : cas.cities) {
    const auto zip = std::find_if(city.zips.begin(), city.zips.end(), named(62701));
    if (city.name != "SPRINGFIELD" || zip == city.zips.end()) continue;
    testkit::CasCityZip cityZip = *zip;
    cityZip.zip = 62702;
    city.zips.insert(zip + 1, cityZip);
  }
}

// A walk may start on a first street only when its data end there: CEDAR's
// one location is an alias of kind 2, which has no ranges of its own; a
// street whose ranges cannot be read does not start a walk.
TEST(USBrowserImpTest, AWalkStartsOnAStreetWithoutRangesOnlyWhenItsDataEndThere) {
  const struct {
    const char* name;
    ChangedCorpus::Change change;
    ChangedCorpus::Damage damage;
    int result;
  } rows[] = {
      {"alias of kind 2", [](testkit::AddressCas& cas) { AddFirstStreetLike(cas, "CEDAR"); }, nullptr, 0},
      {"unreadable ranges", [](testkit::AddressCas& cas) { AddFirstStreetLike(cas, "12TH"); },
       [](const testkit::AddressCas& cas, testkit::WrittenAddressCas& written) {
         testkit::DamageLocationBlocks(cas, written, "1ST", true);
       },
       kTaskFail},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ChangedCorpus data(row.change, row.damage);
    ASSERT_TRUE(data.configured);
    USBrowserImp task;
    ASSERT_EQ(task.Initialize(USBrowserImp::kAddressData), 0);
    task.SetZip("62704");
    ASSERT_EQ(task.BrowseFromZip(), row.result);
    EXPECT_EQ(task.IsWalkActive(), row.result == 0);
    if (row.result != 0) continue;
    EXPECT_EQ(StreetOf(task), "1st St");
    EXPECT_EQ(task.GetBrowseLevel(), USBrowserImp::kLevelStreet);
    ASSERT_EQ(task.ResolveCurrentItem(), 0);
    EXPECT_EQ(StreetOf(task), "12th St");
    EXPECT_EQ(task.GetBrowseLevel(), USBrowserImp::kLevelRange);
  }
}

// The ZIP Codes of the streets of SPRINGFIELD IL a search lists, no ZIP
// Code typed.
std::map<std::string, std::set<std::string>> ZipsOfSpringfieldStreets(USBrowserImp& task) {
  task.SetZip("");
  task.SetStreetName("");
  task.SetCity("SPRINGFIELD");
  task.SetState("IL");
  std::map<std::string, std::set<std::string>> zips;
  if (task.Search(true) != 0 || task.GetBrowseLevel() != USBrowserImp::kLevelStreet) return zips;
  for (const auto& item : task.Query().GetResults()->m_items) {
    const auto variant = std::dynamic_pointer_cast<AddressBrowsing::CMinusCollection>(item);
    if (!variant) continue;
    auto& codes = zips[variant->GetText(task.Query()).str()];
    for (const auto& location : variant->m_items) codes.insert(AddressBrowsing::ZipCodeText(location->GetZip()).str());
  }
  return zips;
}

// The walk lists the streets of its ZIP Code only; however it ends, a
// later search of the city sees the streets of the city's other ZIP Codes.
TEST(USBrowserImpTest, ASearchAfterAWalkSeesTheWholeCity) {
  const struct {
    const char* name;
    const char* zip;
    int result;
  } rows[] = {
      {"walk ends on a range", "62704", 0},
      {"listing finds no street", "62702", kTaskFail},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ChangedCorpus data(AddZipWithoutStreets);
    ASSERT_TRUE(data.configured);
    USBrowserImp task;
    ASSERT_EQ(task.Initialize(USBrowserImp::kAddressData), 0);
    task.SetZip(row.zip);
    EXPECT_EQ(task.BrowseFromZip(), row.result);
    const auto zips = ZipsOfSpringfieldStreets(task);
    ASSERT_EQ(zips.count("MAIN|ST|N|"), 1u);
    EXPECT_EQ(zips.at("MAIN|ST|N|"), std::set<std::string>{"62701"});
  }
}

TEST(USBrowserImpTest, AZipCodeTheDataLackStartsNoWalk) {
  TaskData data;
  USBrowserImp task;
  ASSERT_EQ(task.Initialize(USBrowserImp::kAddressData), 0);
  for (const char* zip : {"99999", "", "ABCDE", "6", "62704999999999999999999"}) {
    task.SetZip(zip);
    EXPECT_EQ(task.BrowseFromZip(), kTaskFail) << zip;
    EXPECT_FALSE(task.IsWalkActive()) << zip;
  }
}

}  // namespace
