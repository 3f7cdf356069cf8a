#pragma once
// A ZIP Code's street data for the readers' cases, written from the format:
// ZIP Code 15201 with six streets in wide records.
//   0 MAIN: record 0 (type 0, a range of its own add-on and one of two
//     sub-ranges, name type 'P'); record 1, whose base-record reference
//     (2, 3) names record 5.
//   1 OAK: record 2, an alias of street 2, with a type-2 range.
//   2 ELM: record 3, an alias of street 3.
//   3 ASH: record 4, an alias of street 0.
//   4 PINE: record 5 with three FRM ranges of holdouts: a firm with every
//     field and a high-rise with only a secondary low; a group of three
//     (0x108 to 0x111 firm, 0x200 of kind 0x20, 0x401 to 0x403); two firms
//     (0x301 to 0x305, 0x401 to 0x410).
//   5 FIR: record 6, a filler naming street 4.
// ZIP Code 15203 has one street and no name list; 15301, in the next
// section, one street.

#include "database/access/street_data_records.h"
#include "testing/directory_writer.h"

namespace tarnwicktest {

inline testkit::StreetGrossRange HoldoutRange(std::vector<testkit::StreetHoldout> holdouts) {
  return {.numbers = testkit::GrossNumbers0(0x500, 0x500), .flags = 0x10, .frm = true, .holdouts = std::move(holdouts)};
}

inline testkit::DirectoryStreetBlock SampleStreets() {
  testkit::StreetRecord main{.suffix = 1, .preDirectional = 1, .nameType = 4};
  main.ranges = {{.numbers = testkit::GrossNumbers0(0x101, 0x199), .addOn = 0x1234, .flags = 0x32},
                 {.numbers = testkit::GrossNumbers0(0x201, 0x299), .flags = 0x12,
                  .subRanges = {{0x201, 0x249, 0x10, 0x20, 5}, {0x251, 0x299, 0x20, 0x20, 6}}}};
  testkit::StreetRecord second{.baseFirst = 2, .baseSecond = 3};
  testkit::StreetRecord oak{.grossType = 2, .flags = 0x80, .primaryName = 2};
  oak.ranges = {{.numbers = testkit::GrossNumbers2("12345", "     12 45"), .addOn = 0x2000}};
  testkit::StreetRecord pine{};
  pine.ranges = {HoldoutRange({{.addOn = 0x0100, .firm = true, .secondaryLow = "ABC", .secondaryHigh = "ABCDEFGHI",
                                .addOnHigh = 0x0120, .designator = 0x85, .firmName = "ACME"},
                               {.addOn = 0x0200, .secondaryLow = "7"}}),
                 HoldoutRange({{.addOn = 0x0108, .firm = true, .addOnHigh = 0x0111},
                               {.addOn = 0x0200, .otherFlags = 0x20},
                               {.addOn = 0x0401, .addOnHigh = 0x0403}}),
                 HoldoutRange({{.addOn = 0x0301, .firm = true, .addOnHigh = 0x0305},
                               {.addOn = 0x0401, .firm = true, .addOnHigh = 0x0410}})};
  testkit::DirectoryStreetBlock block;
  block.wide = true;
  block.routes = {{1, 9, 0x2001, 0}, {10, 19, 0x1002, 0}};
  block.streets = {{{{"MAIN"}}, {main, second}},
                   {{{"OAK"}}, {oak}},
                   {{{"ELM"}}, {{.flags = 0x80, .primaryName = 3}}},
                   {{{"ASH"}}, {{.flags = 0x80, .primaryName = 0}}},
                   {{{"PINE"}}, {pine}},
                   {{{"FIR"}}, {{.suffix = 0xF2, .postDirectional = 15, .flags = 0x80, .primaryName = 4}}}};
  return block;
}

inline testkit::DirectoryDescription SampleStreetDirectory() {
  testkit::DirectoryDescription d;
  testkit::DirectoryStreetBlock bare;
  bare.nameList = false;
  bare.streets = {{{{"LONE"}}, {{}}}};
  testkit::DirectoryStreetBlock next;
  next.streets = {{{{"NEXT"}}, {{}}}};
  d.zips = {{.zip = 15201, .streets = testkit::DirectoryStreetData{.block = SampleStreets()}},
            {.zip = 15202},
            {.zip = 15203, .streets = testkit::DirectoryStreetData{.block = bare}},
            {.zip = 15301, .streets = testkit::DirectoryStreetData{.block = next}}};
  return d;
}

// The first holdout entry of range r of PINE's record in the current ZIP
// Code (15201), with their number.
inline const std::uint8_t* PineHoldouts(const StreetDataRecords& records, int range, std::int32_t& count) {
  count = 0;
  std::int32_t n = 0, ranges = 0;
  const std::uint8_t* first = records.GetDetailRecord(records.GetStreetListRecord(4, n, 0), ranges);
  if (first == nullptr || range >= ranges) return nullptr;
  return records.GetStreetRecordSlot(first + 12 * range, count);
}

}  // namespace tarnwicktest
