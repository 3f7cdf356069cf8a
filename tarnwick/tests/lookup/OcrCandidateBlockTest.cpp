// The OCR candidate object: its lines found in order or turned around, the
// data checked against its size, and the usable readings of a position.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include "lookup/ocr_candidate_block.h"
#include "testing/tarnwick_ocr_block.h"

namespace {

using testkit::OcrBlock;
using testkit::OcrPosition;
using testkit::OcrReading;
using testkit::SingleReadingLine;

// Only capitals and digits get the limit; other characters keep 0. That does not bar them, as a
// small o at 45 and an ampersand at 50 are among the readings expected below.
std::array<std::int32_t, 256> Limits(std::int32_t letters) {
  std::array<std::int32_t, 256> limits{};
  for (int c = 'A'; c <= 'Z'; ++c) limits[static_cast<std::size_t>(c)] = letters;
  for (int c = '0'; c <= '9'; ++c) limits[static_cast<std::size_t>(c)] = letters;
  return limits;
}

// The helper takes the line first, while ReadingsAt takes the position first. The temporary limit
// table lives until the call returns.
std::vector<std::pair<char, int>> Readings(const OcrCandidateBlock& block, int line, int position, std::int32_t limit,
                                           int margin = 10) {
  std::list<OcrAlternate> list;
  block.ReadingsAt(position, line, Limits(limit).data(), margin, list);
  std::vector<std::pair<char, int>> readings;
  for (const OcrAlternate& a : list) readings.emplace_back(static_cast<char>(a.character), a.score);
  return readings;
}

// The written bytes are gone once the load statement ends, so whatever the tests read later has to
// be held by the block.
OcrCandidateBlock Loaded(const OcrBlock& block) {
  OcrCandidateBlock loaded;
  loaded.LoadAdfData(testkit::WriteAdfDataDx(block).data());
  return loaded;
}

TEST(OcrCandidateBlockTest, LinesAreFoundInTheirOrderOrTurnedAround) {
  OcrBlock block;
  block.kind = 18;
  block.headerValue = 9;
  block.lines = {SingleReadingLine("12 MAIN ST"), SingleReadingLine("CITY ST 12345")};
  const OcrCandidateBlock straight = Loaded(block);
  ASSERT_EQ(straight.loaded, 1);
  EXPECT_EQ(straight.kind, 18);
  EXPECT_EQ(straight.headerValue, 9);
  EXPECT_EQ(straight.lineCount, 2);
  EXPECT_EQ(straight.charCount[0], 8);
  EXPECT_EQ(straight.codeCount[1], 3);
  EXPECT_EQ(straight.lineCodes[1][0], 4);
  EXPECT_EQ(straight.lineCodes[1][2], 5);
  EXPECT_EQ(Readings(straight, 1, 0, 130), (std::vector<std::pair<char, int>>{{'C', 20}}));

  block.bottomLineFirst = true;
  const OcrCandidateBlock turned = Loaded(block);
  ASSERT_EQ(turned.loaded, 1);
  EXPECT_EQ(turned.charCount[1], 8);
  EXPECT_EQ(turned.charCount[0], 11);
  EXPECT_EQ(Readings(turned, 1, 0, 130), (std::vector<std::pair<char, int>>{{'1', 20}}));
}

// A block is refused as a whole, and a refused block gives no readings, even for a line that would
// have fitted.
TEST(OcrCandidateBlockTest, DamagedDataIsNotLoaded) {
  OcrBlock wrongTag;
  wrongTag.formatTag = 6;
  wrongTag.lines = {SingleReadingLine("A")};
  OcrBlock sevenLines;
  sevenLines.lines = std::vector<testkit::OcrLine>(7, SingleReadingLine("A"));
  // 63 entries of the second line would end past the 3,652 bytes.
  OcrBlock pastTheEnd;
  pastTheEnd.lines = {SingleReadingLine(std::string(100, 'A')), SingleReadingLine(std::string(63, 'B'))};
  for (const OcrBlock& block : {wrongTag, sevenLines, pastTheEnd}) {
    const OcrCandidateBlock loaded = Loaded(block);
    EXPECT_EQ(loaded.loaded, 0);
    EXPECT_TRUE(Readings(loaded, 0, 0, 130).empty());
  }
  // One position fewer than the refused block, 162 in all, still fits, which pins the size check
  // to the exact entry.
  OcrBlock lastFits;
  lastFits.lines = {SingleReadingLine(std::string(100, 'A')), SingleReadingLine(std::string(62, 'B'))};
  EXPECT_EQ(Loaded(lastFits).loaded, 1);
}

// Lower scores are better. Readings over the limit go first, then those too far behind the best
// one, and the rest are merged from the three sets by score. In the second case the best is 38, so
// with a margin of 10 Q at 44 stays and D at 60 goes.
TEST(OcrCandidateBlockTest, ReadingsCloseToTheBestAcceptedComeBestFirst) {
  const struct {
    OcrPosition position;
    std::int32_t limit;
    int margin;
    std::vector<std::pair<char, int>> expected;
  } cases[] = {
      {{{{{{'O', 40}}, {{'o', 45}}, {{'0', 48}}}}}, 130, 10, {{'O', 40}, {'o', 45}, {'0', 48}}},
      {{{{{{'O', 40}, {'Q', 44}, {'D', 60}}, {{'0', 38}}, {}}}}, 130, 10, {{'0', 38}, {'O', 40}, {'Q', 44}}},
      // Equal scores keep the order of the sets.
      {{{{{{'B', 30}}, {{'8', 30}}, {{'E', 30}}}}}, 130, 10, {{'B', 30}, {'8', 30}, {'E', 30}}},
      // A '?' ends its set.
      {{{{{{'A', 10}, {'?', 12}, {'R', 13}}, {}, {}}}}, 130, 10, {{'A', 10}}},
      {{{{{{'A', 140}}, {{'B', 150}}, {{'C', 131}}}}}, 130, 10, {}},
      {{{{{{'&', 50}}, {{'E', 55}}, {}}}}, 130, 10, {{'&', 50}, {'E', 55}}},
  };
  for (const auto& c : cases) {
    OcrBlock block;
    block.lines = {testkit::OcrLine{{1}, {c.position}}};
    EXPECT_EQ(Readings(Loaded(block), 0, 0, c.limit, c.margin), c.expected);
  }
}

}  // namespace
