// The engine's choice among the street records the firm search selected,
// over written firm records: one record with and without an add-on high and
// an input add-on, the accepted record numbers, the designator code and the
// second choice, several records by the input add-on, the firm name length
// and the lowest add-on, and the failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "database/open/ams_database.h"
#include "lookup/afbuf.h"
#include "lookup/zip5.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/street_candidate_pool.h"
#include "street_data_fixture.h"
#include "street_data_samples.h"

namespace tarnwicktest {
namespace {

constexpr std::int32_t kFirmZip = 15201;
constexpr std::uint8_t kFirmDesignator = 0x80 | 5;

// Firms 0-4 of one FRM range: ACME 1200-1299 (room kind bits 0x40,
// designator); BAKER 500 without high; three of names 10, 12 and 12 long
// (100, 700-799, 600); and firm 5 with a secondary low text, whose flag
// 0x02 keeps its designator code out unless the matcher has choices.
testkit::DirectoryDescription FirmDirectory() {
  testkit::StreetRecord record{};
  record.ranges = {HoldoutRange({
      {.addOn = 0x1200, .firm = true, .addOnHigh = 0x1299, .designator = kFirmDesignator, .otherFlags = 0x40,
       .firmName = "ACME"},
      {.addOn = 0x0500, .firm = true, .firmName = "BAKER"},
      {.addOn = 0x0100, .firm = true, .firmName = "ABCDEFGHIJ"},
      {.addOn = 0x0700, .firm = true, .addOnHigh = 0x0799, .firmName = "ABCDEFGHIJKL"},
      {.addOn = 0x0600, .firm = true, .firmName = "MNOPQRSTUVWX"},
      {.addOn = 0x0900, .firm = true, .secondaryLow = "7", .designator = kFirmDesignator, .firmName = "RULE"},
  })};
  testkit::DirectoryStreetBlock block;
  block.wide = true;
  block.streets = {{{{"TOWER"}}, {record}}};
  testkit::DirectoryDescription d;
  d.zips = {{.zip = kFirmZip, .streets = testkit::DirectoryStreetData{.block = block}}};
  return d;
}

// The line buffer's one add-on reading of the four digits (packed BCD); 0:
// none read.
void SetChoiceInputAddOn(AFBUF& input, std::uint16_t bcd) {
  input.addon_read = bcd != 0 ? 1 : 0;
  input.addon_count = bcd != 0 ? 1 : 0;
  input.addon_packed[0][0] = static_cast<std::uint8_t>(bcd >> 8);
  input.addon_packed[0][1] = static_cast<std::uint8_t>(bcd);
}

// The accepted record number of firm n: its record's reference number.
std::int32_t ChoiceReferenceOf(ZIP5& engine, std::int32_t n) {
  return ReadRecordNumber(engine.Database().GetFirmSlot(n), 0) & 0x7FFFFF;
}

struct ChoiceCase {
  std::vector<std::uint32_t> selected;
  std::uint16_t inputAddOn = 0;  // BCD; 0 none
  std::vector<std::int32_t> accepted{};
  std::int32_t target = 0;
  std::int32_t result = 0;
  std::int32_t record = -1, addOn = 0, low = 0, high = 0;
  std::uint8_t roomKindBits = 0;
};

TEST(ChooseStreetRecordTest, ChoicesOfOneAndOfSeveralRecords) {
  const ChoiceCase cases[] = {
      // One record: the input add-on inside its range is chosen.
      {{0}, 0x1234, {}, 0, 58, 0, 1234, 1234, 1299},
      {{0}, 0, {}, 0, 58, 0, 1200, 1200, 1299},
      {{0}, 0x1300, {}, 0, 58, 0, 1200, 1200, 1299},
      // Without a high field the low stays, and stands as the high.
      {{1}, 0x1234, {}, 0, 58, 1, 500, 500, 500},
      // Accepted numbers: the room kind bits are written; a record outside
      // them is no choice.
      {{0}, 0, {0}, 0, 58, 0, 1200, 1200, 1299, 0x40},
      {{0}, 0, {1}, 0, 0},
      // Several: names 10, 12, 12 against 12: the smaller add-on of the 12s.
      {{2, 3, 4}, 0, {}, 12, 58, 4, 600, 600, 600},
      // The input add-on inside a range comes first.
      {{2, 3, 4}, 0x0750, {}, 12, 58, 3, 750, 700, 799},
      // No name of the target length: the shortest when it is less than 8
      // longer, else none.
      {{3, 2, 4}, 0, {}, 3, 58, 2, 100, 100, 100},
      {{3, 2, 4}, 0, {}, 2, 0},
      // None among the accepted numbers; one is, and it alone is chosen.
      {{2, 3, 4}, 0, {0}, 12, 0},
      {{2, 3, 4}, 0, {4}, 2, 58, 4, 600, 600, 600},
      {{}, 0, {}, 0, 0},
  };
  for (const bool onDemand : {false, true}) {
    const WrittenStreetData data(FirmDirectory(), onDemand);
    ZIP5 engine;
    ASSERT_NE(engine.Database().SelectZipStreetHeader(kFirmZip), nullptr);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
      const ChoiceCase& c = cases[k];
      SCOPED_TRACE(std::string(onDemand ? "on demand, case " : "in memory, case ") + std::to_string(k));
      BinaryMatchWorkspace& w = engine.BinaryWorkspace();
      w.selectedRecords = c.selected;
      SetChoiceInputAddOn(engine.Afbuf(), c.inputAddOn);
      w.firmCounts = {c.target + 3, 3};
      w.status = 0;
      w.chosenRecord = -1;
      w.roomKindBits = 0xFF;
      w.ChosenCandidate().detail.addOn = 0;
      w.noChoice = 7;
      StreetCandidatePool pool;
      pool.header.zip = kFirmZip;
      for (const std::int32_t n : c.accepted) pool.AddKey(ChoiceReferenceOf(engine, n));
      ASSERT_EQ(engine.Zip4Assignment().ChooseStreetRecord(pool), c.result);
      if (c.result == 0) {
        EXPECT_EQ(w.chosenRecord, -1);
        if (c.selected.size() > 1) {
          EXPECT_EQ(w.noChoice, 0);
        }
        continue;
      }
      EXPECT_EQ(w.status, 58);
      EXPECT_EQ(w.statusDetail, 0);
      EXPECT_EQ(w.chosenRecord, c.record);
      EXPECT_EQ(w.ChosenCandidate().detail.addOn, static_cast<std::uint32_t>(c.addOn));
      EXPECT_EQ(w.ChosenCandidate().detail.addOnLow, c.low);
      EXPECT_EQ(w.ChosenCandidate().detail.addOnHigh, c.high);
      EXPECT_EQ(w.roomKindBits, c.roomKindBits);
    }
  }
}

TEST(ChooseStreetRecordTest, TheDesignatorCodeAndTheSecondChoiceGoToTheWorkspace) {
  const WrittenStreetData data(FirmDirectory(), false);
  ZIP5 engine;
  BinaryMatchWorkspace& w = engine.BinaryWorkspace();
  StreetCandidatePool pool;
  pool.header.zip = kFirmZip;
  const struct {
    std::uint32_t record;
    bool matcherChoices;
    std::int32_t designator;
  } cases[] = {{0, false, kFirmDesignator}, {5, false, 3}, {5, true, kFirmDesignator}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    w.selectedRecords = {c.record};
    w.designatorCode = 3;
    engine.CandidateMatcher().choices.clear();
    if (c.matcherChoices) engine.CandidateMatcher().choices.emplace_back();
    ASSERT_EQ(engine.Zip4Assignment().ChooseStreetRecord(pool), 58);
    EXPECT_EQ(w.designatorCode, c.designator);
  }
  // The first entry of the second choice list becomes the chosen street
  // choice, for one record and for several.
  for (const std::vector<std::uint32_t>& selected : {std::vector<std::uint32_t>{1}, {1, 2}}) {
    StreetChoice second;
    second.text = "SECOND";
    engine.CandidateMatcher().spareChoices = {second, StreetChoice{}};
    w.choiceFlag = 0;
    w.selectedRecords = selected;
    w.firmCounts = {5, 0};
    ASSERT_EQ(engine.Zip4Assignment().ChooseStreetRecord(pool), 58);
    EXPECT_EQ(w.ChosenCandidate().detail.reading.text, "SECOND");
    EXPECT_EQ(w.choiceFlag, 1);
  }
  // Recording a choice writes the record's designator code only when the
  // workspace's code differs from its unit kind.
  StreetRecordChoice choice;
  choice.Fill(0, engine.Database().GetFirmSlot(0), "ACME", 1200, 1299, 0x40);
  w.designatorCode = w.unitKind = 9;
  EXPECT_EQ(engine.Zip4Assignment().RecordStreetRecordChoice(choice), 0x40);
  EXPECT_EQ(w.designatorCode, 9);
  w.unitKind = 0;
  engine.Zip4Assignment().RecordStreetRecordChoice(choice);
  EXPECT_EQ(w.designatorCode, kFirmDesignator);
}

TEST(ChooseStreetRecordTest, RecordFieldsAndFailures) {
  const WrittenStreetData data(FirmDirectory(), false);
  ZIP5 engine;
  AmsDatabase& database = engine.Database();
  ASSERT_NE(database.SelectZipStreetHeader(kFirmZip), nullptr);
  EXPECT_EQ(engine.Zip4Assignment().StreetRecordAddOnHigh(database.GetFirmSlot(0)), 1299);
  EXPECT_EQ(engine.Zip4Assignment().StreetRecordAddOnHigh(database.GetFirmSlot(1)), 0);
  EXPECT_EQ(engine.Zip4Assignment().StreetRecordFlagBits(database.GetFirmSlot(0)), 0x40);
  EXPECT_EQ(engine.Zip4Assignment().StreetRecordFlagBits(database.GetFirmSlot(1)), 0);
  EXPECT_EQ(engine.Zip4Assignment().StreetRecordAddOnHigh(nullptr), 0);
  EXPECT_EQ(engine.Zip4Assignment().StreetRecordFlagBits(nullptr), 0);

  BinaryMatchWorkspace& w = engine.BinaryWorkspace();
  StreetCandidatePool pool;
  // A ZIP Code without street data.
  pool.header.zip = kFirmZip + 1;
  w.selectedRecords = {0};
  EXPECT_EQ(engine.Zip4Assignment().ChooseStreetRecord(pool), -1);
  // A selected record the data does not hold: -1 alone, 0 among several.
  pool.header.zip = kFirmZip;
  w.selectedRecords = {4000};
  EXPECT_EQ(engine.Zip4Assignment().ChooseStreetRecord(pool), -1);
  w.selectedRecords = {0, 4000};
  w.noChoice = 7;
  EXPECT_EQ(engine.Zip4Assignment().ChooseAmongStreetRecords(pool), -1);
  EXPECT_EQ(engine.Zip4Assignment().ChooseStreetRecord(pool), 0);
  EXPECT_EQ(w.noChoice, 0);
  std::list<StreetRecordChoice> a, b;
  EXPECT_FALSE(engine.Zip4Assignment().PartitionStreetRecords(a, b, pool));
}

TEST(ChooseStreetRecordTest, PartitionByTheAcceptedRecordNumbers) {
  const WrittenStreetData data(FirmDirectory(), false);
  ZIP5 engine;
  ASSERT_NE(engine.Database().SelectZipStreetHeader(kFirmZip), nullptr);
  BinaryMatchWorkspace& w = engine.BinaryWorkspace();
  w.selectedRecords = {0, 1, 3};
  StreetCandidatePool pool;
  pool.header.zip = kFirmZip;
  std::list<StreetRecordChoice> a, b;
  ASSERT_TRUE(engine.Zip4Assignment().PartitionStreetRecords(a, b, pool));
  ASSERT_EQ(a.size(), 3u);  // no accepted numbers: every choice, no room kind bits
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(a.front().RoomKindBits(), 0);
  EXPECT_EQ(a.front().NameLength(), 4u);
  EXPECT_EQ(a.back().Low(), 700);
  EXPECT_EQ(a.back().High(), 799);
  // Records without data of their own share the reference number of the
  // record whose data follows: 1, 2 and 3 share one, so 4 is taken here.
  a.clear();
  w.selectedRecords = {0, 1, 4};
  pool.AddKey(ChoiceReferenceOf(engine, 0));
  pool.AddKey(ChoiceReferenceOf(engine, 4));
  ASSERT_TRUE(engine.Zip4Assignment().PartitionStreetRecords(a, b, pool));
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(a.front().RecordNumber(), 0u);
  EXPECT_EQ(a.front().RoomKindBits(), 0x40);
  EXPECT_EQ(a.back().RecordNumber(), 4u);
  EXPECT_EQ(b.front().RecordNumber(), 1u);
  EXPECT_EQ(b.front().High(), 500);  // no high field: the low
}

}  // namespace
}  // namespace tarnwicktest
