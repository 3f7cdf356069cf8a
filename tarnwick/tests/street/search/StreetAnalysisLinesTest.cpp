// Street lines through the whole street step over written streets with
// records: the street in the input's ZIP Code, in two ZIP Codes, and in
// none; what is stored, or the code that says why nothing was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "binary_walk_streets.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/street_analysis_step.h"
#include "street_data_fixture.h"
#include "street_start_fixture.h"

namespace {

using tarnwicktest::kWalkSt;
using tarnwicktest::StreetStartEngine;
using tarnwicktest::WalkRecord;
using tarnwicktest::WrittenStreetData;

// MAIN ST (house numbers 100-198) in 15201 with add-on 1001 and in 15203
// with add-on 3001; 15213 without streets.
testkit::DirectoryStreetBlock MainStreet(std::uint16_t addOn) {
  testkit::DirectoryStreetBlock block;
  block.characterIndex = true;
  block.streets.push_back({{{"MAIN"}}, {WalkRecord(kWalkSt, 0, 0, 0x100, 0x198, addOn)}});
  return block;
}

testkit::DirectoryDescription TwoZipDirectory() {
  testkit::DirectoryDescription d;
  d.zips = {
      {.zip = 15201, .streets = testkit::DirectoryStreetData{.block = MainStreet(0x1001)}},
      {.zip = 15203, .streets = testkit::DirectoryStreetData{.block = MainStreet(0x3001)}},
      {.zip = 15213},
  };
  return d;
}

TEST(StreetAnalysisLinesTest, TheStreetOfTheInputZipIsStoredAndAMissingOneIsReported) {
  const struct {
    const char* row;
    const char* line;
    std::int32_t inputZip;
    int answer;
    std::int32_t zip, addOn, code;
  } rows[] = {
      {"the street in the input's ZIP Code", "150 MAIN ST", 15201, 0, 15201, 1001, 0},
      {"the street in two ZIP Codes, the input's the second", "150 MAIN ST", 15203, 0, 15203, 3001, 0},
      {"a street in no ZIP Code", "150 ELM ST", 15201, 1, 15201, 0, kStreetNotFound},
  };
  WrittenStreetData data(TwoZipDirectory(), false);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    StreetStartEngine line({"PITTSBURGH PA 15201", row.line}, 1, {});
    ZIP5& e = *line.engine;
    LookupResult result{LookupOptions{}};
    e.lookupContext.currentResult = &result;
    e.Bfbuf().match.zip = row.inputZip;
    e.Bfbuf().kind_flag_a = 1;
    e.Afbuf().zip = row.inputZip;
    e.Afbuf().zip_present = 1;
    e.listThreeOff = 1;
    EXPECT_EQ(e.street_analysis(e.TextTable().groups[1].words[0].first), row.answer);
    EXPECT_EQ(e.Bfbuf().result_code, row.code);
    EXPECT_EQ(e.Bfbuf().match.zip, row.zip);
    EXPECT_EQ(e.Bfbuf().match.addon, row.addOn);
  }
}

}  // namespace
