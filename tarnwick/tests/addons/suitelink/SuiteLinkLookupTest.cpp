// The SuiteLink lookup over a written data set: the shared data loaded by
// its first user, the firm's suite found by its unique key or by the vote
// of its words, the digest kinds and table forms, the translation file and
// the lists emptied by the last user and loaded again by the next.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addons/suitelink/preload_data.h"
#include "addons/suitelink/suite_table.h"
#include "addons/suitelink/suitelink_lookup.h"
#include "addons/suitelink/suitelink_query.h"
#include "addons/suitelink/word_lists.h"
#include "deferred_blocks.h"
#include "result/addons/suitelink_detail.h"
#include "suitelink_fixture.h"

namespace {

using suitelinktest::SuiteLinkFixture;

// The address every suite below lies at: 58102-9013 translates to 9020,
// primary number 12.
const std::uint64_t kFirmAddress = testkit::SuiteLinkAddressValue("581029020", "12");

testkit::SuiteLinkSuite At(const std::string& key, const std::string& designator, const std::string& number) {
  return {kFirmAddress, key, designator, number, -1};
}

testkit::SuiteLinkData FirmData() {
  testkit::SuiteLinkData data;
  data.packed = true;  // the fixture's directory format reads slk.bin
  // At least 16 bytes: a shorter translation file fails its header read.
  data.lcd = {{581029013, 9020}, {581020001, 1}, {990010002, 3}};
  data.normalLines = {testkit::SuiteLinkNormalLine("INCORPORATED", "INC"),
                      testkit::SuiteLinkNormalLine("COMPANY", "CO")};
  data.noiseLines = {"THE", "AND"};
  data.suites = {At("FENWICK INC", "STE", "0100"), At("ALDER", "STE", "200"),   At("BIRCH", "STE", "200"),
                 At("HARBOR WORKS", "STE", "1"),   At("HARBOR WORKS", "STE", "2"), At("COBALT", "RM", "3"),
                 At("COBALT", "RM", "4")};
  return data;
}

std::string FoundSuite(const SuiteLinkDetail& q) {
  return std::string(q.designator.data(), 4) + "|" + std::string(q.unitNumber.data(), 8);
}

SuiteLinkDetail Query(const std::string& zip4, const std::string& primary) {
  SuiteLinkDetail q;
  SetSuiteLinkQueryZip4(q, zip4);
  SetSuiteLinkQueryPrimary(q, primary);
  return q;
}

class SuiteLinkDataFixture : public SuiteLinkFixture {
 protected:
  // The directory's own user of the data, with the translation image
  // filled as the directory loader fills it.
  std::unique_ptr<slk::PreloadData> Start(const testkit::SuiteLinkData& data, const std::string& name = "slk") {
    Install(data, name);
    auto held = std::make_unique<slk::PreloadData>();
    tarnwicktest::FillDeferredBlocks();
    return held;
  }
};

struct LookupForm {
  bool packed;
  bool onDisk;
  bool sha256;
};

class SuiteLinkLookupTest : public SuiteLinkDataFixture, public ::testing::WithParamInterface<LookupForm> {};

TEST_P(SuiteLinkLookupTest, TheFirmsSuiteIsFoundAtItsAddress) {
  testkit::SuiteLinkData data = FirmData();
  data.packed = GetParam().packed;
  data.sha256 = GetParam().sha256;
  directoryData.formatVersion = GetParam().packed ? 5 : 4;
  lookupOptions.Set(Option::kSuiteLinkFromDisk, GetParam().onDisk ? 1 : 0);
  SetSuiteLinkUsesSha256(GetParam().sha256);
  const auto held = Start(data);
  ASSERT_TRUE(held->Ok());
  EXPECT_EQ(SuiteLinkTable::OnDisk(), GetParam().onDisk);
  struct Case {
    std::string zip4, primary, firm, suite;  // suite empty: none
  };
  const std::vector<Case> cases = {
      {"581029013", "0012", "The Fenwick Incorporated", "STE |100     "},
      {"581029013", "12", "fenwick, inc.", "STE |100     "},
      // Not in the translation table: its own add-on is used.
      {"581029020", "12", "Fenwick Inc", "STE |100     "},
      {"581029014", "12", "Fenwick Inc", ""},
      {"581029013", "13", "Fenwick Inc", ""},
      {"581029013", "12", "Fenwick Company", ""},
      // No record for the whole firm: its words vote, two of three.
      {"581029013", "12", "Alder Birch Cedar", "STE |200     "},
      {"581029013", "12", "Alder and Birch", "STE |200     "},
      {"581029013", "12", "Alder", "STE |200     "},
      // The firm's key carried twice and no word record.
      {"581029013", "12", "Harbor Works", ""},
      // The firm's key carried twice, the one word's records tie.
      {"581029013", "12", "Cobalt", ""},
  };
  for (const Case& c : cases) {
    SuiteLinkLookup lookup;
    SuiteLinkDetail query = Query(c.zip4, c.primary);
    EXPECT_TRUE(lookup.Lookup(query, c.firm)) << c.firm;
    EXPECT_EQ(query.matched, c.suite.empty() ? 0 : 1) << c.zip4 << " " << c.primary << " " << c.firm;
    EXPECT_EQ(FoundSuite(query), c.suite.empty() ? "    |        " : c.suite) << c.firm;
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, SuiteLinkLookupTest,
                         ::testing::Values(LookupForm{true, false, false}, LookupForm{false, false, false},
                                           LookupForm{true, true, false}, LookupForm{false, true, true},
                                           LookupForm{true, false, true}),
                         [](const auto& info) {
                           return std::string(info.param.packed ? "Packed" : "Text") +
                                  (info.param.onDisk ? "OnDisk" : "InMemory") +
                                  (info.param.sha256 ? "Sha256" : "Sha1");
                         });

class SuiteLinkQueryTest : public SuiteLinkDataFixture {};

TEST_F(SuiteLinkQueryTest, TheQueryHoldsTheKeyItWasSearchedWith) {
  const auto held = Start(FirmData());
  SuiteLinkLookup lookup;
  SuiteLinkDetail query = Query("581029013", "0012");
  ASSERT_TRUE(lookup.Lookup(query, "The Fenwick Incorporated"));
  const std::string key = testkit::SuiteLinkKeyBytes(kFirmAddress, "FENWICK INC");
  EXPECT_EQ(std::string(query.firmText.data(), 48), key);
  EXPECT_EQ(std::string(query.keyArea.data(), 8), key.substr(0, 8));
  EXPECT_EQ(std::string(query.keyArea.data() + 8, 8), testkit::SuiteLinkRecordKey(kFirmAddress, "FENWICK INC", false));
  EXPECT_EQ(std::string(query.resultArea.data(), 40), "FENWICK INC" + std::string(29, ' '));
  ASSERT_EQ(query.words.size(), 2u);
  EXPECT_EQ(query.words.front(), "FENWICK" + std::string(33, ' '));
  // The vote's word keys: the address value and each word.
  SuiteLinkDetail voted = Query("581029013", "12");
  ASSERT_TRUE(lookup.Lookup(voted, "Cedar Birch Alder"));
  ASSERT_EQ(voted.wordRecords.size(), 3u);
  EXPECT_EQ(std::string(voted.wordRecords[0].data(), 48), testkit::SuiteLinkKeyBytes(kFirmAddress, "ALDER"));
  EXPECT_EQ(lookup.Digests().size(), 3u);
}

TEST_F(SuiteLinkQueryTest, AZip4WithABlankIsNotLookedUpAndLeavesTheQuery) {
  const auto held = Start(FirmData());
  SuiteLinkLookup lookup;
  SuiteLinkDetail query = Query("58102 013", "12");
  query.SetSecondary("APT", "9", false);
  query.matched = 1;
  EXPECT_FALSE(lookup.Lookup(query, "Fenwick Inc"));
  EXPECT_EQ(FoundSuite(query), "APT |9       ");
  EXPECT_EQ(query.matched, 1);
  // A search clears what an earlier one found.
  SuiteLinkDetail again = Query("581029013", "12");
  again.SetSecondary("APT", "9", false);
  again.matched = 1;
  EXPECT_TRUE(lookup.Lookup(again, "Unknown Firm"));
  EXPECT_EQ(again.matched, 0);
}

TEST_F(SuiteLinkQueryTest, KeysOfTheOtherDigestKindAreNotFound) {
  testkit::SuiteLinkData data = FirmData();
  data.sha256 = true;
  const auto held = Start(data);
  SuiteLinkLookup lookup;
  SuiteLinkDetail query = Query("581029013", "12");
  EXPECT_TRUE(lookup.Lookup(query, "Fenwick Inc"));
  EXPECT_EQ(query.matched, 0);
}

class SuiteLinkPreloadTest : public SuiteLinkDataFixture {};

TEST_F(SuiteLinkPreloadTest, TheTranslationFileMayBeLcdDnxAndCarryASignedHeader) {
  struct Case {
    std::string name;
    std::optional<std::string> signature;
    std::string date;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"lcd.dnx", std::nullopt, "", true},
      {"lcd", std::string("ZAWK KORVEN+TASH"), "20261201", true},
      {"lcd.dnx", std::string("ZAWK KORVEN+TASH"), "20261201", true},
      // A header of another date or digest kind fails the data set's checks.
      {"lcd", std::string("ZAWK KORVEN+TASH"), "20250101", false},
      {"lcd", std::string("SHA2 KORVEN+TASH"), "20261201", false},
      {"lcd.bak", std::nullopt, "", false},
  };
  for (const Case& c : cases) {
    dpv::DpvFilesValid = true;
    testkit::SuiteLinkData data = FirmData();
    data.lcdName = c.name;
    data.lcdSignature = c.signature;
    data.lcdDate = c.date;
    const auto held = Start(data, "t" + std::to_string(&c - cases.data()));
    EXPECT_EQ(held->Ok(), c.ok) << c.name << " " << c.date;
    EXPECT_EQ(held->Translation() != nullptr, c.ok) << c.name;
    if (!c.ok) continue;
    SuiteLinkLookup lookup;
    SuiteLinkDetail query = Query("581029013", "12");
    lookup.Lookup(query, "Fenwick Inc");
    EXPECT_EQ(FoundSuite(query), "STE |100     ") << c.name;
  }
}

TEST_F(SuiteLinkPreloadTest, TheLastUserEmptiesTheListsAndTheNextLoadsThemAgain) {
  testkit::SuiteLinkData data = FirmData();
  const std::string folder = Install(data);
  auto first = std::make_unique<slk::PreloadData>();
  tarnwicktest::FillDeferredBlocks();
  EXPECT_EQ(slk::PreloadData::Users(), 1);
  EXPECT_EQ(SuiteLinkNormalWords.size(), 2u);
  EXPECT_EQ(slk::PreloadData::ImageLength(), 18u);
  // A second user loads nothing: the changed list is not read.
  data.normalLines.push_back(testkit::SuiteLinkNormalLine("LIMITED", "LTD"));
  Install(data);
  auto second = std::make_unique<slk::PreloadData>();
  EXPECT_TRUE(second->Ok());
  EXPECT_EQ(second->Table(), nullptr);
  EXPECT_EQ(SuiteLinkNormalWords.size(), 2u);
  EXPECT_EQ(slk::PreloadData::Users(), 2);
  first.reset();
  EXPECT_EQ(SuiteLinkNormalWords.size(), 2u);
  second.reset();
  EXPECT_EQ(slk::PreloadData::Users(), 0);
  EXPECT_TRUE(SuiteLinkNormalWords.empty());
  EXPECT_TRUE(SuiteLinkNoiseWords.empty());
  EXPECT_EQ(slk::PreloadData::ImageLength(), 0u);
  EXPECT_FALSE(SuiteLinkTable::Loaded());
  auto third = std::make_unique<slk::PreloadData>();
  tarnwicktest::FillDeferredBlocks();
  EXPECT_TRUE(third->Ok());
  EXPECT_EQ(SuiteLinkNormalWords.size(), 3u);
  EXPECT_EQ(SuiteLinkNoiseWords.size(), 2u);
}

TEST_F(SuiteLinkPreloadTest, AFileThatCannotBeLoadedLeavesTheDataNotOk) {
  struct Case {
    std::string omitted;
    std::int32_t code;
    std::string fileName;
  };
  const std::vector<Case> cases = {{"slknormal.lst", 2, "slknormal.lst"},
                                   {"slknoise.lst", 2, "slknoise.lst"},
                                   {"slk.bin", 1, "slk.bin"},
                                   // The failed open is left pending for the start to report.
                                   {"lcd", 1, ""}};
  for (const Case& c : cases) {
    testkit::SuiteLinkData data = FirmData();
    data.omit = {c.omitted};
    directoryErrorState = {};
    const std::string folder = Install(data, "f" + std::to_string(&c - cases.data()));
    {
      slk::PreloadData held;
      tarnwicktest::FillDeferredBlocks();
      EXPECT_FALSE(held.Ok()) << c.omitted;
      EXPECT_EQ(directoryErrorState.errorKind, c.code) << c.omitted;
      if (c.fileName.empty()) {
        EXPECT_TRUE(SuiteLinkNormalWords.empty());
        EXPECT_FALSE(SuiteLinkTable::Loaded());
        continue;
      }
      const std::string path = folder + "/" + c.omitted;
      EXPECT_EQ(directoryErrorState.fileName, c.code == 2 ? c.fileName : path.substr(path.size() - 26));
      EXPECT_EQ(directoryErrorState.diagnostic, "Full File Pathname: " + path + "\n");
      // Queries still run and find nothing.
      SuiteLinkLookup lookup;
      SuiteLinkDetail query = Query("581029013", "12");
      EXPECT_TRUE(lookup.Lookup(query, "Fenwick Inc"));
      EXPECT_EQ(query.matched, 0);
    }
  }
}

// A pipe or a folder in place of a file is not read: the load fails at
// once instead of waiting for a writer.
TEST_F(SuiteLinkPreloadTest, FilesThatAreNotRegularFilesAreNotRead) {
  struct Case {
    std::string name;
    bool pipe;
    std::int32_t code;
  };
  const std::vector<Case> cases = {{"slknormal.lst", true, 2}, {"slknoise.lst", false, 2}, {"slk.bin", true, 1}};
  for (const Case& c : cases) {
    testkit::SuiteLinkData data = FirmData();
    data.omit = {c.name, "slkhdr01.dat"};
    const std::string folder = Install(data, "p" + std::to_string(&c - cases.data()));
    const std::string path = folder + "/" + c.name;
    ASSERT_EQ(c.pipe ? ::mkfifo(path.c_str(), 0600) : ::mkdir(path.c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo((folder + "/slkhdr01.dat").c_str(), 0600), 0);
    directoryErrorState = {};
    EXPECT_EQ(ReadSuiteLinkHeader(), "");
    slk::PreloadData held;
    tarnwicktest::FillDeferredBlocks();
    EXPECT_FALSE(held.Ok()) << c.name;
    EXPECT_EQ(directoryErrorState.errorKind, c.code) << c.name;
  }
}

}  // namespace
