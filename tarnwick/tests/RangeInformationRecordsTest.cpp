// The streets and ranges the ZIP+4 assignment reports into the running
// inquiry's candidate list.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/address_record.h"
#include "engine/street_record_candidate.h"
#include "engine/street_record_detail.h"
#include "engine/zip5.h"

namespace {

// Sets just the add-on span. The designator code keeps its default, which the recorded range later
// shows as -1.
StreetRecordDetail SpanDetail(std::int32_t low, std::int32_t high) {
  StreetRecordDetail detail;
  detail.addOnLow = low;
  detail.addOnHigh = high;
  return detail;
}

// A null list means that recording is off: both calls must return quietly and must not create a
// list.
TEST(RangeInformationRecordsTest, WithoutAListNothingIsRecorded) {
  ZIP5 engine;
  StreetRecordCandidate candidate;
  engine.RecordStreetForRangeInfo(12345, candidate);
  engine.RecordRangeInformation(0x10, SpanDetail(1200, 1201), "199", "101");
  EXPECT_EQ(engine.rangeRecords, nullptr);
}

// Ranges carry no street of their own, so the order of calls decides where they go: each joins the
// street recorded last.
TEST(RangeInformationRecordsTest, TheStreetAndItsRangesAreListed) {
  ZIP5 engine;
  engine.rangeRecords = std::make_shared<vqm::AddressRecordList>();
  // Only the address of these bytes is compared later, so the list entry must hold the same
  // pointer and not one to a copy.
  const std::uint8_t streetRecord[17] = {0x05};
  // A range before any street has nowhere to go.
  engine.RecordRangeInformation(0x30, SpanDetail(1, 2), "9", "1");
  // The early range is dropped, not kept back for the first street that follows.
  EXPECT_TRUE(engine.rangeRecords->empty());

  StreetRecordCandidate first;
  first.primaryRange.recordPointer = streetRecord;
  first.primaryRange.number = 42;
  engine.RecordStreetForRangeInfo(12345, first);
  engine.RecordRangeInformation(0x10, SpanDetail(1200, 1201), "199", "101");
  // A candidate left at its defaults is enough to open a new entry, and the next two ranges must
  // land there, leaving the first street with one.
  StreetRecordCandidate second;
  engine.RecordStreetForRangeInfo(12346, second);
  // A room record: kind 0, no high end, the house number as the low text.
  engine.RecordRangeInformation(0, SpanDetail(3000, 3000), "", "12");
  // The high text is passed before the low text, the reverse of the add-on order: add-ons 3100 to
  // 3102 go with 298 and 200.
  engine.RecordRangeInformation(0x20, SpanDetail(3100, 3102), "298", "200");

  const vqm::AddressRecordList& list = *engine.rangeRecords;
  // The size checks are fatal because the lines after them index into the lists.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->zip, 12345);
  EXPECT_EQ(list[0]->header.recordPointer, streetRecord);
  EXPECT_EQ(list[0]->header.number, 42);
  ASSERT_EQ(list[0]->ranges.size(), 1u);
  EXPECT_EQ(list[0]->ranges[0].rangeKind, 0x10);
  EXPECT_EQ(list[0]->ranges[0].value1, 1200);
  EXPECT_EQ(list[0]->ranges[0].value2, 1201);
  EXPECT_EQ(list[0]->ranges[0].highText, "199");
  EXPECT_EQ(list[0]->ranges[0].lowText, "101");
  // No designator was given, and -1 records that; 0 would read as a code.
  EXPECT_EQ(list[0]->ranges[0].designatorCode, -1);
  EXPECT_EQ(list[1]->zip, 12346);
  ASSERT_EQ(list[1]->ranges.size(), 2u);
  EXPECT_EQ(list[1]->ranges[0].rangeKind, 0);
  EXPECT_EQ(list[1]->ranges[0].highText, "");
  EXPECT_EQ(list[1]->ranges[0].lowText, "12");
  EXPECT_EQ(list[1]->ranges[1].value2, 3102);
}

}  // namespace
