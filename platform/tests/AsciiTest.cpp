/*
 * Checks the byte-class helpers of platform::ascii against definitions spelled out here.
 * Predicates for one byte are compared over the whole range 0 to 255, those for whole texts over a
 * small table. The word-at-a-time digit check is then held against the byte-by-byte one, and its
 * eight-byte step gets hand-made words. The tests share no state and need no order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ascii.h"

namespace {

namespace ascii = platform::ascii;

// The counter is an int, because an unsigned char would wrap before reaching 256. The expected
// classes come from b, which stays 128 to 255 where a signed char turns negative, so a helper
// misled by the sign would show.
TEST(AsciiTest, EveryByteBelongsToTheExpectedClasses) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const bool digit = b >= '0' && b <= '9';
    const bool upper = b >= 'A' && b <= 'Z';
    const bool lower = b >= 'a' && b <= 'z';
    // Bytes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return.
    const bool space = b == ' ' || (b >= 9 && b <= 13);
    EXPECT_EQ(ascii::IsDigit(c), digit) << b;
    EXPECT_EQ(ascii::IsUpper(c), upper) << b;
    EXPECT_EQ(ascii::IsLower(c), lower) << b;
    EXPECT_EQ(ascii::IsLetter(c), upper || lower) << b;
    EXPECT_EQ(ascii::IsAlnum(c), digit || upper || lower) << b;
    EXPECT_EQ(ascii::IsSpace(c), space) << b;
    // Punctuation is what printable ASCII has left: control bytes, the blank, DEL (0x7F) and
    // everything from 0x80 up stay out.
    EXPECT_EQ(ascii::IsPunctuation(c), b > ' ' && b < 0x7F && !digit && !upper && !lower) << b;
  }
}

TEST(AsciiTest, WholeTextTests) {
  struct Case {
    std::string text;
    // The empty text passes the "all" tests, having no byte that fails, but it is no word: that is
    // where allDigits and digitWord part.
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

// The word-at-a-time check answers as the byte-by-byte one: every length
// up to 24, each byte of a digit text replaced by every byte value, and
// pairs of replacements next to the digits' edges (a borrow or carry from
// one byte must not hide its neighbour). The guard bytes around the text
// are no digits, so a byte read beyond it would show.
TEST(AsciiTest, AllDigitsByWordAnswersAsAllDigits) {
  const std::string guards(16, 'x');
  for (std::size_t length = 0; length <= 24; ++length) {
    std::string buffer = guards + std::string(length, '0') + guards;
    // Steps of 7 modulo 10 give 0, 7, 4, 1, 8 and so on, so neighbouring digits differ.
    for (std::size_t i = 0; i < length; ++i) buffer[16 + i] = static_cast<char>('0' + (i * 7) % 10);
    const auto text = [&] { return std::string_view(buffer).substr(16, length); };
    ASSERT_TRUE(ascii::AllDigitsByWord(text())) << length;
    for (std::size_t i = 0; i < length; ++i) {
      const char kept = buffer[16 + i];
      for (int b = 0; b < 256; ++b) {
        buffer[16 + i] = static_cast<char>(b);
        ASSERT_EQ(ascii::AllDigitsByWord(text()), ascii::AllDigits(text())) << length << " at " << i << " byte " << b;
      }
      // The digit goes back, so that the next position is tried with digits everywhere else.
      buffer[16 + i] = kept;
    }
    // 0xAF to 0xBA repeat the bytes around '0' and '9' with the high bit set; a check that masked
    // that bit off would take 0xB0 for '0'.
    const unsigned char edges[] = {0x00, 0x2F, 0x30, 0x39, 0x3A, 0x7F, 0x80, 0xAF, 0xB0, 0xB9, 0xBA, 0xC9, 0xCA, 0xFF};
    for (std::size_t i = 0; i < length; ++i) {
      // Distances up to nine put the pair inside one eight-byte word as well as across two.
      for (std::size_t j = i + 1; j < length && j <= i + 9; ++j) {
        const char keptI = buffer[16 + i], keptJ = buffer[16 + j];
        for (unsigned char x : edges) {
          for (unsigned char y : edges) {
            buffer[16 + i] = static_cast<char>(x);
            buffer[16 + j] = static_cast<char>(y);
            ASSERT_EQ(ascii::AllDigitsByWord(text()), ascii::AllDigits(text()))
                << length << " at " << i << "," << j << " bytes " << int{x} << "," << int{y};
          }
        }
        buffer[16 + i] = keptI;
        buffer[16 + j] = keptJ;
      }
    }
  }
}

TEST(AsciiTest, EightDigitBytesTakesOnlyWordsOfDigits) {
  struct Case {
    std::uint64_t word;
    bool digits;
  };
  // Up to the last two, each refused word has one wrong byte, at its lowest or highest end.
  const Case cases[] = {
      {0x3030303030303030ULL, true},  {0x3939393939393939ULL, true},  {0x3132333435363738ULL, true},
      {0x303030303030302FULL, false}, {0x3A30303030303030ULL, false}, {0x3030303030303000ULL, false},
      {0xB030303030303030ULL, false}, {0x30303030303030B9ULL, false}, {0x2F39393939393939ULL, false},
      {0x39393939393939FFULL, false}, {0x0000000000000000ULL, false}, {0xFFFFFFFFFFFFFFFFULL, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ascii::EightDigitBytes(c.word), c.digits) << std::hex << c.word;
}

}  // namespace
