// The binary street match over written streets whose records differ only
// in suffix and directionals (ST against AVE; N, S and NE predirectionals;
// a postdirectional), with a record resolved through its base record, a
// street of zero records, streets of more than 1,264 records, and house
// numbers outside the street's span.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "binary_walk_streets.h"
#include "lookup/afbuf.h"
#include "support/mail_processing_timeout.h"
#include "lookup/zip5.h"
#include "street/binary/process_street_binary.h"
#include "street_data_fixture.h"

namespace tarnwicktest {
namespace binary_walk {

// The enumerators follow the order of the street list in BinaryWalkDirectory and are handed to
// PrepareWalk as the street number, kAlias = 2 for the third street. A street inserted or moved in
// that list must be inserted or moved here as well.
enum Street : std::int32_t { kMain, kGap, kAlias, kEmpty, kLong, kLongFound };

// The number of records of a street that the walk examines. One record more or less in the LONG
// streets moves the wanted record across this limit and changes the expected results.
constexpr std::int32_t kLongFillers = 1264;

testkit::DirectoryDescription BinaryWalkDirectory() {
  // The fillers hold the same house numbers as the wanted record but differ from a plain ST in
  // suffix and both directionals, so under the threshold of 6 used by the LONG rows none of them
  // is chosen.
  std::vector<testkit::StreetRecord> longRecords(kLongFillers,
                                                 WalkRecord(kWalkAve, kWalkN, kWalkS, 0x100, 0x198, 0x3000));
  // One filler fewer than in longRecords: the ST record pushed below becomes the 1,264th here, the
  // last one examined, and the 1,265th in LONG.
  std::vector<testkit::StreetRecord> foundRecords(kLongFillers - 1, longRecords.front());
  longRecords.push_back(WalkRecord(kWalkSt, 0, 0, 0x100, 0x198, 0x4001));
  foundRecords.push_back(WalkRecord(kWalkSt, 0, 0, 0x100, 0x198, 0x4002));
  // Record 0 of the ZIP Code (MAIN ST) is the alias's base record.
  testkit::StreetRecord alias{.suffix = kWalkSt, .flags = 0x80};
  // Ranges and add-ons are packed BCD: 0x100 to 0x198 is 100 to 198, and 0x1001 is read back as
  // add-on 1001. Each record that can supply an add-on has its own, so the add-on alone tells
  // which record was chosen. The 0 after EMPTY's record is its listed count, which makes it a
  // street of zero records although one is written.
  return WalkDirectory({
      {{{"MAIN"}},
       {WalkRecord(kWalkSt, 0, 0, 0x100, 0x198, 0x1001), WalkRecord(kWalkAve, 0, 0, 0x100, 0x198, 0x1002),
        WalkRecord(kWalkSt, kWalkN, 0, 0x100, 0x198, 0x1003), WalkRecord(kWalkSt, kWalkS, 0, 0x100, 0x198, 0x1004),
        WalkRecord(kWalkSt, kWalkNe, 0, 0x100, 0x198, 0x1005), WalkRecord(kWalkSt, 0, kWalkN, 0x100, 0x198, 0x1006)}},
      {{{"GAP"}},
       {WalkRecord(kWalkSt, 0, 0, 0x100, 0x198, 0x2001), WalkRecord(kWalkSt, 0, 0, 0x300, 0x398, 0x2002)}},
      {{{"ALIAS"}}, {alias}},
      {{{"EMPTY"}}, {WalkRecord(kWalkSt, 0, 0, 0x100, 0x198, 0x5001)}, 0},
      {{{"LONG"}}, longRecords},
      {{{"LONGFOUND"}}, foundRecords},
  });
}

// Holds one engine over the written streets and walks it as often as a test asks. Workspace and
// pool settings made for one walk stay on the engine, so a test that changes them between walks
// has to set or clear them itself.
class BinaryWalk {
 public:
  // The false keeps the street data in memory instead of reading it on demand. The ZIP Code is
  // selected once for the walks that follow, which name their street by number only.
  BinaryWalk() : data_(BinaryWalkDirectory(), false) {
    engine.Database().SelectZipStreetHeader(kAssignmentZip);
  }

