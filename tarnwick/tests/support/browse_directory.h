// A written directory for the record browse and its readers, put in place
// as the open leaves it (street data in memory, the word tables loaded),
// with one lookup interface over it.
//
// PA (state 0) has PITTSBURGH (key ABC001; ZIP Codes 15201, 15202, 15203;
// finance numbers 123 with 15201 and 15202, 456 with 15203) and its
// urbanization-keyed neighbour ALTO (key U00777, 15201). 15201 has
// - the streets MAIN ST (100-199 as 0001), N MAIN ST (200-298 even as 0002;
//   12A-12C as 0004), MAINE AVE (100-198 even as 0003) and OAK ST (300-399
//   as 0005, its record keyed U00777; a high-rise at 300 with unit 2 as
//   0006; the firm ACME at 400 as 0007);
// - PO Boxes in three groups: 100-109 with add-ons 0120-0129, box 123 as
//   0123; box 7 as 0130-0512 (an explicit add-on high); box 200 as 0200;
// - rural route 5 (0300) with boxes 1-99 (0301), box 100 (0302-0309) and
//   box 200 (0303, an add-on high of three characters), and highway
//   contract 12 (0400) without boxes;
// - general delivery with its key GD0001.
// 15202 has streets only (ELM ST); 15203 general delivery without a key.
// The carrier routes of 15201: 0001 B005, 0002 R100, 0003 ^001, 0004 C1000
// (a route number of four digits), 0120-0129 B010, 0300-0309 R002.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/open/database_tables.h"
#include "lookup/address_lookup_interface.h"
#include "lookup_fixtures.h"
#include "street_data_fixture.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {

inline constexpr std::int32_t kBrowseZip = 15201;
inline constexpr std::int32_t kBrowseStreetsOnlyZip = 15202;
inline constexpr std::int32_t kBrowseDeliveryZip = 15203;
inline constexpr std::uint8_t kSuffixSt = 108;
inline constexpr std::uint8_t kSuffixAve = 1;
inline constexpr std::uint8_t kNorth = 1;

// A city's packed key from its six characters: bytes 0-3 and the high
// nibble of byte 4.
inline void SetBrowseCityKey(testkit::DirectoryCity& city, const std::string& key) {
  const testkit::ByteVector packed = testkit::TarnwickPackedKey(key);
  for (std::size_t i = 0; i < city.key.size(); ++i) city.key[i] = packed[i];
  city.flags = static_cast<std::uint8_t>(packed[4] >> 4);
}

// A street record of one range of gross type 0 (BCD numbers) with its
// add-on and odd/even bits (0x30 both sides), keyed to a last line.
inline testkit::StreetRecord BrowseRange(std::uint8_t suffix, std::uint32_t low, std::uint32_t high, std::uint16_t addOn,
                                         std::uint8_t sides = 0x30, const std::string& lastLine = "ABC001") {
  testkit::StreetRecord record{.suffix = suffix, .lastLine = lastLine};
  record.ranges = {{.numbers = testkit::GrossNumbers0(low, high), .addOn = addOn, .flags = sides}};
  return record;
}

inline testkit::DirectoryStreetBlock BrowseStreets() {
  testkit::StreetRecord north = BrowseRange(kSuffixSt, 0x200, 0x298, 0x0002, 0x20);
  north.preDirectional = kNorth;
  testkit::StreetRecord letters{.suffix = kSuffixSt, .preDirectional = kNorth, .grossType = 2, .lastLine = "ABC001"};
  letters.ranges = {{.numbers = testkit::GrossNumbers2("12A", "12C"), .addOn = 0x0004, .flags = 0x30}};
  testkit::StreetRecord oak = BrowseRange(kSuffixSt, 0x300, 0x399, 0x0005, 0x30, "U00777");
  testkit::StreetRecord tower{.suffix = kSuffixSt, .lastLine = "ABC001"};
  tower.ranges = {{.numbers = testkit::GrossNumbers0(0x300, 0x300), .frm = true,
                   .holdouts = {{.addOn = 0x0006, .secondaryLow = "2", .designator = 0x85}}},
                  {.numbers = testkit::GrossNumbers0(0x400, 0x400), .frm = true,
                   .holdouts = {{.addOn = 0x0007, .firm = true, .secondaryLow = "1", .firmName = "ACME"}}}};
  testkit::DirectoryStreetBlock block;
  block.wide = true;
  block.streets = {{{{"MAIN"}}, {BrowseRange(kSuffixSt, 0x100, 0x199, 0x0001), north, letters}},
                   {{{"MAINE"}}, {BrowseRange(kSuffixAve, 0x100, 0x198, 0x0003, 0x20)}},
                   {{{"OAK"}}, {oak, tower}}};
  block.routes = {{1, 1, 0x1005, 0},       {2, 2, 0x3064, 0},       {3, 3, 0x8001, 0}, {4, 4, 0x23E8, 0},
                  {120, 129, 0x100A, 0}, {300, 309, 0x3002, 0}};
  return block;
}

