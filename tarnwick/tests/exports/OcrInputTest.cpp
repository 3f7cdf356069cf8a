// The input side of the OCR inquiry: the lines its candidate block adds to
// a lookup by kind and order, the copy of the first input lines within its
// room, the alternatives of one candidate and the lookup mode of a kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "exports/ocr_input.h"
#include "input_fixtures.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/candidate_alternatives.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_data.h"
#include "reader_object.h"

namespace ocr_input_test {

using testkit::OcrBlock;
using testkit::SingleReadingLine;

// Checks how OCR candidates become lookup input, how input lines are copied into a caller's
// buffer, how a kind maps to a mode, and how one candidate's alternatives are decoded. The helpers
// run the code under test on fresh objects and return plain strings, lengths and counts, which the
// tests compare with tables of cases. No state passes from one case to the next, and no database
// is opened.
constexpr int kRoom = Z4_OCR_LINES_ROOM;
// Six 16-bit lengths stand ahead of the texts: 6 * 2 = 12. CopyOf copies this many bytes into its
// length array, so the two must change together.
constexpr std::size_t kLengthBytes = 12;
// None of the copied lines contains this character, so finding it in the room shows that the byte
// was not written.
constexpr char kUntouched = '#';

// The default format tag is the one under which the cases below expect lines to load.
std::vector<std::string> LinesOfCandidates(std::int32_t kind, bool bottomLineFirst, std::uint8_t formatTag = 7) {
  OcrBlock block;
  block.kind = kind;
  block.bottomLineFirst = bottomLineFirst;
  block.formatTag = formatTag;
  block.lines = {SingleReadingLine("BOX"), SingleReadingLine("DENVER CO")};
  vqm::LookupData data;
  LoadOcrCandidates(data, tarnwicktest::ReaderObjectOf(block));
  return tarnwicktest::LineTexts(data.lines);
}

TEST(OcrInputTest, OnlyTheTwoCandidateKindsAddLines) {
  // Kind -14 makes sure that the sign counts and that a negative kind is not taken for its
  // positive twin.
  const struct {
    std::int32_t kind;
    std::uint8_t formatTag;
    std::size_t lines;
  } cases[] = {
      {14, 7, 2}, {18, 7, 2}, {0, 7, 0}, {1, 7, 0}, {7, 7, 0}, {-14, 7, 0},
      // A block of another format loads nothing whatever its kind.
      {14, 8, 0}, {18, 0, 0},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = LinesOfCandidates(c.kind, false, c.formatTag);
    EXPECT_EQ(lines.size(), c.lines) << "kind " << c.kind << ", format " << static_cast<int>(c.formatTag);
  }
}

TEST(OcrInputTest, TheOrderFlagTurnsTheLinesAround) {
  for (const std::int32_t kind : {14, 18}) {
    const std::vector<std::string> straight = LinesOfCandidates(kind, false);
    const std::vector<std::string> turned = LinesOfCandidates(kind, true);
    // These stop the test before the indexing below could reach past a list that came back short.
    ASSERT_EQ(straight.size(), 2u) << kind;
    ASSERT_EQ(turned.size(), 2u) << kind;
    // The straight order is pinned by content first; comparing the two orders only with each other
    // would also pass if both were reversed.
    EXPECT_NE(straight[0].find("BOX"), std::string::npos) << straight[0];
    EXPECT_NE(straight[1].find("DENVER"), std::string::npos) << straight[1];
    EXPECT_EQ(turned[0], straight[1]) << kind;
    EXPECT_EQ(turned[1], straight[0]) << kind;
  }
}

struct Copied {
  std::array<std::int16_t, Z4_OCR_LINE_COUNT> lengths{};
  std::string texts;
  // The first byte after the texts, which the copy must leave.
  char after = 0;
};

Copied CopyOf(const std::vector<std::string>& texts, int limit) {
  InputLines lines;
  tarnwicktest::AddLines(lines, texts);
  // One byte more than the room, so the byte after the texts can be read even if the texts fill
  // the room to its end.
  std::vector<char> room(kRoom + 1, kUntouched);
  CopyInputLinesToParm(lines, room.data(), limit);
  Copied copied;
  std::memcpy(copied.lengths.data(), room.data(), kLengthBytes);
  std::size_t taken = 0;
  // The texts are stored without separators, so only the sum of the lengths tells where they end.
  // Lengths 10 and 9 give 19: the texts take bytes 12 to 30, and byte 31 must be untouched.
  for (const std::int16_t length : copied.lengths) taken += static_cast<std::size_t>(length);
  copied.texts.assign(room.data() + kLengthBytes, taken);
  copied.after = room[kLengthBytes + taken];
  return copied;
}

TEST(OcrInputTest, TheLineCopyTakesLinesWhileTheyFitTheRoom) {
  using Lengths = std::array<std::int16_t, Z4_OCR_LINE_COUNT>;
  const std::string a(100, 'A'), b(100, 'B'), c(100, 'C'), d(100, 'D'), e(100, 'E');
  // Lengths of lines not taken must be 0, not filler. In the smaller room the first line gives 12
  // + 4 = 16, below 20; the second would give exactly 20 and is refused. After the dropped line of
  // 200, "Z" would fit at 12 + 300 + 1 = 313 but is still left out.
  const struct {
    const char* name;
    std::vector<std::string> lines;
    int limit;
    Lengths lengths;
    std::string texts;
  } cases[] = {
      // 12 + 400 = 412 fits; the fifth line would reach 512.
      {"five lines of 100", {a, b, c, d, e}, kRoom, {100, 100, 100, 100, 0, 0}, a + b + c + d},
      {"no line", {}, kRoom, {0, 0, 0, 0, 0, 0}, ""},
      {"two short lines", {"12 MAIN ST", "DENVER CO"}, kRoom, {10, 9, 0, 0, 0, 0}, "12 MAIN STDENVER CO"},
      // The total must stay below the room: 12 + 425 = 437 fits, 438 does not.
      {"a line one below the room", {std::string(425, 'X')}, kRoom, {425, 0, 0, 0, 0, 0}, std::string(425, 'X')},
      {"a line reaching the room", {std::string(426, 'X')}, kRoom, {0, 0, 0, 0, 0, 0}, ""},
      // Once a line is dropped, a later short one is not taken either.
      {"a short line after a dropped one", {std::string(300, 'X'), std::string(200, 'Y'), "Z"}, kRoom,
       {300, 0, 0, 0, 0, 0}, std::string(300, 'X')},
      {"seven lines, six places", {"1", "2", "3", "4", "5", "6", "7"}, kRoom, {1, 1, 1, 1, 1, 1}, "123456"},
      {"a smaller room", {"AAAA", "BBBB"}, 20, {4, 0, 0, 0, 0, 0}, "AAAA"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    const Copied copied = CopyOf(t.lines, t.limit);
    EXPECT_EQ(copied.lengths, t.lengths);
    EXPECT_EQ(copied.texts, t.texts);
    EXPECT_EQ(copied.after, kUntouched);
  }
}

TEST(OcrInputTest, ARoomBelowTheLengthsIsLeftAlone) {
  InputLines lines;
  tarnwicktest::AddLines(lines, {"12 MAIN ST"});
  std::vector<char> room(kRoom, kUntouched);
  // With a limit of 11 even the lengths do not fit, so nothing may be written, not even zero
  // lengths.
  CopyInputLinesToParm(lines, room.data(), static_cast<int>(kLengthBytes) - 1);
  EXPECT_EQ(std::count(room.begin(), room.end(), kUntouched), kRoom);
}

TEST(OcrInputTest, EachKindHasItsLookupMode) {
  using vqm::AddressLookupInterface;
  // Kinds 14 and 18 share mode 0 with the unknown kinds, so the mode alone does not tell whether a
  // kind loads candidate lines. Kinds 5 and 6 check that a mode's number is not accepted as a
  // kind.
  const struct {
    std::int32_t kind;
    std::int32_t mode;
  } cases[] = {{0, 5}, {1, 6}, {14, 0}, {18, 0}, {2, 0}, {-1, 0}, {5, 0}, {6, 0}};
  for (const auto& c : cases) EXPECT_EQ(AddressLookupInterface::CandidateModeCode(c.kind), c.mode) << c.kind;
}

struct Alternatives {
  std::int32_t count;
  std::string characters;
  std::vector<int> confidences;
};

Alternatives Read(const std::vector<std::uint8_t>& bytes, std::ptrdiff_t stride) {
  CandidateAlternatives read;
  // Fillers that no case expects: an entry that is counted but was never written shows up as '-'
  // or 99.
  read.characters.fill('-');
  read.confidences.fill(99);
  read.Read(bytes.data(), stride);
  Alternatives seen{read.count, {}, {}};
  // Only the counted entries are collected; what lies beyond the count is not compared.
  for (std::int32_t i = 0; i < read.count; ++i) {
    seen.characters.push_back(static_cast<char>(read.characters[static_cast<std::size_t>(i)]));
    seen.confidences.push_back(read.confidences[static_cast<std::size_t>(i)]);
  }
  return seen;
}

TEST(CandidateAlternativesTest, ReadingStopsAtTheFirstQuestionMarkAfterTheFirst) {
  // Each alternative is a character byte followed by its confidence, and the stride leads from one
  // character to the next. With stride 3 the characters are at 0, 3 and 6 and the confidences at
  // 1, 4 and 7, so the last alternative needs no padding byte after it.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::ptrdiff_t stride;
    std::int32_t count;
    std::string characters;
    std::vector<int> confidences;
  } cases[] = {
      {"three", {'O', 10, '0', 20, 'Q', 30}, 2, 3, "O0Q", {10, 20, 30}},
      {"a '?' second gives one", {'O', 10, '?', 20, 'Q', 30}, 2, 1, "O", {10}},
      {"a '?' third gives two", {'O', 10, '0', 20, '?', 30}, 2, 2, "O0", {10, 20}},
      {"a '?' first is still read", {'?', 5, 'A', 6, 'B', 7}, 2, 3, "?AB", {5, 6, 7}},
      {"a wider stride", {'1', 11, 'x', 'l', 12, 'x', 'I', 13}, 3, 3, "1lI", {11, 12, 13}},
      {"a wider stride stopped", {'1', 11, 'x', '?', 12, 'x', 'I', 13}, 3, 1, "1", {11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Alternatives seen = Read(c.bytes, c.stride);
    EXPECT_EQ(seen.count, c.count);
    EXPECT_EQ(seen.characters, c.characters);
    EXPECT_EQ(seen.confidences, c.confidences);
  }
}

TEST(CandidateAlternativesTest, ClearingKeepsTheConfidences) {
  CandidateAlternatives alternatives;
  const std::vector<std::uint8_t> bytes{'A', 40, 'B', 50, 'C', 60};
  alternatives.Read(bytes.data(), 2);
  alternatives.Clear();
  // After a clear the old confidences are still there, so the count must decide which entries are
  // valid.
  EXPECT_EQ(alternatives.count, 0);
  EXPECT_EQ(alternatives.characters, (std::array<std::uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(alternatives.confidences, (std::array<std::uint8_t, 3>{40, 50, 60}));
}

}  // namespace ocr_input_test
