// z4xrfinq and z4scroll of the opened library over a written directory
// whose ZIP+4 codes are carried by 25 ranges in two counties, by four
// kinds of record, by one range and by none: the three code forms, the
// pages and their reservation, the alternate order, the answers without
// records, and each interface's pages keeping their own list's code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "block_fields.h"
#include "cross_reference_directory.h"
#include "database/open/ams_database.h"
#include "database/open/directory_errors.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "directory_fixture.h"
#include "exports/open_state.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_options.h"
#include "tarnwick/tarnwick.h"
#include "testing/directory_writer.h"

namespace tarnwicktest {
namespace cross_reference_exports_test {

// A block whose every byte is '#' with the code in iadl1 and the affinity
// slot; zipc and addon are written only when given.
std::unique_ptr<ZIP4_PARM> Block(const char* line, std::int32_t slot = 0, const char* zip = nullptr,
                                 const char* addOn = nullptr) {
  auto block = std::make_unique<ZIP4_PARM>();
  std::memset(block.get(), '#', sizeof(ZIP4_PARM));
  Put(block->iadl1, line);
  if (zip != nullptr) Put(block->zipc, zip);
  if (addOn != nullptr) Put(block->addon, addOn);
  std::memcpy(block->rsvd4 + Z4_RSVD4_POOL_SLOT, &slot, sizeof slot);
  return block;
}

std::string Entry(const ADDR_REC& entry) { return Text(entry.str_name) + " " + Text(entry.prim_low); }

std::vector<std::string> Entries(const ZIP4_PARM& block) {
  std::vector<std::string> entries;
  for (const ADDR_REC& entry : block.stack) entries.push_back(Entry(entry));
  return entries;
}

// The 25 ranges of 19901-1234 in page order: MAIN's, then PINE's.
std::vector<std::string> TwentyFive() {
  std::vector<std::string> entries;
  const auto add = [&entries](const char* street, int count) {
    for (int k = 1; k <= count; ++k) {
      char low[16];
      std::snprintf(low, sizeof low, "%010d", k * 100);
      entries.push_back(std::string(street) + " " + low);
    }
  };
  add("MAIN", 13);
  add("PINE", 12);
  return entries;
}

std::vector<std::string> Slice(const std::vector<std::string>& all, std::size_t first, std::size_t last) {
  return {all.begin() + static_cast<std::ptrdiff_t>(first), all.begin() + static_cast<std::ptrdiff_t>(last)};
}

// The written directory opened through z4opencfg with the ZIP+4
// cross-reference on and the given number of lookup interfaces.
class OpenedCrossReferenceLibrary {
 public:
  explicit OpenedCrossReferenceLibrary(int interfaces,
                                       const testkit::DirectoryDescription& description = CrossReferenceDirectory()) {
    const testkit::WrittenDirectory written = testkit::DirectoryWriter(description).Write(scope_.Work().Join("dir"));
    directory_ = written.folder + "/";
    Z4OPEN_PARM parm;
    std::memset(&parm, 0, sizeof parm);
    parm.config.address1 = directory_.c_str();
    parm.rsvd2[Z4OPEN_RSVD2_TWDIRTABLES] = 'M';
    parm.rsvd2[Z4OPEN_RSVD2_TWTHREADS] = static_cast<char>('0' + interfaces);
    openCode_ = z4opencfg(&parm);
  }
  ~OpenedCrossReferenceLibrary() { z4close(); }
  OpenedCrossReferenceLibrary(const OpenedCrossReferenceLibrary&) = delete;
  OpenedCrossReferenceLibrary& operator=(const OpenedCrossReferenceLibrary&) = delete;

  int OpenCode() const { return openCode_; }
  // What the open logged, for a failed open's message.
  std::string ErrorLog() const {
    return scope_.ErrorLog() + " status " + std::to_string(DatabaseStatus.load()) + " " + directoryErrorState.fileName +
           " " + DatabaseErrorText;
  }