  // Prepares street s for the input and walks it; answers the binary
  // result the walk left.
  std::int32_t Walk(std::int32_t s, StreetSearchInput& input, std::int32_t threshold = 1) {
    PrepareWalk(engine, input, s, threshold);
    // The constructor performs the whole walk and leaves its outcome in the workspace; step is not
    // used afterwards. When the walk times out the exception leaves from this line, so a caller
    // then reads the result code from the workspace.
    ProcessStreetBinary step(engine, input, engine.BinaryWorkspace(), engine.CandidatePool(), engine.Database());
    return engine.BinaryWorkspace().resultCode;
  }

  BinaryMatchWorkspace& Workspace() { return engine.BinaryWorkspace(); }
  const StreetRecordCandidate& Chosen() { return engine.BinaryWorkspace().ChosenCandidate(); }

 private:
  // Declared before engine, so the written data exists when the engine is built and outlives it on
  // destruction. Swapping the two members would reverse both.
  WrittenStreetData data_;

 public:
  ZIP5 engine;
};

// One walk and what it should leave. The defaults describe a three-digit house number 150 without
// suffix or directionals and a successful result, so a row names only what differs.
struct WalkRow {
  std::string name{};
  std::int32_t street = 0;
  std::uint32_t number = 0x150;
  std::vector<std::uint8_t> suffixes{};
  std::vector<std::int32_t> pre{}, post{};
  std::int32_t threshold = 1;
  std::int32_t namesWeighed = 0;
  // Puts "15201" on the workspace's ZIP list before the walk. With two names weighed, this alone
  // turns a level-18 find of MAIN ST from result 0 into 105.
  bool zipListed = false;
  // Expected.
  std::int32_t result = 0;
  // Plain decimal, unlike the packed value in the directory; 0 when no record supplies an add-on.
  std::uint32_t addOn = 0;
  // The chosen candidate's grade, which can be set without a match: 950 MAIN ST ends with 123, yet
  // the exact ST record leaves its 18.
  std::int32_t level = 0;
  // Compared with the pool header's lastWord. MAIN has ST records with predirectionals N, S and
  // NE, so asking for any predirectional gives 3 and result 124.
  std::uint32_t ambiguity = 0;
  std::uint8_t settled = 0;
  std::uint8_t throughBase = 0;
};

// The failure codes depend on where the number lies. MAIN spans 100 to 198, so 950 is outside and
// gives 123; GAP has 100 to 198 and 300 to 398, so 250 is inside the span but in no range and
// gives 104. With no components given, MAIN's ST and AVE records both grade 12 and the first,
// 1001, is kept.
std::vector<WalkRow> WalkRows() {
  return {
      {.name = "ST finds MAIN ST", .street = kMain, .suffixes = {kWalkSt}, .addOn = 1001, .level = 18},
      {.name = "AVE finds MAIN AVE", .street = kMain, .suffixes = {kWalkAve}, .addOn = 1002, .level = 18},
      {.name = "N ST finds the N predirectional", .street = kMain, .suffixes = {kWalkSt}, .pre = {kWalkN},
       .addOn = 1003, .level = 18},
      {.name = "S ST finds the S predirectional", .street = kMain, .suffixes = {kWalkSt}, .pre = {kWalkS},
       .addOn = 1004, .level = 18},
      {.name = "ST N finds the postdirectional", .street = kMain, .suffixes = {kWalkSt}, .post = {kWalkN},
       .addOn = 1006, .level = 18},
      {.name = "N alone: the postdirectional record outranks the predirectional one", .street = kMain,
       .post = {kWalkN}, .addOn = 1006, .level = 12},
      {.name = "any predirectional: three records and no rule", .street = kMain, .suffixes = {kWalkSt},
       .pre = {kWalkAny}, .result = 124, .ambiguity = 3},
      {.name = "no components: suffixed plain records", .street = kMain, .addOn = 1001, .level = 12},
      {.name = "outside the span", .street = kMain, .number = 0x950, .suffixes = {kWalkSt}, .result = 123,
       .level = 18, .settled = 1},
      {.name = "outside the span, no exact record", .street = kMain, .number = 0x950, .suffixes = {kWalkSt},
       .pre = {kWalkE}, .result = 123},
      {.name = "in the span between the ranges", .street = kGap, .number = 0x250, .suffixes = {kWalkSt},
       .result = 104},
      {.name = "a listed level-18 record failing settles 104", .street = kGap, .number = 0x250,
       .suffixes = {kWalkSt}, .zipListed = true, .result = 104, .settled = 1},
      {.name = "a listed level-18 record while two names are weighed", .street = kMain, .suffixes = {kWalkSt},
       .namesWeighed = 2, .zipListed = true, .result = 105},
      {.name = "an unlisted level-18 record while two names are weighed", .street = kMain, .suffixes = {kWalkSt},
       .namesWeighed = 2, .addOn = 1001, .level = 18},
      {.name = "through the base record", .street = kAlias, .suffixes = {kWalkSt}, .addOn = 1001, .level = 18,
       .throughBase = 1},
      {.name = "zero records", .street = kEmpty, .suffixes = {kWalkSt}, .result = -3},
      {.name = "the 1,265th record is not examined", .street = kLong, .suffixes = {kWalkSt}, .threshold = 6,
       .result = 104},
      {.name = "the 1,264th record is", .street = kLongFound, .suffixes = {kWalkSt}, .threshold = 6, .addOn = 4002,
       .level = 18},
  };
}

TEST(ProcessStreetBinaryTest, StatusesAndChoicesOfWalkedStreets) {
  BinaryWalk walk;
  for (const WalkRow& row : WalkRows()) {
    SCOPED_TRACE(row.name);
    StreetSearchInput input = WalkInput(3, row.number, row.suffixes, row.pre, row.post);
    // The rows share one engine, so the list is emptied and namesWeighed set anew for each row;
    // otherwise a listed ZIP from one row would change the results of the next.
    walk.Workspace().zipList.clear();
    if (row.zipListed) walk.Workspace().zipList.push_back({"15201", 0});
    walk.engine.CandidatePool().namesWeighed = row.namesWeighed;
    const std::int32_t result = walk.Walk(row.street, input, row.threshold);
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(walk.Workspace().status, row.result);
    EXPECT_EQ(walk.Chosen().detail.addOn, row.addOn);
    EXPECT_EQ(walk.Chosen().grade, row.level);
    EXPECT_EQ(walk.Chosen().resolvedThroughBase, row.throughBase);
    EXPECT_EQ(walk.Workspace().level18Settled, row.settled);
    EXPECT_EQ(walk.engine.CandidatePool().header.lastWord, row.ambiguity);
    // A walk without a match must not show an assignment left by an earlier row, even where the
    // grade stays at 18.
    if (row.result != 0) {
      EXPECT_EQ(walk.Chosen().assignmentResult, 0);
    }
  }
}

// S ST fits only MAIN's fourth record, add-on 1004. The range fields show its codes: the suffix in
// firstByte, the predirectional in lowNibble2 and the postdirectional, here none, in lowNibble3.
TEST(ProcessStreetBinaryTest, AChosenCandidateCarriesItsRecordAndAssignment) {
  BinaryWalk walk;
  StreetSearchInput input = WalkInput(3, 0x150, {kWalkSt}, {kWalkS}, {});
  ASSERT_EQ(walk.Walk(kMain, input), 0);
  const StreetRecordCandidate& chosen = walk.Chosen();
  EXPECT_EQ(chosen.assignmentResult, kZip4FromRange);
  EXPECT_EQ(chosen.zip, kAssignmentZip);
  EXPECT_EQ(chosen.primaryRange.firstByte, kWalkSt);
  EXPECT_EQ(chosen.primaryRange.lowNibble2, kWalkS);
  EXPECT_EQ(chosen.primaryRange.lowNibble3, 0);
  EXPECT_EQ(chosen.notContinuationRecord, 1);
  EXPECT_EQ(walk.engine.CandidatePool().candidates[0].detail.addOn, 1004u);
}

// The time-out check answers true from its n-th call on.
int timeUpAt = 0;
// The engine takes the check as a plain function without arguments, so its counters sit at
// namespace scope and are reset before each timed walk.
int timeChecks = 0;
// With timeUpAt 3 the first two calls answer 0 and the third answers 1.
std::int32_t TimeUpAtChosenRecord() { return ++timeChecks >= timeUpAt ? 1 : 0; }

TEST(ProcessStreetBinaryTest, ATimedOutWalkThrowsAndTheNextWalkOnTheEngineAnswersNormally) {
  BinaryWalk walk;
  // Turned on so that the step timer's depth means something below. The switch names no engine,
  // hence it is turned off again at the end of the test.
  SetStepTiming(true);
  // The record wanted, ST N with add-on 1006, is the last of MAIN's six, so the time can run out
  // at the first check, midway, or as late as the sixth.
  for (const int at : {1, 3, 6}) {
    SCOPED_TRACE(at);
    timeUpAt = at;
    timeChecks = 0;
    walk.engine.lookupContext.timeoutCheck = TimeUpAtChosenRecord;
    StreetSearchInput input = WalkInput(3, 0x150, {kWalkSt}, {}, {kWalkN});
    EXPECT_THROW(walk.Walk(kMain, input), MailProcessingTimeoutException);
    // The walk stops at the first expired answer and does not ask again.
    EXPECT_EQ(timeChecks, at);
    EXPECT_EQ(walk.Workspace().resultCode, -6);
    EXPECT_EQ(walk.Workspace().status, -6);
    EXPECT_EQ(walk.Workspace().walkActive, 0);
    // Depth 0 shows that the steps begun before the exception were closed while it unwound.
    EXPECT_EQ(walk.engine.lookupContext.stepTimer.Depth(), 0);
    // Without removing the check the counter would still be past timeUpAt and the second walk
    // would time out too.
    walk.engine.lookupContext.timeoutCheck = nullptr;
    StreetSearchInput again = WalkInput(3, 0x150, {kWalkSt}, {}, {kWalkN});
    EXPECT_EQ(walk.Walk(kMain, again), 0);
    EXPECT_EQ(walk.Chosen().detail.addOn, 1006u);
    EXPECT_EQ(walk.engine.lookupContext.stepTimer.Depth(), 0);
  }
  SetStepTiming(false);
  walk.engine.lookupContext.stepTimer.Release();
}

// With the engine's own flag set and no check installed, the walk returns -6 instead of throwing,
// and the chosen candidate stays blank: add-on 0, delivery point -1. The flag is cleared by hand
// before the engine is used again.
TEST(ProcessStreetBinaryTest, AnExpiredEngineWithoutACheckEndsWithMinusSix) {
  BinaryWalk walk;
  walk.engine.lookupContext.timeExpired = 1;
  StreetSearchInput input = WalkInput(3, 0x150, {kWalkSt}, {}, {});
  EXPECT_EQ(walk.Walk(kMain, input), -6);
  EXPECT_EQ(walk.Workspace().status, -6);
  EXPECT_EQ(walk.Chosen().detail.addOn, 0u);
  EXPECT_EQ(walk.Chosen().detail.deliveryPoint, -1);
  walk.engine.lookupContext.timeExpired = 0;
  StreetSearchInput again = WalkInput(3, 0x150, {kWalkSt}, {}, {});
  EXPECT_EQ(walk.Walk(kMain, again), 0);
  EXPECT_EQ(walk.Chosen().detail.addOn, 1001u);
}

TEST(ProcessStreetBinaryTest, ARecordOfSuffixCodeSixUnderTheWatchResetsTheUnitFields) {
  testkit::DirectoryDescription d = WalkDirectory(
      {{{{"SIX"}}, {WalkRecord(6, 0, 0, 0x100, 0x198, 0x6001), WalkRecord(kWalkSt, 0, 0, 0x100, 0x198, 0x6002)}}});
  // Written once for both passes, while each pass builds a fresh engine so that the fields reset
  // by one are not seen by the other.
  WrittenStreetData data(d, false);
  for (const std::uint8_t watch : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(watch));
    ZIP5 engine;
    engine.Database().SelectZipStreetHeader(kAssignmentZip);
    StreetMatchWorkspace& street = engine.StreetWorkspace();
    street.suffixSixWatch = watch;
    // 7 here and 9 below are markers differing from the reset values -1 and 0, so an untouched
    // field can be told from a reset one.
    street.unitRangeLow = street.unitRangeHigh = street.unitRangeCount = 7;
    engine.BinaryWorkspace().unitWordPosition = 9;
    engine.BinaryWorkspace().walkWord = 9;
    // No components: the suffix-6 record is graded 12 in pass 3 with the
    // extra-suffix flag.
    StreetSearchInput input = WalkInput(3, 0x150, {}, {}, {});
    PrepareWalk(engine, input, 0);
    ProcessStreetBinary step(engine, input, engine.BinaryWorkspace(), engine.CandidatePool(), engine.Database());
    EXPECT_EQ(engine.BinaryWorkspace().resultCode, 0);
    EXPECT_EQ(street.suffixSixSeen, watch);
    EXPECT_EQ(street.unitRangeLow, watch != 0 ? -1 : 7);
    EXPECT_EQ(street.unitRangeHigh, watch != 0 ? -1 : 7);
    EXPECT_EQ(street.unitRangeCount, watch != 0 ? 0 : 7);
    EXPECT_EQ(engine.BinaryWorkspace().unitWordPosition, watch != 0 ? -1 : 9);
    EXPECT_EQ(engine.BinaryWorkspace().walkWord, watch != 0 ? 0 : 9);
  }
}

// An assignment confirmed by the input's add-on (result bit 0x80) ends
// the walk after its record; of the candidates then kept the last is
// chosen. Without the add-on the two level-12 records are equal and the
// first is chosen.
TEST(ProcessStreetBinaryTest, AnAssignmentConfirmedByTheInputsAddOnEndsTheWalkAndTheLastKeptIsChosen) {
  BinaryWalk walk;
  for (const bool confirmed : {false, true}) {
    SCOPED_TRACE(confirmed);
    AFBUF& afbuf = walk.engine.Afbuf();
    afbuf.addon_count = confirmed ? 1 : 0;
    // The bytes 0x10 and 0x02 spell 1002, the add-on of MAIN's second record. The ST record, 1001,
    // is kept first; AVE then matches the input's add-on and ends the walk, and as the last kept
    // it is chosen over ST.
    afbuf.addon_packed[0][0] = 0x10;
    afbuf.addon_packed[0][1] = 0x02;
    walk.Workspace().inputAddonCheck = confirmed ? 1 : 0;
    // No components: ST and AVE are graded 12 in pass 3; AVE holds 1002.
    StreetSearchInput input = WalkInput(3, 0x150, {}, {}, {});
    EXPECT_EQ(walk.Walk(kMain, input), 0);
    EXPECT_EQ(walk.Chosen().detail.addOn, confirmed ? 1002u : 1001u);
    EXPECT_EQ(walk.Chosen().assignmentResult, confirmed ? kZip4FromRange | kZip4InputConfirmed : kZip4FromRange);
  }
}

// One candidate whose assignment asks for further readings starts an
// exact round over the next reading (151); its result 17 does not count
// there, and the number text the round's assignment wrote goes back to
// the first reading's.
TEST(ProcessStreetBinaryTest, AnExactRoundKeepsTheCandidateAndRestoresTheNumberText) {
  BinaryWalk walk;
  for (const std::uint8_t more : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(more));
    StreetSearchInput input = WalkInput(3, 0x150, {kWalkSt}, {}, {});
    // All three readings lie in 100 to 198, so the round over 151 also finds an assignment. The
    // text must still read "150" afterwards.
    input.readings = {HouseNumberReading(3, {0x150}), HouseNumberReading(3, {0x151}), HouseNumberReading(3, {0x152})};
    input.formCount = 3;
    input.moreForms = more;
    EXPECT_EQ(walk.Walk(kMain, input), 0);
    EXPECT_EQ(walk.Chosen().detail.addOn, 1001u);
    EXPECT_EQ(std::string(input.numberText.data()), "150");
  }
}

