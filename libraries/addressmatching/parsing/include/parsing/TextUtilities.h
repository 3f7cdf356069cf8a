#pragma once
// Small text utilities of the parser, the matching core and the output
// record: ordinals, splitting into words, trimming, line-separator
// detection and the FIPS state code of a state abbreviation. Texts are byte
// strings; white space is the C locale's (blank, tab, line feed, carriage
// return, vertical tab, form feed).

#include <string>
#include <string_view>
#include <vector>

#include "platform/cstring.h"

namespace AddressMatching::Parsing {

// A text of digits followed by its ordinal suffix (1ST, 12TH, 22ND ...);
// empty for anything else.
platform::CString MakeOrdinal(const platform::CString& text);
// More than 2 characters: digits, then TH, ST, ND or RD (the suffix is not
// checked against the number).
bool IsOrdinalNumber(const platform::CString& text);
// Exactly TH, ST, ND or RD.
bool IsOrdinalSuffix(const platform::CString& text);
// Not empty and only digits.
bool IsNumericWord(const platform::CString& text);
// Upper-cased one byte at a time.
std::string ToUpperCopy(std::string_view text);
// The first of "\r\n", "\n\r", "\n", "\r", "\t" that occurs in the text;
// null for a null text or when none occurs.
const char* FindLineSeparator(const char* text);
// Appends each run of characters that are not white space.
void SplitOnWhiteSpace(const platform::CString& text, std::vector<platform::CString>& words);
// Each run of consecutive one-character words becomes one word (P, O, BOX
// becomes PO, BOX).
void MergeSingleLetterWords(std::vector<platform::CString>& words);
void TrimLeft(std::string& text);
void TrimRight(std::string& text);
void TrimString(std::string& text);
std::string TrimmedCopy(std::string_view text);
// The text without the white space at either end.
std::string_view TrimmedView(std::string_view text);
// The state's FIPS code as two digits; empty for an abbreviation that is not
// in the table or has no code (exact, case-sensitive match).
platform::CString GetStateFipsCode(const platform::CString& abbreviation);

}  // namespace AddressMatching::Parsing
