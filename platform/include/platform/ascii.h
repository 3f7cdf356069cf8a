#pragma once
// ASCII character classes, the same whatever the C locale. Bytes above 0x7F
// belong to no class.
//
// A test over a whole text is true for an empty text when it asks "all"
// (nothing fails it) and false when it asks "any"; a caller that needs at
// least one character says so itself.

#include <algorithm>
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

constexpr bool AllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }
constexpr bool AllLetters(std::string_view text) { return std::all_of(text.begin(), text.end(), IsLetter); }
constexpr bool AllAlnum(std::string_view text) { return std::all_of(text.begin(), text.end(), IsAlnum); }
constexpr bool AllSpace(std::string_view text) { return std::all_of(text.begin(), text.end(), IsSpace); }
constexpr bool AnyDigit(std::string_view text) { return std::any_of(text.begin(), text.end(), IsDigit); }
constexpr bool AnyLetter(std::string_view text) { return std::any_of(text.begin(), text.end(), IsLetter); }

// A word of digits (of letters) only: at least one character.
constexpr bool IsDigitWord(std::string_view text) { return !text.empty() && AllDigits(text); }
constexpr bool IsLetterWord(std::string_view text) { return !text.empty() && AllLetters(text); }

}  // namespace platform::ascii