inline testkit::DirectoryPoBox BrowsePoBoxes() {
  testkit::DirectoryPoBox box;
  box.lastLine = "ABC001";
  const std::vector<testkit::ByteVector> first = {testkit::PoBoxEntry(0xA0, 0x0120, 0, "100", "109"),
                                                  testkit::PoBoxEntry(0x00, 0x0123, 0, "123")};
  for (const testkit::ByteVector& e : first) box.body.insert(box.body.end(), e.begin(), e.end());
  box.entries = 2;
  box.groups = 3;
  box.moreGroups = {{testkit::PoBoxEntry(0x40, 0x0130, 0x0200, "7"), 1}, {testkit::PoBoxEntry(0x08, 0x0200, 0, "200"), 1}};
  return box;
}

inline testkit::DirectoryRoute BrowseRoute(bool rural, std::uint16_t number, std::uint16_t addOn,
                                           const std::vector<testkit::ByteVector>& boxes) {
  // The writer stores the route's add-on word low byte first.
  testkit::DirectoryRoute route{.rural = rural, .number = number, .lastLine = "ABC001"};
  route.routeLevel = static_cast<std::uint16_t>((addOn & 0xFF) << 8 | addOn >> 8);
  for (const testkit::ByteVector& b : boxes) route.boxEntries.insert(route.boxEntries.end(), b.begin(), b.end());
  route.boxes = static_cast<std::uint16_t>(boxes.size());
  return route;
}

inline testkit::DirectoryDescription BrowseDirectory() {
  testkit::DirectoryDescription d;
  testkit::DirectoryCity pittsburgh{.name = "PITTSBURGH", .zips = {kBrowseZip, kBrowseStreetsOnlyZip, kBrowseDeliveryZip}};
  SetBrowseCityKey(pittsburgh, "ABC001");
  pittsburgh.segments = {{123, {kBrowseZip, kBrowseStreetsOnlyZip}}, {456, {kBrowseDeliveryZip}}};
  testkit::DirectoryCity alto{.name = "ALTO", .zips = {kBrowseZip}};
  SetBrowseCityKey(alto, "U00777");
  d.states = {{"PA", {pittsburgh, alto}}};
  testkit::DirectoryRuralRoutes routes;
  routes.routes = {BrowseRoute(true, 5, 0x0300,
                               {testkit::RouteBoxEntry(0x0301, 0x03, {"1", "99"}),
                                testkit::RouteBoxEntry(0x0302, 0x05, {"100", "0309"}),
                                testkit::RouteBoxEntry(0x0303, 0x05, {"200", "305"})}),
                   BrowseRoute(false, 12, 0x0400, {})};
  testkit::DirectoryStreetBlock elm;
  elm.wide = true;
  elm.streets = {{{{"ELM"}}, {BrowseRange(kSuffixSt, 0x10, 0x98, 0x0010)}}};
  d.zips = {{.zip = kBrowseZip,
             .cities = {{0, 0, 0, 0}, {0, 1, 0, 0}},
             .flags = 0x10,
             .poBox = BrowsePoBoxes(),
             .routes = routes,
             .streets = testkit::DirectoryStreetData{.block = BrowseStreets()}},
            {.zip = kBrowseStreetsOnlyZip, .cities = {{0, 0, 0, 0}}, .streets = testkit::DirectoryStreetData{.block = elm}},
            {.zip = kBrowseDeliveryZip, .cities = {{0, 0, 0, 0}}, .flags = 0x10}};
  d.scfs = {{152, 1, {0}}};
  d.generalDeliveryKeys = {{kBrowseZip, "GD0001"}};
  return d;
}

// The directory in place with the general-delivery keys the open reads
// from rlu_gendel_cskey.txt, and one lookup interface.
class BrowseDirectoryFixture {
 public:
  BrowseDirectoryFixture() : data_(BrowseDirectory(), false), tables_() {
    for (const auto& [zip, key] : BrowseDirectory().generalDeliveryKeys)
      GeneralDeliveryKeyTable[static_cast<std::int32_t>(zip)] = key;
  }

  vqm::AddressLookupInterface& Lookup() { return lookup_; }

 private:
  // The word tables after the images, whose placing empties the tables.
  const WrittenStreetData data_;
  const LoadedWordTables tables_;
  vqm::AddressLookupInterface lookup_{0, 0};
};

}  // namespace tarnwicktest
