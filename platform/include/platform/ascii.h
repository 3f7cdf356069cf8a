#pragma once
// ASCII character classes, the same whatever the C locale. Bytes above 0x7F
// belong to no class.
//
// A test over a whole text is true for an empty text when it asks "all"
// (nothing fails it) and false when it asks "any"; a caller that needs at
// least one character says so itself.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform::ascii {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsLetter(char c) { return IsUpper(c) || IsLower(c); }
constexpr bool IsAlnum(char c) { return IsDigit(c) || IsLetter(c); }
// Blank, tab, line feed, vertical tab, form feed and carriage return.
constexpr bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// A printable character that is neither blank, letter nor digit.
constexpr bool IsPunctuation(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u > 0x20 && u < 0x7F && !IsAlnum(c);
}

// Whether every (All) or some (Any) character of the text is of the class.
// The class test is a template argument, not a pointer handed to an
// algorithm, so the compiler inlines it into the loop.
template <bool (*Test)(char)>
constexpr bool Any(std::string_view text) {
  for (const char c : text) {
    if (Test(c)) return true;
  }
  return false;
}
template <bool (*Test)(char)>
constexpr bool All(std::string_view text) {
  for (const char c : text) {
    if (!Test(c)) return false;
  }
  return true;
}

constexpr bool AllDigits(std::string_view text) { return All<IsDigit>(text); }
constexpr bool AllLetters(std::string_view text) { return All<IsLetter>(text); }
constexpr bool AllAlnum(std::string_view text) { return All<IsAlnum>(text); }
constexpr bool AllSpace(std::string_view text) { return All<IsSpace>(text); }
constexpr bool AnyDigit(std::string_view text) { return Any<IsDigit>(text); }
constexpr bool AnyLetter(std::string_view text) { return Any<IsLetter>(text); }

// Eight bytes taken as one 64-bit word: true when every byte is a digit.
// A byte below '0' borrows in word - 0x30.., one above '9' reaches 0x80 in
// word + 0x46.., one above 0x7F has its top bit already. A borrow or carry
// only leaves a byte that fails by itself, so the lowest byte that fails
// is always seen, and a word of digits has none.
constexpr bool EightDigitBytes(std::uint64_t word) {
  constexpr std::uint64_t kEachByte = 0x0101010101010101ULL;
  return ((word | (word + 0x46 * kEachByte) | (word - 0x30 * kEachByte)) & (0x80 * kEachByte)) == 0;
}

// AllDigits eight bytes at a time, for texts checked record after record.
// Only the text's own bytes are read: a text of 8 or more is taken in words
// with the last word overlapping, a shorter one as two overlapping halves
// of 4 or as its first, middle and last bytes, the rest of the word '0'.
// Always inlined, so that a caller that knows the text's length bound keeps
// only the branches it needs.
[[gnu::always_inline]] inline bool AllDigitsByWord(std::string_view text) {
  const char* bytes = text.data();
  std::size_t count = text.size();
  std::uint64_t word = 0;
  if (count >= 8) {
    for (; count > 8; bytes += 8, count -= 8) {
      std::memcpy(&word, bytes, 8);
      if (!EightDigitBytes(word)) return false;
    }
    std::memcpy(&word, bytes + count - 8, 8);
    return EightDigitBytes(word);
  }
  if (count >= 4) {
    std::uint32_t head = 0, tail = 0;
    std::memcpy(&head, bytes, 4);
    std::memcpy(&tail, bytes + count - 4, 4);
    return EightDigitBytes(head | static_cast<std::uint64_t>(tail) << 32);
  }
  if (count == 0) return true;
  word = 0x3030303030000000ULL | static_cast<unsigned char>(bytes[0]) |
         static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[count / 2])) << 8 |
         static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[count - 1])) << 16;
  return EightDigitBytes(word);
}

// A word of digits (of letters) only: at least one character.
constexpr bool IsDigitWord(std::string_view text) { return !text.empty() && AllDigits(text); }
constexpr bool IsLetterWord(std::string_view text) { return !text.empty() && AllLetters(text); }

}  // namespace platform::ascii
