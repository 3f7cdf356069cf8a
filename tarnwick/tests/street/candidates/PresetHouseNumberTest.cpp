// The house number of a scanned street line read the way the street match
// reads it (the candidate's preparation) and matched against written
// streets of numeric, text and grid ranges through the preset street step:
// the numeric forms and the text form of the number reach the walk.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "binary_walk_streets.h"
#include "input_fixtures.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "preset_street_lookup.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_profile_scan.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/preset_street_step.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/street_stage.h"
#include "street_data_fixture.h"

namespace tarnwicktest {
namespace {

enum HouseNumberStreet : std::int32_t { kNumberedMain = 0, kTextStreet = 1, kGridStreet = 2 };

// A street record of text ranges 100-199 (add-on 2001) and 12A-12F
// (2002), suffix ST.
testkit::StreetRecord TextRangeStreetRecord() {
  testkit::StreetRecord record{.suffix = kWalkSt};
  record.grossType = 2;
  record.ranges = {{.numbers = testkit::TextRangeNumbers("100", "199", ' '), .addOn = 0x2001, .flags = 0x30},
                   {.numbers = testkit::TextRangeNumbers("12A", "12F", '0'), .addOn = 0x2002, .flags = 0x30}};
  return record;
}

// A street record of one grid range N123W400-N123W498 (add-on 0101),
// suffix ST.
testkit::StreetRecord GridRangeStreetRecord() {
  testkit::StreetRecord record{.suffix = kWalkSt};
  record.grossType = 1;
  record.ranges = {{.numbers = testkit::GrossNumbers1(testkit::GridNumber("N123W400"), testkit::GridNumber("N123W498")),
                    .addOn = 0x0101,
                    .flags = 0x30}};
  return record;
}

// MAIN ST of the numeric range 100-198 (add-on 1001), TEXT ST and GRID ST.
testkit::DirectoryDescription HouseNumberStreets() {
  return WalkDirectory({
      {{{"MAIN"}}, {WalkRecord(kWalkSt, 0, 0, 0x100, 0x198, 0x1001)}},
      {{{"TEXT"}}, {TextRangeStreetRecord()}},
      {{{"GRID"}}, {GridRangeStreetRecord()}},
  });
}

// A lookup of "<number> <NAME> ST" whose street (the line's second word
// from the end, four letters) is preset.
struct HouseNumberFixture : PresetStreetLookup {
  HouseNumberFixture(const std::string& line, std::int32_t street)
      : PresetStreetLookup(HouseNumberStreets(), line, street) {}

  // The search input as the candidate's preparation leaves it, after the
  // street's profile scan.
  StreetSearchInput Prepared() {
    StreetNameCandidate& p = Preset();
    StreetSearchInput input;
    engine.CandidatePool().Clear();
    std::int32_t scanResult = 0;
    StreetProfileScan scan;
    scan.Init(input, engine.Database(), engine.CandidatePool(), scanResult);
    scan.Run(p.zip, p.hitRecord);
    ZipCandidate zip;
    zip.searchEntry.keyIndex = p.matchedLength;
    zip.searchEntry.flags = 0x80;
    std::uint8_t crossReferenced = 0;
    std::uint8_t rejected = 0;
    engine.Street().StreetCandidates().PrepareFirstCandidate(input, p, zip, crossReferenced, rejected);
    return input;
  }
};

// A plain house number is read into one numeric form whose digits are
// packed two a byte from the units; the form's position is the number's
// lowest position. A text street gets the text form and the positions the
// text-range matching walks.
TEST(PresetHouseNumberTest, ThePreparedInputHoldsTheNumberInTheFormOfTheStreetsRecords) {
  {
    HouseNumberFixture f("150 MAIN ST", kNumberedMain);
    const StreetSearchInput input = f.Prepared();
    ASSERT_EQ(input.formCount, 1);
    ASSERT_GE(input.readings.size(), 1u);
    const NumberReading& form = input.readings[0];
    EXPECT_EQ(form.digitCount, 3);
    ASSERT_EQ(form.alternatives.size(), 1u);
    EXPECT_EQ(form.alternatives[0].bcd, (std::vector<std::uint8_t>{0x01, 0x50}));
    EXPECT_EQ(form.alternatives[0].firstCharacter, '1');
    EXPECT_EQ(input.firstFormPosition, f.engine.TextTable().groups[0].words[2].first);
    EXPECT_EQ(input.positionCount, 0);
  }
  {
    HouseNumberFixture f("12C TEXT ST", kTextStreet);
    const StreetSearchInput input = f.Prepared();
    EXPECT_EQ(input.textLength, 3);
    EXPECT_EQ(input.positionCount, 3);
    EXPECT_EQ(input.positionWord, input.textStartWord);
    EXPECT_EQ(input.formCount, 0);
  }
}

// End to end: the preset street step reads the line's house number for the
// street's kind of ranges and the walk assigns the add-on of the range that
// holds it; a number outside every range gives no match.
TEST(PresetHouseNumberTest, AHouseNumberOfTheLineMatchesTheRangeThatHoldsIt) {
  const struct {
    const char* line;
    HouseNumberStreet street;
    bool matched;
    std::int32_t resultCode;
    std::int32_t addOn;
  } cases[] = {
      {"150 MAIN ST", kNumberedMain, true, 0, 1001},
      {"198 MAIN ST", kNumberedMain, true, 0, 1001},
      {"250 MAIN ST", kNumberedMain, false, 123, 0},
      {"150 TEXT ST", kTextStreet, true, 0, 2001},
      {"12C TEXT ST", kTextStreet, true, 0, 2002},
      {"250 TEXT ST", kTextStreet, false, 104, 0},
      {"N123W456 GRID ST", kGridStreet, true, 0, 101},
      {"N123W856 GRID ST", kGridStreet, false, 104, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    HouseNumberFixture f(c.line, c.street);
    StreetNameCandidate& p = f.engine.StreetWorkspace().preset;
    p.addOn = 7777;
    EXPECT_EQ(f.Run(), c.matched);
    EXPECT_EQ(f.engine.BinaryWorkspace().resultCode, c.resultCode);
    EXPECT_EQ(p.addOn, c.matched ? c.addOn : 7777);
    if (c.matched) {
      EXPECT_EQ(p.detail.record.detail.addOn, static_cast<std::uint32_t>(c.addOn));
    }
  }
}

}  // namespace
}  // namespace tarnwicktest
