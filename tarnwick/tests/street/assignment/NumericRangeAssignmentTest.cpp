// The ZIP+4 assignment over numeric ranges: parity, lists that end the
// walk, fraction marks, conflicting add-ons of two list entries, default
// records, marker codes and add-ons confirmed by the input.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/open/directory_data.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "result/inquiry/address_record.h"
#include "street/assignment/zip4_assignment.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/street_record_candidate.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/ranges/range_entries.h"
#include "zip4_assignment_fixture.h"

namespace tarnwicktest {
namespace {

testkit::StreetGrossRange Range0(std::uint32_t low, std::uint32_t high, std::uint16_t addOn, std::uint8_t flags) {
  return {.numbers = testkit::GrossNumbers0(low, high), .addOn = addOn, .flags = flags};
}

testkit::StreetRecord Record(std::uint8_t type, std::vector<testkit::StreetGrossRange> ranges) {
  testkit::StreetRecord record{};
  record.grossType = type;
  record.ranges = std::move(ranges);
  return record;
}

// Street 0: 100-198 odd side, add-on 0101. Street 1: 100-198 both sides
// with a list, then 40-60. Street 2: 100-198 both sides without a list,
// then 40-60. Street 3: type 3, 12 with a fraction mark to 14. Street 4:
// code 12E4 (a marker). Street 5: a default record without list.
// Street 6: 100-198 per number (0x14) from 0100. Street 7: 0-60 (0900).
testkit::DirectoryDescription NumericStreets() {
  testkit::StreetGrossRange listed = Range0(0x100, 0x198, 0, 0x02);
  listed.subRanges = {{0x100, 0x198, 0x30, 0, 0x50}};
  testkit::StreetGrossRange room = Range0(0x100, 0x198, 0x0300, 0);
  room.frm = true;
  return AssignmentDirectory(
      {Record(0, {Range0(0x100, 0x198, 0x0101, 0x10)}),
       Record(0, {listed, Range0(0x40, 0x60, 0x0200, 0x30)}),
       Record(0, {Range0(0x100, 0x198, 0x0101, 0x30), Range0(0x40, 0x60, 0x0200, 0x30)}),
       Record(3, {{.numbers = testkit::GrossNumbers3(1, 0x12, 0, 0x14), .addOn = 0x0700, .flags = 0x30}}),
       Record(0, {Range0(0x100, 0x198, 0x12E4, 0x30)}), Record(0, {room}),
       Record(0, {Range0(0x100, 0x198, 0x0100, 0x14)}), Record(0, {Range0(0, 0x60, 0x0900, 0x30)})});
}

TEST(NumericRangeAssignmentTest, RangesByParityListsFractionsMarkersAndDefaults) {
  AssignmentStreets streets(NumericStreets());
  LookupResult result;
  streets.engine.lookupContext.currentResult = &result;
  const struct {
    std::int32_t street;
    std::int32_t digits;
    std::uint32_t number;
    bool fraction;
    int code;
    std::uint32_t addOn;
    std::int32_t deliveryPoint;
    std::int32_t nextForm;  // the cursor's next form (from current 0, preset 9)
  } cases[] = {
      {0, 3, 0x123, false, kZip4FromRange, 101, 23, 9},
      {0, 3, 0x124, false, kNoZip4, 0, -1, 1},   // odd side only
      {1, 2, 0x50, false, kNoZip4, 0, -1, 1},    // below a listed entry: the walk stops
      {2, 2, 0x50, false, kZip4FromRange, 200, 50, 9},  // below an entry without list: it goes on
      {1, 3, 0x150, false, kZip4FromRange, 250, 50, 9},  // from the list: high digits 02, low 50
      {3, 2, 0x12, false, kNoZip4, 0, -1, 1},    // 12 carries a fraction mark
      {3, 2, 0x12, true, kZip4FromRange, 700, 12, 9},   // 12 1/2
      {4, 3, 0x123, false, kZip4FromRange, kMarkerAddon, 23, 9},
      {5, 3, 0x123, false, kZip4FromDefault, 300, -1, 9},
      {6, 3, 0x123, false, kZip4FromRange, 100, 23, 9},
      {6, 3, 0x124, false, kZip4FromRange, 101, 24, 9},
  };
  for (const auto& c : cases) {
    StreetRecordDetail detail;
    StreetSearchInput input = HouseNumberInput(c.digits, c.number);
    if (c.fraction) {
      input.fractionWord = 1;
      input.fractionText = "1/2";
    }
    NumberFormCursor cursor{.next = 9};
    result.markerValue = 0;
    EXPECT_EQ(streets.Assign(c.street, detail, input, &cursor), c.code) << c.street << " " << std::hex << c.number;
    EXPECT_EQ(detail.addOn, c.addOn) << c.street << " " << std::hex << c.number;
    if (c.code == kZip4FromRange) {
      EXPECT_EQ(detail.deliveryPoint, c.deliveryPoint) << c.street;
    }
    EXPECT_EQ(cursor.next, c.nextForm) << c.street << " " << std::hex << c.number;
  }
  // No forms counted, or an input without a number: nothing is assigned.
  StreetSearchInput uncounted = HouseNumberInput(3, 0x123);
  uncounted.formCount = 0;
  StreetRecordDetail none;
  EXPECT_EQ(streets.Assign(0, none, uncounted), kNoZip4);
  StreetSearchInput zero = HouseNumberInput(1, 0);
  EXPECT_EQ(streets.Assign(7, none, zero), kZip4FromRange);
  EXPECT_EQ(none.addOn, 900u);
  StreetRecordDetail absentDetail;
  StreetSearchInput absent = HouseNumberInput(1, 0);
  absent.numberAbsent = 1;
  EXPECT_EQ(streets.Assign(7, absentDetail, absent), kNoZip4);
  EXPECT_EQ(absentDetail.addOn, 0u);
  // The marker's value went to the result; the default record's list was
  // queued, and its room delivery point is 99.
  StreetRecordDetail detail;
  StreetSearchInput input = HouseNumberInput(3, 0x123);
  EXPECT_EQ(streets.Assign(4, detail, input), kZip4FromRange);
  EXPECT_EQ(result.markerValue, 12);
  result.pendingRoomLists.clear();
  EXPECT_EQ(streets.Assign(5, detail, input), kZip4FromDefault);
  EXPECT_EQ(detail.defaultFlag, 1);
  EXPECT_EQ(detail.roomDeliveryPoint, 99);
  ASSERT_EQ(result.pendingRoomLists.size(), 1u);
  EXPECT_EQ(result.pendingRoomLists[0].zip, kAssignmentZip);
}

TEST(NumericRangeAssignmentTest, TheMatchedRangeIsPrintedAndTheNumberWritten) {
  AssignmentStreets streets(NumericStreets());
  StreetRecordDetail detail;
  StreetSearchInput input = HouseNumberInput(3, 0x123);
  input.fractionWord = 2;
  input.fractionText = "1/2";
  ASSERT_EQ(streets.Assign(6, detail, input), kZip4FromRange);
  const BinaryMatchWorkspace& workspace = streets.engine.BinaryWorkspace();
  EXPECT_STREQ(workspace.matchedLow.data(), "101");  // narrowed to the odd side
  EXPECT_STREQ(workspace.matchedHigh.data(), "197");
  EXPECT_STREQ(input.numberText.data(), "123 1/2");
  EXPECT_EQ(streets.engine.CandidatePool().matchCount, 1);
  // From a list the ends keep the entry's thousands and take the list's
  // last three digits.
  StreetSearchInput listed = HouseNumberInput(3, 0x150);
  ASSERT_EQ(streets.Assign(1, detail, listed), kZip4FromRange);
  EXPECT_STREQ(workspace.matchedLow.data(), "100");
  EXPECT_STREQ(workspace.matchedHigh.data(), "198");
  EXPECT_STREQ(listed.numberText.data(), "150");
}

TEST(NumericRangeAssignmentTest, RangeInformationListsTheStreetAndTheRangesLookedAt) {
  AssignmentStreets streets(NumericStreets());
  StreetRecordCandidate candidate;
  StreetRecordDetail detail;
  StreetSearchInput listed = HouseNumberInput(3, 0x150);
  // Switched off, nothing is kept.
  ASSERT_EQ(streets.Assign(1, detail, listed, nullptr, &candidate), kZip4FromRange);
  EXPECT_EQ(streets.engine.lookupContext.rangeRecords, nullptr);

  // A detail that already holds the same add-on and delivery point counts
  // the range as the same address again.
  EXPECT_EQ(streets.Assign(1, detail, listed, nullptr, &candidate), kNoZip4);
  streets.engine.lookupContext.rangeRecords = std::make_shared<vqm::AddressRecordList>();
  StreetRecordDetail fresh;
  ASSERT_EQ(streets.Assign(1, fresh, listed, nullptr, &candidate), kZip4FromRange);
  StreetRecordDetail room;
  StreetSearchInput number = HouseNumberInput(3, 0x123);
  LookupResult result;
  result.pipeline.secondPass = 1;  // the default record goes through the room step
  streets.engine.lookupContext.currentResult = &result;
  streets.Assign(5, room, number, nullptr, &candidate);
  streets.engine.lookupContext.currentResult = nullptr;
  const vqm::AddressRecordList& list = *streets.engine.lookupContext.rangeRecords;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->zip, kAssignmentZip);
  ASSERT_EQ(list[0]->ranges.size(), 1u);
  EXPECT_EQ(list[0]->ranges[0].rangeKind, 0x30);
  EXPECT_EQ(list[0]->ranges[0].highText, "198");
  EXPECT_EQ(list[0]->ranges[0].lowText, "100");
  EXPECT_EQ(list[0]->ranges[0].value1, 250);
  ASSERT_EQ(list[1]->ranges.size(), 1u);
  EXPECT_EQ(list[1]->ranges[0].rangeKind, 0);
  EXPECT_EQ(list[1]->ranges[0].highText, "");
  EXPECT_EQ(list[1]->ranges[0].lowText, "123");
}

// Record 0: the base, 123 with add-on 4567 (naming its number). Record 1:
// a two-slot record of 100-198 (0101), whose second slot, record 2,
// refers to 123: any number in the range takes the second slot's code.
testkit::DirectoryDescription TwoSlotStreets() {
  testkit::StreetGrossRange named = Range0(0x123, 0x123, 0x4567, 0);
  named.frm = true;
  testkit::StreetRecord twoSlot = Record(0, {Range0(0x100, 0x198, 0x0101, 0x30)});
  twoSlot.suffix = 1;
  twoSlot.flags = 0x10;
  testkit::StreetRecord second = Record(0, {Range0(0x123, 0x123, 0, 0x30)});
  second.suffix = 2;
  second.flags = 0x40;
  return AssignmentDirectory({Record(0, {named}), twoSlot, second});
}

TEST(NumericRangeAssignmentTest, ATwoSlotRecordsSecondSlotAnswersForTheNumber) {
  AssignmentStreets streets(TwoSlotStreets());
  const struct {
    std::uint32_t number;
    int code;
    std::uint32_t addOn;
  } cases[] = {{0x123, kZip4FromDefault, 4567}, {0x125, kZip4FromDefault, 4567}, {0x250, kNoZip4, 0}};
  for (const auto& c : cases) {
    streets.engine.BinaryWorkspace().ChosenCandidate().assignmentResult = 0;
    StreetRecordDetail detail;
    StreetSearchInput input = HouseNumberInput(3, c.number);
    EXPECT_EQ(streets.Assign(1, detail, input), c.code) << std::hex << c.number;
    EXPECT_EQ(detail.addOn, c.addOn) << std::hex << c.number;
  }
  EXPECT_EQ(streets.engine.BinaryWorkspace().ChosenCandidate().detail.addOn, 4567u);
}

// The number's other readings as choices of the candidate matcher: added
// while a reading is tried (a simple choice into an empty matcher, a
// record choice joined to those held), taken back when the reading gives
// a range add-on or nothing, kept when it gives another result; a held
// choice of digits sends a three-form number to its next reading.
TEST(NumericRangeAssignmentTest, OtherReadingsOfTheNumberAreMatcherChoicesWhileTried) {
  AssignmentStreets streets(NumericStreets());
  const struct {
    const char* name;
    std::int32_t street;
    std::vector<std::uint32_t> forms;  // three-digit readings, except a two-digit second one
    std::int32_t round;
    const char* held;                   // a choice in the matcher before, or none
    int code;
    std::vector<std::string> after;     // the matcher's choices after
    std::int32_t next;                  // the cursor's next form
  } cases[] = {
      {"two forms, range add-on", 2, {0x123, 0x12}, 0, nullptr, kZip4FromRange, {}, 0},
      {"two forms, nothing", 2, {0x250, 0x12}, 0, nullptr, kNoZip4, {}, 1},
      {"default of the last form, empty", 5, {0x123, 0x12, 0x150}, 2, nullptr, kZip4FromDefault, {"12"}, 0},
      {"default of the last form, held", 5, {0x123, 0x12, 0x150}, 2, "MAIN", kZip4FromDefault, {"MAIN", "MAIN12"}, 0},
      {"range add-on of the last form", 2, {0x123, 0x12, 0x150}, 2, "MAIN", kZip4FromRange, {"MAIN"}, 0},
      {"three forms, a choice of digits", 2, {0x123, 0x12, 0x150}, 0, "12", kNoZip4, {"12"}, 1},
      {"three forms, a choice of letters", 2, {0x123, 0x12, 0x150}, 0, "MAIN", kZip4FromRange, {"MAIN"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StreetCandidateMatcher& matcher = streets.engine.CandidateMatcher();
    matcher.ClearCandidates();
    if (c.held != nullptr) {
      StreetChoice held;
      held.text = c.held;
      held.length = static_cast<std::int32_t>(held.text.size());
      matcher.choices.push_back(held);
    }
    StreetSearchInput input;
    for (std::size_t f = 0; f < c.forms.size(); ++f)
      input.readings.push_back(HouseNumberReading(f == 1 ? 2 : 3, {c.forms[f]}));
    input.formCount = static_cast<std::int32_t>(c.forms.size());
    NumberFormCursor cursor;
    cursor.round = c.round;
    cursor.current = c.round;
    StreetRecordDetail detail;
    EXPECT_EQ(streets.Assign(c.street, detail, input, &cursor), c.code);
    std::vector<std::string> after;
    for (const StreetChoice& choice : matcher.choices) after.push_back(choice.text);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(cursor.next, c.next);
  }
  streets.engine.CandidateMatcher().ClearCandidates();
}

// An add-on taken through a second slot is marked unconfirmed (the
// candidate's high-rise confirmation flag, and its pool copy's) in a
// directory of format version 5, and in version 6 when no alias record of
// the ZIP+4 confirms it; a number outside the range marks nothing.
TEST(NumericRangeAssignmentTest, ASecondSlotsAddonWithoutAnAliasRecordIsUnconfirmed) {
  AssignmentStreets streets(TwoSlotStreets());
  const struct {
    std::int8_t version;
    std::uint32_t number;
    std::uint8_t mark;
  } cases[] = {{5, 0x125, 1}, {6, 0x125, 1}, {6, 0x250, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + " " + std::to_string(c.number));
    directoryData.formatVersion = c.version;
    streets.engine.BinaryWorkspace().ChosenCandidate().assignmentResult = 0;
    streets.engine.BinaryWorkspace().aliasRecordNumber = 0;
    StreetRecordCandidate& pooled = streets.engine.CandidatePool().candidates[0];
    pooled = StreetRecordCandidate();
    StreetRecordCandidate candidate;
    candidate.primaryRange.recordPointer = streets.Record(1);
    candidate.primaryRange.number = 1;
    std::int32_t index = 1;
    std::uint8_t moreForms = 0;
    StreetRecordDetail detail;
    StreetSearchInput input = HouseNumberInput(3, c.number);
    streets.engine.Zip4Assignment().AssignZip4(streets.Record(1), detail, input, moreForms, &index, nullptr,
                                               &candidate);
    EXPECT_EQ(candidate.AssignmentMark(), c.mark);
    EXPECT_EQ(pooled.AssignmentMark(), c.mark);
    EXPECT_EQ(streets.engine.BinaryWorkspace().aliasRecordNumber, 0);
  }
}

// Two list entries holding 123 give 0101 and 0102.
testkit::DirectoryDescription ConflictStreets(std::vector<testkit::CarrierRouteEntry> routes) {
  testkit::StreetGrossRange listed = Range0(0x100, 0x198, 0, 0x01);
  listed.subRanges = {{0x100, 0x198, 0x30, 0, 0x01}, {0x121, 0x125, 0x30, 0, 0x02}};
  return AssignmentDirectory({Record(0, {listed})}, std::move(routes));
}

TEST(NumericRangeAssignmentTest, ConflictingAddonsAreKeptLowerClearedOrListed) {
  const struct {
    std::vector<testkit::CarrierRouteEntry> routes;
    bool listed;  // option 34 with DPV
    std::uint32_t addOn;
    std::int32_t matchCount;
    std::size_t alternatives;
  } cases[] = {
      {{{100, 199, 7}}, false, 101, 1, 0},             // one route: the lower is kept
      {{{101, 101, 7}, {102, 102, 8}}, false, 0, 2, 0},  // two routes: neither
      {{{101, 101, 7}, {102, 102, 8}}, true, 102, 1, 2},  // listed for DPV: the later
  };
  for (const auto& c : cases) {
    AssignmentStreets streets(ConflictStreets(c.routes), c.listed ? std::initializer_list<Option>{Option::kDpv}
                                                                   : std::initializer_list<Option>{});
    streets.engine.lookupContext.dpvThisCall = 1;
    StreetRecordDetail detail;
    StreetSearchInput input = HouseNumberInput(3, 0x123);
    EXPECT_EQ(streets.Assign(0, detail, input), kZip4FromRange) << c.listed;
    EXPECT_EQ(detail.addOn, c.addOn) << c.listed;
    EXPECT_EQ(streets.engine.CandidatePool().matchCount, c.matchCount) << c.listed;
    ASSERT_EQ(detail.addOnAlternatives.size(), c.alternatives);
    if (c.alternatives == 2) {
      EXPECT_EQ(detail.addOnAlternatives.front(), std::make_pair(std::int32_t{101}, std::string("123")));
      EXPECT_EQ(detail.addOnAlternatives.back(), std::make_pair(std::int32_t{102}, std::string("123")));
    }
  }
}

TEST(NumericRangeAssignmentTest, AnAddonReadFromTheInputConfirmsTheAssignment) {
  AssignmentStreets streets(NumericStreets());
  const struct {
    std::uint8_t packed[2];
    int code;
  } cases[] = {{{0x01, 0x01}, kZip4FromRange | kZip4InputConfirmed},
               {{0x01, 0xF1}, kZip4FromRange | kZip4InputConfirmed},
               {{0x01, 0x02}, kZip4FromRange}};
  for (const auto& c : cases) {
    streets.engine.Afbuf().addon_count = 1;
    streets.engine.Afbuf().addon_packed[0][0] = c.packed[0];
    streets.engine.Afbuf().addon_packed[0][1] = c.packed[1];
    streets.engine.BinaryWorkspace().inputAddonCheck = 0;
    StreetRecordDetail detail;
    StreetSearchInput input = HouseNumberInput(3, 0x123);
    EXPECT_EQ(streets.Assign(0, detail, input), c.code) << std::hex << int{c.packed[1]};
    EXPECT_EQ(detail.addOn, 101u);
  }
}

}  // namespace
}  // namespace tarnwicktest

namespace tarnwicktest {
namespace {

// The texts of the matcher's choices, in order.
std::vector<std::string> ChoiceTexts(ZIP5& engine) {
  std::vector<std::string> texts;
  for (const StreetChoice& c : engine.CandidateMatcher().choices) texts.push_back(c.text);
  return texts;
}

// The other reading of the number goes to the street-candidate matcher
// while the ranges are tried, and comes back out unless the assignment
// keeps it: a range match or no match takes it back, a default record's
// answer for a later form keeps it. The matched mark is cleared first.
TEST(NumericRangeAssignmentTest, TheOtherReadingIsAMatcherChoiceWhileTheRangesAreTried) {
  AssignmentStreets streets(NumericStreets());
  LookupResult result;
  streets.engine.lookupContext.currentResult = &result;
  StreetChoice held;
  held.text = "A";
  held.length = 1;
  const struct {
    const char* name;
    std::int32_t street;
    std::uint32_t number;  // form 0 (three digits); form 1 is 145, form 2 is 6
    std::int32_t forms;
    std::int32_t form;  // the form the cursor asks for
    bool holding;       // the matcher holds the choice "A" before
    std::uint8_t moreForms;
    int code;
    std::vector<std::string> after;
  } cases[] = {
      {"form 0 matched: the simple choice is taken back", 0, 0x123, 2, 0, false, 0, kZip4FromRange, {}},
      {"form 0 unmatched: taken back", 0, 0x124, 2, 0, false, 0, kNoZip4, {}},
      {"form 0 matched: the record choice is taken back", 0, 0x123, 2, 0, true, 0, kZip4FromRange, {"A"}},
      {"form 1 on a default record keeps the record choice", 5, 0x123, 3, 1, true, 1, kZip4FromDefault,
       {"A", "A6"}},
      {"form 2 unmatched: the simple choice is taken back", 0, 0x123, 3, 2, false, 0, kNoZip4, {}},
      // A single form: nothing is fed.
      {"one form", 0, 0x123, 1, 0, true, 0, kZip4FromRange, {"A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StreetCandidateMatcher& matcher = streets.engine.CandidateMatcher();
    matcher.choices.clear();
    if (c.holding) matcher.choices.push_back(held);
    matcher.choiceMatched = 1;
    matcher.simpleRecordAdded = matcher.extendedByRecord = 0;
    StreetSearchInput input = HouseNumberInput(3, c.number);
    input.readings.push_back(HouseNumberReading(3, {0x145}));
    input.readings.push_back(HouseNumberReading(1, {0x6}));
    input.formCount = c.forms;
    input.moreForms = c.moreForms;
    NumberFormCursor cursor{.round = c.form};
    StreetRecordDetail detail;
    EXPECT_EQ(streets.Assign(c.street, detail, input, &cursor), c.code);
    EXPECT_EQ(ChoiceTexts(streets.engine), c.after);
    EXPECT_EQ(matcher.choiceMatched, 0);
    // A choice taken back leaves no mark of a record choice behind.
    EXPECT_EQ(matcher.simpleRecordAdded, 0);
    EXPECT_EQ(matcher.extendedByRecord != 0, c.after.size() > 1);
  }
}

// With more than two forms, form 0 matched while the matcher holds a
// number choice: the next form is tried instead of taking the range.
TEST(NumericRangeAssignmentTest, ANumberChoiceSendsFormZeroOnToTheNextForm) {
  AssignmentStreets streets(NumericStreets());
  for (const char* choiceText : {"5", "A"}) {
    SCOPED_TRACE(choiceText);
    StreetCandidateMatcher& matcher = streets.engine.CandidateMatcher();
    StreetChoice choice;
    choice.text = choiceText;
    choice.length = 1;
    matcher.choices = {choice};
    StreetSearchInput input = HouseNumberInput(3, 0x123);
    input.readings.push_back(HouseNumberReading(2, {0x45}));
    input.readings.push_back(HouseNumberReading(1, {0x6}));
    input.formCount = 3;
    NumberFormCursor cursor{.next = 9};
    StreetRecordDetail detail;
    const bool digits = std::string(choiceText) == "5";
    EXPECT_EQ(streets.Assign(0, detail, input, &cursor), digits ? kNoZip4 : kZip4FromRange);
    EXPECT_EQ(cursor.next == 9, !digits);
    ASSERT_EQ(matcher.choices.size(), 1u);
    EXPECT_EQ(matcher.choices[0].text, choiceText);
  }
}

}  // namespace
}  // namespace tarnwicktest
