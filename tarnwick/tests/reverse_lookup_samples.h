#pragma once
// A written directory for the ZIP+4 reverse lookup: ZIP Code 15201 with
// street headers of every kind (plain, alias, ranged alternate with its
// reference header, gross types 0 to 3, bins of range records and
// holdouts, a firm), PO Boxes and a route, and the reverse index entries of
// the ZIP+4 codes the cases ask for. The street-name groups, in order:
//   0 MAIN   record 0: 100-198 own add-on 1234 (even); 200-299 a bin of one
//            range record (segment 35, odd); 300 a holdout bin
//   1 ELM    record 1: alias of record 0, its range 100-150
//   2 OAK    record 2: ranged alternate, 500-598 add-on 1240, whose own
//            primary position leads nowhere; record 3 its reference header,
//            naming record 4
//   3 PINE   record 4: 700-798 add-on 1240; 100-399 add-on 1310 stepping
//            'O'; 800-899 a bin in sector 14 without parity bits
//   4 BIRCH  records 5-7: gross types 1, 2 and 3 (add-ons 1250-1252)
//   5 ASH    record 8: alias of record 0, its range 100-198
//   6 BAD    records 9-10: a good header (add-on 1260), then one both alias
//            and alternate
//   7 NEG    record 11: an alternate whose primary position is negative
//   8 FAR    record 12: its gross ranges past the end of the data
//   9 GOOD   record 13: 100-198 add-on 1260
//   10       record 14: a shared group of the common street names (MAIN),
//            100-198 add-on 1270
//   11 LAST  record 15: 100-198 add-on 1271; odd 100-198 (1280), even
//            101-199 (1281) and 99-199 (1282)
//   12 REF   record 16: alias of record 0 whose primary name reference is
//            4099, a group the list does not have (cut to 12 bits it would
//            be PINE)
// MAIN also has 900-998 for add-on 9999.
#include <cstdint>
#include <string>
#include <vector>

#include "testing/directory_writer.h"

