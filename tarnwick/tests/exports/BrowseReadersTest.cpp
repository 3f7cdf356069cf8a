// The four browse readers over a written directory: the street, PO Box,
// route and general-delivery records of a ZIP Code in order with their
// fields, the fields every kind shares, the fields a reader leaves as the
// caller's record held them, the readers staying on their ZIP Code, and
// ZIP Codes without data of a kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "block_fields.h"
#include "browse_directory.h"
#include "exports/browse_readers.h"

namespace tarnwicktest {
namespace browse_readers_test {

template <std::size_t N>
bool Untouched(const char (&field)[N]) {
  for (const char c : field)
    if (c != '#') return false;
  return true;
}

// A record whose every byte is '#', so fields a reader leaves show.
ADDR_REC MarkedRecord() {
  ADDR_REC record;
  std::memset(&record, '#', sizeof record);
  return record;
}

using Reader = bool (*)(std::int32_t, ADDR_REC&, vqm::AddressLookupInterface&);

// The records a reader gives for the ZIP Code, each from a fresh marked
// record, until it answers false (at most 50).
std::vector<ADDR_REC> ReadAll(Reader read, std::int32_t zip, vqm::AddressLookupInterface& lookup) {
  std::vector<ADDR_REC> all;
  ADDR_REC record = MarkedRecord();
  while (all.size() < 50 && read(zip, record, lookup)) {
    all.push_back(record);
    record = MarkedRecord();
  }
  return all;
}

// The fields that tell records apart, '#' for an untouched one.
template <std::size_t N>
std::string Shown(const char (&field)[N]) {
  return Untouched(field) ? "#" : Text(field);
}
std::string Shown(char c) { return std::string(1, c); }

// pre|name|suffix|low|high|code|add-on low|add-on high|type|route
std::string Range(const ADDR_REC& r) {
  return Shown(r.pre_dir) + "|" + Shown(r.str_name) + "|" + Shown(r.suffix) + "|" + Shown(r.prim_low) + "|" +
         Shown(r.prim_high) + "|" + Shown(r.prim_code) + "|" + Shown(r.addon_low) + "|" + Shown(r.addon_high) + "|" +
         Shown(r.rec_type) + "|" + Shown(r.carr_rt);
}

// secondary low|high|unit|firm|urbanization|last line|base/alternate
std::string Rest(const ADDR_REC& r) {
  return Shown(r.sec_low) + "|" + Shown(r.sec_high) + "|" + Shown(r.unit) + "|" + Shown(r.sec_name) + "|" +
         Shown(r.urbanization) + "|" + Shown(r.last_line) + "|" + Shown(r.base_alt_code);
}

class BrowseReadersTest : public ::testing::Test {
 protected:
  BrowseDirectoryFixture directory_;
  vqm::AddressLookupInterface& lookup_ = directory_.Lookup();
};

TEST_F(BrowseReadersTest, StreetRecordsFollowTheStreetsWithTheirFields) {
  const std::vector<ADDR_REC> all = ReadAll(&ReadStreetRecord, kBrowseZip, lookup_);
  std::vector<std::string> ranges, rests;
  for (const ADDR_REC& r : all) {
    ranges.push_back(Range(r));
    rests.push_back(Rest(r));
  }
  EXPECT_EQ(ranges, (std::vector<std::string>{
                        "|MAIN|ST|0000000100|0000000199|B|0001|0001|S|B005",
                        "N|MAIN|ST|0000000200|0000000298|E|0002|0002|S|R100",
                        "N|MAIN|ST|12A       |12C       |B|0004|0004|S|C100",  // not digits: kept; the route cut
                        "|MAINE|AVE|0000000100|0000000198|E|0003|0003|S|^001",
                        "|OAK|ST|0000000300|0000000399|B|0005|0005|S|#",  // no route: left as it was
                        "|OAK|ST|0000000300|0000000300|B|0006|0006|H|#",
                        "|OAK|ST|0000000400|0000000400|B|0007|0007|F|#"}));
  EXPECT_EQ(rests, (std::vector<std::string>{
                       "||||#|ABC001|B", "||||#|ABC001|B", "||||#|ABC001|B", "||||#|ABC001|B",
                       "||||U00777|ABC001|B",  // an urbanization key: the ZIP Code's city as last line
                       "00000002|00000002|STE||#|ABC001|B",  // no secondary high: the low twice
                       "00000001|00000001||ACME|#|ABC001|B"}));
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all[0].sec_code, '\0');
}

TEST_F(BrowseReadersTest, OneRecordPerStreetGivesEachRecordsFirstItem) {
  lookup_.streetBrowse.oneRecordPerStreet = 1;
  const std::vector<ADDR_REC> all = ReadAll(&ReadStreetRecord, kBrowseZip, lookup_);
  std::vector<std::string> lows;
  for (const ADDR_REC& r : all) lows.push_back(Text(r.str_name) + " " + Text(r.prim_low) + " " + r.rec_type);
  EXPECT_EQ(lows, (std::vector<std::string>{"MAIN 0000000100 S", "MAIN 0000000200 S", "MAIN 12A        S",
                                            "MAINE 0000000100 S", "OAK 0000000300 S", "OAK 0000000300 H"}));
}

TEST_F(BrowseReadersTest, PoBoxRecordsFollowTheGroups) {
  const std::vector<ADDR_REC> all = ReadAll(&ReadPoBoxRecord, kBrowseZip, lookup_);
  std::vector<std::string> ranges, rests;
  for (const ADDR_REC& r : all) {
    ranges.push_back(Range(r));
    rests.push_back(Rest(r));
  }
  EXPECT_EQ(ranges, (std::vector<std::string>{
                        "|PO BOX|#|0000000100|0000000109|Y|0120|0129|P|B010",
                        "|PO BOX|#|0000000123|0000000123|N|0123|0123|P|B010",  // no box high: the low twice
                        "|PO BOX|#|0000000007|0000000007|N|0130|0512|P|#",
                        "|PO BOX|#|0000000200|0000000200|N|0200|0200|P|#"}));
  for (const std::string& rest : rests) EXPECT_EQ(rest, "||#||#|ABC001|B");
  for (const ADDR_REC& r : all) {
    EXPECT_EQ(std::string(r.post_dir, 3), std::string(3, '\0'));
    EXPECT_EQ(std::string(r.sec_name, sizeof r.sec_name), std::string(sizeof r.sec_name, '\0'));
  }
}

TEST_F(BrowseReadersTest, RouteRecordsComeBeforeTheirBoxes) {
  const std::vector<ADDR_REC> all = ReadAll(&ReadRuralRouteRecord, kBrowseZip, lookup_);
  std::vector<std::string> ranges;
  for (const ADDR_REC& r : all) ranges.push_back(Range(r));
  EXPECT_EQ(ranges, (std::vector<std::string>{
                        "|RR 5||||B|0300|0300|R|R002",
                        "|RR 5||0000000001|0000000099|B|0301|0301|R|R002",
                        "|RR 5||0000000100|0000000100|B|0302|0309|R|R002",  // no box high: the low twice
                        "|RR 5||0000000200|0000000200|B|0303|0303|R|R002",  // an add-on high of three characters
                        "|HC 12||||B|0400|0400|R|#"}));
  for (const ADDR_REC& r : all) EXPECT_EQ(Rest(r), "||#||#|ABC001|B");
}

TEST_F(BrowseReadersTest, GeneralDeliveryWritesItsFieldsAndKeepsTheRest) {
  const struct Case {
    std::int32_t zip;
    bool found;
    const char* lastLine;
  } cases[] = {{kBrowseZip, true, "GD0001"},
               {kBrowseDeliveryZip, true, "ABC001"},  // no key of its own: the city's
               {kBrowseStreetsOnlyZip, false, "#"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zip);
    ADDR_REC record = MarkedRecord();
    EXPECT_EQ(ReadGeneralDeliveryRecord(c.zip, record, lookup_), c.found);
    EXPECT_EQ(Shown(record.last_line), c.lastLine);
    if (!c.found) continue;
    EXPECT_EQ(Text(record.addon_low) + "|" + Text(record.addon_high), "9999|9999");
    EXPECT_EQ(record.rec_type, 'G');
    EXPECT_EQ(Text(record.str_name), "GENERAL DELIVERY");
    EXPECT_EQ(Text(record.zip_code), std::to_string(c.zip));
    EXPECT_TRUE(Untouched(record.prim_low));
    EXPECT_TRUE(Untouched(record.prim_high));
    EXPECT_TRUE(Untouched(record.sec_name));
    EXPECT_TRUE(Untouched(record.suffix));
    EXPECT_TRUE(Untouched(record.urbanization));
    EXPECT_EQ(record.prim_code, '#');
  }
}

TEST_F(BrowseReadersTest, EveryKindGetsTheSharedFieldsAndKeepsTheSlot) {
  lookup_.browseKey = "1234567";
  const Reader readers[] = {&ReadStreetRecord, &ReadPoBoxRecord, &ReadRuralRouteRecord, &ReadGeneralDeliveryRecord};
  for (const Reader read : readers) {
    ADDR_REC record = MarkedRecord();
    ASSERT_TRUE(read(kBrowseZip, record, lookup_));
    EXPECT_EQ(record.detail_code, 'D');
    EXPECT_EQ(record.action_code, ' ');
    EXPECT_EQ(Text(record.zip_code), "15201");
    EXPECT_EQ(Text(record.finance), "123456");  // the browse key cut to the field
    EXPECT_EQ(Text(record.state_abbrev), "PA");
    EXPECT_EQ(record.lacs_status, ' ');
    EXPECT_EQ(Text(record.county_no).size(), 3u);
    EXPECT_EQ(Text(record.congress_dist).size(), 2u);
    EXPECT_TRUE(Untouched(record.municipality));  // the affinity slot and what follows it
    EXPECT_TRUE(Untouched(record.update_key));
  }
}

TEST_F(BrowseReadersTest, ReadersStayOnTheirZipCodeUntilAnotherIsAsked) {
  ADDR_REC record = MarkedRecord();
  ASSERT_TRUE(ReadPoBoxRecord(kBrowseZip, record, lookup_));
  ASSERT_TRUE(ReadPoBoxRecord(kBrowseZip, record, lookup_));
  EXPECT_EQ(Text(record.prim_low), "0000000123");
  // Another ZIP Code without PO Boxes: false, and false again.
  EXPECT_FALSE(ReadPoBoxRecord(kBrowseStreetsOnlyZip, record, lookup_));
  EXPECT_FALSE(ReadPoBoxRecord(kBrowseStreetsOnlyZip, record, lookup_));
  // Back: the walk starts over.
  ASSERT_TRUE(ReadPoBoxRecord(kBrowseZip, record, lookup_));
  EXPECT_EQ(Text(record.prim_low), "0000000100");
  EXPECT_EQ(lookup_.streetBrowse.poBoxZip, kBrowseZip);

  const struct Case {
    Reader read;
    std::int32_t zip;
    std::size_t records;
  } cases[] = {{&ReadStreetRecord, kBrowseStreetsOnlyZip, 1}, {&ReadStreetRecord, kBrowseDeliveryZip, 0},
               {&ReadPoBoxRecord, kBrowseDeliveryZip, 0},        {&ReadRuralRouteRecord, kBrowseStreetsOnlyZip, 0},
               {&ReadRuralRouteRecord, 99999, 0},                {&ReadStreetRecord, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zip);
    EXPECT_EQ(ReadAll(c.read, c.zip, lookup_).size(), c.records);
  }
  // A browse start sets the positions to 0: the first read repositions.
  lookup_.streetBrowse.streetZip = 0;
  EXPECT_EQ(ReadAll(&ReadStreetRecord, kBrowseZip, lookup_).size(), 7u);
  lookup_.streetBrowse.routeZip = 0;
  EXPECT_EQ(ReadAll(&ReadRuralRouteRecord, kBrowseZip, lookup_).size(), 5u);
}

// A first group naming more groups than the ZIP Code's data holds: the
// records that are there, then false instead of reading the next ZIP
// Code's data.
TEST(BrowseReadersDamageTest, AGroupCountPastTheDataEndsThePoBoxRecords) {
  testkit::DirectoryDescription d = BrowseDirectory();
  d.zips[0].poBox->groups = 9;
  d.zips[1].poBox = BrowsePoBoxes();
  const WrittenStreetData data(d, false);
  vqm::AddressLookupInterface lookup(0, 0);
  EXPECT_EQ(ReadAll(&ReadPoBoxRecord, kBrowseZip, lookup).size(), 4u);
  EXPECT_EQ(ReadAll(&ReadPoBoxRecord, kBrowseStreetsOnlyZip, lookup).size(), 4u);
}

}  // namespace browse_readers_test
}  // namespace tarnwicktest
