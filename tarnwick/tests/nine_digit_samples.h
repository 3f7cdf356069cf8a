#pragma once
// A written directory whose ZIP+4 codes answer addresses from their
// nine-digit ZIP Code. ZIP Code 15201 (PITTSBURGH PA), carrier route C012:
//   1001  MAIN ST 101-199
//   1002  a highrise at 123 MAIN ST, units A to F (APT)
//   1003  a highrise at 123 MAIN ST, unit 45 (APT)
//   1004  MAIN ST 101-199, the firm ACME CO at 123 MAIN ST and a highrise
//         at 123 MAIN ST, units 1 to 9 (APT)
//   1010  COUNTY ROAD 12 100-199
//   1011  US HIGHWAY 12 100-199
//   0100  PO BOX 1-99
//   0200  RR 2, boxes 1-9
// SCF 006 has two kind entries; the information byte of the last names
// state 9 as Puerto Rico's.
#include <cstdint>
#include <string>
#include <vector>

#include "reverse_lookup_samples.h"
#include "testing/directory_writer.h"

namespace tarnwicktest {

inline constexpr std::uint8_t kSuffixStreetCode = 108;
inline constexpr std::uint8_t kDesignatorApartment = 0x88;
inline constexpr std::uint8_t kPuertoRicoState = 9;

inline testkit::DirectoryStreetBlock NineDigitStreets() {
  using testkit::StreetHoldout;
  testkit::StreetGrossRange highrises{
      .numbers = testkit::GrossNumbers0(0x123, 0x123),
      .frm = true,
      .holdouts = {StreetHoldout{.addOn = 0x1002, .secondaryLow = "A", .secondaryHigh = "F",
                                 .designator = kDesignatorApartment},
                   StreetHoldout{.addOn = 0x1003, .secondaryLow = "45", .designator = kDesignatorApartment},
                   StreetHoldout{.addOn = 0x1004, .firm = true, .firmName = "ACME CO"},
                   StreetHoldout{.addOn = 0x1004, .secondaryLow = "1", .secondaryHigh = "9",
                                 .designator = kDesignatorApartment}}};
  testkit::StreetRecord main = RecordOf({OwnAddOn(0x101, 0x199, 0x1001, 0), highrises,
                                         OwnAddOn(0x101, 0x199, 0x1004, 0)});
  main.suffix = kSuffixStreetCode;
  testkit::DirectoryStreetBlock block;
  block.routes = {{0, 9999, 0x200C, 0}};
  block.streets = {{{{"MAIN"}}, {main}},
                   {{{"COUNTY ROAD 12"}}, {RecordOf({OwnAddOn(0x100, 0x199, 0x1010, 0)})}},
                   {{{"US HIGHWAY 12"}}, {RecordOf({OwnAddOn(0x100, 0x199, 0x1011, 0)})}}};
  return block;
}

inline testkit::DirectoryDescription NineDigitDirectory() {
  testkit::DirectoryDescription d;
  d.format = 6;
  const testkit::ByteVector key = testkit::TarnwickPackedKey("C00001");
  d.states = {{"PA",
               {{.name = "PITTSBURGH", .zips = {kReverseZip}, .key = {key[0], key[1], key[2], key[3]},
                 .flags = static_cast<std::uint8_t>(key[4] >> 4)}}}};
  testkit::DirectoryPoBox box;
  box.body = testkit::PoBoxEntry(0x20, 0x0100, 0, "1", "99");
  box.entries = 1;
  box.lastLine = "      ";
  testkit::DirectoryRuralRoutes routes;
  routes.routes = {{.rural = true, .boxes = 1, .boxEntries = testkit::RouteBoxEntry(1, 0x03, {"1", "9"}), .number = 2}};
  d.zips = {{.zip = kReverseZip,
             .cities = {{0, 0}},
             .poBox = box,
             .routes = routes,
             .streets = testkit::DirectoryStreetData{.county = 3, .block = NineDigitStreets()}}};
  d.countyCodes = std::vector<std::uint16_t>(256, 0);
  d.countyCodes[3] = 42;
  d.splitCounties = {{.zip = 15299, .addOn = 1, .fallback = 3, .value = 5, .low = "1", .high = "99"}};
  d.splitDistricts = {{.zip = 15299, .addOn = 1, .fallback = 14, .value = 18, .low = "1", .high = "99"}};
  d.splitStatesByRange = {{.zip = 15299, .addOn = 2, .fallback = 42, .value = 42, .low = "1", .high = "9"}};
  d.lacs = {{.zip = kReverseZip, .addOn = 1001, .code = 1, .low = "101", .high = "199"}};
  d.scfStates = {{152, 40}};
  d.scfs = {{6, 2, {0, kPuertoRicoState}}};
  const auto entry = [](std::uint32_t addOn, std::uint8_t kind, std::uint16_t ordinal) {
    return testkit::ReverseIndexEntry{.zip4 = Zip4Of(addOn), .kind = kind, .ordinal = ordinal, .district = 7};
  };
  d.reverseEntries = {entry(1001, 0, 0), entry(1002, 0, 0), entry(1003, 0, 0), entry(1004, 0, 0),
                      entry(1010, 0, 1), entry(1011, 0, 2), entry(100, 2, 0),  entry(200, 3, 0)};
  return d;
}

}  // namespace tarnwicktest
