// The secondary candidates: the check of one against the input's number,
// the detail made of one, the preparation of a collected detail, the
// pickers that choose among collected candidates and the range report.

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "lookup/zip5.h"
#include "packed_number_samples.h"
#include "result/inquiry/address_record.h"
#include "secondary_block_fixture.h"
#include "street/secondary/secondary_stage.h"

namespace tarnwicktest {
namespace {

using packed_samples::Field;

// A candidate that passed the range check with add-on a (four packed
// digits) and designator code d; mark sets its low side's mark.
StreetCandidate PickerCandidate(std::uint16_t a, std::int32_t d = 0, bool mark = true) {
  StreetCandidate c;
  c.addOnCode = a;
  c.designatorCode = d;
  // The mark matters to PickSoleCandidate, which keeps no candidate that has neither side marked.
  c.low.cursorWord1 = mark ? 1 : 0;
  return c;
}

// A collected detail with the add-on as an integer.
StreetRecordDetail PickerDetail(std::uint32_t addOn, std::int32_t d = 0) {
  // The integer form pairs with the packed one of PickerCandidate: a detail of 101 belongs to the
  // candidate 0x0101. The list pickers use this to find the candidate of the detail they choose.
  StreetRecordDetail detail;
  detail.addOn = addOn;
  detail.designatorCode = d;
  return detail;
}

// CheckSecondaryCandidate returns whether the input fits and leaves its digits and text in the
// candidate itself, so both the return value and the changed candidate are compared.
TEST(SecondaryPickersTest, TheTextOfARangeGivesTheDeliveryDigits) {
  struct Row {
    const char* low;
    const char* high;
    const char* input;
    bool fits;
    std::int32_t digits;
    const char* text;
  };
  const Row rows[] = {
      {"0100", "0199", "0150", true, 25, "0150"},
      {"A", "F", "C", true, 75, "C"},
      {"12A", "12F", "12C", true, 23, "12C"},
      {"5", "", "5", true, 5, "5"},  // no high side: the low side alone
      {"1", "99", "12", true, 12, "12"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    ZIP5 engine;
    // Attach takes a raw pointer into these vectors, so they must stay in scope until the check is
    // done.
    const std::vector<std::uint8_t> low = Field(row.low), high = Field(row.high);
    StreetCandidate c;
    c.low.Attach(low.data());
    c.low.SplitSegments();
    // A row without a high value leaves the high side unattached, which is how a single unit is
    // presented, instead of attaching a field without characters.
    if (*row.high != '\0') {
      c.high.Attach(high.data());
      c.high.SplitSegments();
    }
    const StreetChoice reading = SecondaryReading(row.input);
    EXPECT_EQ(engine.Secondary().CheckSecondaryCandidate(c, reading.text, reading.thirdText, reading.length), row.fits);
    EXPECT_EQ(c.remainderScore, row.digits);
    EXPECT_EQ(c.remainderText, row.text);
    // The check leaves a pair table behind in the stage, and DropSecondaryMatcher must bring the
    // pointer back to null.
    ASSERT_NE(engine.Secondary().PairTable(), nullptr);
    engine.Secondary().DropSecondaryMatcher();
    EXPECT_EQ(engine.Secondary().PairTable(), nullptr);
  }
}

// The row above with 1-99 and 12 fits and gives 12. Here the record flag is the only difference,
// so the refusal comes from parity and not from the limits.
TEST(SecondaryPickersTest, AParityTheRecordExcludesGivesNoDigits) {
  ZIP5 engine;
  const std::vector<std::uint8_t> low = Field("1"), high = Field("99");
  StreetCandidate c;
  c.low.Attach(low.data());
  c.low.SplitSegments();
  c.high.Attach(high.data());
  c.high.SplitSegments();
  c.recordFlags = 0x80;  // odd numbers only
  const StreetChoice reading = SecondaryReading("12");
  EXPECT_FALSE(engine.Secondary().CheckSecondaryCandidate(c, reading.text, reading.thirdText, reading.length));
  // -1 stands for no digits; 0 would not do, as it could be taken for a score.
  EXPECT_EQ(c.remainderScore, -1);
}

// DetailFromCandidate turns a candidate into a detail with an integer add-on, while
// PrepareSecondaryDetail expects a collected detail whose add-ons are still packed. The test runs
// the two separately, on details of different origin.
TEST(SecondaryPickersTest, DetailsAreMadeFromCandidatesAndPrepared) {
  ZIP5 engine;
  const std::vector<std::uint8_t> low = Field("12A"), high = Field("12F");
  StreetCandidate c = PickerCandidate(0x0345, 0x85);
  // The sides are attached but not split into segments: the low and high texts of the detail come
  // out without that step.
  c.low.Attach(low.data());
  c.high.Attach(high.data());
  c.remainderScore = 23;
  c.remainderText = "12C";
  c.matchPass = 1;
  // The count 4 is reduced to a flag, so the detail is expected to hold 1.
  c.directorySeparatorSkipped = 4;
  c.isDefault = 1;
  c.recordHighFlags = 0xC0;
  c.translateText = 1;
  const StreetRecordDetail d = engine.Secondary().DetailFromCandidate(c);
  EXPECT_EQ(d.addOn, 345u);
  EXPECT_EQ(d.remainderScore, 23);
  EXPECT_EQ(d.remainderText, "12C");
  EXPECT_EQ(d.lowText, "12A");
  EXPECT_EQ(d.highText, "12F");
  // With translateText set the letter is stored as a number and the digits stay characters: the C
  // of 12C becomes byte 3. The length remains 3.
  EXPECT_EQ(d.reading.spareText, std::string({'1', '2', '\x03'}));
  EXPECT_EQ(d.readingLength, 3u);
  EXPECT_EQ(d.loosePass, 1);
  EXPECT_EQ(d.directorySeparatorSkipped, 1);
  EXPECT_EQ(d.defaultAddOn, 1);
  EXPECT_EQ(d.topFlags, 0xC0);
  // The designator code is also handed on through the engine's workspace, a side effect that the
  // returned detail does not show.
  EXPECT_EQ(engine.BinaryWorkspace().chosenDesignatorCode, 0x85);

  struct Row {
    std::int32_t record, expected, input;
    std::uint8_t agrees;
  };
  // An expected code other than 0 and 200 decides alone: record 0x85 against 0x82 disagrees
  // although the input says 0x85. With 0 or 200 the input's code is compared instead, so 200 with
  // input 0x85 agrees and with input 0x82 does not.
  const Row rows[] = {{0x85, 0x85, 0, 1}, {0x85, 0x82, 0x85, 0}, {0x85, 0, 0x85, 1}, {0x85, 200, 0x85, 1},
                      {0x85, 200, 0x82, 0}, {0, 0, 0, 1}};
  for (const Row& row : rows) {
    // Here the detail starts with the packed value, against the helper's usual integer form,
    // because the conversion from 0x0101 to 101 is what is being checked.
    StreetRecordDetail collected = PickerDetail(0x0101);
    collected.secondAddOn = 0x0199;
    // The input's designator is read from the workspace, so it must be set before the call.
    engine.BinaryWorkspace().designatorCode = row.input;
    engine.Secondary().PrepareSecondaryDetail(collected, row.record, row.expected);
    EXPECT_EQ(collected.addOn, 101u);
    EXPECT_EQ(collected.addOnLow, 101);
    EXPECT_EQ(collected.addOnHigh, 199);
    EXPECT_EQ(collected.designatorAgrees, row.agrees) << row.record << " " << row.expected << " " << row.input;
  }
}

// The picker returns a detail only when the candidates leave one clear choice, and may also write
// the workspace's designator code. The rows check both results.
TEST(SecondaryPickersTest, TheSoleCandidate) {
  struct Row {
    const char* name;
    std::vector<StreetCandidate> candidates;
    std::uint32_t addOn;
    std::int32_t inputCode;
  };
  StreetCandidate bridged = PickerCandidate(0x0303);
  bridged.separatorSkipped = 1;
  StreetCandidate defaultFirst = PickerCandidate(0x0101);
  defaultFirst.isDefault = 1;
  StreetCandidate bothMarks = PickerCandidate(0x0404);
  bothMarks.high.cursorWord1 = 1;
  // Two plain candidates give the second, 202, but adding a third with a skipped separator gives
  // none. One plain and one skipped candidate give the plain one. Code 200 appears when both sides
  // are marked or the candidate's designator differs from the input's.
  const Row rows[] = {
      {"two that share their flag: the second", {PickerCandidate(0x0101), PickerCandidate(0x0202)}, 202, 0},
      {"three with two such: none", {PickerCandidate(0x0101), PickerCandidate(0x0202), bridged}, 0, 0},
      {"a passed-over separator does not count", {bridged, PickerCandidate(0x0202)}, 202, 0},
      {"a first default record is passed over", {defaultFirst, PickerCandidate(0x0202)}, 202, 0},
      {"without a side mark none remains", {PickerCandidate(0x0101, 0, false)}, 0, 0},
      {"both marks: no single designator", {bothMarks}, 404, 200},
      {"another designator: no single designator", {PickerCandidate(0x0101, 0x85)}, 101, 200},
  };
  for (const Row& row : rows) {
    // A fresh engine per row is needed because the picker can leave 200 in the workspace, and the
    // next row might expect 0.
    ZIP5 engine;
    StreetCandidate out;
    const StreetRecordDetail d =
        engine.Secondary().PickSoleCandidate(static_cast<std::int32_t>(row.candidates.size()), row.candidates, out);
    EXPECT_EQ(d.addOn, row.addOn) << row.name;
    EXPECT_EQ(engine.BinaryWorkspace().designatorCode, row.inputCode) << row.name;
  }
}

// The four pickers share one signature and differ in the detail field they look at:
// designatorAgrees set, or loosePass, matchStatus or directorySeparatorSkipped clear.
TEST(SecondaryPickersTest, TheListPickers) {
  StreetRecordDetail agreeing = PickerDetail(101);
  agreeing.designatorAgrees = 1;
  StreetRecordDetail agreeing2 = PickerDetail(202);
  agreeing2.designatorAgrees = 1;
  StreetRecordDetail loose = PickerDetail(101);
  loose.loosePass = 1;
  StreetRecordDetail status = PickerDetail(202);
  status.matchStatus = 1;
  StreetRecordDetail bridgedAlt = PickerDetail(101);
  bridgedAlt.directorySeparatorSkipped = 1;
  StreetCandidate strict = PickerCandidate(0x0202);
  StreetCandidate looseCandidate = PickerCandidate(0x0101);
  looseCandidate.matchPass = 1;
  enum Picker { kDesignator, kFirstPass, kZeroCode, kUnbridged };
  struct Row {
    const char* name;
    Picker picker;
    std::list<StreetRecordDetail> details;
    std::vector<StreetCandidate> candidates;
    std::uint32_t addOn;
  };
  // Two agreeing designators do not conflict and give the first, 101, whereas two strict details
  // or two clear statuses give 0. In the row with detail 909 no candidate has that add-on, so the
  // result is 303, taken from candidate 0.
  const Row rows[] = {
      {"designators agree once", kDesignator, {PickerDetail(101), agreeing2}, {PickerCandidate(0x0101), PickerCandidate(0x0202)}, 202},
      {"two agreeing details of two candidates", kDesignator, {agreeing, agreeing2},
       {PickerCandidate(0x0101), PickerCandidate(0x0202)}, 101},
      {"no agreeing detail", kDesignator, {PickerDetail(101)}, {PickerCandidate(0x0101)}, 0},
      {"the strict pass alone", kFirstPass, {loose, PickerDetail(202)}, {looseCandidate, strict}, 202},
      {"two strict details conflict", kFirstPass, {PickerDetail(101), PickerDetail(202)}, {PickerCandidate(0x0101), strict}, 0},
      {"a clear status alone", kZeroCode, {PickerDetail(101), status}, {PickerCandidate(0x0101), PickerCandidate(0x0202)}, 101},
      {"two clear statuses conflict", kZeroCode, {PickerDetail(101), PickerDetail(202)}, {PickerCandidate(0x0101), strict}, 0},
      {"no passed-over separator alone", kUnbridged, {bridgedAlt, PickerDetail(202)},
       {PickerCandidate(0x0101), PickerCandidate(0x0202)}, 202},
      {"no candidate matches: candidate 0", kFirstPass, {PickerDetail(909)}, {PickerCandidate(0x0303)}, 303},
      {"no candidates", kFirstPass, {PickerDetail(101)}, {}, 0},
  };
  for (const Row& row : rows) {
    ZIP5 engine;
    StreetCandidate out;
    const auto n = static_cast<std::int32_t>(row.candidates.size());
    StreetRecordDetail d;
    switch (row.picker) {
      case kDesignator:
        d = engine.Secondary().PickDesignatorMatch(row.details, n, row.candidates, out);
        break;
      case kFirstPass:
        d = engine.Secondary().PickFirstPassMatch(row.details, n, row.candidates, out);
        break;
      case kZeroCode:
        d = engine.Secondary().PickZeroCodeMatch(row.details, n, row.candidates, out);
        break;
      case kUnbridged:
        d = engine.Secondary().PickUnbridgedMatch(row.details, n, row.candidates, out);
        break;
    }
    EXPECT_EQ(d.addOn, row.addOn) << row.name;
    // When nothing is chosen the row makes no statement about out, so it is not compared.
    if (row.addOn == 0) continue;
    EXPECT_EQ(out.addOnCode, d.candidate.addOnCode) << row.name;
    // Only the designator picker chooses by this flag; the details in the other rows leave it 0,
    // and the chosen one must still show that.
    EXPECT_EQ(d.designatorAgrees, row.picker == kDesignator ? 1 : 0) << row.name;
  }
}

TEST(SecondaryPickersTest, ReadingsAreCopiedByAddOnAndTheMarkIsThePreferredReading) {
  // Two details share 202 so that the test can tell which one is copied: the first, with B, and
  // not the last, with C.
  std::list<StreetRecordDetail> details{PickerDetail(101), PickerDetail(202), PickerDetail(202)};
  details.front().reading.text = "A";
  std::next(details.begin())->reading.text = "B";
  details.back().reading.text = "C";
  StreetRecordDetail target = PickerDetail(202);
  SecondaryStage::CopyStreetChoiceByAddOn(details, target, 202);
  EXPECT_EQ(target.reading.text, "B");
  // An add-on that no detail has leaves the target's reading as it was, here still B.
  SecondaryStage::CopyStreetChoiceByAddOn(details, target, 303);
  EXPECT_EQ(target.reading.text, "B");
  target.readingPreferred = 1;
  EXPECT_EQ(target.GetMark(), 1);
}

TEST(SecondaryPickersTest, RangesAreReportedUnderTheLastPrimaryRange) {
  ZIP5 engine;
  const std::vector<std::uint8_t> low = Field("A"), high = Field("F");
  StreetCandidate c = PickerCandidate(0x0202, 0x85);
  c.low.Attach(low.data());
  c.high.Attach(high.data());
  c.recordHighFlags = 0x80;
  c.recordFlags = 0x07;
  engine.Secondary().ReportSecondaryRange(c, nullptr, 1);  // nothing asked for: nothing happens
  engine.lookupContext.rangeRecords = std::make_shared<vqm::AddressRecordList>();
  engine.lookupContext.rangeRecords->push_back(std::make_shared<vqm::AddressRecord>());
  engine.Secondary().ReportSecondaryRange(c, nullptr, 3);  // no primary range: only the closing value
  EXPECT_EQ(engine.lookupContext.rangeRecords->back()->rangeClosingValue, 3);
  // Two primary ranges are needed to show that the report goes to the last one; the final check
  // confirms that the first received nothing.
  engine.lookupContext.rangeRecords->back()->ranges.resize(2);
  engine.Secondary().ReportSecondaryRange(c, nullptr, 1);
  const auto& sub = engine.lookupContext.rangeRecords->back()->ranges.back().subRanges;
  ASSERT_EQ(sub.size(), 1u);
  // The kind is taken from recordHighFlags, 0x80; the 0x07 of recordFlags does not appear in it.
  EXPECT_EQ(sub[0].rangeKind, 0x80);
  EXPECT_EQ(sub[0].value1, 202);
  EXPECT_EQ(sub[0].value2, 0);
  EXPECT_EQ(sub[0].highText, "F");
  EXPECT_EQ(sub[0].lowText, "A");
  // value3 is the third argument of the call, which also served as the closing value above.
  EXPECT_EQ(sub[0].value3, 1);
  EXPECT_EQ(sub[0].designatorCode, 0x85);
  EXPECT_TRUE(engine.lookupContext.rangeRecords->back()->ranges.front().subRanges.empty());
}

}  // namespace
}  // namespace tarnwicktest
