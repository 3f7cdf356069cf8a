#pragma once
// The street records of the ZIP+4 assignment's cases put in place with
// the rest of a written directory, and an engine whose current ZIP Code
// holds them.

#include <cstdint>
#include <initializer_list>

#include "lookup/zip5.h"
#include "street/assignment/street_record_detail.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/street_search_input.h"
#include "street_data_fixture.h"
#include "testing/directory_writer.h"
#include "zip4_assignment_streets.h"

namespace tarnwicktest {

// The written street data and an engine whose current ZIP Code it is.
class AssignmentStreets {
  WrittenStreetData data_;

 public:
  explicit AssignmentStreets(const testkit::DirectoryDescription& d, std::initializer_list<Option> options = {})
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
    return engine.Zip4Assignment().AssignZip4(Record(s), detail, input, moreForms, nullptr, cursor, candidate);
  }

  ZIP5 engine;
};

}  // namespace tarnwicktest
