// The record walk and the street lists over a written directory of streets,
// PO Boxes, routes and general delivery: the order of the kinds within a
// ZIP Code, the finance browse, a restart inside the PO Boxes, the names of
// a ZIP Code or a city with the literal filter, the ranges of one street
// and the reservation of an interface whose caller has an affinity slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "browse_directory.h"
#include "database/access/loaded_directory.h"
#include "database/access/six_bit_code.h"
#include "database/access/zip_index_list.h"
#include "exports/browse_next.h"
#include "exports/record_walk.h"
#include "exports/street_lists.h"
#include "finance_zip_lines.h"
#include "support/fixed_text.h"
#include "tarnwick/tarnwick.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {
namespace {

// The kind of a delivered record, in the order a ZIP Code delivers them.
enum WalkedKind { kWalkedStreet, kWalkedPoBox, kWalkedRoute, kWalkedDelivery };

template <std::size_t N>
std::string WalkedText(const char (&field)[N]) {
  return std::string(FixedText(field, N));
}

ADDR_REC WalkedRecordWithSlot(std::int32_t slot) {
  ADDR_REC record;
  std::memset(&record, 0, sizeof record);
  std::memcpy(record.municipality, &slot, sizeof slot);
  return record;
}

WalkedKind WalkedKindOf(const ADDR_REC& record) {
  switch (record.rec_type) {
    case 'P':
      return kWalkedPoBox;
    case 'R':
      return kWalkedRoute;
    case 'G':
      return kWalkedDelivery;
    default:
      return kWalkedStreet;
  }
}

struct WalkedRecord {
  std::string zip, street, addOn, finance;
  WalkedKind kind;
};

// Every record the walk delivers after first, until it answers 1.
std::vector<WalkedRecord> WalkedToTheEnd(ADDR_REC& record, vqm::AddressLookupInterface& lookup, int first) {
  std::vector<WalkedRecord> walked;
  for (int answer = first; answer == 0; answer = WalkNextRecord(record, lookup)) {
    walked.push_back({WalkedText(record.zip_code), StreetTextOf(record), WalkedText(record.addon_low),
                      WalkedText(record.finance), WalkedKindOf(record)});
  }
  return walked;
}

std::vector<std::string> WalkedStreetsOf(const std::vector<WalkedRecord>& walked) {
  std::vector<std::string> streets;
  for (const WalkedRecord& w : walked) streets.push_back(w.street);
  return streets;
}

class StreetListWalkTest : public testing::Test {
 protected:
  BrowseDirectoryFixture fixture_;
  vqm::AddressLookupInterface& lookup_ = fixture_.Lookup();
};

// A ZIP Code gives all its street records, then its PO Boxes, then its
// routes, then its one general-delivery record; then the walk answers 1
// and keeps answering it.
TEST_F(StreetListWalkTest, AZipCodeGivesStreetsThenPoBoxesThenRoutesThenGeneralDelivery) {
  ADDR_REC record = WalkedRecordWithSlot(0);
  const std::vector<WalkedRecord> walked =
      WalkedToTheEnd(record, lookup_, StartZipRecordBrowse(record, kBrowseZip, lookup_));
  ASSERT_FALSE(walked.empty());
  std::vector<int> perKind(4, 0);
  for (std::size_t i = 0; i < walked.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(walked[i].zip, "15201");
    EXPECT_EQ(walked[i].finance, "");
    if (i > 0) {
      EXPECT_LE(walked[i - 1].kind, walked[i].kind);
    }
    ++perKind[walked[i].kind];
  }
  EXPECT_GT(perKind[kWalkedStreet], 0);
  EXPECT_GT(perKind[kWalkedPoBox], 0);
  EXPECT_GT(perKind[kWalkedRoute], 0);
  EXPECT_EQ(perKind[kWalkedDelivery], 1);
  EXPECT_EQ(walked.back().street, " GENERAL DELIVERY  ");
  EXPECT_EQ(walked.back().addOn, "9999");
  EXPECT_EQ(walked.front().street, " MAIN ST ");
  EXPECT_EQ(WalkNextRecord(record, lookup_), 1);
  EXPECT_EQ(WalkNextRecord(record, lookup_), 1);
}

// "xxxxxx" rewrites the key to the first finance number (123) as six
// digits, lists its ZIP Codes with their street-data words, and every
// record of its walk carries the key as its finance number.
TEST_F(StreetListWalkTest, TheFirstFinanceNumberWalksItsZipCodesWithItsKey) {
  ADDR_REC record = WalkedRecordWithSlot(0);
  char key[8] = "xxxxxx";
  const int first = StartFinanceBrowse(record, key, lookup_);
  EXPECT_STREQ(key, "000123");
  std::ostringstream lines;
  for (const std::int32_t zip : {kBrowseZip, kBrowseStreetsOnlyZip}) {
    ZipIndexEntry entry;
    entry.Init(zip, 0).ResolveOffset(LoadedDirectory());
    EXPECT_NE(entry.referenceWord, 0);
    lines << "Zip = " << zip << ", ARU = " << entry.referenceWord << "\n";
  }
  EXPECT_EQ(FinanceZipLines(lookup_), lines.str());
  const std::vector<WalkedRecord> walked = WalkedToTheEnd(record, lookup_, first);
  ASSERT_GE(walked.size(), 2u);
  for (const WalkedRecord& w : walked) EXPECT_EQ(w.finance, "000123");
  EXPECT_EQ(walked.front().zip, "15201");
  EXPECT_EQ(walked.back().zip, "15202");
  EXPECT_EQ(walked.back().street, " ELM ST ");
}

// A browse started while the interface's walk stood inside the PO Boxes of
// a ZIP Code begins with the street records of its own first ZIP Code.
TEST_F(StreetListWalkTest, ABrowseStartedInsideThePoBoxesBeginsWithStreets) {
  ADDR_REC fresh = WalkedRecordWithSlot(0);
  const std::vector<std::string> whole =
      WalkedStreetsOf(WalkedToTheEnd(fresh, lookup_, StartZipRecordBrowse(fresh, kBrowseZip, lookup_)));
  ADDR_REC record = WalkedRecordWithSlot(0);
  int answer = StartZipRecordBrowse(record, kBrowseZip, lookup_);
  while (answer == 0 && WalkedKindOf(record) != kWalkedPoBox) answer = WalkNextRecord(record, lookup_);
  ASSERT_EQ(answer, 0);
  ASSERT_EQ(WalkNextRecord(record, lookup_), 0);
  ASSERT_EQ(WalkedKindOf(record), kWalkedPoBox);
  ADDR_REC again = WalkedRecordWithSlot(0);
  const int first = StartZipRecordBrowse(again, kBrowseZip, lookup_);
  ASSERT_EQ(first, 0);
  EXPECT_EQ(WalkedKindOf(again), kWalkedStreet);
  EXPECT_EQ(StreetTextOf(again), " MAIN ST ");
  EXPECT_EQ(WalkedStreetsOf(WalkedToTheEnd(again, lookup_, first)), whole);
}

// With an affinity slot every delivered record reserves the interface;
// the end of the walk ends the reservation. Without one nothing is
// reserved.
TEST_F(StreetListWalkTest, ASlotReservesTheInterfaceUntilTheEnd) {
  for (const std::int32_t slot : {-1, 2, 0}) {
    SCOPED_TRACE(slot);
    ADDR_REC record = WalkedRecordWithSlot(slot);
    int answer = StartZipRecordBrowse(record, kBrowseZip, lookup_);
    int records = 0;
    for (; answer == 0; answer = WalkNextRecord(record, lookup_)) {
      ++records;
      EXPECT_EQ(lookup_.reserved, slot != 0 ? 1 : 0);
      std::int32_t kept = 0;
      std::memcpy(&kept, record.municipality, sizeof kept);
      EXPECT_EQ(kept, slot);
    }
    EXPECT_GT(records, 1);
    EXPECT_EQ(lookup_.reserved, 0);
  }
}

// The names of a listing as it delivers them: the first from the start,
// the others from the walk.
std::vector<std::string> WalkedListedStreets(ADDR_REC& record, vqm::AddressLookupInterface& lookup, int first) {
  std::vector<std::string> names;
  for (int answer = first; answer == 0; answer = WalkNextRecord(record, lookup)) names.push_back(StreetTextOf(record));
  return names;
}

CITY_BLOCK ListedCityBlock(const std::string& zip, const std::string& key, const std::string& state) {
  CITY_BLOCK city;
  std::memset(&city, 0, sizeof city);
  std::memcpy(city.rec.zip_code, zip.data(), std::min(zip.size(), sizeof city.rec.zip_code - 1));
  std::memcpy(city.rec.city_key, key.data(), std::min(key.size(), sizeof city.rec.city_key - 1));
  std::memcpy(city.rec.state_abbrev, state.data(), std::min(state.size(), sizeof city.rec.state_abbrev - 1));
  return city;
}

ADDR_REC WalkedNamedRecord(const std::string& name) {
  ADDR_REC record = WalkedRecordWithSlot(0);
  std::memcpy(record.str_name, name.data(), std::min(name.size(), sizeof record.str_name - 1));
  return record;
}

TEST_F(StreetListWalkTest, TheNamesOfAZipCodeComeInByteOrderNarrowedByTheName) {
  struct Case {
    std::string filter;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"MAIN", {" MAIN ST ", " MAINE AVE "}},
      {"MAIN ST", {" MAIN ST "}},
      {"OAK", {" OAK ST "}},
      {"ELM", {}},
      {"MAIN.*", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    ADDR_REC record = WalkedNamedRecord(c.filter);
    const CITY_BLOCK city = ListedCityBlock("15201", "", "");
    EXPECT_EQ(WalkedListedStreets(record, lookup_, ListStreetNames(record, city, 0, lookup_)), c.names);
    EXPECT_EQ(WalkNextRecord(record, lookup_), 1);
    EXPECT_EQ(lookup_.reserved, 0);
  }
}

TEST_F(StreetListWalkTest, WithoutAFilterEveryKindListsItsNameOnce) {
  ADDR_REC record = WalkedRecordWithSlot(0);
  const CITY_BLOCK city = ListedCityBlock("15201", "", "");
  const std::vector<std::string> names =
      WalkedListedStreets(record, lookup_, ListStreetNames(record, city, 0, lookup_));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  for (const char* expected :
       {" GENERAL DELIVERY  ", " MAIN ST ", " MAINE AVE ", " OAK ST ", " PO BOX  ", "N MAIN ST "})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  EXPECT_EQ(names.back(), "N MAIN ST ");
}

// A city key as the city calls write it: the packed key of the directory
// unpacked code by code.
std::string DecodedCityKey(const std::string& key) {
  const testkit::ByteVector packed = testkit::TarnwickPackedKey(key);
  char text[6];
  UnpackSixBitCodes(text, packed.data());
  return std::string(text, sizeof text);
}

// A city block without a ZIP Code lists the names of all the city's ZIP
// Codes; an unknown state, a key no city of the state has or no key lists
// none.
TEST_F(StreetListWalkTest, ACityWithoutAZipCodeListsTheNamesOfAllItsZipCodes) {
  const std::string pittsburgh = DecodedCityKey("ABC001");
  struct Case {
    std::string zip, key, state;
    int answer;
  };
  const Case cases[] = {{"", pittsburgh, "PA", 0},
                        {"0", pittsburgh, "PA", 0},
                        {"ABCDE", pittsburgh, "PA", 0},
                        {"", pittsburgh, "ZZ", 1},
                        {"", pittsburgh, "pa", 1},
                        {"", "", "PA", 1},
                        {"", DecodedCityKey("XYZ999"), "PA", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zip + "/" + c.key + "/" + c.state);
    ADDR_REC record = WalkedRecordWithSlot(0);
    const CITY_BLOCK city = ListedCityBlock(c.zip, c.key, c.state);
    const int first = ListStreetNames(record, city, 0, lookup_);
    EXPECT_EQ(first, c.answer);
    if (c.answer != 0) continue;
    const std::vector<std::string> names = WalkedListedStreets(record, lookup_, first);
    EXPECT_NE(std::find(names.begin(), names.end(), " ELM ST "), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), " MAIN ST "), names.end());
  }
}

