/*
 * Pins down the string helpers with tables of inputs and expected results: joining words, finding
 * words, classifying characters, reading and writing numbers, padding, splitting and joining
 * lists. Many helpers change their first argument in place, so the tests also pass the same object
 * as source and target. The tables lean on the edges, such as empty texts, positions outside the
 * text and numbers too large for an int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "generalcode/StringUtilities.h"

namespace {

using platform::CString;
using namespace GeneralCode;

// Converts to standard strings so that a result can be compared with the expected pieces as a
// whole.
std::vector<std::string> TextsOf(const std::vector<CString>& v) {
  std::vector<std::string> out;
  for (const CString& s : v) out.push_back(s.str());
  return out;
}

std::vector<CString> CStrings(std::initializer_list<const char*> words) {
  std::vector<CString> out;
  for (const char* w : words) out.emplace_back(w);
  return out;
}

TEST(StringUtilitiesTest, AppendWordWithSpaceTrimsAtTheJoin) {
  struct Case {
    const char* text;
    const char* word;
    const char* result;
  };
  // Whitespace, including tab and line ends, goes from the end of the text and the start of the
  // word, and one blank joins them if both still have something left. The far end of the word is
  // kept: "X " stays "X ".
  const Case cases[] = {
      {"ABC  ", "  DEF", "ABC DEF"},
      {"", " DEF", "DEF"},
      {"ABC", "   ", "ABC"},
      {"ABC", "", "ABC"},
      {"   ", "X ", "X "},
      {"\t", "\tX", "X"},
      {"A B", "C", "A B C"},
      {"ABC\r\n", "DEF", "ABC DEF"},
  };
  for (const Case& c : cases) {
    CString text(c.text);
    AppendWordWithSpace(text, c.word);
    EXPECT_EQ(text, c.result) << '"' << c.text << "\" + \"" << c.word << '"';
    // The overload for standard strings has to give the same result for each row.
    std::string plain(c.text);
    AppendWordWithSpace(plain, std::string_view(c.word));
    EXPECT_EQ(plain, c.result) << "standard string: \"" << c.text << "\" + \"" << c.word << '"';
  }
}

TEST(StringUtilitiesTest, AppendWordWithSpaceJoinsATextToItself) {
  // The first copy loses its trailing blank at the join and the second keeps it, so the word has
  // to be taken before the text is trimmed.
  CString text("MAIN ST ");
  AppendWordWithSpace(text, text);
  EXPECT_EQ(text, "MAIN ST MAIN ST ");
  // A text of this length lies on the heap, where growing it can move the characters that are
  // still to be appended.
  CString longer("A TEXT LONGER THAN THE SHORT-STRING BUFFER");
  AppendWordWithSpace(longer, longer);
  EXPECT_EQ(longer, "A TEXT LONGER THAN THE SHORT-STRING BUFFER A TEXT LONGER THAN THE SHORT-STRING BUFFER");
}

TEST(StringUtilitiesTest, AppendWordOrHyphenatedJoinsAtHyphens) {
  struct Case {
    const char* text;
    const char* word;
    const char* result;
  };
  // A hyphen at the very end of the text or the very start of the word joins the two with nothing
  // added or trimmed. Otherwise the join uses a blank, so "ABC- " and "DEF" give "ABC- DEF".
  const Case cases[] = {
      {"ABC-", "DEF", "ABC-DEF"},
      {"ABC", "-DEF", "ABC-DEF"},
      {"ABC", "DEF", "ABC DEF"},
      {"", "-DEF", "-DEF"},
      {"ABC- ", "DEF", "ABC- DEF"},  // the text does not end in "-"
      {"ABC", "- ", "ABC- "},        // taken as it is, untrimmed
      {"", "DEF", "DEF"},
  };
  for (const Case& c : cases) {
    CString text(c.text);
    AppendWordOrHyphenated(text, c.word);
    EXPECT_EQ(text, c.result) << '"' << c.text << "\" + \"" << c.word << '"';
  }
}

TEST(StringUtilitiesTest, FindWholeWordExaminesOnlyTheFirstOccurrence) {
  struct Case {
    const char* text;
    const char* word;
    int start;
    int result;
  };
  // In "FIRST ST" the search from 0 meets "ST" at 3, inside FIRST, and gives up with -1 instead of
  // going on to 6. A caller who wants the later word must start behind the first hit. An empty
  // word or a start outside the text also gives -1.
  const Case cases[] = {
      {"MAIN ST", "ST", 0, 5},
      {"MAIN STREET", "ST", 0, -1},
      {"FIRST ST", "ST", 0, -1},  // the first occurrence lies inside FIRST
      {"FIRST ST", "ST", 6, 6},
      {"ST", "ST", 0, 0},
      {"ST\tMAIN", "ST", 0, 0},
      {"MAIN ST", "ST", 7, -1},  // start at the end: nothing found
      {"MAIN ST", "ST", 8, -1},  // start past the end
      {"MAIN ST", "ST", -1, -1},
      {"MAIN ST", "", 0, -1},
      {"", "ST", 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindWholeWord(c.text, c.word, c.start), c.result)
        << '"' << c.text << "\" / \"" << c.word << "\" from " << c.start;
  }
}

TEST(StringUtilitiesTest, CharacterClassTests) {
  struct Case {
    const char* text;
    bool digit, alpha, allDigits, allAlpha, allAlnum, numberWithSuffix;
  };
  // For the empty text the three "all" tests are true and the others false, so callers who need at
  // least one character must check for it. The last column wants digits followed by a letter at
  // the end: "123A" passes, "12" has no letter and "1A2" returns to a digit.
  const Case cases[] = {
      {"", false, false, true, true, true, false},
      {"123A", true, true, false, false, true, true},
      {"1A", true, true, false, false, true, true},
      {"A", false, true, false, true, true, false},
      {"12", true, false, true, false, true, false},
      {"1A2", true, true, false, false, true, false},
      {"AB", false, true, false, true, true, false},
      {"12 A", true, true, false, false, false, false},
      {"-", false, false, false, false, false, false},
      {"\xC3\xA9", false, false, false, false, false, false},  // no letter outside A-Z, a-z
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ContainsDigit(c.text), c.digit);
    EXPECT_EQ(ContainsAlpha(c.text), c.alpha);
    EXPECT_EQ(IsAllDigits(c.text), c.allDigits);
    EXPECT_EQ(IsAllAlpha(c.text), c.allAlpha);
    EXPECT_EQ(IsAllAlnum(c.text), c.allAlnum);
    EXPECT_EQ(IsNumberWithLetterSuffix(c.text), c.numberWithSuffix);
  }
  EXPECT_TRUE(IsDigitAt("A1", 1));
  EXPECT_FALSE(IsDigitAt("A1", 0));
  // Position 2 is the length of "A1". Positions at or past the end and negative ones answer false
  // instead of reading there.
  EXPECT_FALSE(IsDigitAt("A1", 2));
  EXPECT_FALSE(IsDigitAt("A1", -1));
  EXPECT_TRUE(IsAlphaAt("A1", 0));
  EXPECT_FALSE(IsAlphaAt("A1", 1));
  EXPECT_FALSE(IsAlphaAt("A1", 5));
  EXPECT_FALSE(IsAlphaAt("", 0));
}

TEST(StringUtilitiesTest, CharFromEndCountsFromTheLastCharacter) {
  EXPECT_EQ(CharFromEnd("ABC", 0), 'C');
  EXPECT_EQ(CharFromEnd("ABC", 2), 'A');
  // An offset equal to the length is already outside: for three characters 0 to 2 are valid, and
  // the zero character stands for "no such position".
  EXPECT_EQ(CharFromEnd("ABC", 3), '\0');
  EXPECT_EQ(CharFromEnd("ABC", -1), '\0');
  EXPECT_EQ(CharFromEnd("", 0), '\0');
}

TEST(StringUtilitiesTest, SplitLeadingNumber) {
  struct Case {
    const char* text;
    bool found;
    int number;
    const char* rest;
  };
  // Reads an optional minus and the digits after it, and leaves the rest untouched, blanks
  // included. A leading blank is not skipped, so " 12" has no number. Without a number the result
  // is 0 and the rest is the whole text. Too many digits are still consumed, but the number stops
  // at INT_MAX.
  const Case cases[] = {
      {"-12AB", true, -12, "AB"},
      {"-", false, 0, "-"},
      {"12", true, 12, ""},
      {"ABC", false, 0, "ABC"},
      {"-A", false, 0, "-A"},
      {"007 MAIN", true, 7, " MAIN"},
      {" 12", false, 0, " 12"},
      {"1-2", true, 1, "-2"},
      {"99999999999X", true, INT_MAX, "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Values that no row expects, so an output that was not written is noticed.
    int number = 555;
    CString rest("old");
    EXPECT_EQ(SplitLeadingNumber(c.text, number, rest), c.found);
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(rest, c.rest);
  }
  // The empty text: false, the number untouched, the rest emptied.
  int number = 555;
  CString rest("old");
  EXPECT_FALSE(SplitLeadingNumber("", number, rest));
  EXPECT_EQ(number, 555);
  EXPECT_EQ(rest, "");
  // The text and the rest may be the same object.
  CString text("42ND");
  // The digits must be read before the rest is stored, since storing it overwrites the text.
  EXPECT_TRUE(SplitLeadingNumber(text, number, text));
  EXPECT_EQ(number, 42);
  EXPECT_EQ(text, "ND");
}

TEST(StringUtilitiesTest, PaddingAndRepeatedCharacters) {
  CString text("7");
  // Returns how many characters were added: 5 - 1 = 4. A text that already has the width gives 0
  // and is not cut.
  EXPECT_EQ(PadLeft(text, '0', 5), 4);
  EXPECT_EQ(text, "00007");
  text = "123456";
  EXPECT_EQ(PadLeft(text, '0', 5), 0);
  EXPECT_EQ(text, "123456");
  text = "AB";
  PadRight(text, '.', 4);
  EXPECT_EQ(text, "AB..");
  PadRight(text, '.', 2);
  EXPECT_EQ(text, "AB..");
  // A negative width counts as already reached and must not turn into a huge unsigned length.
  PadRight(text, '.', -3);
  EXPECT_EQ(text, "AB..");
  text = "X";
  PrependRepeatedChar(text, '*', 3);
  EXPECT_EQ(text, "***X");
  PrependRepeatedChar(text, '*', 0);
  PrependRepeatedChar(text, '*', -2);
  EXPECT_EQ(text, "***X");
}

TEST(StringUtilitiesTest, IntegerTextBothWays) {
  struct Case {
    const char* text;
    int value;
  };
  // Skips leading whitespace, takes one sign and reads digits up to the first other character. The
  // sign must touch the digits, so "- 5" gives 0, the same as a text without a number. Values
  // outside the int range stop at INT_MAX or INT_MIN.
  const Case cases[] = {
      {"42", 42},      {"  -17abc", -17},   {"+8", 8},     {"\t\n 5", 5},      {"abc", 0},
      {"", 0},         {"- 5", 0},          {"12 34", 12}, {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
      {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(CStringToInt(c.text), c.value) << '"' << c.text << '"';

  CString text("old");
  // INT_MIN has no positive counterpart in int, so a conversion that first negates the value would
  // overflow here.
  CStringAssignInt(text, INT_MIN);
  EXPECT_EQ(text, "-2147483648");
  CStringAssignInt(text, 0);
  EXPECT_EQ(text, "0");
  CStringAssignInt(text, 1234);
  EXPECT_EQ(text, "1234");
}

TEST(StringUtilitiesTest, ZeroPadding) {
  EXPECT_EQ(FormatZeroPadded(7, 3), "007");
  EXPECT_EQ(FormatZeroPadded(1234, 3), "1234");
  EXPECT_EQ(FormatZeroPadded(42, 0), "42");
  // The zeros go in front of the finished text "-5", which gives "00-5" and not the "-005" of
  // printf.
  EXPECT_EQ(FormatZeroPadded(-5, 4), "00-5");
}

TEST(StringUtilitiesTest, SplittingAndJoining) {
  struct Case {
    const char* text;
    const char* delimiter;
    std::vector<std::string> pieces;
  };
  // Each delimiter starts a new piece, even an empty one, so "A," gives two pieces and the empty
  // text gives one. In "A::B::::C" the two delimiters in a row enclose an empty piece.
  const Case cases[] = {
      {"A,B", ",", {"A", "B"}},
      {"A,,B", ",", {"A", "", "B"}},
      {"A,", ",", {"A", ""}},
      {"AB", ",", {"AB"}},
      {"", ",", {""}},
      {"A::B::::C", "::", {"A", "B", "", "C"}},
  };
  for (const Case& c : cases) {
    // The old entry must be gone afterwards: with a real delimiter the array is replaced, not
    // extended.
    std::vector<CString> array = CStrings({"old"});
    SplitByDelimiter(c.text, c.delimiter, array);
    EXPECT_EQ(TextsOf(array), c.pieces) << c.text;
  }
  // More than twenty pieces.
  std::string many;
  // The text ends in "|", so 25 numbers give 26 pieces, the last one empty.
  for (int i = 0; i < 25; ++i) many += std::to_string(i) + "|";
  std::vector<CString> array;
  SplitByDelimiter(many, "|", array);
  ASSERT_EQ(array.size(), 26u);
  EXPECT_EQ(array[24], "24");
  EXPECT_EQ(array[25], "");
  // An empty delimiter appends the whole text.
  array = CStrings({"first"});
  SplitByDelimiter("A,B", "", array);
  EXPECT_EQ(TextsOf(array), (std::vector<std::string>{"first", "A,B"}));

  CString out = "stale";
  // The output is replaced, and the empty middle entry still gets its separators.
  JoinWithSeparator(out, ", ", CStrings({"A", "", "C"}));
  EXPECT_EQ(out, "A, , C");
  JoinWithSeparator(out, ",", {});
  EXPECT_EQ(out, "");
  JoinQuoted(out, CStrings({"A", "B C"}));
  // Here the entries are separated by a comma alone, and the blank inside "B C" is kept within its
  // quotes.
  EXPECT_EQ(out, "\"A\",\"B C\"");
}

}  // namespace
