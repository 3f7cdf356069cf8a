#pragma once
// Firm-name word abbreviations: the standard abbreviation of each of 2,382
// business words (ACCOUNTING ACCTG, AND &, COMPANY CO, YOUTH YTH ...), found by the
// word's first letter and a search by halves. The standardization rules
// shorten a firm name word by word with it.

#include <cstddef>

namespace zemmitt {

constexpr int FIRM_ABBREVIATION_ROWS = 2382;
constexpr std::size_t FIRM_ABBREVIATION_MAX = 12;

// The abbreviation of the table word equal to text (case included), or null;
// null for a text that does not begin with A-Z and for a null text.
const char* firm_word_abbrev(const char* text);

// The first row and the number of rows of the words that begin with letter
// index 0-25 (A-Z). Returns 0, or -1 (first and count untouched) for an
// index outside 0-25 and for a letter without words (X, Z).
int firm_word_letter_range(int letter, int* first, int* count);

// The abbreviation rule of the table's words, apart from the few words whose
// abbreviation is fixed: the first letter, then each following letter that
// is not A, E, I, O or U and is not the same as the letter before it, at
// most 12 letters; each word of a two-word text is abbreviated alone and the
// two are joined by a blank. Writes at most size - 1 characters and a
// terminator (nothing when size is 0); returns the length written.
constexpr std::size_t abbreviate_by_rule(const char* word, char* out, std::size_t size) {
  if (size == 0) return 0;
  std::size_t at = 0;
  std::size_t in_word = 0;
  char before = '\0';
  for (const char* p = word; *p != '\0' && at + 1 < size; before = *p, ++p) {
    const char c = *p;
    if (c == ' ') {
      in_word = 0;
      out[at++] = c;
      continue;
    }
    const bool vowel = c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
    const bool keep = in_word == 0 || (!vowel && c != before);
    if (keep && in_word < FIRM_ABBREVIATION_MAX) {
      out[at++] = c;
      ++in_word;
    }
  }
  out[at] = '\0';
  return at;
}

}  // namespace zemmitt