namespace tarnwicktest {

inline constexpr std::int32_t kReverseZip = 15201;
inline constexpr std::uint32_t Zip4Of(std::uint32_t addOn) { return 152010000u + addOn; }

inline testkit::StreetGrossRange OwnAddOn(std::uint32_t low, std::uint32_t high, std::uint16_t addOn,
                                          std::uint8_t flags) {
  return {.numbers = testkit::GrossNumbers0(low, high), .addOn = addOn, .flags = flags};
}

inline testkit::StreetRecord RecordOf(std::vector<testkit::StreetGrossRange> ranges, std::uint8_t flags = 0,
                                      std::int16_t position = 0, std::uint32_t primaryName = 0,
                                      std::uint8_t aliasType = 0) {
  testkit::StreetRecord r;
  r.ranges = std::move(ranges);
  r.flags = flags;
  r.baseFirst = position;
  r.primaryName = primaryName;
  r.nameType = aliasType;
  return r;
}

inline testkit::DirectoryStreetBlock ReverseLookupStreets() {
  using testkit::StreetHoldout;
  testkit::StreetGrossRange bin{.numbers = testkit::GrossNumbers0(0x200, 0x299), .flags = 0x12,
                                .subRanges = {{.low = 0x201, .high = 0x299, .oddEven = 0x10, .segment = 0x35}}};
  testkit::StreetGrossRange holdouts{
      .numbers = testkit::GrossNumbers0(0x300, 0x300),
      .frm = true,
      .holdouts = {StreetHoldout{.addOn = 0x1238, .secondaryLow = "5", .secondaryHigh = "9", .designator = 0x88},
                   StreetHoldout{.addOn = 0x1236},
                   StreetHoldout{.addOn = 0x1239, .secondaryLow = "7"},
                   StreetHoldout{.addOn = 0x1237, .firm = true, .firmName = "ACME CO", .commonFirmPiece = 0},
                   StreetHoldout{.addOn = 0x1241, .secondaryLow = "12", .addOnHigh = 0x1245},
                   StreetHoldout{.addOn = 0x1247, .secondaryLow = "A234567890", .designator = 0x88}}};
  testkit::StreetGrossRange quiet{.numbers = testkit::GrossNumbers0(0x800, 0x899), .flags = 0x14,
                                  .subRanges = {{.low = 0x801, .high = 0x899, .segment = 0x01}}};
  testkit::StreetRecord type1;
  type1.grossType = 1;
  type1.ranges = {{.numbers = testkit::GrossNumbers1({0, 0, 0, 0, 0, 0, 0, 1, 2, 3}, {0, 0, 0, 0, 0, 0, 0, 1, 9, 9}),
                   .addOn = 0x1250}};
  testkit::StreetRecord type2;
  type2.grossType = 2;
  type2.ranges = {{.numbers = testkit::GrossNumbers2("12A", "12Z"), .addOn = 0x1251}};
  testkit::StreetRecord type3;
  type3.grossType = 3;
  type3.ranges = {{.numbers = testkit::GrossNumbers3(1, 0x12, 0, 0x18), .addOn = 0x1252}};
  testkit::StreetRecord far = RecordOf({OwnAddOn(0x100, 0x198, 0x1260, 0)});
  far.rangeOffset = 0xFFFFF0;

  testkit::DirectoryStreetBlock block;
  block.routes = {{1200, 1299, 0x3001, 0}};
  block.streets = {
      {{{"MAIN"}},
       {RecordOf({OwnAddOn(0x100, 0x198, 0x1234, 0x20), bin, holdouts, OwnAddOn(0x400, 0x498, 0x1237, 0x20),
                  OwnAddOn(0x900, 0x998, 0x9999, 0)})}},
      {{{"ELM"}}, {RecordOf({OwnAddOn(0x100, 0x150, 0x9000, 0)}, 0x80, 0, 0, 3)}},
      {{{"OAK"}},
       {RecordOf({OwnAddOn(0x500, 0x598, 0x1240, 0x20)}, 0x10, 1000), RecordOf({}, 0, 4)},
       1},
      {{{"PINE"}},
       {RecordOf({OwnAddOn(0x700, 0x798, 0x1240, 0x20), OwnAddOn(0x100, 0x399, 0x1310, 0x31), quiet})}},
      {{{"BIRCH"}}, {type1, type2, type3}},
      {{{"ASH"}}, {RecordOf({OwnAddOn(0x100, 0x198, 0x9001, 0)}, 0x80, 0, 0, 4)}},
      {{{"BAD"}}, {RecordOf({OwnAddOn(0x100, 0x198, 0x1260, 0)}), RecordOf({}, 0xC0)}},
      {{{"NEG"}}, {RecordOf({}, 0x40, -5)}},
      {{{"FAR"}}, {far}},
      {{{"GOOD"}}, {RecordOf({OwnAddOn(0x100, 0x198, 0x1260, 0)})}},
      {{{}, 0}, {RecordOf({OwnAddOn(0x100, 0x198, 0x1270, 0)})}},
      {{{"LAST"}},
       {RecordOf({OwnAddOn(0x100, 0x198, 0x1271, 0), OwnAddOn(0x100, 0x198, 0x1280, 0x10),
                  OwnAddOn(0x101, 0x199, 0x1281, 0x20), OwnAddOn(0x99, 0x199, 0x1282, 0x20)})}},
      {{{"REF"}}, {RecordOf({OwnAddOn(0x500, 0x598, 0x9003, 0)}, 0x80, 0, 4096 + 3)}},
  };
  return block;
}

// PO Boxes in two groups of five entries: 0100-0104 with boxes 10-14
// (LACS), boxes covering 0210 at the second entry of the first group and
// the first and third of the second; a route RR 258 without a route-level
// entry whose first two boxes share a key, and a route HC 5 of only a
// route-level entry.
inline testkit::ByteVector Joined(const std::vector<testkit::ByteVector>& parts) {
  testkit::ByteVector bytes;
  for (const testkit::ByteVector& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

inline testkit::DirectoryDescription ReverseLookupDirectory(int format = 6) {
  using testkit::PoBoxEntry;
  testkit::DirectoryDescription d;
  d.format = format;
  const testkit::ByteVector key = testkit::TarnwickPackedKey("C00001");
  d.states = {{"PA",
               {{.name = "PITTSBURGH", .zips = {kReverseZip}, .key = {key[0], key[1], key[2], key[3]},
                 .flags = static_cast<std::uint8_t>(key[4] >> 4)}}}};
  testkit::DirectoryPoBox box;
  box.body = Joined({PoBoxEntry(0xA8, 0x0100, 0, "10", "14"), PoBoxEntry(0, 0x0210, 0, "20"),
                     PoBoxEntry(0, 0x0300, 0, "30"), PoBoxEntry(0, 0x0400, 0, "40"), PoBoxEntry(0, 0x0500, 0, "50")});
  box.entries = 5;
  box.records = 2;
  box.moreGroups = {{Joined({PoBoxEntry(0, 0x0210, 0, "99"), PoBoxEntry(0, 0x0600, 0, "60"),
                             PoBoxEntry(0x40, 0x0205, 0x0215, "77"), PoBoxEntry(0, 0x0700, 0, "70"),
                             PoBoxEntry(0, 0x0800, 0, "80")}),
                     5}};
  box.lastLine = "      ";
  testkit::DirectoryRuralRoutes routes;
  routes.routes = {{.rural = true, .boxes = 3,
                    .boxEntries = Joined({testkit::RouteBoxEntry(1, 0x01, {"1"}), testkit::RouteBoxEntry(1, 0x03, {"2", "4"}),
                                          testkit::RouteBoxEntry(2, 0x01, {"9"})}),
                    .number = 258},
                   {.rural = false, .boxes = 0, .number = 5, .routeLevel = 1}};
  d.zips = {{.zip = kReverseZip,
             .cities = {{0, 0}},
             .flags = 0x10,
             .poBox = box,
             .routes = routes,
             .streets = testkit::DirectoryStreetData{.county = 3, .block = ReverseLookupStreets()}}};
  d.countyCodes = std::vector<std::uint16_t>(256, 0);
  d.countyCodes[3] = 42;  // the county of the ZIP Code's index 3 in its state
  d.splitCounties = {{.zip = 15299, .addOn = 1, .fallback = 3, .value = 5, .low = "1", .high = "99"}};
  d.splitDistricts = {{.zip = 15299, .addOn = 1, .fallback = 14, .value = 18, .low = "1", .high = "99"}};
  d.splitStatesByRange = {{.zip = 15299, .addOn = 2, .fallback = 42, .value = 42, .low = "1", .high = "9"}};
  d.lacs = {{.zip = kReverseZip, .addOn = 1235, .code = 1, .low = "201", .high = "299"}};
  d.generalDeliveryKeys = {{static_cast<std::uint32_t>(kReverseZip), "C00001"}};
  d.commonFirms = {std::string("\x02\x01\x02", 3)};
  d.scfStates = {{152, 43}};
  const auto entry = [](std::uint32_t addOn, std::uint8_t kind, std::uint16_t ordinal) {
    return testkit::ReverseIndexEntry{.zip4 = Zip4Of(addOn), .kind = kind, .ordinal = ordinal, .district = 7};
  };
  d.reverseEntries = {entry(1234, 0, 1), entry(1234, 0, 5),
                      entry(1235, 0, 0), entry(1236, 0, 0), entry(1237, 0, 0), entry(1238, 0, 0),
                      entry(1239, 0, 0), entry(1241, 0, 0), entry(1243, 0, 0), entry(1240, 0, 2), entry(1240, 0, 12),
                      entry(1250, 0, 4), entry(1251, 0, 4), entry(1252, 0, 4), entry(1312, 0, 3),
                      entry(1401, 0, 3), entry(9999, 0, 0), entry(9999, 1, 1), entry(103, 2, 0),
                      entry(200, 3, 0), entry(210, 2, 2), entry(220, 3, 4), entry(1270, 0, 10),
                      entry(1271, 0, 11), entry(1280, 0, 11), entry(1281, 0, 11), entry(1282, 0, 11),
                      entry(1245, 0, 0), entry(1246, 0, 0), entry(1247, 0, 0), entry(1260, 0, 6), entry(1260, 0, 7), entry(1260, 0, 8),
                      entry(1260, 0, 9)};
  return d;
}

}  // namespace tarnwicktest
