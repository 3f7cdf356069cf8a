// Records whose ZIP+4 data lies with their base record, over written
// street records: the base detail naming the same primary number gives the
// add-on directly, through its room list (the room's add-on, a default, or
// the record's own range when the room step gives none); details without
// the naming flag are never compared. The workspace's chosen candidate
// takes the answer, and the second slot of a two-slot record becomes a
// pool entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lookup/lookup_result.h"
#include "result/inquiry/address_record.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/street_pool_entries.h"
#include "zip4_assignment_fixture.h"

namespace tarnwicktest {
namespace {

testkit::StreetGrossRange BaseDetail(std::uint32_t number, std::uint16_t addOn, bool names,
                                     std::vector<testkit::StreetHoldout> rooms = {}) {
  testkit::StreetGrossRange range{.numbers = testkit::GrossNumbers0(number, number), .addOn = addOn, .frm = names};
  range.holdouts = std::move(rooms);
  return range;
}

// The cross-referencing record of a number (one detail record of it).
testkit::StreetRecord Referring(std::uint32_t number, std::uint8_t flags = 0x40, std::uint16_t addOn = 0,
                                std::uint8_t suffix = 0) {
  testkit::StreetRecord record{.suffix = suffix, .flags = flags};
  record.ranges = {{.numbers = testkit::GrossNumbers0(number, number), .addOn = addOn, .flags = 0x30}};
  return record;
}

// Record 0, the base: 123 (add-on 4567), 125 with a room list (unit
// designator 5: 0401, default 0400), 127 without the naming flag, 129
// with a firm's room only. Records 1-7 refer to it: 123, 125, 125 as a
// two-slot record, 127, two detail records, 129 (own range 0777), 999.
// Record 8 is a two-slot record (suffix 1) whose second slot, record 9
// (suffix 2), refers to 123.
testkit::DirectoryDescription ReferencedStreets() {
  testkit::StreetRecord base{};
  base.ranges = {BaseDetail(0x123, 0x4567, true),
                 BaseDetail(0x125, 0, true, {{.addOn = 0x0401, .designator = 5}, {.addOn = 0x0400}}),
                 BaseDetail(0x127, 0x1111, false), BaseDetail(0x129, 0, true, {{.addOn = 0x0402, .firm = true}})};
  testkit::StreetRecord twoDetails = Referring(0x123);
  twoDetails.ranges.push_back(twoDetails.ranges.front());
  return AssignmentDirectory({base, Referring(0x123), Referring(0x125), Referring(0x125, 0x50), Referring(0x127),
                              twoDetails, Referring(0x129, 0x40, 0x0777), Referring(0x999),
                              {.suffix = 1, .flags = 0x10}, Referring(0x123, 0x40, 0, 2)});
}

std::string WorkspaceText(const std::array<char, 11>& field) { return std::string(field.data(), strnlen(field.data(), 11)); }

TEST(CrossReferencedRecordsTest, TheBaseDetailNamingTheSameNumberGivesTheAddOn) {
  const struct {
    std::int32_t record;
    std::int32_t designator;
    std::int32_t result;
    std::string text;
    std::uint32_t addOn;
    std::int32_t chosenDeliveryPoint;
    std::size_t queued;
  } cases[] = {
      {1, 0, 33, "123", 4567, 23, 0},  // directly from the base detail
      {2, 5, 49, "125", 401, 25, 0},   // the room list's designator entry
      {2, 0, -1, "125", 400, -7, 0},   // the room's default, but no two-slot record
      {3, 0, 33, "125", 400, 99, 1},   // the default of a two-slot record: its list is queued
      {4, 0, -1, "127", 0, -7, 0},     // the equal base detail does not name its number
      {5, 0, -1, "", 0, -7, 0},        // two detail records
      {6, 0, 34, "129", 777, -7, 0},   // no room add-on: the record's own range, as default
      {7, 0, -1, "999", 0, -7, 0},
  };
  AssignmentStreets streets(ReferencedStreets());
  ZIP5& engine = streets.engine;
  for (const auto& c : cases) {
    SCOPED_TRACE("record " + std::to_string(c.record) + " designator " + std::to_string(c.designator));
    LookupResult result;
    engine.lookupContext.currentResult = &result;
    BinaryMatchWorkspace& w = engine.BinaryWorkspace();
    w.designatorCode = c.designator;
    w.matchedLow = {};
    w.matchedHigh = {};
    w.ChosenCandidate().detail.deliveryPoint = -7;
    StreetRecordDetail working;
    StreetSearchInput input = HouseNumberInput(3, 0x123);
    std::string text = "old";
    EXPECT_EQ(
        engine.Zip4Assignment().MatchBaseRecordDetail(streets.Record(c.record), kAssignmentZip, text, working, input),
        c.result);
    EXPECT_EQ(text, c.text.empty() ? "old" : c.text);
    if (c.result != -1 || c.addOn != 0) {
      EXPECT_EQ(working.addOn, c.addOn);
    }
    EXPECT_EQ(w.ChosenCandidate().detail.deliveryPoint, c.chosenDeliveryPoint);
    EXPECT_EQ(result.pendingRoomLists.size(), c.queued);
    EXPECT_EQ(input.numberText[0], '\0');  // the input's number text is cleared again
    if (c.result == 49) {
      EXPECT_EQ(WorkspaceText(w.matchedLow), c.text);
      EXPECT_EQ(WorkspaceText(w.matchedHigh), c.text);
    }
    if (c.result == 34) {
      EXPECT_EQ(working.defaultFlag, 1);
      EXPECT_EQ(working.roomDeliveryPoint, 99);
    }
  }
}

TEST(CrossReferencedRecordsTest, RangeInformationNamesTheNumberWithKindSixtySix) {
  AssignmentStreets streets(ReferencedStreets());
  ZIP5& engine = streets.engine;
  engine.lookupContext.rangeRecords = std::make_shared<vqm::AddressRecordList>();
  StreetRecordCandidate candidate;
  engine.Zip4Assignment().RecordStreetForRangeInfo(kAssignmentZip, candidate);
  StreetRecordDetail working;
  StreetSearchInput input = HouseNumberInput(3, 0x123);
  std::string text;
  ASSERT_EQ(engine.Zip4Assignment().MatchBaseRecordDetail(streets.Record(1), kAssignmentZip, text, working, input), 33);
  ASSERT_EQ(engine.lookupContext.rangeRecords->size(), 1u);
  const std::vector<vqm::PrimaryRangeInformation>& ranges = engine.lookupContext.rangeRecords->back()->ranges;
  ASSERT_EQ(ranges.size(), 1u);
  EXPECT_EQ(ranges[0].rangeKind, 66);
  EXPECT_EQ(ranges[0].value1, 4567);
  EXPECT_EQ(ranges[0].highText, "");
  EXPECT_EQ(ranges[0].lowText, "123");

  // The street's record: a two-slot record or not, and the ZIP Code's
  // street-name list.
  for (const std::int32_t r : {8, 1}) {
    StreetRecordCandidate located;
    LocateRecord(located.primaryRange, streets.Record(r), r);
    engine.Zip4Assignment().RecordStreetForRangeInfo(kAssignmentZip, located);
    const vqm::AddressRecord& street = *engine.lookupContext.rangeRecords->back();
    EXPECT_EQ(street.twoSlot, r == 8 ? 1 : 0) << r;
    EXPECT_EQ(street.directoryData.data(), engine.Database().GetZipStreetNames(kAssignmentZip, false, false)) << r;
    EXPECT_FALSE(street.directoryData.empty()) << r;
  }
}

TEST(CrossReferencedRecordsTest, TheChosenCandidateTakesAMatchNotBelowItsResult) {
  AssignmentStreets streets(ReferencedStreets());
  ZIP5& engine = streets.engine;
  BinaryMatchWorkspace& w = engine.BinaryWorkspace();
  const struct {
    std::int32_t record, before, answer, result;
    std::uint32_t addOn;
  } cases[] = {{1, 0, 0, 33, 4567}, {1, 33, 0, 33, 4567}, {1, 34, 1, 34, 0}, {4, 0, 1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.record) + " after " + std::to_string(c.before));
    StreetRecordCandidate& chosen = w.ChosenCandidate();
    chosen.assignmentResult = c.before;
    chosen.detail.addOn = 0;
    chosen.detail.defaultFlag = 1;
    w.assignmentTaken = 0;
    StreetRecordDetail working;
    StreetSearchInput input = HouseNumberInput(3, 0x123);
    std::string text;
    EXPECT_EQ(engine.Zip4Assignment().ResolveCrossReferencedRecord(streets.Record(c.record), kAssignmentZip, text,
                                                                   working, input),
              c.answer);
    EXPECT_EQ(chosen.detail.defaultFlag, 0);
    EXPECT_EQ(chosen.assignmentResult, c.result);
    EXPECT_EQ(chosen.detail.addOn, c.addOn);
    EXPECT_EQ(w.assignmentTaken, c.answer == 0 ? 1 : 0);
  }
}

TEST(CrossReferencedRecordsTest, TheSecondSlotBecomesAPoolEntry) {
  AssignmentStreets streets(ReferencedStreets());
  ZIP5& engine = streets.engine;
  BinaryMatchWorkspace& w = engine.BinaryWorkspace();
  StreetCandidatePool& pool = engine.CandidatePool();
  const std::uint8_t* twoSlot = streets.Record(8);
  StreetRecordCandidate candidate;
  candidate.zip = kAssignmentZip;
  candidate.grade = 15;
  LocateRecord(candidate.primaryRange, twoSlot, 8);
  StreetRecordDetail working;
  StreetSearchInput input = HouseNumberInput(3, 0x123);

  // No entries yet: the candidate becomes entry 0.
  std::int32_t count = 0;
  w.ChosenCandidate().assignmentResult = 0;
  ASSERT_EQ(engine.Zip4Assignment().ResolveSecondSlot(twoSlot, working, input, &count, &candidate, 0x2A), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(w.ChosenCandidate().assignmentResult, 33);
  EXPECT_EQ(w.ChosenCandidate().detail.addOn, 4567u);
  EXPECT_EQ(w.assignmentTaken, 1);
  EXPECT_EQ(input.crossReferencedStreet, 1);
  EXPECT_EQ(working.numberText, "123");
  EXPECT_EQ(working.secondNumberText, "123");
  const StreetRecordCandidate& first = pool.candidates[0];
  EXPECT_EQ(first.grade, 15);
  EXPECT_EQ(first.assignmentResult, 33);
  EXPECT_EQ(first.detail.addOn, 4567u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.primaryRange.block)), "2a");
  EXPECT_EQ(first.secondaryRange.recordPointer, streets.Record(0));  // the second slot's base record
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.secondaryRange.block)), "123");

  // An equal result adds entry 1; a higher first entry keeps the count.
  w.ChosenCandidate().copyToSecondary = 1;
  ASSERT_EQ(engine.Zip4Assignment().ResolveSecondSlot(twoSlot, working, input, &count, &candidate, 0x2A), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(w.ChosenCandidate().copyToSecondary, 0);
  EXPECT_EQ(pool.candidates[1].assignmentResult, 33);
  pool.candidates[0].assignmentResult = 49;
  w.ChosenCandidate().assignmentResult = 0;
  ASSERT_EQ(engine.Zip4Assignment().ResolveSecondSlot(twoSlot, working, input, &count, &candidate, 0x2A), 0);
  EXPECT_EQ(count, 2);

  // A candidate repeating entry 0 (the second slot's codes) starts over.
  pool.candidates[0].assignmentResult = 33;
  LocateRecord(pool.candidates[0].primaryRange, streets.Record(9), 9);
  w.ChosenCandidate().assignmentResult = 0;
  ASSERT_EQ(engine.Zip4Assignment().ResolveSecondSlot(twoSlot, working, input, &count, &candidate, 0x2B), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pool.candidates[0].primaryRange.block)), "2b");
  EXPECT_EQ(pool.candidates[0].primaryRange.recordPointer, twoSlot);

  // Entry 0 written with the copy flag set: the secondary candidate takes
  // the candidate with the chosen delivery points.
  count = 0;
  w.ChosenCandidate().assignmentResult = 0;
  w.ChosenCandidate().copyToSecondary = 1;
  w.ChosenCandidate().detail.deliveryPoint = 23;
  ASSERT_EQ(engine.Zip4Assignment().ResolveSecondSlot(twoSlot, working, input, &count, &candidate, 0x2A), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(w.SecondaryCandidate().grade, 15);
  EXPECT_EQ(w.SecondaryCandidate().detail.deliveryPoint, 23);

  // A result below the chosen candidate's is not taken.
  w.ChosenCandidate().assignmentResult = 49;
  EXPECT_EQ(engine.Zip4Assignment().ResolveSecondSlot(twoSlot, working, input, &count, &candidate, 0x2A), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(w.ChosenCandidate().assignmentResult, 49);
}

}  // namespace
}  // namespace tarnwicktest
