// The pages of a detail-record list in the response stack: ten records to a
// page in kind order, the first record's list fields, respn counting what
// is left, hidden range kinds, the at-large district, the common county and
// the reservation while records remain.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "block_fields.h"
#include "database/reverse/zip4_detail_record.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "exports/response_page.h"
#include "lookup/address_lookup_interface.h"

namespace tarnwicktest {
namespace response_page_test {

using PageList = vqm::AddressLookupInterface::PageList;

// A block whose every byte is '#', so untouched fields show, asking for the
// ZIP+4 15201-1234 with the given affinity slot.
std::unique_ptr<ZIP4_PARM> MarkedBlock(std::int32_t slot) {
  auto block = std::make_unique<ZIP4_PARM>();
  // The fill must come first: a slot left as '#' bytes would be nonzero and read as a real
  // affinity slot, and the ZIP Code and add-on would be overwritten.
  std::memset(block.get(), '#', sizeof(ZIP4_PARM));
  Put(block->zipc, "15201");
  Put(block->addon, "1234");
  // The slot lies as a raw 32-bit integer inside a byte field, so it is copied bytewise and no
  // alignment is assumed.
  std::memcpy(block->rsvd4 + Z4_RSVD4_POOL_SLOT, &slot, sizeof slot);
  return block;
}

// Record n: street "S<n>", numbers n to n + 98, in county 42 of PA.
Zip4DetailRecord Record(int n, std::uint8_t kind = 'D') {
  Zip4DetailRecord r;
  r.SetType("S");
  r.DetailCode = kind;
  r.PrimaryName = "S" + std::to_string(n);
  r.PrimaryLow = std::to_string(n);
  r.PrimaryHigh = std::to_string(n + 98);
  r.CarrierRoute = "C001";
  r.CityName = "PITTSBURGH";
  // Differs from CityName so that a test can tell which of the two names reached the block. With
  // this record the last line shows PITTSBURGH, not PGH.
  r.PreferredCityName = "PGH";
  r.StateAbbreviation = "PA";
  r.LastLineKey = "C00001";
  // The district an entry shows unless the state's at-large rule replaces it with AL.
  r.CongressionalDistrict = "07";
  r.CountyCode = 42;
  return r;
}

// Records are numbered from 1, so the record with street "S<n>" stands at index n - 1. A count of
// 0 gives an empty list.
std::vector<Zip4DetailRecord> Records(int count) {
  std::vector<Zip4DetailRecord> records;
  for (int n = 1; n <= count; ++n) records.push_back(Record(n));
  return records;
}

// Makes the records the list that the next FillResponsePage call on this interface pages through.
// The code decides the block's retcc: the default gives 22. The scroll position is not set here,
// so a test that starts on a later page sets it after this call.
void LeaveList(vqm::AddressLookupInterface& lookup, const std::vector<Zip4DetailRecord>& records,
               std::uint8_t code = kReverseLookupSeveral, bool alternateOrder = false) {
  lookup.overflowRecords.assign(records.begin(), records.end());
  lookup.LeavePageList(PageList::kOverflow, code, alternateOrder);
}

// The street names of entries 0 to 9.
std::vector<std::string> Streets(const ZIP4_PARM& block) {
  std::vector<std::string> streets;
  for (const ADDR_REC& entry : block.stack) streets.push_back(Text(entry.str_name));
  return streets;
}

// Both ends are included: Names(21, 25) gives S21 to S25.
std::vector<std::string> Names(int first, int last) {
  std::vector<std::string> names;
  for (int n = first; n <= last; ++n) names.push_back("S" + std::to_string(n));
  return names;
}

// One block serves all four calls, as with a host that keeps asking for the next page. respn
// counts the records from the start of the page on, so it reads 25, 15, 5 and then 0, while the
// position moves 10, 20, 25 and stays at 25 once the list is used up.
TEST(ResponsePageTest, TwentyFiveRecordsGoOutOverThreePages) {
  struct Page {
    std::vector<std::string> streets;  // entries 0 to 9 afterwards
    std::int16_t respn;
    std::int32_t position;
    bool reservedWithSlot;
  };
  // The last page has five records and overwrites entries 0 to 4 alone. Entries 5 to 9 still hold
  // S16 to S20 from the second page, which is why a caller must go by respn and not by the
  // entries' contents.
  std::vector<std::string> third = Names(21, 25);
  for (const std::string& kept : Names(16, 20)) third.push_back(kept);
  const Page pages[] = {
      {Names(1, 10), 25, 10, true},
      {Names(11, 20), 15, 20, true},
      {third, 5, 25, false},
      {third, 0, 25, false},
  };
  // Slot 0 stands for no affinity, with which the reservation is given up even while records
  // remain; slot 3 keeps it until the list ends.
  for (const std::int32_t slot : {0, 3}) {
    SCOPED_TRACE(slot);
    vqm::AddressLookupInterface lookup(0, 0);
    LeaveList(lookup, Records(25));
    auto block = MarkedBlock(slot);
    for (std::size_t p = 0; p < std::size(pages); ++p) {
      SCOPED_TRACE(p);
      // Set again before each call, since an earlier page may have cleared it and the check below
      // would then prove nothing about this page.
      lookup.reserved = 1;
      EXPECT_EQ(FillResponsePage(*block, lookup), 0);
      EXPECT_EQ(Streets(*block), pages[p].streets);
      EXPECT_EQ(block->respn, pages[p].respn);
      EXPECT_EQ(lookup.scrollPosition, pages[p].position);
      // With slot 3 the reservation outlives pages one and two, which leave 15 and 5 records, and
      // is dropped on page three, which leaves none.
      EXPECT_EQ(lookup.reserved != 0, slot != 0 && pages[p].reservedWithSlot);
      // The list's fields come from its first record on every page.
      EXPECT_EQ(Text(block->cris), "C001");
      EXPECT_EQ(block->retcc, 22);
      EXPECT_EQ(Text(block->dlast), "PITTSBURGH PA 15201-1234");
    }
  }
}

// The kinds here are DetailCode values. Without the alternate order D comes first, then 3, and A
// after both; 4, 5 and 6 follow D in rising order. The alternate order moves kind 3 ahead of D.
// Records of equal kind keep their list order: kinds 3, D, 3 come out as S1, S3, S2.
TEST(ResponsePageTest, TheKindsComeInTheirOrderAndTheAlternateOrderPutsKindThreeFirst) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> kinds;
    bool alternateOrder;
    std::vector<std::string> streets;
  };
  const Case cases[] = {
      {"off", {'A', 3, 'D'}, false, {"S3", "S2", "S1"}},
      {"on", {'A', 3, 'D'}, true, {"S2", "S3", "S1"}},
      {"details keep their order", {'D', 6, 'D', 4, 5}, false, {"S1", "S3", "S4", "S5", "S2"}},
      {"kind three after three", {3, 'D', 3}, true, {"S1", "S3", "S2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Zip4DetailRecord> records;
    for (std::size_t i = 0; i < c.kinds.size(); ++i) records.push_back(Record(static_cast<int>(i) + 1, c.kinds[i]));
    vqm::AddressLookupInterface lookup(0, 0);
    LeaveList(lookup, records, kReverseLookupSeveral, c.alternateOrder);
    auto block = MarkedBlock(0);
    FillResponsePage(*block, lookup);
    std::vector<std::string> streets = Streets(*block);
    // Streets returns the whole stack, and the entries past the few records still hold the '#'
    // fill, so they are cut off before comparing.
    streets.resize(c.streets.size());
    EXPECT_EQ(streets, c.streets);
  }
}

TEST(ResponsePageTest, EntriesOfTheAtLargeStatesHaveDistrictAl) {
  struct Case {
    const char* state;
    const char* district;
  };
  const Case cases[] = {{"DE", "AL"}, {"WY", "AL"}, {"SD", "AL"}, {"ND", "AL"}, {"PA", "07"}, {"AK", "07"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // Twelve records fill the page of ten, so the loop over the whole stack below meets no entry
    // that was left unwritten.
    std::vector<Zip4DetailRecord> records = Records(12);
    for (Zip4DetailRecord& r : records) r.StateAbbreviation = c.state;
    vqm::AddressLookupInterface lookup(0, 0);
    LeaveList(lookup, records);
    auto block = MarkedBlock(0);
    FillResponsePage(*block, lookup);
    EXPECT_EQ(Text(block->dstaa), c.state);
    for (const ADDR_REC& entry : block->stack) EXPECT_EQ(Text(entry.congress_dist), c.district);
  }
}

// The check covers the full list and not just the page shown: record 24 suppresses the county on
// the first page, and record 3 does so on a page that starts at position 10. County 42 is written
// with three digits, as 042.
TEST(ResponsePageTest, TheCountyIsWrittenOnlyWhenTheWholeListLiesInOne) {
  struct Case {
    const char* name;
    int records;
    int otherCounty;  // the 1-based record in county 17; 0 none
    std::int32_t startAt;
    const char* county;  // null: not written
  };
  const Case cases[] = {
      {"one county", 25, 0, 0, "042"},
      {"another on the page", 25, 4, 0, nullptr},
      {"another after the page", 25, 24, 0, nullptr},
      {"another on an earlier page", 25, 3, 10, nullptr},
      {"one county, later page", 25, 0, 10, "042"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Zip4DetailRecord> records = Records(c.records);
    if (c.otherCounty != 0) records[static_cast<std::size_t>(c.otherCounty) - 1].CountyCode = 17;
    vqm::AddressLookupInterface lookup(0, 0);
    LeaveList(lookup, records);
    // Starts on a later page directly, without filling the pages before it.
    lookup.scrollPosition = c.startAt;
    auto block = MarkedBlock(0);
    FillResponsePage(*block, lookup);
    if (c.county == nullptr) {
      EXPECT_TRUE(Untouched(block->county)) << Text(block->county);
    } else {
      EXPECT_EQ(Text(block->county), c.county);
    }
  }
}

// What hides a record is its AliasType, not its DetailCode. The position counts hidden records
// too: with 2 and 4 hidden, ten shown entries use up records 1 to 12, so it ends at 12, and respn
// is 15 - 2 = 13. A hidden record beyond the page has not been met yet and still counts, so hiding
// record 12 leaves respn at 15.
TEST(ResponsePageTest, RangesOfKindFourAndFiveAreNeverShownAndNotCounted) {
  struct Case {
    const char* name;
    std::vector<int> hidden;  // 1-based records of range kind 4 or 5
    std::int32_t startAt;
    std::vector<std::string> firstStreets;
    std::int16_t respn;
    std::int32_t position;
  };
  const Case cases[] = {
      {"two hidden on the page", {2, 4}, 0, {"S1", "S3", "S5"}, 13, 12},
      {"hidden past the page", {12}, 0, {"S1", "S2", "S3"}, 15, 10},
      // Passing over earlier pages lowers respn only for the shown records.
      {"hidden on an earlier page", {2, 4}, 12, {"S13", "S14", "S15"}, 5, 15},
      {"hidden at the page's start", {11, 12}, 10, {"S13", "S14", "S15"}, 3, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Zip4DetailRecord> records = Records(15);
    // Alternates the two hidden kinds, so a case with two hidden records covers both 4 and 5.
    bool four = true;
    for (const int n : c.hidden) {
      records[static_cast<std::size_t>(n) - 1].AliasType = four ? 4 : 5;
      four = !four;
    }
    vqm::AddressLookupInterface lookup(0, 0);
    LeaveList(lookup, records);
    lookup.scrollPosition = c.startAt;
    auto block = MarkedBlock(0);
    FillResponsePage(*block, lookup);
    std::vector<std::string> streets = Streets(*block);
    streets.resize(c.firstStreets.size());
    EXPECT_EQ(streets, c.firstStreets);
    for (const ADDR_REC& entry : block->stack) {
      for (const int n : c.hidden) EXPECT_NE(Text(entry.str_name), "S" + std::to_string(n));
    }
    EXPECT_EQ(block->respn, c.respn);
    EXPECT_EQ(lookup.scrollPosition, c.position);
  }
}

// A house number appears in the delivery line when low and high are equal, with its leading zeros
// dropped: 0000000012 gives 12. A true range gives the street alone. In the urbanization case the
// preferred city name becomes the city and CityName goes to the urbanization field.
TEST(ResponsePageTest, TheFirstRecordsGiveTheLinesAndTheListFields) {
  struct Case {
    const char* name;
    Zip4DetailRecord record;
    const char* line1;
    const char* city;
    const char* urbanization;  // null: not written
    const char* lastLine;
  };
  Zip4DetailRecord single = Record(1);
  single.PrimaryLow = single.PrimaryHigh = "0000000012";
  single.PreDirection = "N";
  single.PrimaryName = "MAIN";
  single.Suffix = "ST";
  single.PostDirection = "SW";
  Zip4DetailRecord ranged = single;
  ranged.PrimaryHigh = "0000000098";
  ranged.PreDirection.clear();
  Zip4DetailRecord urban = Record(1);
  urban.ExtraText = "URB LAS GLADIOLAS";
  urban.CityName = "SAN JUAN";
  urban.PreferredCityName = "RIO PIEDRAS";
  urban.StateAbbreviation = "PR";
  const Case cases[] = {
      {"one number", single, "12 N MAIN ST SW", "PITTSBURGH", nullptr, "PITTSBURGH PA 15201-1234"},
      {"a range", ranged, "MAIN ST SW", "PITTSBURGH", nullptr, "PITTSBURGH PA 15201-1234"},
      {"urbanization", urban, "S1", "RIO PIEDRAS", "SAN JUAN", "RIO PIEDRAS PR 15201-1234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Zip4DetailRecord first = c.record;
    first.FirmName = "ACME CO";
    first.HasDefault = 'Y';
    Zip4DetailRecord second = Record(2);
    // The second record has no firm and the opposite default flag, so the checks show that the
    // firm line comes from the first record while each entry carries its own flag.
    second.HasDefault = 'N';
    vqm::AddressLookupInterface lookup(0, 0);
    LeaveList(lookup, {first, second}, kReverseLookupOne);
    auto block = MarkedBlock(0);
    FillResponsePage(*block, lookup);
    EXPECT_EQ(Text(block->dadl1), c.line1);
    EXPECT_EQ(Text(block->dadl2), "ACME CO");
    EXPECT_EQ(Text(block->dctya), c.city);
    if (c.urbanization == nullptr) {
      EXPECT_TRUE(Untouched(block->dprurb));
    } else {
      EXPECT_EQ(Text(block->dprurb), c.urbanization);
    }
    EXPECT_EQ(Text(block->dlast), c.lastLine);
    EXPECT_EQ(block->retcc, 31);
    EXPECT_EQ(block->respn, 2);
    // The flag is read by its byte offset within the entry.
    EXPECT_EQ(reinterpret_cast<const char*>(&block->stack[0])[kEntryHasDefaultByte], 'Y');
    EXPECT_EQ(reinterpret_cast<const char*>(&block->stack[1])[kEntryHasDefaultByte], 'N');
    EXPECT_TRUE(Untouched(block->stack[2].str_name));
  }
}

// Slot 1 would keep the reservation if records remained, so its release here comes from the empty
// list. The position of 7 must survive, as nothing was paged.
TEST(ResponsePageTest, AnEmptyListWritesOnlyACountOfNone) {
  for (const PageList list : {PageList::kNone, PageList::kOverflow, PageList::kCrossReference}) {
    vqm::AddressLookupInterface lookup(0, 0);
    lookup.LeavePageList(list, kReverseLookupSeveral, false);
    lookup.scrollPosition = 7;
    lookup.reserved = 1;
    auto block = MarkedBlock(1);
    EXPECT_EQ(FillResponsePage(*block, lookup), 0);
    EXPECT_EQ(block->respn, 0);
    EXPECT_EQ(lookup.reserved, 0);
    EXPECT_EQ(lookup.scrollPosition, 7);
    EXPECT_TRUE(Untouched(block->cris));
    EXPECT_TRUE(Untouched(block->dlast));
    EXPECT_TRUE(Untouched(block->stack[0].str_name));
  }
}

// Both lists hold the same records, so the results can differ only by each interface's own code
// and order. The other interface is filled between two pages of the first, which would expose
// state shared between them.
TEST(ResponsePageTest, EachInterfacesPagesShowTheCodeAndOrderOfItsOwnList) {
  std::vector<Zip4DetailRecord> mixed = {Record(1, 'D'), Record(2, 3)};
  vqm::AddressLookupInterface several(0, 0);
  vqm::AddressLookupInterface one(0, 0);
  LeaveList(several, mixed, kReverseLookupSeveral, true);
  LeaveList(one, mixed, kReverseLookupBareHighrise, false);
  auto first = MarkedBlock(0);
  auto second = MarkedBlock(0);
  FillResponsePage(*first, several);
  FillResponsePage(*second, one);
  // The first fill used up both records, so the list is rewound to show its first page again.
  several.scrollPosition = 0;
  FillResponsePage(*first, several);
  EXPECT_EQ(first->retcc, 22);
  EXPECT_EQ(Text(first->stack[0].str_name), "S2");
  EXPECT_EQ(second->retcc, 32);
  EXPECT_EQ(Text(second->stack[0].str_name), "S1");
}

}  // namespace response_page_test
}  // namespace tarnwicktest