 private:
  DirectoryScope scope_;
  std::string directory_;
  int openCode_ = -1;
};

TEST(CrossReferenceExportsTest, TheThreeCodeFormsListTheSameTwentyFiveRanges) {
  const OpenedCrossReferenceLibrary library(1);
  ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
  struct Case {
    const char* line;
    const char* zip;
    const char* addOn;
  };
  const Case cases[] = {{"19901-1234", nullptr, nullptr}, {"199011234", nullptr, nullptr}, {"", "19901", "1234"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto block = Block(c.line, 0, c.zip, c.addOn);
    ASSERT_EQ(z4xrfinq(block.get()), 0);
    EXPECT_EQ(Text(block->zipc), "19901");
    EXPECT_EQ(Text(block->addon), "1234");
    EXPECT_EQ(block->respn, 25);
    EXPECT_EQ(block->retcc, kReverseLookupSeveral);
    EXPECT_EQ(Entries(*block), Slice(TwentyFive(), 0, 10));
    EXPECT_EQ(Text(block->dadl1), "MAIN");
    EXPECT_EQ(Text(block->dstaa), "DE");
    EXPECT_EQ(Text(block->dlast), Text(block->dctya) + " DE 19901-1234");
    // MAIN 100-498 lie in another county than the rest.
    EXPECT_TRUE(Untouched(block->county)) << Text(block->county);
    EXPECT_EQ(Text(block->stack[0].county_no), "017");
    EXPECT_EQ(Text(block->stack[9].county_no), "042");
    // Delaware has one district at large.
    for (const ADDR_REC& entry : block->stack) EXPECT_EQ(Text(entry.congress_dist), "AL");
  }
}

TEST(CrossReferenceExportsTest, TwoScrollsGiveTheSecondAndLastPagesOfTheList) {
  const OpenedCrossReferenceLibrary library(2);
  ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
  const std::vector<std::string> all = TwentyFive();
  std::vector<std::string> last = Slice(all, 20, 25);
  for (const std::string& kept : Slice(all, 15, 20)) last.push_back(kept);
  struct Page {
    int (*call)(ZIP4_PARM*);
    std::vector<std::string> entries;
    std::int16_t respn;
    bool reserved;
  };
  const Page pages[] = {{z4xrfinq, Slice(all, 0, 10), 25, true},
                        {z4scroll, Slice(all, 10, 20), 15, true},
                        {z4scroll, last, 5, false},
                        {z4scroll, last, 0, false}};
  auto block = Block("19901-1234", 2);
  for (std::size_t p = 0; p < std::size(pages); ++p) {
    SCOPED_TRACE(p);
    ASSERT_EQ(pages[p].call(block.get()), 0);
    EXPECT_EQ(Entries(*block), pages[p].entries);
    EXPECT_EQ(block->respn, pages[p].respn);
    EXPECT_EQ(block->retcc, kReverseLookupSeveral);
    EXPECT_EQ(Text(block->dlast).substr(Text(block->dlast).size() - 13), "DE 19901-1234");
    EXPECT_EQ(PooledLookupInterface(2)->reserved != 0, pages[p].reserved);
  }
}

TEST(CrossReferenceExportsTest, HiddenKindsAreLeftOutAndTheAlternateOrderPutsKindThreeFirst) {
  const OpenedCrossReferenceLibrary library(2);
  ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
  struct Case {
    char order;
    std::vector<std::string> entries;
  };
  const Case cases[] = {{'N', {"MAIN 0000002000", "ELM 0000002000"}}, {'Y', {"ELM 0000002000", "MAIN 0000002000"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    auto block = Block("19901-1240", 1);
    block->rsvd4[Z4_RSVD4_ALT_ORDER] = c.order;
    ASSERT_EQ(z4xrfinq(block.get()), 0);
    // The list holds the four kinds; the two hidden ones lower respn.
    std::string kinds;
    for (const Zip4DetailRecord& r : PooledLookupInterface(1)->DetailRecordList().GetResultList())
      kinds += r.DetailCode == 'D' ? 'D' : static_cast<char>('0' + r.DetailCode);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, "345D");
    EXPECT_EQ(block->respn, 2);
    std::vector<std::string> entries = Entries(*block);
    EXPECT_EQ(Slice(entries, 0, 2), c.entries);
    EXPECT_TRUE(Untouched(block->stack[2].str_name));
    EXPECT_EQ(block->stack[c.order == 'Y' ? 0 : 1].detail_code, 'A');
  }
}

TEST(CrossReferenceExportsTest, CodesWithoutRecordsAndRefusedCodes) {
  const OpenedCrossReferenceLibrary library(1);
  ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
  struct Case {
    const char* line;
    int code;
    const char* zip;  // null: zipc untouched
  };
  const Case cases[] = {
      {"19901-1299", 4, "19901"}, {"19901-1111", 21, "19901"}, {"00000-1234", 1, nullptr}, {"19901123", 1, nullptr},
      {"1520a1234", 1, nullptr},  {"1520-11234", 1, nullptr},  {"19901-1250", 0, "19901"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto block = Block(c.line);
    EXPECT_EQ(z4xrfinq(block.get()), c.code);
    if (c.zip == nullptr) {
      EXPECT_TRUE(Untouched(block->zipc));
    } else {
      EXPECT_EQ(Text(block->zipc), c.zip);
    }
    if (c.code != 0) {
      EXPECT_TRUE(Untouched(block->stack[0].str_name));
      // Nothing is left to page.
      auto next = Block("");
      EXPECT_EQ(z4scroll(next.get()), 0);
      EXPECT_EQ(next->respn, 0);
      EXPECT_TRUE(Untouched(next->stack[0].str_name));
    }
  }
  // One range: its own code, the common county.
  auto block = Block("199011250");
  ASSERT_EQ(z4xrfinq(block.get()), 0);
  EXPECT_EQ(block->retcc, kReverseLookupOne);
  EXPECT_EQ(block->respn, 1);
  EXPECT_EQ(Text(block->county), "042");
  EXPECT_EQ(Text(block->dadl1), "PINE");
}

TEST(CrossReferenceExportsTest, WithoutTheCrossReferenceOptionNoRangeCarriesTheCode) {
  const OpenedCrossReferenceLibrary library(1);
  ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
  lookupOptions.Set(Option::kReverseLookup, 0);
  auto block = Block("19901-1234");
  EXPECT_EQ(z4xrfinq(block.get()), 4);
  EXPECT_TRUE(Untouched(block->stack[0].str_name));
  lookupOptions.Set(Option::kReverseLookup, 1);
  EXPECT_EQ(z4xrfinq(block.get()), 0);
}

TEST(CrossReferenceExportsTest, AnAddressInquiryReplacesTheListThePagesComeFrom) {
  const OpenedCrossReferenceLibrary library(1);
  ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
  auto block = Block("19901-1234");
  ASSERT_EQ(z4xrfinq(block.get()), 0);
  ZIP4_PARM inquiry;
  std::memset(&inquiry, 0, sizeof inquiry);
  Put(inquiry.iadl1, "100 MAIN");
  Put(inquiry.ictyi, "DOVER");
  Put(inquiry.istai, "DE");
  Put(inquiry.izipc, "19901");
  z4adrinq(&inquiry);
  auto next = Block("");
  ASSERT_EQ(z4scroll(next.get()), 0);
  EXPECT_EQ(next->respn, 0);
  EXPECT_TRUE(Untouched(next->stack[0].str_name));
}

TEST(CrossReferenceExportsTest, EachInterfacesPagesKeepTheirOwnListsCode) {
  const OpenedCrossReferenceLibrary library(2);
  ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
  auto several = Block("19901-1234", 1);
  auto one = Block("19901-1250", 2);
  ASSERT_EQ(z4xrfinq(several.get()), 0);
  ASSERT_EQ(z4xrfinq(one.get()), 0);
  ASSERT_EQ(z4scroll(several.get()), 0);
  EXPECT_EQ(several->retcc, kReverseLookupSeveral);
  EXPECT_EQ(Entries(*several), Slice(TwentyFive(), 10, 20));
  ASSERT_EQ(z4xrfinq(several.get()), 0);
  ASSERT_EQ(z4scroll(one.get()), 0);
  EXPECT_EQ(one->retcc, kReverseLookupOne);
  EXPECT_EQ(one->respn, 0);
}

TEST(CrossReferenceExportsTest, ClosedLibraryAnswersTwo) {
  {
    const OpenedCrossReferenceLibrary library(1);
    ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
  }
  auto block = Block("19901-1234");
  EXPECT_EQ(z4xrfinq(block.get()), 2);
  EXPECT_EQ(z4scroll(block.get()), 2);
  EXPECT_EQ(z4xrfinq(nullptr), 1);
  EXPECT_EQ(z4scroll(nullptr), 1);
  EXPECT_TRUE(Untouched(block->zipc));
}

// The cross-reference directory with a high-rise TOWER (street 5) at 700
// whose one holdout, room 5, carries the add-ons 1261 to 1265; the reverse
// index names TOWER for 1260 to 1266.
testkit::DirectoryDescription DirectoryWithAHoldoutRange() {
  testkit::DirectoryDescription d = CrossReferenceDirectory();
  testkit::StreetRecord tower;
  tower.ranges = {{.numbers = testkit::GrossNumbers0(0x700, 0x700),
                   .frm = true,
                   .holdouts = {{.addOn = 0x1261, .secondaryLow = "5", .addOnHigh = 0x1265}}}};
  d.zips.front().streets->block->streets.push_back({{{"TOWER"}}, {tower}});
  constexpr std::uint16_t kTower = 5;
  for (std::uint32_t addOn = 1260; addOn <= 1266; ++addOn) {
    d.reverseEntries.push_back({.zip4 = static_cast<std::uint32_t>(kCrossReferenceZip) * 10000u + addOn,
                                .kind = 0,
                                .ordinal = kTower,
                                .district = 7});
  }
  return d;
}

// One holdout read by the record browse and by the cross-reference: the
// browse gives its add-on range 1261-1265, and the cross-reference finds it
// for every add-on of that range, ends included, and for no other.
TEST(CrossReferenceExportsTest, AHoldoutsAddOnRangeIsTheSameForTheBrowseAndTheCrossReference) {
  const OpenedCrossReferenceLibrary library(1, DirectoryWithAHoldoutRange());
  ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
  ADDR_REC record;
  std::memset(&record, 0, sizeof record);
  bool found = false;
  for (int answer = z4adrgetByZip(&record, "19901"); answer == 0 && !found; answer = z4adrnxt(&record)) {
    found = Text(record.str_name) == "TOWER";
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(record.rec_type, 'H');
  EXPECT_EQ(Text(record.addon_low), "1261");
  EXPECT_EQ(Text(record.addon_high), "1265");
  EXPECT_EQ(Text(record.sec_low), "00000005");
  // Let the walk end, so that the interface is free for the inquiries.
  while (z4adrnxt(&record) == 0) {
  }

  struct Case {
    const char* code;
    bool listed;
  };
  const Case cases[] = {{"19901-1260", false}, {"19901-1261", true}, {"19901-1263", true},
                        {"19901-1265", true},  {"19901-1266", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    auto block = Block(c.code);
    testing::internal::CaptureStdout();
    const int answer = z4xrfinq(block.get());
    testing::internal::GetCapturedStdout();
    if (!c.listed) {
      EXPECT_EQ(answer, 4);
      continue;
    }
    ASSERT_EQ(answer, 0);
    ASSERT_EQ(block->respn, 1);
    EXPECT_EQ(Text(block->stack[0].str_name), "TOWER");
    EXPECT_EQ(block->stack[0].rec_type, 'H');
    EXPECT_EQ(Text(block->stack[0].sec_low), "00000005");
  }
}

// The six city keys that spell A to Z and 0 to 9, each of a city of
// Delaware with a ZIP Code and a street of its own.
const char* const kAlphabetKeys[] = {"ABCDEF", "GHIJKL", "MNOPQR", "STUVWX", "YZ0123", "456789"};

testkit::DirectoryDescription DirectoryWithAlphabetKeys() {
  testkit::DirectoryDescription d = CrossReferenceDirectory();
  constexpr int kDelaware = 11;
  std::vector<testkit::DirectoryCity>& cities = d.states.at(kDelaware).cities;
  for (const char* key : kAlphabetKeys) {
    const std::int32_t zip = kCrossReferenceZip + 1 + static_cast<std::int32_t>(cities.size() - 1);
    const testkit::ByteVector packed = testkit::TarnwickPackedKey(key);
    cities.push_back({.name = std::string("TOWN") + key,
                      .zips = {zip},
                      .key = {packed[0], packed[1], packed[2], packed[3]},
                      .flags = static_cast<std::uint8_t>(packed[4] >> 4)});
    testkit::StreetRecord street = cross_reference_directory::Streets(1, 1, kOneRange);
    street.lastLine = key;
    // Wide records carry the key of their last line.
    testkit::DirectoryStreetBlock block;
    block.wide = true;
    block.streets = {{{{std::string("ST") + key}}, {street}}};
    d.zips.push_back({.zip = zip,
                      .cities = {{kDelaware, static_cast<int>(cities.size() - 1)}},
                      .streets = testkit::DirectoryStreetData{.block = block}});
  }
  return d;
}

CITY_BLOCK CityBlock(const char* zip, const char* key) {
  CITY_BLOCK city;
  std::memset(&city, 0, sizeof city);
  std::strncpy(city.rec.zip_code, zip, sizeof city.rec.zip_code - 1);
  std::strncpy(city.rec.city_key, key, sizeof city.rec.city_key - 1);
  std::memcpy(city.rec.state_abbrev, "DE", 2);
  return city;
}

// A host types a city's key as the directory gives it: every letter and
// digit finds its city's street list, by the city alone and, as the key of
// the last lines, within the city's ZIP Code.
TEST(CrossReferenceExportsTest, CityKeysOfEveryLetterAndDigitListTheirCitysStreets) {
  const OpenedCrossReferenceLibrary library(1, DirectoryWithAlphabetKeys());
  ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
  std::int32_t zip = kCrossReferenceZip;
  for (const char* key : kAlphabetKeys) {
    SCOPED_TRACE(key);
    const std::string zipText = std::to_string(++zip);
    for (const char* given : {"", zipText.c_str()}) {
      SCOPED_TRACE(given);
      ADDR_REC record;
      std::memset(&record, 0, sizeof record);
      CITY_BLOCK city = CityBlock(given, key);
      EXPECT_EQ(z4streetNamesByCityZip(&record, &city), 0);
      EXPECT_EQ(Text(record.str_name), std::string("ST") + key);
      while (z4adrnxt(&record) == 0) {
      }
    }
  }
}

// The cross-reference directory whose ZIP Code answers general delivery
// (add-on 9999) under the general-delivery key of its second city CAMDEN,
// given as key; DOVER, the ZIP Code's first city, keeps its own key.
testkit::DirectoryDescription DirectoryWithAGeneralDeliveryKey(const std::string& key) {
  testkit::DirectoryDescription d = CrossReferenceDirectory();
  constexpr int kDelaware = 11;
  const testkit::ByteVector packed = testkit::TarnwickPackedKey(key);
  d.states.at(kDelaware).cities.push_back({.name = "CAMDEN",
                                           .zips = {kCrossReferenceZip},
                                           .key = {packed[0], packed[1], packed[2], packed[3]},
                                           .flags = static_cast<std::uint8_t>(packed[4] >> 4),
                                           .segments = {{456, {kCrossReferenceZip}}}});
  d.zips.front().cities.push_back({kDelaware, 1});
  constexpr std::uint8_t kGeneralDeliveryZip = 0x10;
  d.zips.front().flags = kGeneralDeliveryZip;
  d.generalDeliveryKeys = {{static_cast<std::uint32_t>(kCrossReferenceZip), key}};
  d.reverseEntries.push_back({.zip4 = static_cast<std::uint32_t>(kCrossReferenceZip) * 10000u + 9999u,
                              .kind = 0,
                              .ordinal = 0,
                              .district = 7});
  return d;
}

// The general-delivery record takes the city, and its finance number, that
// the general-delivery key names, whatever letters the key holds.
TEST(CrossReferenceExportsTest, TheGeneralDeliveryKeyFindsItsCityWithLettersOfEveryKind) {
  for (const char* key : {"ABC123", "JKL001", "STUVWZ"}) {
    SCOPED_TRACE(key);
    const OpenedCrossReferenceLibrary library(1, DirectoryWithAGeneralDeliveryKey(key));
    ASSERT_EQ(library.OpenCode(), 0) << library.ErrorLog();
    auto block = Block("19901-9999");
    ASSERT_EQ(z4xrfinq(block.get()), 0);
    ASSERT_EQ(block->respn, 1);
    EXPECT_EQ(block->stack[0].rec_type, 'G');
    EXPECT_EQ(Text(block->dctya), "CAMDEN");
    EXPECT_EQ(Text(block->stack[0].last_line), key);
    EXPECT_EQ(Text(block->stack[0].finance), "000456");
  }
}

}  // namespace cross_reference_exports_test
}  // namespace tarnwicktest
