#pragma once
// Small operations on narrow text that the parser, the matching core, the
// name parser, the data-file readers and the property store share. Digits are
// 0-9, letters A-Z and a-z, white space is space, tab, line feed, vertical
// tab, form feed and carriage return.

#include <string>
#include <string_view>
#include <vector>

#include "platform/cstring.h"

namespace GeneralCode {

// Decimal value: leading white space skipped, one optional sign, digits up to
// the first other character; 0 without digits. A value beyond the 32-bit
// range gives the nearest 32-bit value.
int CStringToInt(const platform::CString& text);

// The text becomes the value in decimal, with "-" before negative values.
void CStringAssignInt(platform::CString& text, int value);

bool ContainsDigit(const platform::CString& text);
bool ContainsAlpha(const platform::CString& text);
// False for a position outside the text.
bool IsDigitAt(const platform::CString& text, int position);
bool IsAlphaAt(const platform::CString& text, int position);
// True for the empty text.
bool IsAllDigits(const platform::CString& text);
bool IsAllAlpha(const platform::CString& text);
bool IsAllAlnum(const platform::CString& text);
// At least two characters: digits, then one final letter.
bool IsNumberWithLetterSuffix(const platform::CString& text);

// The character index places before the end (0 is the last one); NUL when
// the index lies outside the text.
char CharFromEnd(const platform::CString& text, int index);

// Position of the first occurrence of word at or after start, when that
// occurrence stands between white space or the ends of the text; -1
// otherwise (a later occurrence is not looked at) and for a start outside
// 0..length.
int FindWholeWord(const platform::CString& text, const platform::CString& word, int start);

// Joins word to text with exactly one space: white space at the join is
// dropped; a word that is empty or all white space leaves text unchanged.
void AppendWordWithSpace(platform::CString& text, const platform::CString& word);
// The same on a standard string; word must not lie inside text.
void AppendWordWithSpace(std::string& text, std::string_view word);

// Appends word as it is when it starts with "-" or text ends with "-";
// otherwise as AppendWordWithSpace.
void AppendWordOrHyphenated(platform::CString& text, const platform::CString& word);

// Puts count copies of ch before text; nothing for count <= 0.
void PrependRepeatedChar(platform::CString& text, char ch, int count);

// Pads text with ch to width characters on the left or right; a text already
// that long is unchanged. PadLeft returns the number of characters added.
int PadLeft(platform::CString& text, char ch, int width);
void PadRight(platform::CString& text, char ch, int width);

// Splits a leading number ("-" allowed as first character, digits after it)
// from text: number gets its value (0 when there is none), rest the text after
// it. False, with number untouched, for the empty text; otherwise whether a
// number was found.
bool SplitLeadingNumber(const platform::CString& text, int& number, platform::CString& rest);

// The decimal text of value ("-" first for a negative value), with "0" put in
// front of the whole text until it is width characters long.
platform::CString FormatZeroPadded(int value, int width);

// The array becomes the pieces of the text between delimiters (an empty
// piece where two delimiters meet or the text ends with one; the whole text
// when it holds none). An empty delimiter appends the whole text instead.
void SplitByDelimiter(const platform::CString& text, const platform::CString& delimiter,
                      std::vector<platform::CString>& array);
void JoinWithSeparator(platform::CString& out, const platform::CString& separator,
                       const std::vector<platform::CString>& array);
// Each text in double quotes, joined by ",".
void JoinQuoted(platform::CString& out, const std::vector<platform::CString>& array);

}  // namespace GeneralCode