// With a ZIP Code and a city key only the records whose last line is the
// key are listed: the general-delivery record, whose last line is its own
// text, is not.
TEST_F(StreetListWalkTest, TheCityKeyOfTheBlockFiltersTheLastLines) {
  struct Case {
    std::string key;
    bool delivery;
    bool streets;
  };
  const Case cases[] = {{"", true, true}, {DecodedCityKey("ABC001"), false, true}, {"GD0001", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ADDR_REC record = WalkedRecordWithSlot(0);
    const CITY_BLOCK city = ListedCityBlock("15201", c.key, "");
    const std::vector<std::string> names =
        WalkedListedStreets(record, lookup_, ListStreetNames(record, city, 0, lookup_));
    const auto listed = [&names](const char* name) {
      return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_EQ(listed(" GENERAL DELIVERY  "), c.delivery);
    EXPECT_EQ(listed(" MAIN ST "), c.streets);
  }
}

// After the names, the ranges of the street the record holds: every
// address record with that street text, in walk order, then 1.
TEST_F(StreetListWalkTest, TheRangesOfAStreetFollowItsNameListing) {
  struct Case {
    std::string filter;
    std::vector<std::string> addOns;
  };
  const Case cases[] = {{"MAIN ST", {"0001"}}, {"MAINE", {"0003"}}, {"ELM", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    ADDR_REC record = WalkedNamedRecord(c.filter);
    const CITY_BLOCK city = ListedCityBlock("15201", "", "");
    ListStreetNames(record, city, 0, lookup_);
    std::vector<std::string> addOns;
    for (int answer = ListStreetRanges(record, lookup_); answer == 0; answer = WalkNextRecord(record, lookup_)) {
      addOns.push_back(WalkedText(record.addon_low));
      EXPECT_EQ(WalkedText(record.zip_code), "15201");
    }
    EXPECT_EQ(addOns, c.addOns);
    EXPECT_EQ(WalkNextRecord(record, lookup_), 1);
  }
}

TEST_F(StreetListWalkTest, TheRangesOfAPreDirectionalStreetAreAllItsRecords) {
  ADDR_REC record = WalkedRecordWithSlot(0);
  std::memcpy(record.pre_dir, "N", 1);
  std::memcpy(record.str_name, "MAIN", 4);
  std::memcpy(record.suffix, "ST", 2);
  StartZipBrowse(kBrowseZip, lookup_);
  std::vector<std::string> addOns;
  for (int answer = ListStreetRanges(record, lookup_); answer == 0; answer = WalkNextRecord(record, lookup_))
    addOns.push_back(WalkedText(record.addon_low));
  EXPECT_EQ(addOns, (std::vector<std::string>{"0002", "0004"}));
}

}  // namespace
}  // namespace tarnwicktest
