// The room step of default (high-rise) records: the add-on from an add-on
// written in the input, from the unit designator, from the list's default
// entry, or only the default mark; and the add-on span of a room entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup_fixtures.h"
#include "secondary_block_fixture.h"
#include "street/assignment/zip4_assignment.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "zip4_assignment_fixture.h"

namespace tarnwicktest {
namespace {

testkit::StreetRecord RoomRecord(std::vector<testkit::StreetHoldout> holdouts, bool extension = false) {
  testkit::StreetGrossRange range{.numbers = testkit::GrossNumbers0(0x100, 0x198), .frm = true};
  range.holdouts = std::move(holdouts);
  if (extension) range.extensionBytes = testkit::RangeExtension(1, 20);
  testkit::StreetRecord record{};
  record.ranges = {range};
  return record;
}

// Street 0: a designator entry (5) and the default entry, second.
// Street 1: a firm entry only. Street 2: the same with an extension.
// Street 3: the default entry first, with its range end.
testkit::DirectoryDescription RoomStreets() {
  return AssignmentDirectory({RoomRecord({{.addOn = 0x0401, .designator = 5}, {.addOn = 0x0400}}),
                              RoomRecord({{.addOn = 0x0402, .firm = true}}),
                              RoomRecord({{.addOn = 0x0402, .firm = true}}, true),
                              RoomRecord({{.addOn = 0x0400, .addOnHigh = 0x0410}})});
}

TEST(RoomAssignmentTest, DesignatorDefaultInputAddonAndTheDefaultMark) {
  const struct {
    std::int32_t street;
    std::int32_t designator;
    bool inputAddon;  // option 63 with the input's add-on 0402
    bool rematch;
    int code;
    std::uint32_t addOn;
    std::uint8_t defaultFlag, designatorFlag, inputConfirmed, noRoom;
    std::size_t queued;
  } cases[] = {
      {0, 0, false, false, kZip4FromDefault, 400, 1, 0, 0, 0, 1},
      {0, 5, false, false, kZip4FromRoomList, 401, 0, 1, 0, 0, 0},
      {0, 6, false, false, kZip4FromDefault, 400, 1, 0, 0, 0, 1},  // no such designator
      {1, 0, true, false, kZip4RoomConfirmed, 402, 0, 0, 1, 0, 0},
      {1, 0, false, false, kNoZip4, 0, 0, 0, 0, 1, 1},   // nothing: the list is queued
      {1, 0, false, true, kNoZip4, 0, 0, 0, 0, 0, 0},    // a rematch pass takes no default
      {0, 0, false, true, kNoZip4, 0, 0, 0, 0, 0, 0},
      // The default mark alone; the first entry carries an add-on, so the
      // list is not marked as giving none.
      {2, 0, false, false, kZip4FromDefault, 10000, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    AssignmentStreets streets(RoomStreets(), c.inputAddon ? std::initializer_list<Option>{Option::kInputAddOnRules}
                                                          : std::initializer_list<Option>{});
    LookupResult result;
    result.pipeline.secondPass = c.rematch ? 1 : 0;
    streets.engine.lookupContext.currentResult = &result;
    streets.engine.BinaryWorkspace().designatorCode = c.designator;
    if (c.inputAddon) {
      streets.engine.Afbuf().addon_count = 1;
      streets.engine.Afbuf().addon_packed[0][0] = 0x04;
      streets.engine.Afbuf().addon_packed[0][1] = 0x02;
    }
    StreetRecordDetail detail;
    StreetSearchInput input = HouseNumberInput(3, 0x123);
    EXPECT_EQ(streets.Assign(c.street, detail, input), c.code) << c.street << " " << c.designator;
    EXPECT_EQ(detail.addOn, c.addOn) << c.street << " " << c.designator;
    EXPECT_EQ(detail.defaultFlag, c.defaultFlag) << c.street << " " << c.designator;
    EXPECT_EQ(detail.designatorFlag, c.designatorFlag) << c.street << " " << c.designator;
    EXPECT_EQ(detail.inputConfirmed, c.inputConfirmed) << c.street << " " << c.designator;
    EXPECT_EQ(detail.noRoom, c.noRoom) << c.street << " " << c.designator;
    EXPECT_EQ(result.pendingRoomLists.size(), c.queued) << c.street << " " << c.designator;
    if (c.addOn > 0 && c.addOn < 10000) {
      EXPECT_EQ(detail.roomDeliveryPoint, c.inputConfirmed != 0 ? -1 : 99) << c.street;
    }
  }
}

TEST(RoomAssignmentTest, TheAddonSpanReachesTheRangeEndOfAnyFoundEntry) {
  AssignmentStreets streets(RoomStreets());
  StreetRecordDetail detail;
  StreetSearchInput input = HouseNumberInput(3, 0x123);
  ASSERT_EQ(streets.Assign(3, detail, input), kZip4FromDefault);
  EXPECT_EQ(detail.addOn, 400u);
  std::int32_t count = 0;
  const std::uint8_t* list = streets.engine.Database().GetStreetRecordSlot(streets.Entry(3), count);
  ASSERT_EQ(count, 1);
  const struct {
    std::int32_t index;
    std::int32_t high;
  } cases[] = {{0, 410}, {-1, 777}};
  for (const auto& c : cases) {
    streets.engine.Zip4Assignment().SetRoomAddonRange(list, detail, 777, c.index);
    EXPECT_EQ(detail.addOnLow, 777);
    EXPECT_EQ(detail.addOnHigh, c.high);
  }
}

TEST(RoomAssignmentTest, TheWalkOfTheSecondaryRangesGivesTheRoomAddon) {
  // A unit range 0100-0199 beside the default entry.
  testkit::DirectoryDescription d = AssignmentDirectory(
      {RoomRecord({{.addOn = 0x0101, .secondaryLow = "0100", .secondaryHigh = "0199"}, {.addOn = 0x0400}})});
  // Option 35: the walk collects the matched records.
  AssignmentStreets streets(d, {Option::kSuffixAndUnitRules});
  const struct {
    const char* unit;
    int code;
    std::uint32_t addOn;
    std::uint8_t defaultFlag;
    // The unit's delivery point as the walk read it (unit 150: 25 for the
    // hundreds, 0 for 50); the default entry's is 99.
    std::int32_t roomDeliveryPoint;
  } cases[] = {{"0150", kZip4FromRoomList, 101, 0, 25},
               {"0113", kZip4FromRoomList, 101, 0, 38},
               {"0250", kZip4FromDefault, 400, 1, 99},
               {nullptr, kZip4FromDefault, 400, 1, 99}};
  for (const auto& c : cases) {
    LookupResult result;
    streets.engine.lookupContext.currentResult = &result;
    streets.engine.CandidateMatcher().choices.clear();
    if (c.unit != nullptr) streets.engine.CandidateMatcher().choices = {SecondaryReading(c.unit)};
    StreetRecordDetail detail;
    StreetSearchInput input = HouseNumberInput(3, 0x123);
    EXPECT_EQ(streets.Assign(0, detail, input), c.code) << (c.unit != nullptr ? c.unit : "none");
    EXPECT_EQ(detail.addOn, c.addOn);
    EXPECT_EQ(detail.defaultFlag, c.defaultFlag);
    EXPECT_EQ(detail.roomDeliveryPoint, c.roomDeliveryPoint) << (c.unit != nullptr ? c.unit : "none");
    streets.engine.lookupContext.currentResult = nullptr;
  }
}

// A building whose every add-on entry carries one code registers its
// default on the room step's street candidate (ZIP Code, code as stored,
// both marks) when the record has its extension, the ZIP Code is on file,
// no unit reading is held and the address did not come parsed.
TEST(RoomAssignmentTest, ABuildingOfOneCodeRegistersItsDefaultOnTheStreetCandidate) {
  testkit::DirectoryDescription d = RoomStreets();
  // Street 4: two firm entries with different codes, with an extension.
  d.zips[0].streets->block->streets.push_back(
      {{{"S4"}}, {RoomRecord({{.addOn = 0x0402, .firm = true}, {.addOn = 0x0403, .firm = true}}, true)}});
  AssignmentStreets streets(d);
  const struct {
    std::int32_t street;
    bool parsed;
    const char* unit;  // a unit reading held by the matcher
    std::int32_t zip;
    std::uint32_t code;
  } cases[] = {
      {2, false, nullptr, kAssignmentZip, 0x0402},
      {2, true, nullptr, 0, 0},      // the address came parsed
      {2, false, "0150", 0, 0},      // a unit reading is held
      {1, false, nullptr, 0, 0},     // no extension
      {4, false, nullptr, 0, 0},     // the codes differ
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.street) + (c.parsed ? " parsed" : "") + (c.unit != nullptr ? " unit" : ""));
    LookupResult result;
    result.componentFlag = c.parsed ? 1 : 0;
    streets.engine.lookupContext.currentResult = &result;
    streets.engine.BinaryWorkspace().roomDefaultMark = 0;
    streets.engine.CandidateMatcher().choices.clear();
    if (c.unit != nullptr) streets.engine.CandidateMatcher().choices = {SecondaryReading(c.unit)};
    StreetRecordDetail detail;
    StreetSearchInput input = HouseNumberInput(3, 0x123);
    streets.Assign(c.street, detail, input);
    EXPECT_EQ(detail.candidate.zip, c.zip);
    EXPECT_EQ(detail.candidate.addOnCode, c.code);
    EXPECT_EQ(detail.candidate.isDefault, c.zip != 0 ? 1 : 0);
    EXPECT_EQ(detail.candidate.addOnFlag, c.zip != 0 ? 1 : 0);
    streets.engine.lookupContext.currentResult = nullptr;
  }
}

// A unit reading the walk does not find leaves the building's default mark
// (add-on 10000) unless the input word at the unit's position names a unit
// (a number, or a known word).
TEST(RoomAssignmentTest, TheDefaultMarkStaysOffWhenTheUnitWordIsNamed) {
  testkit::DirectoryDescription d =
      AssignmentDirectory({RoomRecord({{.addOn = 0x0101, .secondaryLow = "0100", .secondaryHigh = "0199"}}, true)});
  AssignmentStreets streets(d);
  auto table = std::make_unique<InputTextTable>();
  table->positionCount = 8;
  table->positions[3].group = 1;
  table->positions[3].word = 0;
  WordAlternative& word = table->groups[1].words[0];
  word.length = 2;
  streets.engine.Afbuf().text_table = table.get();
  const struct {
    std::int32_t position;
    int kind;
    int lexiconCount;
    int code;
    std::uint32_t addOn;
  } cases[] = {
      {-1, kWordDigits, 0, kZip4FromDefault, 10000},  // no unit word located
      {3, kWordDigits, 0, kNoZip4, 0},                // a number
      {3, kWordLetters, 2, kNoZip4, 0},               // a known word
      {3, kWordLetters, 0, kZip4FromDefault, 10000},  // an unknown word
      {9, kWordDigits, 0, kZip4FromDefault, 10000},   // past the positions in use
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + " " + std::to_string(c.kind) + " " + std::to_string(c.lexiconCount));
    word.kind = c.kind;
    word.lexiconCount = c.lexiconCount;
    LookupResult result;
    streets.engine.lookupContext.currentResult = &result;
    streets.engine.BinaryWorkspace().roomDefaultMark = 0;
    streets.engine.BinaryWorkspace().unitWordPosition = c.position;
    streets.engine.CandidateMatcher().choices = {SecondaryReading("0250")};
    StreetRecordDetail detail;
    StreetSearchInput input = HouseNumberInput(3, 0x123);
    EXPECT_EQ(streets.Assign(0, detail, input), c.code);
    EXPECT_EQ(detail.addOn, c.addOn);
    streets.engine.lookupContext.currentResult = nullptr;
  }
  streets.engine.Afbuf().text_table = nullptr;
}

