#include <gtest/gtest.h>

#include <string>

#include "platform/ascii.h"

namespace {

namespace ascii = platform::ascii;

TEST(AsciiTest, EveryByteBelongsToTheExpectedClasses) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const bool digit = b >= '0' && b <= '9';
    const bool upper = b >= 'A' && b <= 'Z';
    const bool lower = b >= 'a' && b <= 'z';
    const bool space = b == ' ' || (b >= 9 && b <= 13);
    EXPECT_EQ(ascii::IsDigit(c), digit) << b;
    EXPECT_EQ(ascii::IsUpper(c), upper) << b;
    EXPECT_EQ(ascii::IsLower(c), lower) << b;
    EXPECT_EQ(ascii::IsLetter(c), upper || lower) << b;
    EXPECT_EQ(ascii::IsAlnum(c), digit || upper || lower) << b;
    EXPECT_EQ(ascii::IsSpace(c), space) << b;
    EXPECT_EQ(ascii::IsPunctuation(c), b > ' ' && b < 0x7F && !digit && !upper && !lower) << b;
  }
}

TEST(AsciiTest, WholeTextTests) {
  struct Case {
    std::string text;
    bool allDigits, allLetters, allAlnum, allSpace, anyDigit, anyLetter, digitWord, letterWord;
  };
  const Case cases[] = {
      {"", true, true, true, true, false, false, false, false},
      {"123", true, false, true, false, true, false, true, false},
      {"Abc", false, true, true, false, false, true, false, true},
      {"12B", false, false, true, false, true, true, false, false},
      {" \t\r\n", false, false, false, true, false, false, false, false},
      {"1-2", false, false, false, false, true, false, false, false},
      {"\xC3\x89", false, false, false, false, false, false, false, false},  // É: not ASCII
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ascii::AllDigits(c.text), c.allDigits) << c.text;
    EXPECT_EQ(ascii::AllLetters(c.text), c.allLetters) << c.text;
    EXPECT_EQ(ascii::AllAlnum(c.text), c.allAlnum) << c.text;
    EXPECT_EQ(ascii::AllSpace(c.text), c.allSpace) << c.text;
    EXPECT_EQ(ascii::AnyDigit(c.text), c.anyDigit) << c.text;
    EXPECT_EQ(ascii::AnyLetter(c.text), c.anyLetter) << c.text;
    EXPECT_EQ(ascii::IsDigitWord(c.text), c.digitWord) << c.text;
    EXPECT_EQ(ascii::IsLetterWord(c.text), c.letterWord) << c.text;
  }
}

}  // namespace
