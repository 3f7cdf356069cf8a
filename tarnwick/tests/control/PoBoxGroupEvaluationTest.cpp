// One PO Box record group evaluated against a box number: numeric and
// lettered boxes, ambiguous readings, shared and per-box add-ons, markers
// and the add-on list given with the input.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/po_box_readings.h"
#include "control/po_box_search.h"
#include "database/access/six_bit_code.h"
#include "lookup/lookup_options.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_directory.h"

namespace {

using testkit::ByteVector;
using testkit::PoBoxEntry;

// A box text: digits and letters one position each, a parenthesised run a
// position of several readings.
void SetBoxText(PoBoxNumberText& box, const std::string& text) {
  // The fresh value drops the lengths, position classes and reading counts of the text before, so
  // one workspace can be given several boxes in turn.
  box = PoBoxNumberText{};
  std::size_t k = 0;
  bool inRun = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(') {
      inRun = true;
      continue;
    }
    // A run takes one byte per reading but counts as a single position: 1(27) fills three bytes,
    // has length 2 and severalReadings 1. Every byte of the run carries 0x80 and its last byte
    // 0x40 as well, which marks where the position ends. A run needs at least one character,
    // because k - 1 names its last byte.
    if (c == ')') {
      inRun = false;
      box.digitText[k - 1] |= 0x40;
      box.letterText[k - 1] |= 0x40;
      ++box.length;
      ++box.severalReadings;
      continue;
    }
    const std::uint8_t code = EncodeInputCharacter(static_cast<unsigned char>(c));
    const bool digit = c >= '0' && c <= '9';
    // The two texts advance together, byte for byte. The digit text holds 47 wherever the
    // character is no digit, while the letter text keeps the character's own code, so 12A ends in
    // 47 in the one and in the code of A in the other.
    box.digitText[k] = static_cast<std::uint8_t>((digit ? code : 47) | (inRun ? 0x80 : 0));
    box.letterText[k] = static_cast<std::uint8_t>(code | (inRun ? 0x80 : 0));
    ++k;
    if (!inRun) ++box.length;
  }
}

// Records laid end to end. firstText counts bytes into them, not records, and is -1 when no record
// is lettered; as an offset it stays valid when the group is copied.
struct RecordGroup {
  ByteVector bytes;
  int count = 0;
  int firstText = -1;  // index of the first lettered record
};

// The parameter firstText counts records, the member of that name counts bytes. The offset is
// taken before the record's own bytes are added, so for record 1 it equals the length of record 0.
// The default -1 matches no record and leaves the group without lettered ones.
RecordGroup RecordGroupOf(const std::vector<ByteVector>& records, int firstText = -1) {
  RecordGroup g;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (static_cast<int>(i) == firstText) g.firstText = static_cast<int>(g.bytes.size());
    g.bytes.insert(g.bytes.end(), records[i].begin(), records[i].end());
  }
  g.count = static_cast<int>(records.size());
  return g;
}

// Prepares both forms of the box's readings and passes pointers into the group's bytes, so the
// group must stay alive and unchanged during the call. The answer is the add-on's digits read as a
// decimal number, 0x0123 giving 123; 0 means no match and -1 several boxes.
int EvaluateGroup(PoBoxWorkspace& workspace, const RecordGroup& g, PoBoxGroupOutcome& out) {
  BoxNumberReadings numbers;
  // Without a numeric reading the values go back to their defaults, so nothing half built reaches
  // the evaluation.
  if (BuildBoxNumberReadings(workspace.box, numbers) == 0) numbers = BoxNumberReadings{};
  BoxBcdReadings bcd;
  BuildBoxBcdReadings(workspace.box.digitText.data(), PoBoxNumberText::kTextBytes, bcd, workspace.box.length, 72);
  PoBoxGroupRecords records;
  records.first = g.bytes.data();
  records.count = g.count;
  records.end = g.bytes.data() + g.bytes.size();
  records.firstText = g.firstText < 0 ? nullptr : g.bytes.data() + g.firstText;
  return EvaluatePoBoxGroup(workspace, records, numbers, bcd, out);
}

