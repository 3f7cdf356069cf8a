// The parsed input table's navigation, reading tests, walks, matching and
// texts, asked of scanned lines.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "input_fixtures.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"

namespace {

using tarnwicktest::ScannedInput;

// AlternativeCount answers 0 both for a line that was never filled and for the index -1, so a loop
// bounded by it does not run at all.
TEST(InputTextTableTest, AFreshOrResetTableIsEmpty) {
  auto table = std::make_unique<InputTextTable>();
  EXPECT_EQ(table->groupCount, 0);
  EXPECT_EQ(table->positionCount, 0);
  EXPECT_EQ(table->AlternativeCount(0), 0);
  EXPECT_EQ(table->AlternativeCount(-1), 0);
  EXPECT_EQ(table->ZipSpanCount(), 0);
  ScannedInput input({"12 MAIN ST"});
  input.table->groups[0].parenthesisSeen = 1;
  EXPECT_EQ(input.table->WordFlagByte(0), 1);
  EXPECT_EQ(input.table->WordFlagByte(1), 0);
  // Reset has to clear the texts as well as the counts: before it, packedText[0] held the code for
  // the T of ST, the first character scanned.
  input.table->Reset();
  EXPECT_EQ(input.table->positionCount, 0);
  EXPECT_EQ(input.table->AlternativeCount(0), 0);
  EXPECT_EQ(input.table->packedText[0], 0);
}

// Codes that stand for no character, such as 31, 43 and 69, decode to the null character.
// InputCodeChar takes its argument whole, so 64 is a character of its own here and not a flag on
// code 0.
TEST(InputTextTableTest, InputCodesDecodeThroughTheirTable) {
  const struct {
    int code;
    char character;
  } cases[] = {{1, 'A'},  {9, 'I'},  {16, '&'}, {17, 'J'}, {28, ' '}, {29, '!'},  {30, '`'}, {31, '\0'},
               {32, '-'}, {33, '/'}, {34, 'S'}, {41, 'Z'}, {43, '\0'}, {44, '\0'}, {45, '('}, {46, ')'},
               {47, '?'}, {48, '0'}, {59, '#'}, {62, '<'}, {63, '>'}, {64, '{'},  {68, '"'}, {69, '\0'}};
  for (const auto& c : cases) EXPECT_EQ(InputCodeChar(c.code), c.character) << c.code;
  std::string out = "X";
  // The decoded text is appended, so the X stays in front. DecodeInputCodes drops the flag bits
  // first: 0x40 | 2 decodes as code 2, which is B. Only the 0x80 bit marks a closing reading.
  DecodeInputCodes(std::string{1, 28, 48, static_cast<char>(0x40 | 2)}, out);
  EXPECT_EQ(out, "XA 0B");
  EXPECT_TRUE(IsClosingReading(0x80 | 5));
  EXPECT_FALSE(IsClosingReading(0x40 | 5));
}

// A line is scanned from its right end, so word 0 is the last one printed. Here T is 0, S 1, a
// separator 2, MAIN 6 down to 3, a separator 7, 12 at 9 and 8, and a separator 10; CITY ST then
// begins at 11.
TEST(InputTextTableTest, NavigationFollowsTheScanOrder) {
  const ScannedInput input({"12 MAIN ST", "CITY ST"});
  const InputTextTable& table = *input.table;
  EXPECT_EQ(table.WordAt(12), 1);
  EXPECT_EQ(table.GroupAt(12), table.WordGroup(1));
  EXPECT_EQ(table.AlternativeAt(5), &table.groups[0].words[1]);
  EXPECT_EQ(table.FirstAlternative(1), &table.groups[1].words[0]);
  EXPECT_EQ(table.LastAlternative(0), &table.groups[0].words[2]);
  EXPECT_EQ(table.GroupStart(1), 11);
  EXPECT_EQ(table.NextGroupStart(4), 11);
  EXPECT_EQ(table.NextGroupStart(12), -1);
  // Position 1 lies in ST, so the next word begins at 3, the N of MAIN. Position 9 lies in the
  // leftmost word, and the answer is -1 although another line follows.
  EXPECT_EQ(table.NextAlternativeStart(1), 3);
  EXPECT_EQ(table.NextAlternativeStart(9), -1);
  // With no further word on the line this step hands back the position it was given, where
  // NextAlternativeStart gives -1.
  EXPECT_EQ(table.FollowingWordStart(9), 9);
  EXPECT_EQ(table.FollowingWordStart(4), 8);
  EXPECT_TRUE(table.IsAlternativeStart(3));
  EXPECT_FALSE(table.IsAlternativeStart(4));
  EXPECT_TRUE(table.HasFollowingAlternative(table.groups[0].words[1]));
  EXPECT_FALSE(table.HasFollowingAlternative(table.groups[0].words[2]));
  EXPECT_EQ(table.NotFirstAlternative(table.groups[0].words[0]), 0);
  EXPECT_EQ(table.NotFirstAlternative(table.groups[0].words[1]), 1);
  EXPECT_TRUE(table.IsLastGroup(table.WordGroup(1)));
  EXPECT_FALSE(table.IsLastGroup(table.WordGroup(0)));
  EXPECT_EQ(table.PackedTextAt(3), &table.packedText[3]);
  EXPECT_EQ(table.SeekPosition(0, 3), 11);
  EXPECT_EQ(table.SeekPosition(11, 3), -1);

  int w = 2;
  int g = 0;
  EXPECT_EQ(table.NextAlternative(w, g), &table.groups[1].words[0]);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(g, 1);
  w = 1;
  EXPECT_EQ(table.NextAlternative(w, g), nullptr);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(g, 1);
}

// A character in parentheses has several readings but takes one position, so (S5) is position 5
// alone. The words are numbered from the right: A(EW) is 0, the question mark 1 and 1(S5) 2.
TEST(InputTextTableTest, PositionsReadAsTheirReadings) {
  const ScannedInput input({"1(S5) ? A(EW)"});
  const InputTextTable& table = *input.table;
  // Scan order: (EW) 0, A 1, separator 2, ? 3, separator 4, (S5) 5, 1 6.
  EXPECT_TRUE(table.CanReadAs(5, '5', false));
  EXPECT_TRUE(table.CanReadAs(5, 'S', false));
  EXPECT_FALSE(table.CanReadAs(5, 's', false));
  // The last argument lets an unrecognised character pass for another one, as position 3 does for
  // X below. It does not widen a position whose readings are known, so 6 is still refused here.
  EXPECT_FALSE(table.CanReadAs(5, '6', true));
  EXPECT_TRUE(table.CanReadAs(3, 'X', true));
  EXPECT_FALSE(table.CanReadAs(3, 'X', false));
  EXPECT_TRUE(table.CanReadAs(3, '?', false));
  EXPECT_TRUE(table.CanReadAs(0, 'E', false));
  EXPECT_TRUE(table.CanReadAsCompassLetter(0));
  EXPECT_FALSE(table.CanReadAsCompassLetter(1));
  EXPECT_TRUE(IsCompassLetter('N'));
  EXPECT_FALSE(IsCompassLetter('n'));
  // The readings are added to the vector, and digits are left out: position 5 gives only its S,
  // and position 6, a plain 1, gives nothing.
  std::vector<char> letters;
  table.CollectLetterReadings(5, letters);
  table.CollectLetterReadings(6, letters);
  EXPECT_EQ(letters, std::vector<char>{'S'});
  const WordAlternative& number = table.groups[0].words[2];
  // The same word gives S where letters are preferred and 5 in its plain text. The blank in front
  // comes from the separator that follows the word in scan order.
  EXPECT_EQ(table.LetterPreferredText(number), " 1S");
  EXPECT_EQ(table.AlternativeText(&number), "15");
  // Begin and end are meant as printed: the word begins with the 1 at position 6, the higher
  // position, and ends with (S5) at 5.
  EXPECT_TRUE(table.AlternativeBeginsWithOne(number));
  EXPECT_FALSE(table.AlternativeEndsWithOne(number));
  EXPECT_FALSE(table.AlternativeBeginsAmbiguous(number));
  EXPECT_TRUE(table.HasAmbiguousPosition(number, 1));
  EXPECT_TRUE(table.AlternativeBeginsAmbiguous(table.groups[0].words[0]) == false);
  EXPECT_TRUE(table.IsDigitAt(6));
  EXPECT_TRUE(table.IsDigitAt(5));
  EXPECT_FALSE(table.IsDigitAt(0));
  // The plain text is asked by packed index, not by position. The two part once an earlier
  // position holds several readings, as (EW) at position 0 does.
  EXPECT_TRUE(table.PlainCharIs('5', table.PositionEntry(5)->packedIndex));
  EXPECT_EQ(table.CharacterAt(5, 1, false), 'S');
  EXPECT_EQ(table.CharacterAt(5, 0, true), '5');
  // Reading 0 is the 5, although S is printed first, and it is the one that opens the run; the
  // flag is written on each call, so the second call turns it off.
  bool opens = false;
  EXPECT_EQ(table.ReadingAt(5, 0, opens, false), '5');
  EXPECT_TRUE(opens);
  EXPECT_EQ(table.ReadingAt(5, 1, opens, false), 'S');
  EXPECT_FALSE(opens);
  EXPECT_EQ(table.CountUnrecognised(3), 1);
  EXPECT_EQ(table.SeekPosition(3, 4), -1);
  // The list holds 15, the plain text of the word at position 6, and the answer is still false:
  // equal plain text alone does not make a match.
  EXPECT_TRUE(table.AlternativeInList({"A", "15", "MAIN"}, 6) == false);
}

TEST(InputTextTableTest, WordsAreMatchedAndFound) {
  const ScannedInput input({"12 MAIN ST"});
  const InputTextTable& table = *input.table;
  // The backward match starts at the word's last letter, N at 3, and climbs to M at 6. The forward
  // match starts at M, goes down and returns the position after the match, 2, or -1 when a letter
  // differs.
  EXPECT_TRUE(table.MatchWordBackwards(3, "MAIN", false, 0));
  EXPECT_FALSE(table.MatchWordBackwards(3, "MAIN", false, 1));
  EXPECT_FALSE(table.MatchWordBackwards(3, "MAIL", false, 0));
  EXPECT_EQ(table.MatchTextForward(6, "MAIN"), 2);
  EXPECT_EQ(table.MatchTextForward(6, "MAIL"), -1);
  EXPECT_TRUE(table.AlternativeInList({"ST", "MAIN"}, 3));
  // Entries are compared as whole words, so MAIN does not match the longer MAINE.
  EXPECT_FALSE(table.AlternativeInList({"MAINE"}, 3));
  const struct {
    std::string phrase;
    bool found;
    int firstWord;
    int lastWord;
  } cases[] = {
      {"MAIN ST", true, 1, 0}, {"ST MAIN", false, -1, -1}, {"MAIN", true, 1, 1},
      {"12 MAIN ST", true, 2, 0}, {"", false, -1, -1}, {"MAIN ST X", false, -1, -1},
  };
  // A phrase may cover part of the line but must keep its word order. MAIN ST is found with first
  // at word 1 and last at word 0, because the word numbers fall from left to right.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phrase);
    std::vector<char> text(c.phrase.begin(), c.phrase.end());
    text.push_back('\0');
    const WordAlternative* first = nullptr;
    // This starts at a real word so that the empty phrase can be seen to set it to null.
    const WordAlternative* last = &table.groups[0].words[0];
    EXPECT_EQ(table.FindPhrase(table.WordGroup(0), text.data(), first, last), c.found);
    if (c.found) {
      EXPECT_EQ(first, &table.groups[0].words[static_cast<std::size_t>(c.firstWord)]);
      EXPECT_EQ(last, &table.groups[0].words[static_cast<std::size_t>(c.lastWord)]);
    }
    if (c.phrase.empty()) {
      EXPECT_EQ(last, nullptr);
    }
  }
}

