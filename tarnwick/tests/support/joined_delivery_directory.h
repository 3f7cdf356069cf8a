// One written directory that joins the data of every delivery kind, with
// the word dictionary the format analysis reads and the state and special
// names the last-line steps search: for whole address blocks run through
// the driver.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/directory_writer.h"
#include "testing/tarnwick_name_lists.h"
#include "testing/tarnwick_word_dictionary.h"

namespace tarnwicktest {

// The dictionary: street suffixes, the PO Box words, the rural-route and
// contract words with the box word of their lines, the general-delivery
// and postmaster words, the urbanization word, and the states.
inline std::vector<std::vector<testkit::TarnwickDictionaryWord>> JoinedDeliveryWords() {
  return {{{{"ST", "STREET"}, 0, 'N', 3},
           {{"AVE", "AVENUE"}, 0, 'N', 4},
           {{"PO BOX"}, 3, 'N', 1},
           {{"BOX"}, 3, 'N', 2},
           {{"RR"}, 5, 2, 12},
           {{"HC"}, 5, 2, 11},
           {{"BOX"}, 4, 'N', 0},
           {{"GENERAL DELIVERY"}, 16, 'N', 1},
           {{"POSTMASTER"}, 16, 'N', 2},
           {{"URB"}, 17, 'N', 1},
           {{"PA"}, 6, 'N', 0},
           {{"AE"}, 6, 'N', 1},
           {{"PR"}, 6, 'N', 2}}};
}

inline testkit::DirectoryPoBox JoinedDeliveryBoxes(const std::vector<testkit::ByteVector>& records) {
  testkit::DirectoryPoBox box;
  for (const testkit::ByteVector& r : records) box.body.insert(box.body.end(), r.begin(), r.end());
  box.entries = static_cast<std::uint16_t>(records.size());
  box.nibbles = 0x31;
  return box;
}

inline testkit::DirectoryStreetBlock JoinedDeliveryStreets(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  testkit::DirectoryStreetBlock block;
  block.characterIndex = true;
  for (const std::string& name : names) block.streets.push_back({{{name}}, {{}}});
  return block;
}

// A street record of one numeric range low..high (packed BCD) with its
// add-on (packed BCD), under the suffix code of the dictionary.
inline testkit::StreetRecord JoinedDeliveryRange(std::uint8_t suffix, std::uint32_t low, std::uint32_t high,
                                                 std::uint16_t addOn) {
  testkit::StreetRecord record{.suffix = suffix};
  record.ranges = {{.numbers = testkit::GrossNumbers0(low, high), .addOn = addOn, .flags = 0x30}};
  return record;
}

// 15201's streets: MAIN ST with numbers 100-199 as 0001, PARK AVE.
inline testkit::DirectoryStreetBlock JoinedDeliveryMainStreets() {
  testkit::DirectoryStreetBlock block = JoinedDeliveryStreets({"MAIN ST", "PARK AVE"});
  block.streets[0].records = {JoinedDeliveryRange(3, 0x100, 0x199, 0x0001)};
  return block;
}

// 00680's streets: CALLE 3 with numbers 100-199 as 0001, CALLE SOL.
inline testkit::DirectoryStreetBlock JoinedDeliveryCalleStreets() {
  testkit::DirectoryStreetBlock block = JoinedDeliveryStreets({"CALLE 3", "CALLE SOL"});
  block.streets[0].records = {JoinedDeliveryRange(0, 0x100, 0x199, 0x0001)};
  return block;
}

// PA (state 0): Pittsburgh has 15201 (the streets MAIN ST and PARK AVE; PO
// Box 123 as 0123, boxes 200-299 from 0200 on; rural route 2 with boxes
// 1-99 as 0101; highway contract 1 with boxes 1-9 as 0201) and 15203, its
// general-delivery ZIP Code. AE (state 1): APO has the military ZIP Code
// 09001 (unit PSC 2050 with boxes 4001-4999 as 1234). PR (state 2, prefix
// 006): Mayaguez has 00680 (CALLE streets, CALLE 3 with numbers 100-199
// as 0001) and 00682; the urbanizations Las Flores (00680) and Villa Sol
// (00682 only).
inline testkit::DirectoryDescription JoinedDeliveryData() {
  testkit::DirectoryDescription d;
  d.format = 6;
  d.cycle = 11;
  d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201, 15203}}}},
              {"AE", {{.name = "APO", .zips = {9001}}}},
              {"PR",
               {{.name = "MAYAGUEZ", .zips = {680, 682}},
                {.name = "LAS FLORES", .zips = {680}, .key = {1, 2, 3, 4}},
                {.name = "VILLA SOL", .zips = {682}}}}};
  d.trailerMarks = {{1, 1}, {2, 1}};
  // A route's level word holds its add-on's two bytes, low byte first.
  testkit::DirectoryRuralRoutes routes;
  routes.routes = {
      {.rural = false, .boxes = 1, .boxEntries = testkit::RouteBoxEntry(0x0101, 0x03, {"1", "99"}), .number = 2,
       .routeLevel = 0x0001},
      {.rural = true, .boxes = 1, .boxEntries = testkit::RouteBoxEntry(0x0201, 0x03, {"1", "9"}), .number = 1,
       .routeLevel = 0x0002}};
  testkit::DirectoryStreetBlock units;
  units.characterIndex = true;
  units.streets = {{{{"PSC 2050"}}, {JoinedDeliveryRange(0, 0x4001, 0x4999, 0x1234)}}};
  d.zips = {{.zip = 680,
             .cities = {{2, 0, 0, 0}, {2, 1, 0, 0}},
             .streets = testkit::DirectoryStreetData{.block = JoinedDeliveryCalleStreets()}},
            {.zip = 682, .cities = {{2, 0, 0, 0}, {2, 2, 0, 0}}},
            {.zip = 9001, .cities = {{1, 0, 0, 1}}, .flags = 0x40, .streets = testkit::DirectoryStreetData{.block = units}},
            {.zip = 15201,
             .cities = {{0, 0, 0, 1}},
             .poBox = JoinedDeliveryBoxes({testkit::PoBoxEntry(0, 0x0123, 0, "123", ""),
                                           testkit::PoBoxEntry(0xA0, 0x0200, 0, "200", "299")}),
             .routes = routes,
             .streets = testkit::DirectoryStreetData{.block = JoinedDeliveryMainStreets()}},
            {.zip = 15203, .cities = {{0, 0, 0, 1}}, .flags = 0x10}};
  d.scfs = {{6, 1, {2}}, {90, 1, {1}}, {152, 1, {0}}};
  return d;
}

