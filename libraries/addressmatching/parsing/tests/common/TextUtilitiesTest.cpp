/*
 * Checks the text helpers of the address parser: ordinals and number words, line separators,
 * splitting, merging of single letters, trimming and state codes. The tests load no dictionary and
 * share no state; they pass literals and compare the results. Two small helpers convert between
 * CString vectors and plain strings, so that expectations can be written as literals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parsing/TextUtilities.h"

namespace {

using namespace AddressMatching::Parsing;
using platform::CString;

std::vector<std::string> AsStrings(const std::vector<CString>& v) {
  std::vector<std::string> out;
  for (const CString& s : v) out.push_back(s.str());
  return out;
}

std::vector<CString> Words(std::initializer_list<const char*> words) {
  std::vector<CString> out;
  for (const char* w : words) out.emplace_back(w);
  return out;
}

TEST(TextUtilitiesTest, Ordinals) {
  const char* ordinals[][2] = {{"1", "1ST"},     {"2", "2ND"},     {"3", "3RD"},     {"4", "4TH"},
                               {"11", "11TH"},   {"12", "12TH"},   {"13", "13TH"},   {"21", "21ST"},
                               {"22", "22ND"},   {"111", "111TH"}, {"112", "112TH"}, {"101", "101ST"},
                               {"0", "0TH"},     {"1A", ""},       {"", ""},         {"-1", ""}};
  for (const auto& o : ordinals) EXPECT_EQ(MakeOrdinal(o[0]), o[1]) << o[0];

  // Digits plus one of the suffixes are enough: 1TH passes although MakeOrdinal turns 1 into 1ST.
  // Lower case fails.
  EXPECT_TRUE(IsOrdinalNumber("1TH"));
  EXPECT_TRUE(IsOrdinalNumber("21ST"));
  EXPECT_FALSE(IsOrdinalNumber("TH"));
  EXPECT_FALSE(IsOrdinalNumber("1T"));
  EXPECT_FALSE(IsOrdinalNumber("1ATH"));
  EXPECT_FALSE(IsOrdinalNumber("1th"));
  EXPECT_TRUE(IsOrdinalSuffix("RD"));
  EXPECT_FALSE(IsOrdinalSuffix("RDS"));
  EXPECT_FALSE(IsOrdinalSuffix("st"));
  EXPECT_TRUE(IsNumericWord("0123"));
  EXPECT_FALSE(IsNumericWord(""));
  EXPECT_FALSE(IsNumericWord("12 3"));
  EXPECT_EQ(ToUpperCopy("Main st.\xE9"), "MAIN ST.\xE9");
}

TEST(TextUtilitiesTest, LineSeparators) {
  // The two-character separator wins over a lone newline that stands earlier in the text.
  EXPECT_STREQ(FindLineSeparator("A\nB\r\nC"), "\r\n");
  EXPECT_STREQ(FindLineSeparator("A\n\rB"), "\n\r");
  EXPECT_STREQ(FindLineSeparator("A\nB"), "\n");
  EXPECT_STREQ(FindLineSeparator("A\rB\tC"), "\r");
  EXPECT_STREQ(FindLineSeparator("A\tB"), "\t");
  EXPECT_EQ(FindLineSeparator("A B"), nullptr);
  EXPECT_EQ(FindLineSeparator(nullptr), nullptr);
}

TEST(TextUtilitiesTest, SplittingOnWhiteSpace) {
  // The vector starts with X to show that splitting appends and does not clear.
  std::vector<CString> words = Words({"X"});
  SplitOnWhiteSpace("  12 MAIN\tST \r\n", words);
  EXPECT_EQ(AsStrings(words), (std::vector<std::string>{"X", "12", "MAIN", "ST"}));
}

TEST(TextUtilitiesTest, MergeSingleLetterWords) {
  struct Case {
    std::vector<CString> in;
    std::vector<std::string> out;
  };
  // Neighbouring one-character words are joined, digits included, so N W 1 becomes NW1. A lone
  // letter between longer words stays.
  const Case cases[] = {
      {Words({"P", "O", "BOX", "5"}), {"PO", "BOX", "5"}},
      {Words({"N", "W", "1"}), {"NW1"}},
      {Words({"MAIN", "N", "ST"}), {"MAIN", "N", "ST"}},
      {Words({"A", "BB", "C", "D"}), {"A", "BB", "CD"}},
      {Words({}), {}},
  };
  // Each case is copied because the merge changes its vector in place and the table is const.
  for (Case c : cases) {
    MergeSingleLetterWords(c.in);
    EXPECT_EQ(AsStrings(c.in), c.out);
  }
}

TEST(TextUtilitiesTest, Trimming) {
  std::string s = " \t A B \r\n";
  TrimLeft(s);
  EXPECT_EQ(s, "A B \r\n");
  TrimRight(s);
  EXPECT_EQ(s, "A B");
  s = "\v x \f";
  TrimString(s);
  EXPECT_EQ(s, "x");
  s = "   ";
  TrimString(s);
  EXPECT_EQ(s, "");
  EXPECT_EQ(TrimmedCopy("  keep  inner  "), "keep  inner");
}

TEST(TextUtilitiesTest, StateFipsCodes) {
  EXPECT_EQ(GetStateFipsCode("CA"), "06");
  EXPECT_EQ(GetStateFipsCode("PR"), "72");
  // AE is a known code with the value 00; an unknown state gives an empty string instead.
  EXPECT_EQ(GetStateFipsCode("AE"), "00");
  EXPECT_EQ(GetStateFipsCode("VI"), "78");
  EXPECT_EQ(GetStateFipsCode("WY"), "56");
  EXPECT_EQ(GetStateFipsCode("ZZ"), "");
  EXPECT_EQ(GetStateFipsCode("ca"), "");
  EXPECT_EQ(GetStateFipsCode("XX"), "");
  EXPECT_EQ(GetStateFipsCode(""), "");
}

}  // namespace
