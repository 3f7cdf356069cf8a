// The streets and ranges the ZIP+4 assignment reports into the running
// inquiry's candidate list.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "lookup/zip5.h"
#include "result/inquiry/address_record.h"
#include "street/assignment/street_record_detail.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/street_record_candidate.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_directory.h"
#include "zip4_assignment_fixture.h"

namespace {

using tarnwicktest::kAssignmentZip;

// Only the two ends of the add-on span are set. The other fields keep their defaults, so what a
// test reads back from them was not put there by this helper.
StreetRecordDetail SpanDetail(std::int32_t low, std::int32_t high) {
  StreetRecordDetail detail;
  detail.addOnLow = low;
  detail.addOnHigh = high;
  return detail;
}

// The list is optional: with none attached both recording calls must return without effect, and
// neither may create one, so the pointer is still null at the end.
TEST(RangeInformationRecordsTest, WithoutAListNothingIsRecorded) {
  ZIP5 engine;
  StreetRecordCandidate candidate;
  engine.Zip4Assignment().RecordStreetForRangeInfo(12345, candidate);
  engine.Zip4Assignment().RecordRangeInformation(0x10, SpanDetail(1200, 1201), "199", "101");
  EXPECT_EQ(engine.lookupContext.rangeRecords, nullptr);
}

TEST(RangeInformationRecordsTest, TheStreetAndItsRangesAreListed) {
  ZIP5 engine;
  engine.lookupContext.rangeRecords = std::make_shared<vqm::AddressRecordList>();
  // Only the address of this array matters: the entry is later compared by pointer, not by
  // content.
  const std::uint8_t streetRecord[17] = {0x05};
  // A range before any street has nowhere to go.
  engine.Zip4Assignment().RecordRangeInformation(0x30, SpanDetail(1, 2), "9", "1");
  // The range call takes no street, so with an empty list it has no entry to join. It must be
  // dropped and not open a street of its own.
  EXPECT_TRUE(engine.lookupContext.rangeRecords->empty());

  StreetRecordCandidate first;
  first.primaryRange.recordPointer = streetRecord;
  first.primaryRange.number = 42;
  engine.Zip4Assignment().RecordStreetForRangeInfo(12345, first);
  // The text arguments come high end first, "199" before "101"; swapping them would exchange
  // highText and lowText below. The range joins the street recorded last, here 12345.
  engine.Zip4Assignment().RecordRangeInformation(0x10, SpanDetail(1200, 1201), "199", "101");
  StreetRecordCandidate second;
  // From here on ranges go to 12346, so the order of the calls alone decides which street owns a
  // range.
  engine.Zip4Assignment().RecordStreetForRangeInfo(12346, second);
  // A room record: kind 0, no high end, the house number as the low text.
  engine.Zip4Assignment().RecordRangeInformation(0, SpanDetail(3000, 3000), "", "12");
  engine.Zip4Assignment().RecordRangeInformation(0x20, SpanDetail(3100, 3102), "298", "200");

  const vqm::AddressRecordList& list = *engine.lookupContext.rangeRecords;
  // A failed size check must stop the test, since the lines below index the list.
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
  EXPECT_EQ(list[0]->ranges[0].designatorCode, -1);
  EXPECT_EQ(list[1]->zip, 12346);
  ASSERT_EQ(list[1]->ranges.size(), 2u);
  EXPECT_EQ(list[1]->ranges[0].rangeKind, 0);
  EXPECT_EQ(list[1]->ranges[0].highText, "");
  EXPECT_EQ(list[1]->ranges[0].lowText, "12");
  EXPECT_EQ(list[1]->ranges[1].value2, 3102);
}

// PA's city PITTSBURGH (key ABC001, finance number 0x4711) holds the
// assignment ZIP Code; its streets are keyed to PITTSBURGH and to a key no
// city of the ZIP Code has.
testkit::DirectoryDescription KeyedStreets(bool wide) {
  // The two records differ in their key alone, so any difference in the reported city data comes
  // from the key.
  std::vector<testkit::StreetRecord> records;
  for (const char* lastLine : {"ABC001", "DEF999"}) {
    testkit::StreetRecord record{.lastLine = lastLine};
    record.ranges = {{.numbers = testkit::GrossNumbers0(0x100, 0x198), .addOn = 0x0101, .flags = 0x30}};
    records.push_back(record);
  }
  testkit::DirectoryDescription d = tarnwicktest::AssignmentDirectory(records);
  d.zips[0].streets->block->wide = wide;
  d.zips[0].cities = {{0, 0, 0, 0}};
  testkit::DirectoryCity pittsburgh{.name = "PITTSBURGH", .zips = {kAssignmentZip}};
  // The packed key is split in two: the city's key array is filled to its own size, and the upper
  // four bits of the fifth byte go into the flags. The packed key must therefore have at least
  // five bytes and be no shorter than the array.
  const testkit::ByteVector key = testkit::TarnwickPackedKey("ABC001");
  for (std::size_t i = 0; i < pittsburgh.key.size(); ++i) pittsburgh.key[i] = key[i];
  pittsburgh.flags = static_cast<std::uint8_t>(key[4] >> 4);
  pittsburgh.segments = {{0x4711, {kAssignmentZip}}};
  d.states = {{"PA", {pittsburgh}}};
  return d;
}

// House number 123 lies within 100-198 on both streets, so each case gets its add-on from the
// range. An unknown or absent key changes only the reported city data, not the assignment.
TEST(RangeInformationRecordsTest, AWideStreetRecordNamesItsCityStateAndFinanceNumber) {
  const struct {
    bool wide;
    std::int32_t street;
    const char* key;    // the candidate's key text
    const char* state;
    std::int32_t finance;
  } cases[] = {
      {true, 0, "ABC001", "PA", 0x4711},
      {true, 1, "DEF999", "", 0},  // no city of the ZIP Code has the key
      {false, 0, "", "", 0},       // standard records carry no key
  };
  // Each case builds its own engine and list, so the size check of one entry cannot count a street
  // from an earlier case.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.street) + (c.wide ? " wide" : " standard"));
    tarnwicktest::AssignmentStreets streets(KeyedStreets(c.wide));
    // The list must be attached before Assign, which records the street itself; this test makes no
    // recording call.
    streets.engine.lookupContext.rangeRecords = std::make_shared<vqm::AddressRecordList>();
    StreetRecordCandidate candidate;
    candidate.primaryRange.recordPointer = streets.Record(c.street);
    StreetRecordDetail detail;
    StreetSearchInput input = tarnwicktest::HouseNumberInput(3, 0x123);
    EXPECT_EQ(streets.Assign(c.street, detail, input, nullptr, &candidate), kZip4FromRange);
    ASSERT_EQ(streets.engine.lookupContext.rangeRecords->size(), 1u);
    const vqm::AddressRecord& record = *streets.engine.lookupContext.rangeRecords->front();
    // The text is read up to its zero byte, so an empty key means the first byte is zero. The
    // candidate and the recorded header must agree on it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(candidate.primaryRange.code.code)), c.key);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.header.code.code)), c.key);
    // For DEF999 the key is still reported although state and finance number stay empty and 0. A
    // key without a state thus means that no city matched, while a standard record leaves all
    // three blank.
    EXPECT_EQ(std::string(record.state), c.state);
    EXPECT_EQ(record.financeNumber, c.finance);
    EXPECT_EQ(record.zip, kAssignmentZip);
  }
}

}  // namespace