inline testkit::DirectoryDescription JoinedDeliveryDirectory() {
  testkit::DirectoryDescription d = JoinedDeliveryData();
  testkit::AddTarnwickWordDictionary(d, testkit::TarnwickWordLists(JoinedDeliveryWords()));
  return d;
}

// The word lists of a directory whose streets carry units: the suffixes,
// directionals and unit designators each in a word table of its own (the
// street-line classifier looks words up there), valued with the library's
// word-table codes (ST 108, AVE 1; N 1, S 2, E 3, W 4; STE 5, APT 8), then
// the delivery words and states of the joined dictionary.
inline std::vector<std::vector<testkit::TarnwickDictionaryWord>> UnitDeliveryWords() {
  std::vector<testkit::TarnwickDictionaryWord> others = JoinedDeliveryWords()[0];
  others.erase(others.begin(), others.begin() + 2);
  return {{{{"ST", "STREET"}, 0, 0, 108}, {{"AVE", "AVENUE"}, 0, 0, 1}},
          {{{"N", "NORTH"}, 1, 'N', 1}, {{"S", "SOUTH"}, 1, 'N', 2}, {{"E", "EAST"}, 1, 'N', 3}, {{"W", "WEST"}, 1, 'N', 4}},
          {{{"APT", "APARTMENT"}, 2, 'N', 8}, {{"STE", "SUITE"}, 2, 'N', 5}},
          others};
}

// The joined directory with a building at 123 MAIN ST (15201): apartments
// 1-20 as 0005 and suites 100-199 as 0006, the holdouts of an FRM range of
// its number after the street's block range. The streets are listed under
// their names alone, MAIN with ST's word-table code as its record's suffix,
// and the dictionary is that of UnitDeliveryWords.
inline testkit::DirectoryDescription UnitDeliveryDirectory() {
  testkit::DirectoryDescription d = JoinedDeliveryData();
  for (testkit::DirectoryZip& zip : d.zips) {
    if (zip.zip != 15201) continue;
    // A street is listed under its name alone; the suffix is the record's.
    zip.streets->block = JoinedDeliveryStreets({"MAIN", "PARK"});
    zip.streets->block->streets[0].records = {JoinedDeliveryRange(108, 0x100, 0x199, 0x0001)};
    testkit::StreetRecord& main = zip.streets->block->streets[0].records[0];
    testkit::StreetGrossRange building{.numbers = testkit::GrossNumbers0(0x123, 0x123), .frm = true};
    building.holdouts = {{.addOn = 0x0005, .secondaryLow = "1", .secondaryHigh = "20", .designator = 8},
                         {.addOn = 0x0006, .secondaryLow = "100", .secondaryHigh = "199", .designator = 5}};
    main.ranges.push_back(building);
  }
  testkit::AddTarnwickWordDictionary(d, testkit::TarnwickWordLists(UnitDeliveryWords()));
  return d;
}

inline const std::vector<std::uint8_t>& JoinedDeliveryStateNames() {
  static const std::vector<std::uint8_t> names = testkit::TarnwickGroupDirectory(
      {testkit::TarnwickDirectoryGroup::Names({"PA"}), testkit::TarnwickDirectoryGroup::Names({"AE"}),
       testkit::TarnwickDirectoryGroup::Names({"PR"})});
  return names;
}

inline const std::vector<std::uint8_t>& JoinedDeliverySpecialNames() {
  static const std::vector<std::uint8_t> names = testkit::TarnwickGroupDirectory(
      {testkit::TarnwickDirectoryGroup::Names({"APO"}), testkit::TarnwickDirectoryGroup::Names({"FPO"})});
  return names;
}

}  // namespace tarnwicktest