ByteVector SingleBox(std::uint16_t addOn, const std::string& box, std::uint8_t flags = 0) {
  return PoBoxEntry(flags, addOn, 0, box, "");
}
// Bit 0x20 marks an entry with a low and a high end; it is added here so that a row names only the
// other bits. With 0x80 the add-on counts up along the range: boxes 100 to 109 starting at 0120
// give box 105 the add-on 120 + 5 = 125.
ByteVector BoxRange(std::uint16_t addOn, const std::string& low, const std::string& high, std::uint8_t flags = 0) {
  return PoBoxEntry(static_cast<std::uint8_t>(flags | 0x20), addOn, 0, low, high);
}

TEST(PoBoxGroupEvaluationTest, BoxNumbersAgainstSingleBoxesAndRanges) {
  const struct {
    const char* name;
    std::string box;
    std::vector<ByteVector> records;
    int result;
    int code;
  } cases[] = {
      {"box 12 is box 12", "12", {SingleBox(0x0100, "120"), SingleBox(0x0101, "12")}, 101, 12},
      {"box 12 is not box 120", "12", {SingleBox(0x0100, "120")}, 0, 99},
      {"box 12 in 10-20", "12", {BoxRange(0x0200, "10", "20")}, 200, 12},
      {"a box longer than the range's high end", "1200", {BoxRange(0x0200, "10", "20")}, 0, 99},
      {"17 or 71 in 10-20: one reading", "(17)(71)", {BoxRange(0x0300, "10", "20")}, 300, 17},
      {"17 or 71 in 10-80: both", "(17)(71)", {BoxRange(0x0300, "10", "80")}, 0, 99},
      {"two records of box 12: the smaller add-on", "12", {SingleBox(0x0123, "12"), SingleBox(0x0045, "12")}, 45, 12},
      {"a single box before a range", "15", {BoxRange(0x0300, "10", "20"), SingleBox(0x0077, "15")}, 77, 15},
      {"a marker add-on", "12", {SingleBox(0x12E4, "12")}, 10001, 12},
      {"per-box add-ons", "105", {BoxRange(0x0120, "100", "109", 0x80)}, 125, 5},
      {"a last letter dropped", "12A", {SingleBox(0x0500, "12")}, 500, 12},
      {"the other record kind is passed over", "12", {SingleBox(0x0600, "12", 0x10), SingleBox(0x0601, "12")}, 601, 12},
  };
  for (const auto& c : cases) {
    PoBoxWorkspace workspace;
    SetBoxText(workspace.box, c.box);
    PoBoxGroupOutcome out;
    EXPECT_EQ(EvaluateGroup(workspace, RecordGroupOf(c.records), out), c.result) << c.name;
    // The code is the last two digits of the box as a number, 5 for box 105. It is compared only
    // after a match, so the 99 of the refused rows is not checked.
    if (c.result != 0) {
      EXPECT_EQ(out.twoDigitCode, c.code) << c.name;
    }
    // The add-on 0x12E4 is not made of decimal digits, so the answer is 10001 in its place, and
    // the marker's value is left in the workspace, not in the outcome.
    if (c.result == 10001) {
      EXPECT_EQ(workspace.markerValue, 12) << c.name;
    }
  }
}

// Two different boxes that both fit give -1, whereas two records of the same box settle on the
// smaller add-on. 1(27) reads as 12 or 17, and each has its own record here. In the last row 71
// lies within 60-80, but box 17 is already found, so 100 stands.
TEST(PoBoxGroupEvaluationTest, TwoBoxesMatchedAreSeveral) {
  const struct {
    std::string box;
    std::vector<ByteVector> records;
    int result;
  } cases[] = {
      {"1(27)", {SingleBox(0x0100, "17"), SingleBox(0x0200, "12")}, -1},
      {"(17)(71)", {SingleBox(0x0100, "17"), SingleBox(0x0200, "71")}, -1},
      // Once a box matched, ranges are not looked at.
      {"(17)(71)", {SingleBox(0x0100, "17"), BoxRange(0x0200, "60", "80")}, 100},
  };
  for (const auto& c : cases) {
    PoBoxWorkspace workspace;
    SetBoxText(workspace.box, c.box);
    PoBoxGroupOutcome out;
    EXPECT_EQ(EvaluateGroup(workspace, RecordGroupOf(c.records), out), c.result) << c.box;
  }
}

