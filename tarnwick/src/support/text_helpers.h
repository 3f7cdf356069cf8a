#pragma once
// Text helpers over standard strings and over fixed-width character fields of
// records (arrays of the stated width that need not end in a NUL; a null
// field counts as empty): character-class tests against the shared character
// sets, trimming, splitting, a check digit, and the test for unit
// designators written without a number. "Only" tests hold for an empty text,
// "contains" tests do not.

#include <string>
#include <vector>

// The first character is one of F, G, H, P, R, S.
bool IsRecordTypeLetter(const char* field);
// The first character is H.
bool IsRecordTypeH(const char* field);
// '0' plus (100 minus the sum of the digits, wrapping at 256) modulo 10: the
// digit that brings a sum up to 100 to a multiple of 10.
char ComputeCheckDigit(const char* digits, int count);
// The 8 characters of the field without their trailing blanks.
std::string TrimmedFixedField(const char* field);

bool ContainsDigit(const std::string& text);
bool ContainsOnlyLetters(const std::string& text);
bool ContainsOnlyDigits(const std::string& text);
bool ContainsOnlyLettersAndDigits(const std::string& text);
// Letters, digits, blanks, slashes, points and hyphens only.
bool ContainsOnlyAddressCharacters(const std::string& text);
bool IsLetter(char c);
bool IsDigitChar(char c);
bool IsBlankOrDigit(char c);

// The word, exactly as given, is one of the designators written without a
// number (or two of them side by side with one blank between).
bool IsDesignatorWithoutNumber(const std::string& word);
bool IsDesignatorFieldWithoutNumber(const char* field);

// Removes the leading run of c, keeping at least the last character, then
// the trailing blanks; true when leading characters were removed.
bool StripLeadingChar(std::string& text, char c);
bool StripLeadingZeros(std::string& text);
// Keeps a blank only when the character kept before it is not one.
void CollapseBlanks(std::string& text);
// Moves the field characters (letters, digits, blank, slash) of the 8-byte
// field to its left in their order and fills the rest with blanks.
void FilterFixedField(char* field);
// The non-empty parts before each delimiter, then whatever follows the last
// delimiter (also when it is empty).
std::vector<std::string> SplitString(std::string text, char delimiter);
void TrimTrailingChar(std::string& text, char c);
// Removes one trailing hyphen.
void TrimTrailingHyphen(std::string& text);
