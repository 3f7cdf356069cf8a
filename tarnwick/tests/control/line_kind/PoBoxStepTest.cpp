// The PO Box step over scanned lines and a written directory: the box
// number after the keyword, the input's ZIP Code or the last line's, and
// the result or the code that says why there is none.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "control/line_kind/line_kind_stage.h"
#include "control/po_box_readings.h"
#include "last_line_fixture.h"
#include "lookup/word_lexicon.h"
#include "testing/directory_writer.h"

namespace {

using testkit::ByteVector;
using testkit::PoBoxEntry;

testkit::DirectoryPoBox StepBoxes(const std::vector<ByteVector>& records) {
  testkit::DirectoryPoBox box;
  for (const ByteVector& r : records) box.body.insert(box.body.end(), r.begin(), r.end());
  box.entries = static_cast<std::uint16_t>(records.size());
  box.nibbles = 0x31;
  return box;
}

// Pittsburgh (state 0, city 0) has 15201 (boxes 123 and 1-99 by range),
// 15202 (box 150) and 15203 (no PO Boxes), each marked with flag 0x40 for
// the city (kind 1); Avalon has 15301, whose SCF's PO Box index entry is
// empty.
testkit::DirectoryDescription PoBoxStepDirectory() {
  testkit::DirectoryDescription d;
  d.format = 6;
  d.cycle = 11;
  d.states = {{"PA", {{"PITTSBURGH", {15201, 15202, 15203}}, {"AVALON", {15301}}}}};
  d.zips = {{.zip = 15201, .cities = {{0, 0, 0, 1}}, .poBox = StepBoxes({PoBoxEntry(0, 0x0123, 0, "123", ""),
                                                                 PoBoxEntry(0xA0, 0x0200, 0, "1", "99")})},
            {.zip = 15202, .cities = {{0, 0, 0, 1}}, .poBox = StepBoxes({PoBoxEntry(0, 0x0907, 0, "150", "")})},
            {.zip = 15203, .cities = {{0, 0, 0, 1}}},
            {.zip = 15301, .cities = {{0, 1}}, .poBox = StepBoxes({PoBoxEntry(0, 0x0555, 0, "123", "")})}};
  d.poBoxScfsWithoutBlock = {153};
  return d;
}

// The line's keyword BOX (the word before the number) carries the PO Box
// dictionary match.
struct PoBoxLine {
  explicit PoBoxLine(const std::string& line) : engine({line}) {
    WordAlternative& box = engine.TextTable().groups[0].words[1];
    LexiconEntryList& list = engine.Lexicon();
    LexiconEntry entry;
    entry.score = 100;
    entry.length = box.length;
    box.lexiconFirst = list.count;
    box.lexiconCount = 1;
    list.Append(entry, LexiconCode{3, 'N', 0});
  }
  tarnwicktest::LastLineEngine engine;
};

TEST(PoBoxStepTest, ABoxLineAnswersItsZip4OrWhyNot) {
  tarnwicktest::WrittenImages images(PoBoxStepDirectory());
  const struct {
    const char* name;
    const char* line;
    std::int32_t inputZip;
    int city;  // -1 none
    int answer;
    std::int32_t code;
    std::int32_t zip;
    std::int32_t addOn;
  } cases[] = {
      {"PO BOX 123 in the input ZIP Code", "PO BOX 123", 15201, -1, 0, 0, 15201, 123},
      {"a box of a per-box range", "PO BOX 12", 15201, -1, 0, 0, 15201, 211},
      {"the input ZIP Code's SCF has no PO Box block", "PO BOX 123", 15301, -1, 2, 74, 0, 0},
      {"no such box in the input ZIP Code", "PO BOX 999", 15201, -1, 2, 72, 0, 0},
      {"an input ZIP Code without PO Boxes: the city's", "PO BOX 150", 15203, 0, 0, 0, 15202, 907},
      {"no input ZIP Code: the city's", "PO BOX 123", 0, 0, 0, 0, 15201, 123},
      {"a city without PO Box blocks", "PO BOX 123", 0, 1, 2, 71, 0, 0},
      {"no box in the city", "PO BOX 4567", 0, 0, 2, 72, 0, 0},
      {"box 7 of a range and nowhere else", "PO BOX 7", 0, 0, 0, 0, 15201, 206},
      {"no keyword without a number after it", "PO BOX", 15201, -1, 2, 72, 0, 0},
  };
  for (const auto& c : cases) {
    PoBoxLine line(c.line);
    ASSERT_TRUE(line.engine.scanned) << c.name;
    AFBUF& afbuf = line.engine.Afbuf();
    afbuf.zip_present = c.inputZip != 0 ? 1 : 0;
    afbuf.zip = c.inputZip;
    afbuf.city.Init(c.city, c.city < 0 ? -1 : 0);
    const int keyword = line.engine.WordLow(1);
    EXPECT_EQ(line.engine.LineKind().MatchPoBox(keyword), c.answer) << c.name;
    const PoBoxResult& r = line.engine.BinaryWorkspace().poBox.result;
    EXPECT_EQ(r.resultCode, c.code) << c.name;
    if (c.answer != 0) {
      EXPECT_EQ(r.recordTypeCode, 0) << c.name;
      continue;
    }
    EXPECT_EQ(r.zip, c.zip) << c.name;
    EXPECT_EQ(r.addOn, c.addOn) << c.name;
    EXPECT_EQ(r.recordTypeCode, 48) << c.name;
    EXPECT_EQ(line.engine.result->recordTypeCode, 48) << c.name;
    EXPECT_EQ(line.engine.result->assignedCodes.zip, c.zip) << c.name;
    EXPECT_EQ(std::string(line.engine.result->streetName.data()), "PO BOX") << c.name;
  }
}

TEST(PoBoxStepTest, AWordWithoutAPoBoxMatchIsNoKeyword) {
  tarnwicktest::WrittenImages images(PoBoxStepDirectory());
  tarnwicktest::LastLineEngine engine({"PO BOX 123"});
  engine.Afbuf().zip_present = 1;
  engine.Afbuf().zip = 15201;
  EXPECT_EQ(engine.LineKind().MatchPoBox(engine.WordLow(1)), 2);
  EXPECT_EQ(engine.BinaryWorkspace().poBox.result.present, 0);
  for (const int p : {-1, kInputTextSize, 5000}) EXPECT_EQ(engine.LineKind().MatchPoBox(p), 2) << p;
}

TEST(PoBoxStepTest, ZipDigitsAgainstTheBoxNumber) {
  const auto text = [](std::vector<std::uint8_t> bytes) {
    bytes.resize(PoBoxNumberText::kTextBytes, 0);
    return bytes;
  };
  const struct {
    std::int32_t zip;
    std::vector<std::uint8_t> box;
    int selector;
    int answer;
  } cases[] = {
      {15234, text({51, 52, 49}), 0, 1},            // 3 against the fourth digit
      {15234, text({51, 52, 49}), 1, 1},            // 4 against the fifth
      {15234, text({52, 52}), 0, 0},
      {15234, text({47, 52}), 0, 47},               // an unreadable first position
      {15234, text({0x80 | 49, 0xC0 | 51, 52}), 0, 1},  // a run holding 3
      {15234, text({0x80 | 49, 0xC0 | 50, 52}), 1, 1},  // the position after the run
      {15234, text({0x80 | 49, 0xC0 | 50, 53}), 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareZipDigitWithBox(c.zip, c.box.data(), c.selector), c.answer) << c.zip << " " << c.selector;
}

}  // namespace
