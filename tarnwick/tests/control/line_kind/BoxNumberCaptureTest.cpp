// Box and route numbers copied out of scanned lines into the binary-match
// workspace, and the decoder's range records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/line_kind/line_kind_stage.h"
#include "database/access/decoded_range_record.h"
#include "last_line_fixture.h"
#include "lookup/input_code.h"

namespace {

using tarnwicktest::LastLineEngine;

// Each test scans one line, points a capture call at the first character of a number and reads the
// copy back from the binary-match workspace. The character count goes in by reference and comes
// back reduced by what the capture dropped, so it is checked next to the copied codes. This helper
// turns the codes back into text for comparison, using only their low six bits. The last test
// stands apart and covers how a decoder's range record starts and is assigned.
std::string CapturedCodesText(const std::uint8_t* codes, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += InputCodeChar(codes[i] & 0x3F);
  return text;
}

// For 0012 the count goes in as 4 and comes back as 2. A number made of zeros only keeps its last
// one, so 00 ends as one digit and never as an empty number.
TEST(BoxNumberCaptureTest, ABoxNumberLosesItsLeadingZerosButKeepsOneDigit) {
  const struct {
    const char* line;
    int n;
    int left;
    std::string codes;
  } cases[] = {
      {"PO BOX 0012", 4, 2, "12"},
      {"PO BOX 0", 1, 1, "0"},
      {"PO BOX 00", 2, 1, "0"},
      {"PO BOX 120", 3, 3, "120"},
      {"PO BOX 1?3", 3, 3, "1"},  // an unreadable character ends the copy
  };
  for (const auto& c : cases) {
    LastLineEngine engine({c.line});
    ASSERT_TRUE(engine.scanned) << c.line;
    // A copy, because the call changes it. In the case 1?3 it stays 3 although just one code is
    // copied, so the count and codeCount can differ.
    int n = c.n;
    engine.LineKind().CaptureBoxNumber(engine.WordHigh(0), n);
    const BoxNumberCapture& capture = engine.BinaryWorkspace().boxCapture;
    EXPECT_EQ(n, c.left) << c.line;
    EXPECT_EQ(CapturedCodesText(capture.codes.data(), capture.codeCount), c.codes) << c.line;
    EXPECT_EQ(capture.blanks, 0) << c.line;
    // The classes are shifted along with the codes: the first class belongs to the first digit
    // kept, not to a dropped zero.
    EXPECT_EQ(capture.classes[0], kClassDigit) << c.line;
  }
}

// Dropping the blank shortens the count from 3 to 2 and counts one blank. A kept blank stays in
// the text with the separator class and is not counted, so blanks is the number of blanks removed.
TEST(BoxNumberCaptureTest, ARouteNumberDropsItsBlankUnlessKept) {
  const struct {
    bool keep;
    int left;
    int blanks;
    std::string second;
    std::vector<std::uint8_t> classes;
  } cases[] = {
      {false, 2, 1, "12", {kClassDigit, kClassDigit}},
      {true, 3, 0, "1 2", {kClassDigit, kClassSeparator, kClassDigit}},
  };
  for (const auto& c : cases) {
    LastLineEngine engine({"RR 1 2"});
    ASSERT_TRUE(engine.scanned);
    // Three positions: the 1, the blank and the 2. The start is word 1, since words are numbered
    // from the end of the line and word 0 is the 2.
    int n = 3;
    std::uint8_t packed = 0;
    std::uint8_t second = 0;
    engine.LineKind().CaptureBoxNumberText(engine.WordHigh(1), n, packed, second, c.keep);
    const RouteNumberCapture& capture = engine.BinaryWorkspace().routeCapture;
    EXPECT_EQ(n, c.left) << c.keep;
    EXPECT_EQ(capture.blanks, c.blanks) << c.keep;
    EXPECT_EQ(CapturedCodesText(capture.secondCodes.data(), second), c.second) << c.keep;
    // The packed and the second text are separate arrays with separate lengths; for this input
    // both must hold the same characters.
    EXPECT_EQ(CapturedCodesText(capture.packedCodes.data(), packed), c.second) << c.keep;
    for (std::size_t i = 0; i < c.classes.size(); ++i) EXPECT_EQ(capture.classes[i], c.classes[i]) << c.keep << i;
    EXPECT_EQ(capture.hyphens, 0);
  }
}

// Blanks go but the hyphen stays: six positions less two blanks leave four, the text 12-4.
TEST(BoxNumberCaptureTest, HyphensAreCounted) {
  LastLineEngine engine({"RR 12-4"});
  ASSERT_TRUE(engine.scanned);
  // The number's first character: the highest digit position.
  int a = engine.TextTable().positionCount - 1;
  while (a > 0 && engine.TextTable().positions[static_cast<std::size_t>(a)].cls != kClassDigit) --a;
  // The scanner sets the hyphen apart as a word: 12, blank, -, blank, 4.
  int n = 6;
  std::uint8_t packed = 0;
  std::uint8_t second = 0;
  engine.LineKind().CaptureBoxNumberText(a, n, packed, second, false);
  const RouteNumberCapture& capture = engine.BinaryWorkspace().routeCapture;
  EXPECT_EQ(capture.hyphens, 1);
  // A hyphen is a readable character here and must not be counted among the unreadable ones.
  EXPECT_EQ(capture.unreadable, 0);
  EXPECT_EQ(capture.blanks, 2);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(CapturedCodesText(capture.packedCodes.data(), packed), "12-4");
}

TEST(BoxNumberCaptureTest, StartsOutsideTheInputCaptureNothing) {
  LastLineEngine engine({"PO BOX 12"});
  // One start below the text, one at the size of the whole table, and one just past the last
  // position in use, which is still inside the table but holds no scanned character.
  for (const int a : {-1, kInputTextSize, engine.TextTable().positionCount}) {
    int n = 2;
    engine.LineKind().CaptureBoxNumber(a, n);
    EXPECT_EQ(engine.BinaryWorkspace().boxCapture.codeCount, 0) << a;
    // Starting from 9 shows that the call itself sets both lengths to 0 when it refuses the start,
    // so a caller does not go on with old lengths.
    std::uint8_t packed = 9;
    std::uint8_t second = 9;
    engine.LineKind().CaptureBoxNumberText(a, n, packed, second, false);
    EXPECT_EQ(packed, 0) << a;
    EXPECT_EQ(second, 0) << a;
  }
}

TEST(BoxNumberCaptureTest, ARangeRecordStartsClearedAndCopiesItsCodeTextOnly) {
  DecodedRangeRecord record;
  EXPECT_EQ(record.words.back(), -1);
  // The bound i + 1 leaves out the last word, which starts at -1 while the others start at 0.
  for (std::size_t i = 0; i + 1 < record.words.size(); ++i) EXPECT_EQ(record.words[i], 0);
  EXPECT_EQ(record.code.code[0], 0);
  EXPECT_EQ(record.shortWord, 0);

  record.leadWords = {1, 2, 3};
  record.code.Init("PITTS", 7);
  // Set to a nonzero value so that the 0 found in the copy proves this part was left out.
  record.code.codes[0] = 0x2A;
  record.words.back() = 12;
  record.firstText = {'1', '0', '0'};
  record.thirdTextByte = 5;
  DecodedRangeRecord copy;
  // The target already exists, so this runs the assignment operator; an initialization in the
  // declaration would run the copy constructor instead.
  copy = record;
  EXPECT_EQ(copy.leadWords, record.leadWords);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.code.code)), "PITTS");
  EXPECT_EQ(copy.code.flag, 7);
  EXPECT_EQ(copy.code.codes[0], 0);  // the packed codes are not part of the copy
  EXPECT_EQ(copy.words.back(), 12);
  EXPECT_EQ(copy.firstText, record.firstText);
  EXPECT_EQ(copy.thirdTextByte, 5);
  // Assigning a record to itself keeps it, its code text too.
  DecodedRangeRecord& same = copy;
  copy = same;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.code.code)), "PITTS");
  // The named method must hold to the same rule as the operator: clearing the target's text before
  // reading the source would lose it when both are one object.
  copy.Assign(copy);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.code.code)), "PITTS");
}

}  // namespace
