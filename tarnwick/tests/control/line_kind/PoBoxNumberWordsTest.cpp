// The PO Box number's words: a number joined with the words after it by a
// hyphen, a long word cut before its inner separator, and the refusals of
// a box line beside a street match, a ZIP Code the last line does not
// confirm, and an aborted search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "control/line_kind/line_kind_stage.h"
#include "control/po_box_workspace.h"
#include "last_line_fixture.h"
#include "lookup/bfbuf.h"
#include "lookup/word_lexicon.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_directory.h"

namespace {

using testkit::ByteVector;
using testkit::PoBoxEntry;

testkit::DirectoryPoBox NumberWordBoxes(const std::vector<ByteVector>& records) {
  testkit::DirectoryPoBox box;
  for (const ByteVector& r : records) box.body.insert(box.body.end(), r.begin(), r.end());
  box.entries = static_cast<std::uint16_t>(records.size());
  box.nibbles = 0x31;
  // The confirmation in the last test depends on this name: the city key PITTSB agrees with it,
  // and AVALON is refused while the confirmation is active.
  box.lastLine = "PITTSB";
  return box;
}

// Pittsburgh has 15201 (box 123 as 0123) and 15202 (box 150 as 0907).
testkit::DirectoryDescription NumberWordDirectory() {
  testkit::DirectoryDescription d;
  d.format = 6;
  d.cycle = 11;
  d.states = {{"PA", {{"PITTSBURGH", {15201, 15202}}}}};
  // The two ZIP Codes share no box, so a line for box 150 can match only by going past 15201 to
  // 15202.
  d.zips = {{.zip = 15201, .cities = {{0, 0, 0, 1}}, .poBox = NumberWordBoxes({PoBoxEntry(0, 0x0123, 0, "123", "")})},
            {.zip = 15202, .cities = {{0, 0, 0, 1}}, .poBox = NumberWordBoxes({PoBoxEntry(0, 0x0907, 0, "150", "")})}};
  return d;
}

// "PO BOX ..." with the keyword match on BOX covering PO BOX; the words
// after the keyword get the kinds given (reading order), the input ZIP
// Code is 15201.
struct NumberWordLine {
  // The text has to begin with the two words PO BOX and have at least as many words after them as
  // kinds are given; the index arithmetic below rests on both.
  NumberWordLine(const std::string& text, const std::vector<int>& kinds) : engine({text}) {
    ::WordGroup& group = engine.TextTable().groups[0];
    // Words count from the last printed one, so PO is the highest index and BOX the one below it.
    // PO BOX 12-34 A has six words, the hyphen being one: A is 0, 34 is 1, the hyphen 2, 12 is 3
    // and BOX 4.
    const int keywordIndex = group.wordCount - 2;
    WordAlternative& w = group.words[static_cast<std::size_t>(keywordIndex)];
    LexiconEntryList& list = engine.Lexicon();
    LexiconEntry entry;
    entry.score = 100;
    entry.length = 6;
    w.lexiconFirst = list.count;
    w.lexiconCount = 1;
    list.Append(entry, LexiconCode{3, 'N', 0});
    keyword = w.first;
    // Reading order runs against the word index, so the first kind goes to the word just below the
    // keyword: in PO BOX 12-34 A, 12 takes kinds[0] and A takes kinds[3]. The kinds of the scan
    // are overwritten, which has to happen before Run reads them.
    for (std::size_t i = 0; i < kinds.size(); ++i)
      group.words[static_cast<std::size_t>(keywordIndex - 1) - i].kind = kinds[i];
    engine.Afbuf().zip_present = 1;
    engine.Afbuf().zip = 15201;
  }
  int Run() { return engine.LineKind().MatchPoBox(keyword); }
  const PoBoxWorkspace& Workspace() { return engine.BinaryWorkspace().poBox; }

