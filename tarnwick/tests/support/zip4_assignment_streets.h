#pragma once
// Street records of one ZIP Code for the ZIP+4 assignment, written by
// testkit::DirectoryWriter (one street per record), the readings of a
// house number the assignment tries, and the written street data put in
// place in memory as the open leaves it. For tests, the fuzz target and
// the benchmark.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "database/access/directory_readers.h"
#include "database/access/street_sections.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "street/binary/street_search_input.h"
#include "testing/directory_writer.h"
#include "written_images.h"

namespace tarnwicktest {

inline constexpr std::int32_t kAssignmentZip = 15201;

// A ZIP Code whose streets hold one record each, with the carrier routes.
inline testkit::DirectoryDescription AssignmentDirectory(std::vector<testkit::StreetRecord> records,
                                                         std::vector<testkit::CarrierRouteEntry> routes = {}) {
  testkit::DirectoryStreetBlock block;
  for (std::size_t i = 0; i < records.size(); ++i)
    block.streets.push_back({{{"S" + std::to_string(i)}}, {std::move(records[i])}});
  block.routes = std::move(routes);
  testkit::DirectoryDescription d;
  d.zips = {{.zip = kAssignmentZip, .streets = testkit::DirectoryStreetData{.block = block}}};
  return d;
}

// One reading of the house number: `digits` digits of the packed BCD value
// in each alternative.
inline NumberReading HouseNumberReading(std::int32_t digits, std::initializer_list<std::uint32_t> values) {
  NumberReading reading;
  reading.digitCount = digits;
  for (const std::uint32_t value : values) {
    NumberAlternative alternative;
    for (int i = (digits + 1) / 2 - 1; i >= 0; --i)
      alternative.bcd.push_back(static_cast<std::uint8_t>(i < 4 ? value >> (8 * i) : 0));
    reading.alternatives.push_back(alternative);
  }
  return reading;
}

// The number input of one reading of the house number.
inline StreetSearchInput HouseNumberInput(std::int32_t digits, std::uint32_t value) {
  StreetSearchInput input;
  input.readings = {HouseNumberReading(digits, {value})};
  input.formCount = 1;
  return input;
}

// The number input of one grid reading (such as N123W456), within the
// street's digit counts.
inline StreetSearchInput GridNumberInput(const std::string& text) {
  StreetSearchInput input;
  const std::array<std::uint8_t, 10> nibbles = testkit::GridNumber(text);
  for (std::size_t i = 0; i < 5; ++i)
    input.gridReadings[0][i] = static_cast<std::uint8_t>(nibbles[2 * i] << 4 | nibbles[2 * i + 1]);
  input.gridReadingCount = 1;
  input.gridLength = static_cast<std::int32_t>(text.size());
  input.statistics.gridLeastDigits = 2;
  input.statistics.gridMostDigits = 10;
  return input;
}

// The written street data in memory as the open leaves it (the ZIP Code's
// strbin.001 in its hundred-group parts, strref.ndx and the common street
// names), the images exact with `end` kExact; `streets` stands for the
// written strbin.001 (a damaged copy of it, say). Undone by
// ClearAssignmentStreets.
inline void PlaceAssignmentStreets(const std::map<std::string, testkit::ByteVector>& files,
                                   const testkit::ByteVector& streets, ImageEnd end) {
  DirectoryData& dd = directoryData;
  dd.strrefNdx = ImageOf(files.at("str/strref.ndx"), end);
  dd.commonStreetsBin = ImageOf(files.at("str/commonstreets.bin"), end);
  const testkit::ByteVector& common = files.at("str/commonstreets.ndx");
  for (std::size_t at = 0; at + 3 <= common.size(); at += 3)
    dd.commonStreetSlots.push_back(common[at] | common[at + 1] << 8 | common[at + 2] << 16);
  dd.cycle = 11;
  dd.newFormat = dd.cycle7 = true;
  SetRecordLayoutByFormat();
  MapStreetSections([&files, &streets](int file) -> std::uint64_t {
    if (file == 1) return streets.size();
    const auto found = files.find("str/strbin.00" + std::to_string(file));
    return found == files.end() ? 0 : found->second.size();
  });
  LoadStreetParts(streets, dd.streetFiles[1], end);
}

inline void PlaceAssignmentStreets(const std::map<std::string, testkit::ByteVector>& files, ImageEnd end) {
  PlaceAssignmentStreets(files, files.at("str/strbin.001"), end);
}

inline void ClearAssignmentStreets() {
  ReleaseDirectoryReaders();
  DirectoryData& dd = directoryData;
  for (StreetDataFile& file : dd.streetFiles)
    for (FileImage& part : file.segments) part.Reset();
  dd.strrefNdx.Reset();
  dd.commonStreetsBin.Reset();
  dd.commonStreetSlots.clear();
}

}  // namespace tarnwicktest