TEST(PoBoxGroupEvaluationTest, TheAddOnListChoosesBetweenRecordsOfOneBox) {
  PoBoxWorkspace workspace;
  SetBoxText(workspace.box, "12");
  // The list holds one add-on, 0045, as two bytes of two digits each, the high byte first. Both
  // marks are set, the workspace's and the list's own.
  workspace.addOnListPresent = 1;
  workspace.addOnList.present = 1;
  workspace.addOnList.addOnCount = 1;
  workspace.addOnList.addOns[0][0] = 0x00;
  workspace.addOnList.addOns[0][1] = 0x45;
  PoBoxGroupOutcome out;
  EXPECT_EQ(EvaluateGroup(workspace, RecordGroupOf({SingleBox(0x0123, "12"), SingleBox(0x0045, "12")}), out), 45);
  // 45 would also win as the smaller add-on, so the answer alone does not show that the list was
  // consulted; this mark does.
  EXPECT_EQ(out.confirmed, 1);
  // A second add-on of the record confirms as the range's end.
  SetBoxText(workspace.box, "15");
  // SetBoxText replaced only the box, so the list with 0045 still applies. The record runs from
  // add-on 0030 to 0045, and the answer is the end the list names, not 30.
  EXPECT_EQ(EvaluateGroup(workspace, RecordGroupOf({PoBoxEntry(0x60, 0x0030, 0x0045, "10", "20")}), out), 45);
  EXPECT_EQ(out.confirmed, 1);
  EXPECT_EQ(out.rangeEndAddOn, 0x0045);
}

TEST(PoBoxGroupEvaluationTest, LeadingZerosUnderTheOption) {
  const struct {
    int option;
    std::string box;
    int lengthAfter;
  } cases[] = {{1, "0005", 1}, {1, "005", 3}, {0, "0005", 4}};
  for (const auto& c : cases) {
    lookupOptions.Set(Option::kProfileNineRules, static_cast<std::uint8_t>(c.option));
    PoBoxWorkspace workspace;
    SetBoxText(workspace.box, c.box);
    PoBoxGroupOutcome out;
    EXPECT_EQ(EvaluateGroup(workspace, RecordGroupOf({SingleBox(0x0105, "5")}), out), 105) << c.box << c.option;
    // The evaluation shortens the box in place: under the option 0005 drops to length 1, while 005
    // keeps its three positions. All three rows still match box 5, because a numeric reading
    // ignores leading zeros.
    EXPECT_EQ(workspace.box.length, c.lengthAfter) << c.box << c.option;
  }
  // The options are global, so the value is put back for the tests that follow. The checks above
  // are EXPECTs, which carry on after a failure, so this line is still reached.
  lookupOptions.Set(Option::kProfileNineRules, 0);
}

TEST(PoBoxGroupEvaluationTest, LetteredBoxesAreComparedAsText) {
  PoBoxWorkspace workspace;
  SetBoxText(workspace.box, "12A");
  PoBoxGroupOutcome out;
  // Record 1 is given as the first lettered one. 12A could also be read as 12 and fit the first
  // record, yet the lettered match wins: 700, not 100.
  EXPECT_EQ(EvaluateGroup(workspace, RecordGroupOf({SingleBox(0x0100, "12"), SingleBox(0x0700, "12A")}, 1), out), 700);
  // 12B reads as box 12 with its letter dropped, a loose match.
  SetBoxText(workspace.box, "12B");
  EXPECT_EQ(EvaluateGroup(workspace, RecordGroupOf({SingleBox(0x0100, "12"), SingleBox(0x0700, "12A")}, 1), out), 100);
  EXPECT_EQ(out.loose, 1);
}

TEST(PoBoxGroupEvaluationTest, DamagedRecordsEndTheGroup) {
  PoBoxWorkspace workspace;
  SetBoxText(workspace.box, "12");
  PoBoxGroupOutcome out;
  RecordGroup g = RecordGroupOf({SingleBox(0x0100, "7"), SingleBox(0x0101, "12")});
  g.bytes[3] = 0xF0;  // the first record's box number counts 15 characters
  // Box 12 has its own record behind the damaged one, and the answer is still 0, not 101: the walk
  // stops at the damaged record instead of guessing where the next one begins.
  EXPECT_EQ(EvaluateGroup(workspace, g, out), 0);
  g = RecordGroupOf({SingleBox(0x0101, "12")});
  g.bytes.pop_back();  // the box number runs past the group
  EXPECT_EQ(EvaluateGroup(workspace, g, out), 0);
  // More records counted than the group holds.
  RecordGroup longer = RecordGroupOf({SingleBox(0x0101, "12")});
  longer.count = 5;
  // The end of the bytes bounds the walk as well as the count does, so the one record present is
  // evaluated and its match stands.
  EXPECT_EQ(EvaluateGroup(workspace, longer, out), 101);
}