TEST(InputTextTableTest, WalksStepOverSeparators) {
  const ScannedInput input({"12 MAIN ST", "A B-C"});
  const InputTextTable& table = *input.table;
  // Spans count characters and skip separators. Four from position 0 are 0, 1, 3 and 4, so the
  // last position is 4 and the end, one past it, is 5. A count of 0 gives -1 for the last position
  // but the start itself for the end.
  EXPECT_EQ(table.SpanLastPosition(0, 0), -1);
  EXPECT_EQ(table.SpanLastPosition(0, 4), 4);
  EXPECT_EQ(table.SpanEndPosition(3, 0), 3);
  EXPECT_EQ(table.SpanEndPosition(0, 4), 5);
  // Group 1 in scan order: C 11, separator, - 13, separator, B 15, separator, A 17, separator.
  EXPECT_EQ(table.SpanEndPosition(11, 2), 16);
  // After position 0 the line still has 1, 3 to 6, 8 and 9, which makes seven. The characters of
  // the next line are not counted, as the 0 for position 10 shows.
  EXPECT_EQ(table.NonBlankPositionsAfter(0), 7);
  EXPECT_EQ(table.NonBlankPositionsAfter(10), 0);
  int out = 0;
  // The separator is at 2 and the answer is the letter behind it, 3. The separator at 7 has the
  // digit 2 behind it, so the second search fails.
  EXPECT_TRUE(table.FindSeparatorNextToLetter(0, 5, out));
  EXPECT_EQ(out, 3);
  EXPECT_FALSE(table.FindSeparatorNextToLetter(7, 2, out));
  // Forward means in printed order, toward lower positions, and the start counts as the first: 6,
  // 5, 4.
  EXPECT_EQ(table.NthNonBlankForward(6, 3), 4);
  // With true the span stops at 9, the last character of its own line; with false it runs to the
  // end of the table.
  EXPECT_EQ(table.SpanEndPackedIndex(3, true), 9);
  EXPECT_EQ(table.SpanEndPackedIndex(3, false), table.positionCount - 1);
  EXPECT_EQ(table.FirstReadableGroup(0), -1);
  EXPECT_EQ(table.FirstReadableGroup(2), 0);
  EXPECT_EQ(table.SeekPosition(3, 0), 4);
  // The number 12 is passed over for the next line's last word.
  EXPECT_EQ(table.SeekPosition(5, 0), 11);
  EXPECT_EQ(table.SeekPosition(5, 2), 3);
  EXPECT_EQ(table.SeekPosition(8, 1), 11);
  // The next line holds a punctuation word.
  EXPECT_EQ(table.SeekPosition(0, 3), -1);
  EXPECT_EQ(table.SeekPosition(17, 1), -1);
}

