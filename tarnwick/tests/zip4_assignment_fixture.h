#pragma once
// Street records written by testkit::DirectoryWriter into the street data
// of one ZIP Code, one street per record, put in place for an engine
// whose ZIP+4 assignment reads them; and the readings of a house number
// that the assignment tries. For tests, the fuzz target and the benchmark.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/street_record_detail.h"
#include "engine/street_search_input.h"
#include "engine/zip5.h"
#include "street_data_fixture.h"
#include "testing/directory_writer.h"

namespace tarnwicktest {

inline constexpr std::int32_t kAssignmentZip = 15201;

// A ZIP Code whose streets hold one record each, with the carrier routes.
inline testkit::DirectoryDescription AssignmentDirectory(std::vector<testkit::StreetRecord> records,
                                                         std::vector<testkit::CarrierRouteEntry> routes = {},
                                                         int cycle = 11) {
  testkit::DirectoryStreetBlock block;
  for (std::size_t i = 0; i < records.size(); ++i)
    block.streets.push_back({{{"S" + std::to_string(i)}}, {std::move(records[i])}});
  block.routes = std::move(routes);
  testkit::DirectoryDescription d;
  d.cycle = cycle;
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
      alternative.bcd.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    reading.alternatives.push_back(alternative);
  }
  return reading;
}

// The number input of one reading of the house number.
inline StreetSearchInput HouseNumberInput(std::int32_t digits, std::uint32_t value) {
  StreetSearchInput input;
  input.readings = {HouseNumberReading(digits, {value})};
  return input;
}

// The written street data and an engine whose current ZIP Code it is.
class AssignmentStreets {
  WrittenStreetData data_;

 public:
  explicit AssignmentStreets(const testkit::DirectoryDescription& d, std::initializer_list<int> options = {})
      : data_(d, false, options) {
    engine.Database().SelectZipStreetHeader(kAssignmentZip);
    engine.CandidatePool().header.zip = kAssignmentZip;
  }

  // The record of street s; null when there is none.
  const std::uint8_t* Record(std::int32_t s) {
    std::int32_t count = 0;
    return engine.Database().GetStreetListRecord(s, count, 0);
  }
  // The first detail entry of street s's record, writable for the cases
  // that damage the written data.
  std::uint8_t* Entry(std::int32_t s) {
    std::int32_t count = 0;
    return const_cast<std::uint8_t*>(engine.Database().GetDetailRecord(Record(s), count));
  }
  int Assign(std::int32_t s, StreetRecordDetail& detail, StreetSearchInput& input, NumberFormCursor* cursor = nullptr,
             StreetRecordCandidate* candidate = nullptr) {
    std::uint8_t moreForms = 0;
    return engine.AssignZip4(Record(s), detail, input, moreForms, nullptr, cursor, candidate);
  }

  ZIP5 engine;
};

}  // namespace tarnwicktest
