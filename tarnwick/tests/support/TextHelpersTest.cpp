// The text helpers over standard strings and fixed 8-character fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/text_helpers.h"

namespace {

TEST(TextHelpersTest, OnlyTestsHoldForAnEmptyTextAndContainsDoesNot) {
  // An empty text passes each "only" test because no character breaks the rule, so a caller that
  // needs content must check for it separately. Small letters count neither as letters nor as
  // address characters, which is why "main" fails in every column.
  const struct {
    std::string text;
    bool digit, onlyLetters, onlyDigits, onlyLettersDigits, onlyAddress;
  } cases[] = {
      {"", false, true, true, true, true},
      {"MAIN", false, true, false, true, true},
      {"main", false, false, false, false, false},
      {"123", true, false, true, true, true},
      {"12B", true, false, false, true, true},
      {"1/2 A.B-", true, false, false, false, true},
      {"1#2", true, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    EXPECT_EQ(ContainsDigit(c.text), c.digit);
    EXPECT_EQ(ContainsOnlyLetters(c.text), c.onlyLetters);
    EXPECT_EQ(ContainsOnlyDigits(c.text), c.onlyDigits);
    EXPECT_EQ(ContainsOnlyLettersAndDigits(c.text), c.onlyLettersDigits);
    EXPECT_EQ(ContainsOnlyAddressCharacters(c.text), c.onlyAddress);
  }
}

TEST(TextHelpersTest, CharacterTests) {
  // The byte 0xC9 is negative where char is signed and must still give a plain false. The zero
  // byte is neither a blank nor a digit.
  const struct {
    char c;
    bool letter, digit, blankOrDigit;
  } cases[] = {{'A', true, false, false}, {'z', false, false, false}, {'7', false, true, true},
               {' ', false, false, true}, {'\0', false, false, false}, {'\xC9', false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(IsLetter(c.c), c.letter);
    EXPECT_EQ(IsDigitChar(c.c), c.digit);
    EXPECT_EQ(IsBlankOrDigit(c.c), c.blankOrDigit);
  }
}

TEST(TextHelpersTest, RecordTypeLetters) {
  for (const char* field : {"F", "G", "H", "P", "R", "S"}) EXPECT_TRUE(IsRecordTypeLetter(field)) << field;
  // The test is for capitals only, and an empty field is answered with false like a wrong letter.
  for (const char* field : {"A", "h", " ", ""}) EXPECT_FALSE(IsRecordTypeLetter(field)) << field;
  EXPECT_TRUE(IsRecordTypeH("H"));
  EXPECT_FALSE(IsRecordTypeH("S"));
  EXPECT_FALSE(IsRecordTypeLetter(nullptr));
}

TEST(TextHelpersTest, CheckDigitBringsTheSumToAMultipleOfTen) {
  // The digits are added without weights: 1 to 9 make 45, then 0 and 1 bring it to 46, and 4 more
  // reach 50.
  EXPECT_EQ(ComputeCheckDigit("12345678901", 11), '4');  // sum 46
  // A sum that is already a multiple of ten gives '0', not ten.
  EXPECT_EQ(ComputeCheckDigit("", 0), '0');
  EXPECT_EQ(ComputeCheckDigit("5", 1), '5');
  // Past 100 the value wraps at 256: 100 - 108 = 248.
  EXPECT_EQ(ComputeCheckDigit("999999999999", 12), '8');
}

TEST(TextHelpersTest, FixedFieldsAreCutAtTheirTrailingBlanks) {
  EXPECT_EQ(TrimmedFixedField("REAR    "), "REAR");
  EXPECT_EQ(TrimmedFixedField("        "), "");
  // Only the blanks at the end go; the leading one and the one inside stay.
  EXPECT_EQ(TrimmedFixedField(" A B    "), " A B");
  // No more than 8 characters are read, so a field needs no terminating zero and a longer text is
  // cut.
  EXPECT_EQ(TrimmedFixedField("ABCDEFGHIJ"), "ABCDEFGH");
}

// The field characters have no point and no hyphen.
TEST(TextHelpersTest, FilteringKeepsFieldCharactersInOrder) {
  // Characters that are kept move up and the rest of the field is filled with blanks, so its
  // length stays 8. In the third case the zero byte is dropped like other foreign characters and
  // does not end the field.
  const struct {
    const char* field;
    const char* filtered;
  } cases[] = {{"1/2 A.B-", "1/2 AB  "}, {"--------", "        "}, {"AB\0CD   ", "ABCD    "}, {"a1b2c3d4", "1234    "}};
  for (const auto& c : cases) {
    char field[8];
    // A copy by length is needed because one case holds a zero byte in the middle, where a string
    // copy would stop.
    std::memcpy(field, c.field, 8);
    FilterFixedField(field);
    EXPECT_EQ(std::string(field, 8), c.filtered);
  }
}

TEST(TextHelpersTest, LeadingCharactersGoButOneStays) {
  // The answer tells only whether leading characters were removed, not whether the text changed:
  // "12  " loses its blanks and still gives false. "000" keeps its last zero, so a number made of
  // zeros does not become empty.
  const struct {
    std::string text;
    char c;
    std::string after;
    bool removed;
  } cases[] = {
      {"000", '0', "0", true},   {"00120", '0', "120", true}, {"0", '0', "0", false},
      {"120", '0', "120", false}, {"", '0', "", false},        {"0012  ", '0', "12", true},
      {"AAB", 'A', "B", true},    {"12  ", '0', "12", false},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(StripLeadingChar(text, c.c), c.removed) << c.text;
    EXPECT_EQ(text, c.after) << c.text;
  }
  std::string zeros = "000";
  EXPECT_TRUE(StripLeadingZeros(zeros));
  EXPECT_EQ(zeros, "0");
}

TEST(TextHelpersTest, BlankRunsBecomeOneBlank) {
  // Blanks at the ends are shortened to one but not removed, so this does not replace a trim.
  const struct {
    std::string text, after;
  } cases[] = {{"A  B   C", "A B C"}, {"  A", " A"}, {"A  ", "A "}, {"", ""}, {"   ", " "}};
  for (const auto& c : cases) {
    std::string text = c.text;
    CollapseBlanks(text);
    EXPECT_EQ(text, c.after) << "'" << c.text << "'";
  }
}

TEST(TextHelpersTest, SplittingDropsEmptyPartsButTheLast) {
  // Empty parts at the start and in the middle are dropped, but what follows the last separator is
  // added even when empty. An empty text therefore gives one empty part, and the result has at
  // least one element in these cases.
  EXPECT_EQ(SplitString("a,,b,", ','), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(SplitString("", ','), (std::vector<std::string>{""}));
  EXPECT_EQ(SplitString("a,b", ','), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitString(",a", ','), (std::vector<std::string>{"a"}));
}

TEST(TextHelpersTest, TrailingCharactersAndOneHyphen) {
  std::string text = "12--";
  // One call takes off a single hyphen, whereas TrimTrailingChar below removes the whole run.
  TrimTrailingHyphen(text);
  EXPECT_EQ(text, "12-");
  TrimTrailingChar(text, '-');
  EXPECT_EQ(text, "12");
  std::string all = "xxx";
  // Nothing is held back here: a text made only of that character becomes empty, unlike with
  // StripLeadingChar.
  TrimTrailingChar(all, 'x');
  EXPECT_EQ(all, "");
  std::string none;
  TrimTrailingHyphen(none);
  EXPECT_EQ(none, "");
}

}  // namespace
