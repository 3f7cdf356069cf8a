// The ZIP+4 assignment's dispatch by record type, its refusals of invalid
// types and of street data out of reach, and the choice of the next
// reading of the house number.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "result/inquiry/address_record.h"
#include "street/assignment/zip4_assignment.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_record_candidate.h"
#include "zip4_assignment_fixture.h"

namespace tarnwicktest {
namespace {

// Bounds and add-on are written with their decimal digits as hex digits: 0x100 to 0x198 means 100
// to 198, and 0x0101 the add-on 101.
testkit::StreetRecord OneRange(std::uint8_t type, std::uint32_t low, std::uint32_t high, std::uint16_t addOn,
                               std::uint8_t flags) {
  testkit::StreetRecord record{};
  record.grossType = type;
  record.ranges = {{.numbers = testkit::GrossNumbers0(low, high), .addOn = addOn, .flags = flags}};
  return record;
}

// The house number 500 lies outside the ranges used here, so handled and refused records both
// return kNoZip4, and the status alone tells them apart.
TEST(Zip4AssignmentTest, InvalidTypesAndDataOutOfReachAreRefusedWithTheirStatus) {
  testkit::StreetRecord listed = OneRange(0, 0x100, 0x198, 0, 0);
  listed.ranges[0].subRanges = {{0x100, 0x198, 0x10, 0, 0x01}};
  testkit::StreetRecord tooMany = OneRange(0, 0x100, 0x198, 0x0101, 0x10);
  // The record claims 600 ranges where one is written, and the next one places its ranges at an
  // offset far past the data; both must be refused before a range is read.
  tooMany.rangeCount = 600;
  testkit::StreetRecord farAway = OneRange(0, 0x100, 0x198, 0x0101, 0x10);
  farAway.rangeOffset = 0x1FFFFFF;
  testkit::StreetRecord type2{};
  type2.grossType = 2;
  type2.ranges = {{.numbers = testkit::GrossNumbers2("100", "198"), .addOn = 0x0101, .flags = 0x10}};
  testkit::StreetRecord type3{};
  type3.grossType = 3;
  type3.ranges = {{.numbers = testkit::GrossNumbers3(0, 0x100, 0, 0x198), .addOn = 0x0101, .flags = 0x10}};
  AssignmentStreets streets(AssignmentDirectory({OneRange(0, 0x100, 0x198, 0x0101, 0x10), listed, tooMany,
                                                 farAway, type2, type3}));
  // The list of street 1 is made to count more entries than the data holds.
  std::uint8_t* listedEntry = streets.Entry(1);
  ASSERT_NE(listedEntry, nullptr);
  // Read low byte first, these two bytes make 0x7FFF, a count of 32767 where one entry was
  // written.
  listedEntry[2] = 0xFF;
  listedEntry[3] = 0x7F;

  const struct {
    std::int32_t street;
    std::uint8_t typeByte;  // 0: as written
    std::int32_t status;
  } cases[] = {
      {0, 0x40, kInvalidRecordType}, {0, 0xF0, kInvalidRecordType}, {5, 0x40, kInvalidRecordType},
      {1, 0, kOutsideStreetData},    {2, 0, kOutsideStreetData},    {3, 0, kOutsideStreetData},
      {5, 0x3F, 0},  // type 3 with a directional: handled
      {4, 0, 0},     // a text-range record: 500 lies outside 100-198
  };
  for (const auto& c : cases) {
    // The cases write straight into the street data that the engine reads, so the type byte is
    // kept and put back at the end of each round; streets 0 and 5 are used more than once.
    auto* record = const_cast<std::uint8_t*>(streets.Record(c.street));
    ASSERT_NE(record, nullptr);
    const std::uint8_t written = record[1];
    // The record type sits in the upper four bits: 0x40 is type 4 and refused, while 0x3F is still
    // type 3 with all the lower bits set.
    if (c.typeByte != 0) record[1] = c.typeByte;
    // Cleared so that a status found after the call belongs to this case and not to the one
    // before.
    streets.engine.BinaryWorkspace().status = 0;
    StreetRecordDetail detail;
    StreetSearchInput input = HouseNumberInput(3, 0x500);
    EXPECT_EQ(streets.Assign(c.street, detail, input), kNoZip4) << c.street << " " << int{c.typeByte};
    EXPECT_EQ(streets.engine.BinaryWorkspace().status, c.status) << c.street << " " << int{c.typeByte};
    EXPECT_EQ(detail.addOn, 0u);
    record[1] = written;
  }
  // No record at all is out of reach too.
  StreetRecordDetail detail;
  StreetSearchInput input = HouseNumberInput(3, 0x123);
  std::uint8_t moreForms = 0;
  // Called directly, because the fixture's Assign finds its record by street index and can't pass
  // a null one. The last case above left the status at 0, so the value checked next comes from
  // this call.
  EXPECT_EQ(streets.engine.Zip4Assignment().AssignZip4(nullptr, detail, input, moreForms, nullptr, nullptr, nullptr),
            kNoZip4);
  EXPECT_EQ(streets.engine.BinaryWorkspace().status, kOutsideStreetData);
}

TEST(Zip4AssignmentTest, TheStreetIsReportedAndTheDefaultFlagClearedBeforeTheTypeIsLookedAt) {
  AssignmentStreets streets(AssignmentDirectory({OneRange(0, 0x100, 0x198, 0x0101, 0x10)}));
  // The list that takes the reported streets has to be supplied by the caller; it starts empty, so
  // its size counts the reports.
  streets.engine.lookupContext.rangeRecords = std::make_shared<vqm::AddressRecordList>();
  auto* record = const_cast<std::uint8_t*>(streets.Record(0));
  // Type 4 is refused, so whatever the call still does must have happened before the type was
  // checked.
  record[1] = 0x40;
  StreetRecordCandidate candidate;
  // The 7 serves to recognise the candidate's primary range in the reported record's header.
  candidate.primaryRange.number = 7;
  StreetRecordDetail detail;
  // Set beforehand, so that the 0 after the refused call proves the clearing.
  detail.defaultFlag = 1;
  StreetSearchInput input = HouseNumberInput(3, 0x123);
  EXPECT_EQ(streets.Assign(0, detail, input, nullptr, &candidate), kNoZip4);
  EXPECT_EQ(detail.defaultFlag, 0);
  ASSERT_EQ(streets.engine.lookupContext.rangeRecords->size(), 1u);
  EXPECT_EQ((*streets.engine.lookupContext.rangeRecords)[0]->zip, kAssignmentZip);
  EXPECT_EQ((*streets.engine.lookupContext.rangeRecords)[0]->header.number, 7);
  // Without a candidate nothing is reported.
  EXPECT_EQ(streets.Assign(0, detail, input), kNoZip4);
  EXPECT_EQ(streets.engine.lookupContext.rangeRecords->size(), 1u);
}

TEST(Zip4AssignmentTest, TheNextFormFollowsTheCurrentOneAndWrapsAfterTheThird) {
  const struct {
    std::int32_t current, forms, next;
  } cases[] = {{0, 3, 1}, {1, 3, 2}, {2, 3, 0}, {1, 0, -1}};
  // With three forms the step is the current form plus one, going back to 0 after form 2. With no
  // forms next stays at -1, meaning there is nothing further to try.
  for (const auto& c : cases) {
    NumberFormCursor cursor{.current = c.current, .next = -1};
    Zip4AssignmentStage::AdvanceNumberForm(&cursor, c.forms);
    EXPECT_EQ(cursor.next, c.next) << c.current;
  }
  // A null cursor is accepted and nothing is advanced; callers that don't track forms pass one.
  Zip4AssignmentStage::AdvanceNumberForm(nullptr, 3);
  // The round selects the form as long as it is a valid index; round 3 is past the last form and
  // falls back to form 0.
  EXPECT_EQ((NumberFormCursor{.round = 2}).RequestedForm(), 2);
  EXPECT_EQ((NumberFormCursor{.round = 3}).RequestedForm(), 0);
}

}  // namespace
}  // namespace tarnwicktest
