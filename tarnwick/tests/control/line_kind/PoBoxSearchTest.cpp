// The PO Box directory search over written PO Box blocks: the candidate
// ZIP Codes of the ZIP-block table walked, the matches counted and settled.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "control/line_kind/line_kind_stage.h"
#include "database/access/six_bit_code.h"
#include "lookup/zip5.h"
#include "testing/directory_writer.h"

namespace {

using testkit::ByteVector;
using testkit::PoBoxEntry;

// Runs the PO Box search over small written directory images and checks both its answer and what
// it leaves in the PO Box workspace. SearchBoxes joins encoded box records into one ZIP Code's
// block, and PoBoxDirectory assembles those blocks into a directory. Each test writes the images,
// then has PoBoxEngine::Box store the box number and the candidate ZIP Codes, and only then calls
// SearchPoBoxDirectory, which takes its input from that stored state rather than from its
// arguments.
testkit::DirectoryPoBox SearchBoxes(const std::vector<ByteVector>& records, const std::string& lastLine) {
  testkit::DirectoryPoBox box;
  for (const ByteVector& r : records) box.body.insert(box.body.end(), r.begin(), r.end());
  box.entries = static_cast<std::uint16_t>(records.size());
  box.nibbles = 0x31;
  box.lastLine = lastLine;
  return box;
}

// SCF 152: 15201 holds boxes 1-99 (add-ons from 0100) and box 120; 15202
// holds box 12 again and box 7; 15203 box 500. SCF 153 has no PO Box block.
testkit::DirectoryDescription PoBoxDirectory() {
  testkit::DirectoryDescription d;
  d.format = 6;
  d.cycle = 11;
  // Add-ons are written one decimal digit to a nibble, so 0x0912 is expected back as 912. 0x12E4
  // has a nibble above 9 and is expected back as 10001.
  d.zips = {{.zip = 15201,
             .poBox = SearchBoxes({PoBoxEntry(0xA0, 0x0100, 0, "1", "99"), PoBoxEntry(0, 0x0500, 0, "120", "")},
                              "PITTSB")},
            {.zip = 15202,
             .poBox = SearchBoxes({PoBoxEntry(0, 0x0912, 0, "12", ""), PoBoxEntry(0, 0x0907, 0, "7", "")}, "AVALON")},
            {.zip = 15203, .poBox = SearchBoxes({PoBoxEntry(0, 0x12E4, 0, "500", "")}, "PITTSB")},
            {.zip = 15301}};
  return d;
}

class PoBoxEngine : public ZIP5 {
 public:
  void Box(const std::string& digits, const std::vector<std::int32_t>& zips) {
    PoBoxWorkspace& w = BinaryWorkspace().poBox;
    // The workspace is emptied before the digits go in, so anything a test adds to it must be
    // added after Box.
    w.Clear();
    for (std::size_t i = 0; i < digits.size(); ++i) {
      w.box.digitText[i] = EncodeInputCharacter(static_cast<unsigned char>(digits[i]));
      w.box.letterText[i] = w.box.digitText[i];
    }
    w.box.length = static_cast<int>(digits.size());
    BinaryWorkspace().zipBlocks.Clear();
    for (const std::int32_t zip : zips) LineKind().AddZipBlockKey(zip);
  }
};

// Answer 48 means exactly one match was settled on. Answer 0 comes with code 72 when no candidate
// holds the box and with 73 when more than one does.
TEST(PoBoxSearchTest, OneMatchIsTakenAndEveryOtherOutcomeSaysWhy) {
  tarnwicktest::WrittenImages images(PoBoxDirectory());
  const struct {
    const char* name;
    std::string box;
    std::vector<std::int32_t> zips;
    int result;
    int code;
    std::int32_t zip;
    // For a box in a per-box range the add-on advances with the box number: box 12 of 1-99
    // starting at 0100 gives 100 + (12 - 1) = 111.
    std::int32_t addOn;
    // The last two digits of the box number: 120 gives 20 and 500 gives 0.
    std::int32_t twoDigits;
  } cases[] = {
      {"a box of a per-box range", "12", {15201}, 48, 0, 15201, 111, 12},
      {"a single box", "120", {15201}, 48, 0, 15201, 500, 20},
      {"the box in one of two ZIP Codes", "7", {15202, 15203}, 48, 0, 15202, 907, 7},
      {"a box in a range and a single box of another ZIP Code", "7", {15201, 15202}, 0, 73, 0, 0, -1},
      {"no such box: the one ZIP Code visited", "150", {15201}, 0, 72, 15201, 0, -1},
      {"no such box in two ZIP Codes", "150", {15201, 15203}, 0, 72, 0, 0, -1},
      {"box 12 in two ZIP Codes", "12", {15201, 15202}, 0, 73, 0, 0, -1},
      {"a marker add-on", "500", {15203}, 48, 0, 15203, 10001, 0},
      {"a ZIP Code without PO Boxes", "12", {15204}, 0, 72, 0, 0, -1},
  };
  for (const auto& c : cases) {
    PoBoxEngine engine;
    engine.Box(c.box, c.zips);
    EXPECT_EQ(engine.LineKind().SearchPoBoxDirectory(false, 0), c.result) << c.name;
    const PoBoxWorkspace& w = engine.BinaryWorkspace().poBox;
    EXPECT_EQ(w.poBoxResultCode, c.code) << c.name;
    EXPECT_EQ(w.matchedZip, c.zip) << c.name;
    // The add-on and two-digit columns of rows without a match are fillers and are not compared.
    if (c.result != 48) continue;
    EXPECT_EQ(w.matchedAddOn, c.addOn) << c.name;
    EXPECT_EQ(w.boxTwoDigitCode, c.twoDigits) << c.name;
    EXPECT_EQ(w.recordTypeCode, 48) << c.name;
  }
}

TEST(PoBoxSearchTest, ABlockThatCannotBeLoadedEndsTheSearch) {
  // No cache slot to load a block into.
  tarnwicktest::WrittenImages images(PoBoxDirectory(), {}, 0);
  PoBoxEngine engine;
  engine.Box("12", {15201});
  // A failed load answers -1, which keeps it apart from the 0 of a search that ran and found
  // nothing.
  EXPECT_EQ(engine.LineKind().SearchPoBoxDirectory(false, 0), -1);
  EXPECT_EQ(engine.BinaryWorkspace().poBox.recordTypeCode, 0);
  EXPECT_TRUE(engine.BinaryWorkspace().poBox.matches.empty());
}

TEST(PoBoxSearchTest, AGroupOfTheInputCityIsPreferred) {
  // The same box and ZIP Codes end in code 73 in the table above, so the city code added below is
  // what turns the tie into a match.
  tarnwicktest::WrittenImages images(PoBoxDirectory());
  PoBoxEngine engine;
  engine.Box("12", {15201, 15202});
  const ByteVector key = testkit::TarnwickPackedKey("AVALON");
  std::array<std::uint8_t, 6> avalon{};
  std::copy(key.begin(), key.end(), avalon.begin());
  engine.BinaryWorkspace().poBox.inputCityCodes.push_back(avalon);
  // Box 12 of Pittsburgh and of Avalon: the input names Avalon, whose
  // group's match is the one match of the input city.
  EXPECT_EQ(engine.LineKind().SearchPoBoxDirectory(false, 0), 48);
  EXPECT_EQ(engine.BinaryWorkspace().poBox.matchedZip, 15202);
  EXPECT_EQ(engine.BinaryWorkspace().poBox.matchedAddOn, 912);
  // The buffer has exactly six places and no room for a terminating null, hence the explicit
  // length in the comparison.
  char expected[6] = {};
  UnpackSixBitCodes(expected, avalon.data());
  EXPECT_EQ(std::string(engine.BinaryWorkspace().poBox.matchedGroupCode.data(), 6), std::string(expected, 6));
}

}  // namespace