TEST(InputTextTableTest, ReadableGroupsNeedMoreThanHalfOrTwoWordsAtHalf) {
  auto table = std::make_unique<InputTextTable>();
  table->groupCount = 2;
  table->groups[0].readablePercent = 50;
  table->groups[0].wordCount = 3;
  table->groups[1].readablePercent = 50;
  table->groups[1].wordCount = 2;
  EXPECT_EQ(table->FirstReadableGroup(2), 1);
  EXPECT_EQ(table->FirstReadableGroup(1), -1);
  table->groups[0].readablePercent = 51;
  EXPECT_EQ(table->FirstReadableGroup(1), 0);
}

TEST(InputTextTableTest, TextsComeBackInReadingOrder) {
  const ScannedInput input({"12 MAIN ST", "%SECOND FLOOR", "A B2C"});
  const InputTextTable& table = *input.table;
  // Position 10 is the separator beyond the 1, and it becomes the leading blank.
  EXPECT_EQ(table.PlainText(0, 10), " 12 MAIN ST");
  EXPECT_EQ(table.AlternativeText(nullptr), "");
  EXPECT_EQ(table.TextFromAlternative(table.groups[0].words[2], false), "12 MAIN ST");
  EXPECT_EQ(table.TextFromAlternative(table.groups[0].words[1], false), "MAIN ST");
  // Any position of a line will do: GroupText gives the whole line, here with its closing
  // separator as a blank at the end.
  EXPECT_EQ(table.GroupText(8, 8), "12 MAIN ST ");
  // Group 1: FLOOR 11-15, separator 16, SECOND 17-22, separator 23, % 24.
  EXPECT_EQ(table.PlainTextWithFloor(11, 24), " FL 2");
  // Without the % at 24 the floor is not shortened to FL 2, and the words come back as printed.
  EXPECT_EQ(table.PlainTextWithFloor(11, 23), "SECOND FLOOR");
  EXPECT_EQ(table.PlainTextWithFloor(11, 22), "SECOND FLOOR");
  const WordAlternative& mixed = table.groups[2].words[0];
  EXPECT_EQ(table.AlternativeText(&mixed), "B2C");
  // With false the single letter A is left out and the text begins at the word after it; with true
  // it is kept. MAIN and 12 above came back with false.
  EXPECT_EQ(table.TextFromAlternative(table.groups[2].words[1], false), "B2C");
  EXPECT_EQ(table.TextFromAlternative(table.groups[2].words[1], true), "A B2C");
}