// A building whose floors are unit ranges of its number's own range, on a
// street whose range also holds the number: the unit's floor answers for
// it when the secondary walk collects its matches (option 35, which every
// profile sets); without it only an add-on written in the input confirms a
// floor, so the unit gets none.
TEST(RoomAssignmentTest, AFloorOfTheBuildingAnswersForItsUnitOverTheStreetRange) {
  testkit::StreetGrossRange street{.numbers = testkit::GrossNumbers0(0x100, 0x198), .addOn = 0x0002};
  testkit::StreetGrossRange building{.numbers = testkit::GrossNumbers0(0x150, 0x150), .frm = true};
  building.holdouts = {{.addOn = 0x0037, .secondaryLow = "101", .secondaryHigh = "120"},
                       {.addOn = 0x0038, .secondaryLow = "201", .secondaryHigh = "220"},
                       {.addOn = 0x0039, .secondaryLow = "301", .secondaryHigh = "320"}};
  testkit::StreetRecord record{};
  record.ranges = {street, building};
  AssignmentStreets streets(AssignmentDirectory({record}));
  const struct {
    const char* unit;
    std::uint8_t collect;
    int code;
    std::uint32_t addOn;
  } cases[] = {
      {"117", 1, kZip4FromRoomList, 37},
      {"218", 1, kZip4FromRoomList, 38},
      {"301", 1, kZip4FromRoomList, 39},
      {"117", 0, kNoZip4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + (c.collect != 0 ? " collected" : ""));
    const OptionScope collect(Option::kSuffixAndUnitRules, c.collect);
    LookupResult result;
    streets.engine.lookupContext.currentResult = &result;
    streets.engine.CandidateMatcher().choices = {SecondaryReading(c.unit)};
    StreetRecordDetail detail;
    StreetSearchInput input = HouseNumberInput(3, 0x150);
    EXPECT_EQ(streets.Assign(0, detail, input), c.code);
    EXPECT_EQ(detail.addOn, c.addOn);
    streets.engine.lookupContext.currentResult = nullptr;
  }
}

}  // namespace
}  // namespace tarnwicktest
