#pragma once
// A short phonetic key of a word: its consonants, coded after the first letter
// by consonant class, so that words spelled alike get equal codes.

#include <string>
#include <string_view>

namespace GeneralCode {

// The word upper-cased, without vowels (A, E, I, O, U), white space and
// punctuation; "!ERROR!" when that cannot be built.
std::string NormaliseWord(std::string_view text);

// The normalised word when it is shorter than three characters; otherwise
// its first character followed by the class digits of the characters after it
// (BFPV 1, CGJKQSXZ 2, DT 3, L 4, MN 5, R 6, others none), at most eight
// characters in all.
std::string ConsonantCode(std::string_view text);

}  // namespace GeneralCode