// A two-letter last word is needed but does not suffice: A ST is irregular too. The last word must
// also be letters, as MAIN 12 shows.
TEST(InputTextTableTest, TheFirstGroupIsRegularWithATwoLetterLastWord) {
  const struct {
    std::string line;
    int irregular;
  } cases[] = {{"12 MAIN ST", 0}, {"12 MAIN", 1}, {"A ST", 1}, {"MAIN 12", 1}, {"ABCDEFGHIJKLMNOPQRST", 1}};
  for (const auto& c : cases) {
    const ScannedInput input({c.line});
    EXPECT_EQ(input.table->FirstGroupIrregular(), c.irregular) << c.line;
  }
  const ScannedInput numbers({"12 ST"});
  EXPECT_TRUE(numbers.table->IsNumberLikeAlternative(numbers.table->groups[0].words[1]));
  EXPECT_TRUE(numbers.table->NumberEndsNonZero(numbers.table->groups[0].words[1]));
  // The last digit decides: 12 ends in a digit other than zero, 10 does not.
  const ScannedInput zero({"10 ST"});
  EXPECT_FALSE(zero.table->NumberEndsNonZero(zero.table->groups[0].words[1]));
  EXPECT_FALSE(zero.table->IsNumberLikeAlternative(zero.table->groups[0].words[0]));
}

}  // namespace