// A status of -5 left in the workspace by the assignment ends the walk at
// the next failed record with that status.
TEST(ProcessStreetBinaryTest, AStatusOfMinusFiveEndsTheWalkAtAFailedRecord) {
  BinaryWalk walk;
  StreetSearchInput input = WalkInput(3, 0x250, {kWalkSt}, {}, {});
  PrepareWalk(walk.engine, input, kGap);
  // Set between preparing and walking to stand for the assignment that would leave it, which is
  // why Walk, having no gap there, is not used. The same input without it ends with 104.
  walk.Workspace().status = -5;
  ProcessStreetBinary step(walk.engine, input, walk.Workspace(), walk.engine.CandidatePool(), walk.engine.Database());
  EXPECT_EQ(walk.Workspace().resultCode, -5);
  EXPECT_EQ(walk.Workspace().status, -5);
}

// Cross-referenced streets: a record names a primary number whose detail
// among the base record's (record 0: 123 with add-on 4567) gives the
// add-on; the number of the input is not compared. A record naming 999
// finds no base detail.
TEST(ProcessStreetBinaryTest, ACrossReferencedStreetTakesTheAddOnOfTheBaseDetailNamingItsNumber) {
  testkit::StreetRecord base{};
  base.ranges = {{.numbers = testkit::GrossNumbers0(0x123, 0x123), .addOn = 0x4567, .frm = true}};
  // Flag 0x40 makes the street cross-referenced, as the check on the input below confirms. The
  // range's equal ends carry the one primary number the record names.
  const auto referring = [](std::uint32_t number, std::uint8_t suffix) {
    testkit::StreetRecord record{.suffix = suffix, .flags = 0x40};
    record.ranges = {{.numbers = testkit::GrossNumbers0(number, number), .flags = 0x30}};
    return record;
  };
  WrittenStreetData data(WalkDirectory({{{{"BASE"}}, {base}},
                                        {{{"XREF"}}, {referring(0x999, kWalkAve), referring(0x123, kWalkSt)}},
                                        {{{"NOBASE"}}, {referring(0x999, kWalkSt)}}}),
                         false);
  // In XREF the AVE record names 999 and has no base detail. Asking for AVE therefore falls to the
  // ST record naming 123, which gives 4567 at grade 6 instead of 18. NOBASE has only a record
  // naming 999, so nothing is chosen and the result is 104.
  const struct {
    std::int32_t street;
    std::vector<std::uint8_t> suffixes;
    std::int32_t result;
    std::uint32_t addOn;
    std::int32_t level;
  } cases[] = {{1, {kWalkSt}, 0, 4567, 18}, {1, {kWalkAve}, 0, 4567, 6}, {2, {kWalkSt}, 104, 0, 0}};
  for (const auto& c : cases) {
    // Street and suffix code together tell the cases apart, since two of them walk the same
    // street.
    SCOPED_TRACE(c.street * 100 + c.suffixes[0]);
    ZIP5 engine;
    engine.Database().SelectZipStreetHeader(kAssignmentZip);
    StreetSearchInput input = WalkInput(3, 0x150, c.suffixes, {}, {});
    ASSERT_EQ(PrepareWalk(engine, input, c.street), 0);
    ASSERT_EQ(input.crossReferencedStreet, 1);
    ProcessStreetBinary step(engine, input, engine.BinaryWorkspace(), engine.CandidatePool(), engine.Database());
    const StreetRecordCandidate& chosen = engine.BinaryWorkspace().ChosenCandidate();
    EXPECT_EQ(engine.BinaryWorkspace().resultCode, c.result);
    EXPECT_EQ(chosen.detail.addOn, c.addOn);
    EXPECT_EQ(chosen.grade, c.level);
    EXPECT_EQ(chosen.crossReferencedStreet, c.result == 0 ? 1 : 0);
  }
}

}  // namespace binary_walk
}  // namespace tarnwicktest
