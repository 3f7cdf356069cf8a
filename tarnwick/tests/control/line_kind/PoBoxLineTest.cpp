// The PO Box line's keyword and box number as the step reads them from a
// scanned line (the keyword written out or not, the number inside the
// keyword, a sign word, a second number), and the step's refusals: the
// stop word, a line that is no PO Box line, a ZIP Code far from the box,
// and the last line's PO Box ZIP Code tried last.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "control/line_kind/line_kind_stage.h"
#include "control/po_box_readings.h"
#include "control/po_box_workspace.h"
#include "last_line_fixture.h"
#include "lookup/bfbuf.h"
#include "lookup/word_lexicon.h"
#include "testing/directory_writer.h"

namespace {

using testkit::ByteVector;
using testkit::PoBoxEntry;

// Joins the records in the order given into one block body and takes the entry count from the same
// list, so count and body stay in step when a record is added.
testkit::DirectoryPoBox LineBoxes(const std::vector<ByteVector>& records) {
  testkit::DirectoryPoBox box;
  for (const ByteVector& r : records) box.body.insert(box.body.end(), r.begin(), r.end());
  box.entries = static_cast<std::uint16_t>(records.size());
  box.nibbles = 0x31;
  return box;
}

// Pittsburgh (city 0) has 15201 (box 123 as 0123, boxes 1-99 as 0200 and
// on) and 15202 (box 150 as 0907); Avalon (city 1) has 15301, whose SCF
// has no PO Box block.
testkit::DirectoryDescription PoBoxLineDirectory() {
  testkit::DirectoryDescription d;
  d.format = 6;
  d.cycle = 11;
  d.states = {{"PA", {{"PITTSBURGH", {15201, 15202}}, {"AVALON", {15301}}}}};
  // The add-ons are written as hexadecimal digits that read like the decimal result: 0x0907 comes
  // back as 907. In the range record box 1, the first of the range, gets the first add-on, 200.
  d.zips = {{.zip = 15201, .cities = {{0, 0, 0, 1}}, .poBox = LineBoxes({PoBoxEntry(0, 0x0123, 0, "123", ""),
                                                                 PoBoxEntry(0xA0, 0x0200, 0, "1", "99")})},
            {.zip = 15202, .cities = {{0, 0, 0, 1}}, .poBox = LineBoxes({PoBoxEntry(0, 0x0907, 0, "150", "")})},
            {.zip = 15301, .cities = {{0, 1}}, .poBox = LineBoxes({PoBoxEntry(0, 0x0555, 0, "123", "")})}};
  // 15301 still has a record for box 123, so the refusal expected for it comes from its prefix 153
  // having no block, not from a missing box.
  d.poBoxScfsWithoutBlock = {153};
  return d;
}

// The keyword's dictionary match: on word `word`, with its code, covering
// `length` positions (the word for 0) from `offset` on.
struct KeywordMatch {
  // Words count from the last printed one: in PO BOX 123 the number is word 0, BOX word 1 and PO
  // word 2. The default fits a keyword with one word after it.
  int word = 1;
  LexiconCode code{3, 'N', 0};
  // A length of 6 on the word BOX stretches the match over PO and the blank as well.
  int length = 0;
  // Counted from the word's printed end: in BOX123 an offset of 3 skips 123, and a length of 3
  // then covers BOX.
  int offset = 0;
};

struct BoxLine {
  // The engine has to have scanned the lines before the body runs, since the word's length and
  // position are read from its table. The match word must exist in the first line given.
  BoxLine(const std::vector<std::string>& lines, const KeywordMatch& match) : engine(lines) {
    WordAlternative& w = engine.TextTable().groups[0].words[static_cast<std::size_t>(match.word)];
    LexiconEntryList& list = engine.Lexicon();
    LexiconEntry entry;
    entry.score = 100;
    entry.length = match.length != 0 ? match.length : w.length;
    entry.offset = match.offset;
    // The index is taken before the append, so it names the entry about to be added. The count of
    // 1 replaces any matches the scan gave the word.
    w.lexiconFirst = list.count;
    w.lexiconCount = 1;
    list.Append(entry, match.code);
    keyword = w.first;
  }
  tarnwicktest::LastLineEngine engine;
  int keyword = 0;
};

TEST(PoBoxLineTest, KeywordsAndBoxNumbersAsTheLineWritesThem) {
  // The directory is not passed to the lines, so it is declared outside the loop and outlives
  // every case.
  tarnwicktest::WrittenImages images(PoBoxLineDirectory());
  const struct {
    const char* name;
    const char* line;
    KeywordMatch match;
    int answer;
    std::int32_t code;
    std::int32_t addOn;
    std::uint8_t variant;
  } cases[] = {
      {"PO BOX written out", "PO BOX 123", {1, {3, 'N', 0}, 6}, 0, 0, 123, 0},
      {"the keyword's match covers BOX alone", "PO BOX 123", {1, {3, 'N', 0}}, 0, 0, 123, 1},
      {"another spelling of the keyword", "POB 123", {1, {3, 2, 0}}, 0, 0, 123, 1},
      {"the number inside the keyword", "BOX123", {0, {3, 73, 0}, 3, 3}, 0, 0, 123, 1},
      {"a sign word before the number", "PO BOX # 123", {2, {3, 'N', 0}, 6}, 0, 0, 123, 0},
      // Three words after the keyword make it a variant too.
      {"a sign and a long second part: read again", "PO BOX 1 - 2345", {3, {3, 'N', 0}, 6}, 0, 0, 200, 1},
      {"no such box", "PO BOX 999", {1, {3, 'N', 0}, 6}, 2, 72, 0, 0},
  };
  for (const auto& c : cases) {
    BoxLine line({c.line}, c.match);
    ASSERT_TRUE(line.engine.scanned) << c.name;
    line.engine.Afbuf().zip_present = 1;
    // Of the box numbers the cases read, 123 and 1 are in 15201 and 999 is not, which separates
    // answer 0 from answer 2 with code 72.
    line.engine.Afbuf().zip = 15201;
    EXPECT_EQ(line.engine.LineKind().MatchPoBox(line.keyword), c.answer) << c.name;
    const PoBoxResult& r = line.engine.BinaryWorkspace().poBox.result;
    EXPECT_EQ(r.resultCode, c.code) << c.name;
    EXPECT_EQ(r.addOn, c.addOn) << c.name;
    // Checked for the refused line too: the flag follows how the keyword was written, not whether
    // the box was found.
    EXPECT_EQ(line.engine.result->keywordVariantFlag, c.variant) << c.name;
    if (c.answer == 0) {
      // The stored name is the fixed text PO BOX, even where the line reads POB or BOX123.
      EXPECT_EQ(std::string(line.engine.result->streetName.data()), "PO BOX") << c.name;
      EXPECT_EQ(line.engine.result->poBoxValue, 0) << c.name;
    }
  }
}

TEST(PoBoxLineTest, AWordAfterTheNumberJoinsItWhileTheNumberIsKeptAsASecondOne) {
  tarnwicktest::WrittenImages images(PoBoxLineDirectory());
  BoxLine line({"PO BOX 12 A"}, KeywordMatch{2, {3, 'N', 0}, 6});
  line.engine.Afbuf().zip_present = 1;
  line.engine.Afbuf().zip = 15201;
  EXPECT_EQ(line.engine.LineKind().MatchPoBox(line.keyword), 0);
  const PoBoxWorkspace& w = line.engine.BinaryWorkspace().poBox;
  // Mode 2 goes with two numbers being held, the joined 12A and the plain 12. No record names 12A,
  // while 12 lies in the range 1 to 99 of 15201, the ZIP Code answered.
  EXPECT_EQ(w.boxNumberMode, 2);
  EXPECT_EQ(w.box.length, 3);  // 12A, the blank left out
  EXPECT_EQ(w.second.length, 2);
  // The text holds character codes, not digit values: 49 and 50 are the ASCII characters 1 and 2.
  EXPECT_EQ(w.second.digitText[0], 49);
  EXPECT_EQ(w.second.digitText[1], 50);
  EXPECT_EQ(w.result.zip, 15201);
}

// Box 150 exists in 15202 alone. With Pittsburgh as the city it is reached through the city's ZIP
// Codes, with Avalon only through the PO Box ZIP Code. The code tells the refusals apart: 76 for
// the stop word, 72 for no PO Box line, 71 for a box missing from the PO Box ZIP Code, 74 for an
// SCF without a block.
TEST(PoBoxLineTest, TheStepRefusesOrTriesTheLastLinesPoBoxZip) {
  tarnwicktest::WrittenImages images(PoBoxLineDirectory());
  const struct {
    const char* name;
    const char* line;
    std::int32_t inputZip;
    int city;
    std::int32_t poBoxZip;
    std::uint8_t noPoBox;
    std::int32_t stop;
    int answer;
    std::int32_t code;
    std::int32_t zip;
    std::int32_t addOn;
  } cases[] = {
      {"the stop word after a match", "PO BOX 123", 15201, -1, 0, 0, 1, 2, 76, 0, 0},
      {"the stop word in the city's search", "PO BOX 150", 0, 0, 0, 0, 1, 2, 76, 0, 0},
      {"a line beside a settled ZIP Code is no PO Box line", "PO BOX 150", 15209, 0, 0, 1, 0, 2, 72, 0, 0},
      {"an input ZIP Code without PO Boxes: the city's", "PO BOX 150", 15209, 0, 0, 0, 0, 0, 0, 15202, 907},
      {"the last line's PO Box ZIP Code after the city's", "PO BOX 150", 0, 1, 15202, 0, 0, 0, 0, 15202, 907},
      {"a PO Box ZIP Code without the box", "PO BOX 151", 0, 1, 15202, 0, 0, 2, 71, 0, 0},
      {"a PO Box ZIP Code whose SCF has no block", "PO BOX 123", 0, 1, 15301, 0, 0, 2, 74, 0, 0},
  };
  for (const auto& c : cases) {
    BoxLine line({c.line}, KeywordMatch{1, {3, 'N', 0}, 6});
    AFBUF& afbuf = line.engine.Afbuf();
    afbuf.zip_present = c.inputZip != 0 ? 1 : 0;
    afbuf.zip = c.inputZip;
    // The city is the first argument and the state the second; without a city both are -1.
    afbuf.city.Init(c.city, c.city < 0 ? -1 : 0);
    afbuf.po_box_zip = c.poBoxZip;
    line.engine.Bfbuf().noPoBoxFlag = c.noPoBox;
    line.engine.result->stopWord = c.stop;
    EXPECT_EQ(line.engine.LineKind().MatchPoBox(line.keyword), c.answer) << c.name;
    const PoBoxResult& r = line.engine.BinaryWorkspace().poBox.result;
    EXPECT_EQ(r.resultCode, c.code) << c.name;
    EXPECT_EQ(r.addOn, c.addOn) << c.name;
    // The ZIP Code is compared on a match only, so the zip column of the refused rows is not read.
    if (c.answer == 0) {
      EXPECT_EQ(r.zip, c.zip) << c.name;
      EXPECT_EQ(line.engine.result->assignedCodes.zip, c.zip) << c.name;
      EXPECT_EQ(r.recordTypeCode, 48) << c.name;
    } else {
      EXPECT_EQ(r.recordTypeCode, 0) << c.name;
    }
  }
}

// Box 123 is in 15201 and the lines are the same in both rounds, so the kind alone decides: kind 0
// lets the distant ZIP Code serve the box, kind 1 refuses it with code 72.
TEST(PoBoxLineTest, AZipCodeTwoLinesAwayIsNotTheBoxLinesOwn) {
  tarnwicktest::WrittenImages images(PoBoxLineDirectory());
  for (const int kind : {0, 1}) {
    BoxLine line({"PO BOX 123", "ATTN", "PITTSBURGH PA 15201"}, KeywordMatch{1, {3, 'N', 0}, 6});
    AFBUF& afbuf = line.engine.Afbuf();
    afbuf.zip_present = 1;
    afbuf.zip = 15201;
    // Words run on across the lines, each line from its last printed word: the box line has 0 to
    // 2, ATTN is 3, and 4 is 15201.
    afbuf.zip_position = line.engine.WordLow(4);
    afbuf.zip_kind = kind;
    EXPECT_EQ(line.engine.LineKind().MatchPoBox(line.keyword), kind == 1 ? 2 : 0) << kind;
    EXPECT_EQ(line.engine.BinaryWorkspace().poBox.result.resultCode, kind == 1 ? 72 : 0) << kind;
  }
}

}  // namespace