  tarnwicktest::LastLineEngine engine;
  int keyword = 0;
};

// Joining is all or nothing: 12-34-5 falls back to 12, not to 12-34. The limit is on positions in
// the line, not on the joined text, which would be seven characters there. In the first two cases
// A has kind 0 and stays out, leaving 12-34 and 1-2-3, five characters each.
TEST(PoBoxNumberWordsTest, NumberWordsJoinAcrossOneHyphenWithinTenPositions) {
  tarnwicktest::WrittenImages images(NumberWordDirectory());
  const struct {
    const char* name;
    const char* line;
    std::vector<int> kinds;
    int length;
    int hyphens;
  } cases[] = {
      // The scan makes a hyphen a word of its own; a sign word of kind 5
      // is read as a sign, so the hyphens here are given kind 1.
      {"a hyphen between two numbers", "PO BOX 12-34 A", {1, 1, 1, 0}, 5, 1},
      {"two hyphens", "PO BOX 1-2-3 A", {1, 1, 1, 1, 1, 0}, 5, 2},
      {"no hyphen between the words", "PO BOX 12 34 A", {1, 1, 0}, 2, 0},
      {"a letter word between them", "PO BOX 12 X 34", {1, 1, 1}, 2, 0},
      {"longer than ten positions", "PO BOX 12-34-5 A", {1, 1, 1, 1, 1, 0}, 2, 0},
      {"a word of kind 4 ends the joining", "PO BOX 12-34 A", {1, 4, 1, 0}, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NumberWordLine line(c.line, c.kinds);
    ASSERT_TRUE(line.engine.scanned);
    // The answer is left unread: 15201 holds box 123 alone, so none of these numbers is on file,
    // and the reading kept in the workspace is what the case is about.
    line.Run();
    EXPECT_EQ(line.Workspace().box.length, c.length);
    EXPECT_EQ(line.Workspace().box.hyphenCount, c.hyphens);
    EXPECT_EQ(line.Workspace().boxNumberMode, 1);
  }
}

// For kinds 8 and 9 the part before the last separator is kept: 123/4567890 becomes 123, which is
// on file, while 12/3/4567890 becomes 12/3, which is not. Eleven positions that cannot be cut
// leave an empty box number, but the six of 123/45 under kind 1 are kept whole. Both end in code
// 72.
TEST(PoBoxNumberWordsTest, ALongWordIsCutBeforeItsLastInnerSeparator) {
  tarnwicktest::WrittenImages images(NumberWordDirectory());
  const struct {
    const char* name;
    const char* line;
    int kind;
    int length;
    std::int32_t code;
  } cases[] = {
      {"a separated word of eleven positions", "PO BOX 123/4567890", 9, 3, 0},
      {"the last of two separators", "PO BOX 12/3/4567890", 9, 4, 72},
      {"a long word of another kind", "PO BOX 123/4567890", 1, 0, 72},
      {"a long word without a separator", "PO BOX 12345678901", 9, 0, 72},
      {"a short separated word is cut too", "PO BOX 123/45", 8, 3, 0},
      {"a short word of another kind is not", "PO BOX 123/45", 1, 6, 72},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NumberWordLine line(c.line, {c.kind});
    ASSERT_TRUE(line.engine.scanned);
    line.Run();
    EXPECT_EQ(line.Workspace().box.length, c.length);
    EXPECT_EQ(line.Workspace().result.resultCode, c.code);
  }
  // The separator search itself: a slash or blank between characters.
  NumberWordLine line("PO BOX 12/34", {9});
  const InputTextTable& table = line.engine.TextTable();
  const WordAlternative& word = table.groups[0].words[0];
  // The slash of 12/34 is two positions from either end of the word.
  EXPECT_EQ(table.FindInnerSeparator(word.LastPosition(), word.length), word.first + 2);
  // A span of two positions takes in two digits and stops short of the slash, and -1 reports that
  // none was found.
  EXPECT_EQ(table.FindInnerSeparator(word.LastPosition(), 2), -1);
}

// The refusal needs level 2 and a count above 0 together, and beside them either an input ZIP Code
// or a PO Box ZIP Code. Level 1, a count of 0, or neither ZIP Code lets the city's search go on.
// The last case is refused although 15202 does hold box 150.
TEST(PoBoxNumberWordsTest, AStreetMatchBesideTheInputZipRefusesTheLastLinesSearch) {
  tarnwicktest::WrittenImages images(NumberWordDirectory());
  const struct {
    std::int32_t level;
    std::int32_t count;
    std::int32_t poBoxZip;
    std::int32_t zip;
    int answer;
    std::int32_t code;
  } cases[] = {
      {0, 0, 0, 15209, 0, 0}, {2, 1, 0, 15209, 2, 72}, {1, 1, 0, 15209, 0, 0},
      {2, 0, 0, 15209, 0, 0}, {2, 1, 0, 0, 0, 0},       {2, 1, 15202, 0, 2, 72},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.count << " " << c.zip << " " << c.poBoxZip);
    NumberWordLine line("PO BOX 150", {1});
    AFBUF& afbuf = line.engine.Afbuf();
    // Replaces the 15201 set by the constructor. 15209 is not in the directory, so an accepted
    // line has to find its box through the city.
    afbuf.zip_present = c.zip != 0 ? 1 : 0;
    afbuf.zip = c.zip;
    afbuf.po_box_zip = c.poBoxZip;
    afbuf.city.Init(0, 0);
    line.engine.Bfbuf().match_level = c.level;
    line.engine.Bfbuf().match_count = c.count;
    EXPECT_EQ(line.Run(), c.answer);
    EXPECT_EQ(line.Workspace().result.resultCode, c.code);
    if (c.answer == 0) {
      // The ZIP Code that holds box 150, not the 15209 given as input.
      EXPECT_EQ(line.Workspace().result.zip, 15202);
    }
  }
}

// Active means the first flag set and the second clear. The match in 15201 then stands only if the
// last line's ZIP Code is 0 or 15201 and the city key agrees. The abort flag refuses without any
// confirmation, with the same code 72, so the code does not tell the two apart.
TEST(PoBoxNumberWordsTest, TheZipConfirmationTextAndTheAbortFlagRefuseAMatch) {
  tarnwicktest::WrittenImages images(NumberWordDirectory());
  const struct {
    const char* name;
    std::uint8_t first, second;
    std::int32_t lastLineZip;
    const char* city;
    std::uint8_t abort;
    int answer;
    std::int32_t code;
  } cases[] = {
      {"not active", 0, 0, 15202, "PITTSB", 0, 0, 0},
      {"active, the last line names another ZIP Code", 1, 0, 15202, "PITTSB", 0, 2, 72},
      {"active, the last line names the match's", 1, 0, 15201, "PITTSB", 0, 0, 0},
      {"active, the last line names none", 1, 0, 0, "PITTSB", 0, 0, 0},
      {"both flags set is not active", 1, 1, 15202, "PITTSB", 0, 0, 0},
      {"active, the group names another city", 1, 0, 15201, "AVALON", 0, 2, 72},
      {"aborted", 0, 0, 0, "PITTSB", 1, 2, 72},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NumberWordLine line("PO BOX 123", {1});
    const std::vector<std::uint8_t> city = testkit::TarnwickPackedKey(c.city);
    std::copy(city.begin(), city.end(), line.engine.Afbuf().code.code);
    // Separate from the input ZIP Code, which stays 15201 in every case, so box 123 is looked up
    // in the same place each time.
    line.engine.Afbuf().fiveDigitZip = c.lastLineZip;
    line.engine.LineKind().zipConfirmationText.firstFlag = c.first;
    line.engine.LineKind().zipConfirmationText.secondFlag = c.second;
    line.engine.LineKind().abortFlag = c.abort;
    EXPECT_EQ(line.Run(), c.answer);
    EXPECT_EQ(line.Workspace().result.resultCode, c.code);
  }
}

}  // namespace
