// A lookup whose street is preset: "<number> <NAME> ST" above
// "PITTSBURGH PA 15201", the street (the line's second word, four letters,
// taken exactly) preset in the written ZIP Code, run through the preset
// street step.
#pragma once

#include <cstdint>
#include <string>

#include "binary_walk_streets.h"
#include "input_fixtures.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/preset_street_step.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street_data_fixture.h"
#include "testing/directory_writer.h"

namespace tarnwicktest {

struct PresetStreetLookup {
  PresetStreetLookup(const testkit::DirectoryDescription& streets, const std::string& line, std::int32_t street)
      : data(streets, false), scanned({line, "PITTSBURGH PA 15201"}) {
    engine.TextTable() = *scanned.table;
    engine.StreetWorkspace().wordGroup = 0;
    engine.lookupContext.currentResult = &result;
    engine.Afbuf().zip = kAssignmentZip;
    engine.Afbuf().zip_present = 1;
    engine.BinaryWorkspace().ReferenceCandidate().grade = 1;
    StreetNameCandidate& p = Preset();
    p.zip = kAssignmentZip;
    p.hitRecord = street;
    p.wordIndex = 1;
    p.start = engine.TextTable().groups[0].words[1].first;
    p.matchedLength = 4;
    p.hitScore = 24;
    p.hitSecondScore = 24;
    p.candidateScore = 100;
    p.hitFlags = 0x80;
    p.levelByte = 9;
  }

  StreetNameCandidate& Preset() { return engine.StreetWorkspace().preset; }

  bool Run() {
    PresetStreetStep step;
    StreetSearchInput input;
    return step
        .Init(engine, input, engine.BinaryWorkspace(), engine.CandidatePool(), engine.Database(), Preset(),
              engine.Afbuf(), result)
        .Run();
  }

  WrittenStreetData data;
  ScannedInput scanned;
  ZIP5 engine;
  LookupResult result;
};

}  // namespace tarnwicktest