// Value slots left over repeat the last reading: 1(27) gives 12 and 17, then 17 twice more. The
// digit count leaves out leading zeros and a dropped letter, 3 for 0123 and 2 for 12A, and the
// loose flag sets both apart from a plain number.
TEST(PoBoxGroupEvaluationTest, NumericReadingsOfTheBox) {
  const struct {
    std::string box;
    int answer;
    int combinations;
    std::vector<std::uint32_t> values;
    int digits;
    int loose;
  } cases[] = {
      {"123", 1, 1, {123, 123, 123, 123}, 3, 0},
      {"1(27)", 1, 2, {12, 17, 17, 17}, 2, 0},
      {"0123", 1, 1, {123, 123, 123, 123}, 3, 1},
      {"12A", 1, 1, {12, 12, 12, 12}, 2, 1},
      {"1?2", 0, 1, {}, 0, 0},
      {"(12)(34)(56)", 0, 0, {}, 0, 0},
      {"ABC", 0, 1, {}, 0, 0},
  };
  for (const auto& c : cases) {
    PoBoxNumberText box;
    SetBoxText(box, c.box);
    BoxNumberReadings r;
    EXPECT_EQ(BuildBoxNumberReadings(box, r), c.answer) << c.box;
    // A refused box ends its row here; the columns after the answer are not compared for it.
    if (c.answer == 0) continue;
    EXPECT_EQ(r.combinationCount, c.combinations) << c.box;
    for (std::size_t k = 0; k < c.values.size(); ++k) EXPECT_EQ(r.values[k], c.values[k]) << c.box << k;
    EXPECT_EQ(r.digitCount, c.digits) << c.box;
    EXPECT_EQ(r.looseFlag, c.loose) << c.box;
  }
}

// The two-digit code of a box matched as text, by the comparison's kind:
// a slash in the low value gives 0, a blank makes the kind 3, kind 2 none,
// kind 7 the low value's last digits, kind 1 the input's (a last letter
// passed over, a hyphen ending them), other kinds the input's last two
// digits or, for a box read several ways, the digits the low value and
// the box's positions share from the end.
TEST(PoBoxGroupEvaluationTest, TheTwoDigitCodeOfATextMatch) {
  const struct {
    const char* name;
    std::string box;
    std::string low;
    int kind;
    int hyphenAt;  // the position of class 13, -1 none
    std::int32_t code;
  } cases[] = {
      {"a slash in the low value", "12", "1/2", 0, -1, 0},
      {"a blank makes kind 3: the input's last digits", "123", "12 3", 2, -1, 23},
      {"kind 2", "12", "12", 2, -1, 99},
      {"kind 7: the low value's digits", "12", "A12", 7, -1, 12},
      {"kind 1: a last letter passed over", "12A", "12", 1, -1, 12},
      {"kind 1: four digits", "1234", "1234", 1, -1, 34},
      {"kind 1: a hyphen ends the digits", "12-3", "12-3", 1, 2, 3},
      {"kind 1: a group of readings is one position", "1(27)", "12", 1, -1, 12},
      {"kind 3, plain: the last two digits", "123", "123", 3, -1, 23},
      {"kind 3, several readings: shared from the end", "1(27)", "17", 3, -1, 17},
      {"kind 3, several readings: none shared", "1(27)", "19", 3, -1, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PoBoxNumberText box;
    SetBoxText(box, c.box);
    // SetBoxText leaves the position classes at their defaults, so the hyphen's class is set by
    // hand. In 12-3 it stands at position 2 and cuts off the 12, which leaves the code 3.
    if (c.hyphenAt >= 0) box.positionClasses[static_cast<std::size_t>(c.hyphenAt)] = 13;
    // Only a pointer is passed on, so the text has to carry its own length, and the local keeps
    // its bytes alive through the call.
    const ByteVector low = testkit::TarnwickCountedText(c.low);
    // Under kind 3, 1(27) against 17 shares the 7 and then the 1, giving 17; against 19 the 9 is
    // neither 2 nor 7, so nothing is shared and the code is 99. The row with a blank passes kind
    // 2, which alone would give 99, so its 23 shows the change to kind 3.
    EXPECT_EQ(BoxTwoDigitCodeFromText(box, low.data(), c.kind), c.code);
  }
}

}  // namespace
