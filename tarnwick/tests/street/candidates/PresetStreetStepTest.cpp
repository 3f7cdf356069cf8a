// The preset street step: a lookup that arrives with its street chosen
// matches the input's house number against that street alone, over
// written streets of the binary street match: a ZIP Code without street
// data, a street without records, and a matched street whose outcome the
// preset candidate takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "binary_walk_streets.h"
#include "input_fixtures.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_result.h"
#include "support/mail_processing_timeout.h"
#include "lookup/zip5.h"
#include "preset_street_lookup.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/preset_street_step.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street_data_fixture.h"

namespace tarnwicktest {
namespace {

constexpr std::int32_t kPresetMain = 0;
constexpr std::int32_t kPresetEmpty = 1;
constexpr std::int32_t kPresetGrid = 2;
constexpr std::int32_t kNoStreetDataZip = 15202;

// A street record of one grid range N123W400-N123W498 (add-on 0101),
// suffix ST.
testkit::StreetRecord GridStreetRecord() {
  testkit::StreetRecord record{.suffix = kWalkSt};
  record.grossType = 1;
  record.ranges = {{.numbers = testkit::GrossNumbers1(testkit::GridNumber("N123W400"), testkit::GridNumber("N123W498")),
                    .addOn = 0x0101,
                    .flags = 0x30}};
  return record;
}

// The walk's ZIP Code with MAIN ST, a street without records and GRID ST
// of a grid range, and a
// ZIP Code on file without street data.
testkit::DirectoryDescription PresetStreets() {
  testkit::DirectoryDescription d = WalkDirectory({
      {{{"MAIN"}}, {WalkRecord(kWalkSt, 0, 0, 0x100, 0x198, 0x1001)}},
      {{{"EMPTY"}}, {WalkRecord(kWalkSt, 0, 0, 0x100, 0x198, 0x5001)}, 0},
      {{{"GRID"}}, {GridStreetRecord()}},
  });
  d.zips.push_back({.zip = kNoStreetDataZip});
  return d;
}

struct PresetFixture : PresetStreetLookup {
  explicit PresetFixture(const std::string& line) : PresetStreetLookup(PresetStreets(), line, kPresetMain) {
    Preset().addOn = 7777;
    Preset().recordCode = 3;
  }
};

TEST(PresetStreetStepTest, APresetWithoutStreetDataOrRecordsFailsAndKeepsItsOutcome) {
  for (const bool noStreetData : {true, false}) {
    SCOPED_TRACE(noStreetData ? "a ZIP Code without street data" : "a street without records");
    PresetFixture f("150 MAIN ST");
    StreetNameCandidate& p = f.engine.StreetWorkspace().preset;
    if (noStreetData) {
      p.zip = kNoStreetDataZip;
    } else {
      p.hitRecord = kPresetEmpty;
    }
    p.detail.firstWord = 5;
    EXPECT_FALSE(f.Run());
    // Only the word and position entry were pointed.
    EXPECT_EQ(p.word, &f.engine.TextTable().groups[0].words[1]);
    EXPECT_EQ(p.positionEntry, &f.engine.TextTable().positions[static_cast<std::size_t>(p.start)]);
    EXPECT_EQ(p.addOn, 7777);
    EXPECT_EQ(p.recordCode, 3);
    EXPECT_EQ(p.levelByte, 9);
    EXPECT_EQ(p.detail.firstWord, 5);
  }
}

TEST(PresetStreetStepTest, AWordOutsideTheStreetGroupIsNoWord) {
  PresetFixture f("150 MAIN ST");
  StreetNameCandidate& p = f.engine.StreetWorkspace().preset;
  p.zip = kNoStreetDataZip;
  p.wordIndex = 19;
  p.start = -4;
  EXPECT_FALSE(f.Run());
  EXPECT_EQ(p.word, nullptr);
  EXPECT_EQ(p.positionEntry, nullptr);
}

// The house number of a street of grid ranges is read from the line and
// matched; the preset takes the add-on and the match detail. The closing
// check gives no level (no second word, code not 57): the preset's level
// byte and result code stay.
TEST(PresetStreetStepTest, AMatchedPresetTakesTheAddOnAndMatchDetail) {
  PresetFixture f("N123W456 GRID ST");
  StreetNameCandidate& p = f.engine.StreetWorkspace().preset;
  p.hitRecord = kPresetGrid;
  ASSERT_TRUE(f.Run());
  EXPECT_EQ(f.engine.BinaryWorkspace().resultCode, 0);
  EXPECT_EQ(p.addOn, 101);
  EXPECT_EQ(p.detail.record.detail.addOn, 101u);
  EXPECT_EQ(p.levelByte, 9);
  EXPECT_EQ(p.recordCode, 3);
  EXPECT_EQ(f.result.fractionPosition, -1);
}

std::int32_t PresetTimeIsUp() { return 1; }

// A time-out of the binary street match passes through the step; the
// preset keeps its outcome and the next run on the engine matches.
TEST(PresetStreetStepTest, ATimeOutPassesThroughAndTheNextRunMatches) {
  PresetFixture f("N123W456 GRID ST");
  StreetNameCandidate& p = f.engine.StreetWorkspace().preset;
  p.hitRecord = kPresetGrid;
  f.engine.lookupContext.timeoutCheck = PresetTimeIsUp;
  EXPECT_THROW(f.Run(), MailProcessingTimeoutException);
  EXPECT_EQ(p.addOn, 7777);
  f.engine.lookupContext.timeoutCheck = nullptr;
  ASSERT_TRUE(f.Run());
  EXPECT_EQ(p.addOn, 101);
}

}  // namespace
}  // namespace tarnwicktest
