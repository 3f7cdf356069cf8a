// The input scanner: positions, words and groups read from the end of each
// line, word kinds, code spans, bracket substitution with its restore, the
// limits of the scan and the readability judgement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_fixtures.h"
#include "lookup/candidate_list.h"
#include "lookup/input_lines.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup_fixtures.h"

namespace {

using tarnwicktest::SavedOptions;
using tarnwicktest::ScannedInput;
using tarnwicktest::ScanOrderText;

// A plain copy of the compared fields of a CodeSpan. The defaulted comparison lets whole vectors
// of spans be compared at once. The positions count from the end of the line, so first is the
// span's last printed character.
struct Span {
  int first;
  int last;
  int flag;
  int form;
  bool operator==(const Span&) const = default;
};

// Takes only the counted entries, in the order recorded and with repeats kept, so a span recorded
// twice shows up twice.
std::vector<Span> Spans(const CodeSpanList& list) {
  std::vector<Span> spans;
  for (int i = 0; i < list.count; ++i) {
    const CodeSpan& s = list.spans[static_cast<std::size_t>(i)];
    spans.push_back({s.first, s.last, s.flag, s.form});
  }
  return spans;
}

// The kinds come in scan order, the last printed word first. In the tests below a word of letters
// is 0, a number 1, an unrecognised character 4 and a punctuation sign or bracket 5.
std::vector<int> Kinds(const InputTextTable& table, int g) {
  std::vector<int> kinds;
  for (int w = 0; w < table.groups[static_cast<std::size_t>(g)].wordCount; ++w) {
    kinds.push_back(table.groups[static_cast<std::size_t>(g)].words[static_cast<std::size_t>(w)].kind);
  }
  return kinds;
}

TEST(CandidateListTest, ALineIsHeldFromItsLastCharacter) {
  const ScannedInput input({"12 MAIN ST"});
  const InputTextTable& table = *input.table;
  ASSERT_TRUE(input.scanned);
  EXPECT_EQ(table.groupCount, 1);
  // Ten characters and the separator that closes the line make eleven positions: T and S at 0 and
  // 1, MAIN from 3 to 6, the 2 at 8 and the 1 at 9.
  EXPECT_EQ(table.positionCount, 11);
  EXPECT_EQ(ScanOrderText(table, 0, 11), "TS NIAM 21 ");
  const ::WordGroup& group = table.groups[0];
  EXPECT_EQ(group.wordCount, 3);
  EXPECT_EQ(group.charCount, 11);
  // Eight letters and digits among eleven positions give 72 in whole numbers; the closing
  // separator counts in the total.
  EXPECT_EQ(group.readablePercent, 100 * 8 / 11);
  EXPECT_EQ(group.status, 1);
  const WordAlternative& main = group.words[1];
  EXPECT_EQ(main.first, 3);
  EXPECT_EQ(main.length, 4);
  EXPECT_EQ(main.LastPosition(), 6);
  EXPECT_EQ(main.index, 1);
  EXPECT_EQ(main.packedStart, 3);
  // The reading-order text is filled from its far end: scan position p lies at 1199 - p while each
  // position has one reading. MAIN therefore starts at 1193 with its M, from scan position 6, and
  // runs upward to the N at 1196.
  EXPECT_EQ(main.readingStart, 1199 - 6);
  EXPECT_EQ(Kinds(table, 0), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(table.PositionEntry(2)->cls, kClassSeparator);
  EXPECT_EQ(table.PositionEntry(9)->cls, kClassDigit);
  EXPECT_EQ(table.PositionEntry(9)->indexInWord, 1);
  EXPECT_EQ(table.PositionEntry(9)->word, 2);
  EXPECT_EQ(table.packedText[9], 49);
  EXPECT_EQ(table.readingOrderText[1199 - 9], 49);
  // The digit text keeps the code of a digit, but the letter N at position 3 appears only as 47
  // and the separator at position 2 as 28.
  EXPECT_EQ(table.digitText[9], 49);
  EXPECT_EQ(table.digitText[3], 47);
  EXPECT_EQ(table.digitText[2], 28);
  // The last word in scan order is the first printed one, 12, which starts at position 8 with its
  // 2.
  EXPECT_EQ(table.LastAlternativeStart(0), 8);
  EXPECT_EQ(table.GroupLength(0), 11);
  EXPECT_FALSE(table.IsLastAlternative(group.words[1]));
  EXPECT_TRUE(table.IsLastAlternative(group.words[2]));
}

TEST(CandidateListTest, SmallLettersAndUnknownCharactersAreStoredByTheirCodes) {
  const ScannedInput input({"Ab $"});
  const InputTextTable& table = *input.table;
  // '$' has no code of its own.
  EXPECT_EQ(table.PositionEntry(0)->cls, kClassUnrecognised);
  // An unrecognised character is packed as 47, the value that letters have in the digit text, so
  // the position's class is needed to know what it is.
  EXPECT_EQ(table.packedText[0], 47);
  EXPECT_EQ(table.PositionEntry(2)->cls, kClassLetter);
  EXPECT_EQ(table.PositionEntry(2)->lowerCase, 1);
  // A small letter is packed with the code of its capital, and only lowerCase on the position
  // remembers how it was written.
  EXPECT_EQ(table.packedText[2], 2);
  EXPECT_EQ(table.CharacterAt(2, 0, false), 'B');
  EXPECT_EQ(table.PositionEntry(3)->lowerCase, 0);
  EXPECT_EQ(Kinds(table, 0), (std::vector<int>{4, 0}));
}

TEST(CandidateListTest, AGroupOfReadingsIsOnePosition) {
  const ScannedInput input({"A(Il1)B () (ABCDEFG)"});
  const InputTextTable& table = *input.table;
  // (ABCDEFG) and () are unrecognised positions of their own.
  EXPECT_EQ(table.PositionEntry(0)->cls, kClassUnrecognised);
  EXPECT_EQ(table.PositionEntry(2)->cls, kClassUnrecognised);
  EXPECT_EQ(table.PositionEntry(5)->cls, kClassMixedReadings);
  EXPECT_EQ(table.multiReadingCount, 1);
  // One position can hold several packed readings, so the place in the packed text has to be taken
  // from packedIndex and not from the position number.
  const int k = table.PositionEntry(5)->packedIndex;
  EXPECT_EQ(table.packedText[static_cast<std::size_t>(k)], 0x40 | 49);
  EXPECT_EQ(table.packedText[static_cast<std::size_t>(k + 1)], 19);
  EXPECT_EQ(table.packedText[static_cast<std::size_t>(k + 2)], 0x80 | 9);
  EXPECT_EQ(table.plainText[static_cast<std::size_t>(k + 1)], 'L');
  EXPECT_EQ(table.readingOrderText[static_cast<std::size_t>(1199 - k)], 0x80 | 49);
  EXPECT_EQ(table.readingOrderText[static_cast<std::size_t>(1199 - k - 2)], 0x40 | 9);
  EXPECT_EQ(table.digitText[static_cast<std::size_t>(table.PositionEntry(5)->digitIndex)], 49);
  // The three readings take three cells, so from here on the packed index runs two ahead of the
  // position number.
  EXPECT_EQ(table.PositionEntry(6)->packedIndex, k + 3);
  EXPECT_TRUE(table.groups[0].parenthesisSeen);
}

TEST(CandidateListTest, PunctuationStandsApartAndAPointBetweenDigitsIsSeen) {
  // A point between digits only separates, giving the words 5 and 12, while a run of two
  // ampersands becomes a single word. The last text needs its length of 10 spelled out, because
  // the percent sign appears as a zero character at its very start.
  const struct {
    std::string line;
    std::vector<int> kinds;
    std::string scanOrder;
  } cases[] = {
      {"12.5 MAIN", {0, 1, 1}, "NIAM 5 21 "},
      {"A&&B", {0, 5, 0}, "B & A "},
      {"#4 & 9%", {5, 1, 5, 1, 5}, std::string("\0 9 & 4 # ", 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ScannedInput input({c.line});
    EXPECT_EQ(Kinds(*input.table, 0), c.kinds);
    EXPECT_EQ(ScanOrderText(*input.table, 0, input.table->positionCount), c.scanOrder);
  }
  const ScannedInput point({"12.5 MAIN"});
  EXPECT_TRUE(point.scanner.decimalPointSeen);
  // MAIN takes positions 0 to 3, its separator 4 and the 5 position 5, so the point itself is at
  // 6. In the next line a letter stands before the point, so it is not taken as a decimal point.
  EXPECT_EQ(point.scanner.decimalPointPosition, 6);
  const ScannedInput noPoint({"A.5 MAIN"});
  EXPECT_FALSE(noPoint.scanner.decimalPointSeen);
}

TEST(CandidateListTest, CodeSpansAreRecorded) {
  // Last positions include the separators inside a code. The hyphen of 12345-6789 stands as a word
  // of its own between two separators, so the span ends at 11 and not at 9. The form is 5 or 9 for
  // the digits of a ZIP Code and 6 for the postal code; the 12 of a street line gives no span.
  const struct {
    std::vector<std::string> lines;
    std::vector<Span> zips;
    std::vector<Span> postal;
  } cases[] = {
      {{"12345-6789"}, {{0, 11, 0, 9}, {0, 11, 0, 9}}, {}},
      {{"CITY ST 12345"}, {{0, 4, 0, 5}}, {}},
      // Recorded while scanning and again by the walk of the first line.
      {{"CITY ST 123456789"}, {{0, 8, 0, 9}, {0, 8, 0, 9}}, {}},
      {{"K1A 0B1"}, {}, {{0, 6, 0, 6}}},
      {{"12 MAIN ST"}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.front());
    const ScannedInput input(c.lines);
    EXPECT_EQ(Spans(input.table->zipSpans), c.zips);
    EXPECT_EQ(Spans(input.table->postalSpans), c.postal);
  }
}

TEST(CandidateListTest, BracketsAreSubstitutedAndRestored) {
  // The options are shared by all tests of the process; the saved copy is taken before the change
  // so that it can be put back at the end.
  SavedOptions saved;
  lookupOptions.Set(Option::kProfileNineRules, 1);
  ScannedInput input({"APT (REAR)", "A[T 4 (B", "X Y)"});
  // The substitution is written into the input lines themselves, so a caller that shows the text
  // must restore it first. In the second line the bracket inside A[T is read as a P.
  EXPECT_EQ(input.lines.LineText(0), "APT \x10REAR\x11");
  EXPECT_EQ(input.lines.LineText(1), "APT 4 (B");
  std::string text = input.lines.LineText(0);
  input.scanner.RestoreSpecialCharacters(')', 0, text);
  EXPECT_EQ(text, "APT (REAR)");
  std::string other = "\x10\x11";
  input.scanner.RestoreSpecialCharacters(')', 1, other);
  EXPECT_EQ(other, "\x10\x11");
  const InputTextTable& table = *input.table;
  EXPECT_EQ(table.PositionEntry(0)->cls, kClassClosingBracket);
  EXPECT_EQ(table.CharacterAt(0, 0, false), '\x11');
  // Each bracket of the pair is a word of its own, around REAR.
  EXPECT_EQ(Kinds(table, 0), (std::vector<int>{5, 0, 5, 0}));
  // The lone '(' of the second line is dropped.
  EXPECT_EQ(table.groups[1].wordCount, 3);
  EXPECT_EQ(table.AlternativeText(&table.groups[1].words[2]), "APT");
  EXPECT_EQ(table.groups[0].unclosedBracket, 0);
  // The third line has a closing parenthesis without its opening one, which is what sets the mark.
  EXPECT_EQ(table.groups[2].unclosedBracket, 1);
}

TEST(CandidateListTest, SpecialCharactersAreRestoredByKind) {
  SavedOptions saved;
  lookupOptions.Set(Option::kProfileNineRules, 1);
  ScannedInput input({"*A* \"B\" C? {D} <E> 'F"});
  std::string text = input.lines.LineText(0);
  // The literal is cut in pieces because A, B, D and E are hexadecimal digits and would otherwise
  // be read as part of the escape before them. The single apostrophe before F has no partner and
  // is left alone.
  EXPECT_EQ(text, "\x14" "A\x14 \x18" "B\x18 C\x0e \x14" "D\x15 \x16" "E\x17 'F");
  // In the engine's order a recorded '{' takes the shared substitute from '*'.
  for (const char ch : std::string(")][{}<>'\"*?\x13")) input.scanner.RestoreSpecialCharacters(ch, 0, text);
  // Both asterisks come back as opening braces: the brace is asked for first and takes every \x14
  // of the line, leaving none for the asterisk.
  EXPECT_EQ(text, "{A{ \"B\" C? {D} <E> 'F");
}

TEST(CandidateListTest, SpecialCharactersOfOneLookupAreNotRestoredInTheNext) {
  SavedOptions saved;
  lookupOptions.Set(Option::kProfileNineRules, 1);
  InputTextTable table;
  CandidateList scanner(&table);
  InputLines first;
  tarnwicktest::AddLines(first, {"APT (REAR)"});
  ASSERT_TRUE(scanner.ScanLines(first));
  std::string text = "\x10X\x11";
  // Restoring goes by what was recorded for the line number, not by the text handed in, so this
  // unrelated text is changed too. That is why records left from an earlier lookup would do harm.
  scanner.RestoreSpecialCharacters(')', 0, text);
  EXPECT_EQ(text, "(X)");

  // A new lookup starts with ResetScan; its own scan may never come.
  scanner.ResetScan();
  text = "\x10X\x11";
  scanner.RestoreSpecialCharacters(')', 0, text);
  EXPECT_EQ(text, "\x10X\x11");

  InputLines second;
  tarnwicktest::AddLines(second, {"MAIN ST"});
  ASSERT_TRUE(scanner.ScanLines(second));
  scanner.RestoreSpecialCharacters(')', 0, text);
  EXPECT_EQ(text, "\x10X\x11");
}

TEST(CandidateListTest, AClosingParenthesisWithoutItsOpeningOneEndsTheLine) {
  InputTextTable table;
  CandidateList scanner(&table);
  InputLines lines;
  // The line is put in by hand because the test calls ScanLine for one line and looks at its
  // return code, which ScanLines does not hand on.
  lines.AppendText("AB C)", 5);
  lines.lengths[0] = 5;
  lines.count = 1;
  EXPECT_EQ(scanner.ScanLine(lines), CandidateList::kUnmatchedParenthesis);
  // Nothing of the broken line is counted, yet the mark on its group stays set, so parenthesisSeen
  // can be true for a group beyond groupCount.
  EXPECT_EQ(table.groupCount, 0);
  EXPECT_EQ(table.positionCount, 0);
  EXPECT_TRUE(table.groups[0].parenthesisSeen);
}

TEST(CandidateListTest, TheScanStopsAtItsLimits) {
  std::string twentyOneWords;
  for (int i = 0; i < 21; ++i) twentyOneWords += "W ";
  const ScannedInput words({twentyOneWords, "12 MAIN ST"});
  EXPECT_FALSE(words.scanned);
  // wordsFull tells that the word limit was met. The false result alone does not, since input that
  // reads too poorly gives it as well.
  EXPECT_EQ(words.scanner.wordsFull, 1);
  EXPECT_EQ(words.table->groupCount, 1);
  EXPECT_EQ(words.table->groups[0].wordCount, 20);

  // The twentieth word is closed by a punctuation word: the line ends there
  // although the input reads well enough.
  std::string punctuated = "A&";
  for (int i = 0; i < 19; ++i) punctuated += " W";
  const ScannedInput stopped({punctuated});
  EXPECT_EQ(stopped.scanner.wordsFull, 1);
  EXPECT_EQ(stopped.table->groupCount, 1);
  EXPECT_EQ(stopped.table->groups[0].wordCount, 20);
  // Nineteen times W and the ampersand, each with a separator, make 40 positions. Twenty of them
  // count as readable, the ampersand included, hence 50 percent; the A is never reached.
  EXPECT_EQ(stopped.table->positionCount, 40);
  EXPECT_EQ(stopped.table->readablePercent, 50);

  // Running out of positions is no failure: the scan still succeeds with the first line, and the
  // line that did not fit is not counted as a group.
  const ScannedInput positions({"12 MAIN ST", std::string(500, 'A')});
  EXPECT_TRUE(positions.scanned);
  EXPECT_EQ(positions.scanner.positionsFull, 1);
  EXPECT_EQ(positions.table->positionCount, kMaxScanPositions);
  EXPECT_EQ(positions.table->groupCount, 1);

  // Six groups are kept and the seventh line is lost. Each of these lines reads at 66 percent, two
  // characters of three positions, a share for which the last test also expects false.
  const ScannedInput lines({"A1", "B2", "C3", "D4", "E5", "F6", "G7"});
  EXPECT_FALSE(lines.scanned);
  EXPECT_EQ(lines.table->groupCount, 6);

  const ScannedInput none({});
  EXPECT_TRUE(none.scanned);
  EXPECT_EQ(none.table->groupCount, 0);
}

TEST(CandidateListTest, AFullBlockOfGroupsStaysWithinThePackedText) {
  SavedOptions saved;
  lookupOptions = LookupOptions{};
  ASSERT_TRUE(lookupOptions.InitProfile(9));
  // Without bracket substitution, so that each group is one position.
  lookupOptions.Set(Option::kProfileNineRules, 0);
  std::vector<std::string> texts;
  for (int line = 0; line < 6; ++line) {
    std::string text;
    while (text.size() + 7 <= 133) text += "(ABCD)&";
    texts.push_back(text);
  }
  const ScannedInput input(texts);
  const InputTextTable& table = *input.table;
  const InputPosition& last = *table.PositionEntry(table.positionCount - 1);
  // The packed index grows along the positions, so checking the last position covers all before
  // it.
  EXPECT_LT(last.packedIndex, kInputTextSize);
  EXPECT_EQ(table.PositionEntry(0)->cls, kClassAmpersand);
  EXPECT_EQ(table.PositionEntry(2)->cls, kClassUnrecognised);
  // Position 3 already starts at cell 8, so even a group that is not recognised takes several
  // cells. This is what makes such lines the hard case for the size of the packed text.
  EXPECT_EQ(table.PositionEntry(3)->packedIndex, 8);
}

TEST(CandidateListTest, ReadabilityIsJudgedAfterTheLastLine) {
  // The percentage is taken over all lines kept, with the closing separators in the total: AB
  // gives 2 of 3, and AB with CD gives 4 of 6, both 66. In the third row the poor line is left out
  // of the sum, so the 72 of the first line stands.
  const struct {
    std::vector<std::string> lines;
    bool scanned;
    int percent;
  } cases[] = {
      {{"12 MAIN ST"}, true, 72},
      // A single line at 40 percent or less leaves nothing to judge.
      {{"A ???? ????"}, false, 0},
      // A line at 40 percent or less is left out.
      {{"12 MAIN ST", "?? ??"}, true, 72},
      {{"AB"}, false, 66},
      {{"AB", "CD"}, false, 66},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.front());
    const ScannedInput input(c.lines);
    EXPECT_EQ(input.scanned, c.scanned);
    EXPECT_EQ(input.table->readablePercent, c.percent);
  }
}

}  // namespace
