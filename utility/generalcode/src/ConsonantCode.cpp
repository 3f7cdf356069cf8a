/*
 * Turns a word into a short key in which the first remaining character is kept and later
 * consonants become digits by sound class. NormaliseWord upper-cases the text and strips vowels,
 * blanks and punctuation, and ConsonantCode then walks the rest with ClassDigit.
 */
#include "generalcode/ConsonantCode.h"

#include <exception>

#include "platform/ascii.h"
#include "platform/text.h"

namespace ascii = platform::ascii;

namespace {

// Character classes of the classic locale.
bool IsUpperVowel(char c) { return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U'; }

char ClassDigit(char c) {
  switch (c) {
    case 'B': case 'F': case 'P': case 'V':
      return '1';
    case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z':
      return '2';
    case 'D': case 'T':
      return '3';
    case 'L':
      return '4';
    case 'M': case 'N':
      return '5';
    case 'R':
      return '6';
    default:
      return '\0';
  }
}

constexpr std::size_t kMaxCodeLength = 8;

}  // namespace

namespace GeneralCode {

std::string NormaliseWord(std::string_view text) {
  try {
    std::string word;
    word.reserve(text.size());
    for (char c : text) {
      const char u = platform::ToUpperAscii(c);
      if (IsUpperVowel(u) || ascii::IsSpace(u) || ascii::IsPunctuation(u)) continue;
      word += u;
    }
    return word;
  } catch (const std::exception&) {
    return "!ERROR!";
  }
}

std::string ConsonantCode(std::string_view text) {
  std::string code;
  try {
    std::string word = NormaliseWord(text);
    // Too short to code: "Bee" leaves "B", which is returned as it stands.
    if (word.size() < 3) return word;
    code += word.front();
    for (std::size_t i = 1; i < word.size() && code.size() < kMaxCodeLength; ++i) {
      const char digit = ClassDigit(word[i]);
      // Characters without a class, such as H, add nothing, but repeats are kept: MISSISSIPPI is
      // stripped to MSSSSPP and gives M222211.
      if (digit != '\0') code += digit;
    }
  } catch (const std::exception&) {
    // The code as far as it was built.
  }
  return code;
}

}  // namespace GeneralCode
