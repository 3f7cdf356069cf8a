/*
 * Tests, converts, pads, splits and joins text held in platform::CString by working on the
 * std::string that str() exposes. The functions keep no state; results come back as return values
 * or through reference parameters. CStringToInt and SplitLeadingNumber share DecimalValue for the
 * arithmetic, and the classification tests share Any and All. Positions outside the text are
 * answered with false, -1 or a null character instead of an exception.
 */
#include "generalcode/StringUtilities.h"

#include <climits>
#include <cstdint>
#include <string>

#include "platform/ascii.h"

namespace ascii = platform::ascii;

namespace {

template <typename Pred>
bool Any(const platform::CString& text, Pred pred) {
  for (char c : text.str()) {
    if (pred(c)) return true;
  }
  return false;
}

// Empty text gives true, so IsAllDigits, IsAllAlpha and IsAllAlnum accept it, while Any gives
// false for it.
template <typename Pred>
bool All(const platform::CString& text, Pred pred) {
  for (char c : text.str()) {
    if (!pred(c)) return false;
  }
  return true;
}

// Value of an optional "-" and digits, saturated to the 32-bit range.
int DecimalValue(bool negative, const std::string& digits) {
  std::int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    // Stopping just past INT_MAX + 1 keeps the 64-bit value from overflowing on long digit runs.
    // The extra one lets "-2147483648" through exactly; the same digits without the sign become
    // INT_MAX.
    if (value > static_cast<std::int64_t>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

namespace GeneralCode {

int CStringToInt(const platform::CString& text) {
  const std::string& s = text.str();
  std::size_t i = 0;
  while (i < s.size() && ascii::IsSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  // Without digits the run is empty and DecimalValue turns it into 0; " -12x" gives -12.
  std::size_t end = i;
  while (end < s.size() && ascii::IsDigit(s[end])) ++end;
  return DecimalValue(negative, s.substr(i, end - i));
}

void CStringAssignInt(platform::CString& text, int value) { text = std::to_string(value); }

bool ContainsDigit(const platform::CString& text) { return Any(text, ascii::IsDigit); }
bool ContainsAlpha(const platform::CString& text) { return Any(text, ascii::IsLetter); }

bool IsDigitAt(const platform::CString& text, int position) {
  return position >= 0 && position < text.GetLength() && ascii::IsDigit(text.str()[position]);
}

bool IsAlphaAt(const platform::CString& text, int position) {
  return position >= 0 && position < text.GetLength() && ascii::IsLetter(text.str()[position]);
}

bool IsAllDigits(const platform::CString& text) { return All(text, ascii::IsDigit); }
bool IsAllAlpha(const platform::CString& text) { return All(text, ascii::IsLetter); }
bool IsAllAlnum(const platform::CString& text) {
  return All(text, [](char c) { return ascii::IsDigit(c) || ascii::IsLetter(c); });
}

// At least one digit and exactly one letter at the end: "12B" passes, "B" and "12BC" do not.
bool IsNumberWithLetterSuffix(const platform::CString& text) {
  const std::string& s = text.str();
  if (s.size() < 2 || !ascii::IsLetter(s.back())) return false;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (!ascii::IsDigit(s[i])) return false;
  }
  return true;
}

char CharFromEnd(const platform::CString& text, int index) {
  const int length = text.GetLength();
  if (index < 0 || index >= length) return '\0';
  return text.str()[length - 1 - index];
}

int FindWholeWord(const platform::CString& text, const platform::CString& word, int start) {
  const int length = text.GetLength();
  if (start < 0 || start > length) return -1;
  const int found = text.Find(word.GetString(), start);
  if (found < 0) return -1;
  const std::string& s = text.str();
  // The match must be bounded by white space or an end of the text. Punctuation is no boundary, so
  // "cat" in "cat," gives -1.
  if (found > 0 && !ascii::IsSpace(s[found - 1])) return -1;
  const std::size_t after = static_cast<std::size_t>(found) + word.str().size();
  if (after < s.size() && !ascii::IsSpace(s[after])) return -1;
  return found;
}

void AppendWordWithSpace(std::string& text, std::string_view word) {
  // A blank word leaves text untouched. Past this test word has a non-space character, so the loop
  // below stops before front() meets an empty view; the test of text guards back() in the same
  // way.
  if (ascii::AllSpace(word)) return;
  while (ascii::IsSpace(word.front())) word.remove_prefix(1);
  if (ascii::AllSpace(text)) {
    text.assign(word);
    return;
  }
  while (ascii::IsSpace(text.back())) text.pop_back();
  text += ' ';
  text.append(word);
}

void AppendWordWithSpace(platform::CString& text, const platform::CString& word) {
  // The word may be the text itself.
  const std::string copy = word.str();
  AppendWordWithSpace(text.str(), copy);
}

// A hyphen at the seam joins without a space: "well-" and "known" give "well-known", while "well"
// and "known" give "well known".
void AppendWordOrHyphenated(platform::CString& text, const platform::CString& word) {
  const std::string& w = word.str();
  const std::string& t = text.str();
  if ((!w.empty() && w.front() == '-') || (!t.empty() && t.back() == '-')) {
    text += word;
    return;
  }
  AppendWordWithSpace(text, word);
}

void PrependRepeatedChar(platform::CString& text, char ch, int count) {
  if (count <= 0) return;
  text.str().insert(0, static_cast<std::size_t>(count), ch);
}

int PadLeft(platform::CString& text, char ch, int width) {
  const int missing = width - text.GetLength();
  if (missing <= 0) return 0;
  text.str().insert(0, static_cast<std::size_t>(missing), ch);
  return missing;
}

void PadRight(platform::CString& text, char ch, int width) {
  const int missing = width - text.GetLength();
  if (missing <= 0) return;
  text.str().append(static_cast<std::size_t>(missing), ch);
}

// "-12abc" gives -12 and "abc"; "-abc" gives 0, the whole text as rest, and false. A leading "+"
// is not taken as a sign. Empty text returns early and leaves number unchanged.
bool SplitLeadingNumber(const platform::CString& text, int& number, platform::CString& rest) {
  const std::string s = text.str();  // a copy: text and rest may be one object
  rest.Empty();
  if (s.empty()) return false;
  const bool negative = s[0] == '-';
  const std::size_t digitsStart = negative ? 1 : 0;
  std::size_t end = digitsStart;
  while (end < s.size() && ascii::IsDigit(s[end])) ++end;
  const bool found = end > digitsStart;
  if (!found) end = 0;  // a "-" without digits is not part of a number
  number = found ? DecimalValue(negative, s.substr(digitsStart, end - digitsStart)) : 0;
  rest = s.substr(end);
  return found;
}

// Width is a minimum, not a limit: 7 at width 3 gives "007", and 1234 stays "1234".
platform::CString FormatZeroPadded(int value, int width) {
  std::string text = std::to_string(value);
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  }
  return platform::CString(std::move(text));
}

void SplitByDelimiter(const platform::CString& text, const platform::CString& delimiter, std::vector<platform::CString>& array) {
  if (delimiter.IsEmpty()) {
    array.push_back(text);
    return;
  }
  // Slots made in advance; the loop grows array past 20 where needed, and resize drops the unused
  // ones.
  array.assign(20, platform::CString());
  const std::string& d = delimiter.str();
  // The added delimiter closes the last field, so the loop needs no tail case: "a,b" is searched
  // as "a,b," and gives "a" and "b". Empty text gives one empty field.
  const std::string copy = text.str() + d;
  std::size_t used = 0;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = copy.find(d, from);
    if (at == std::string::npos) break;
    if (used == array.size()) array.emplace_back();
    array[used++] = platform::CString(copy.substr(from, at - from));
    from = at + d.size();
  }
  array.resize(used);
  array.shrink_to_fit();
}

// Built aside and assigned last, so out may also be the separator or an element of array.
void JoinWithSeparator(platform::CString& out, const platform::CString& separator, const std::vector<platform::CString>& array) {
  std::string joined;
  for (std::size_t i = 0; i < array.size(); ++i) {
    if (i > 0) joined += separator.str();
    joined += array[i].str();
  }
  out = joined;
}

void JoinQuoted(platform::CString& out, const std::vector<platform::CString>& array) {
  std::string joined;
  for (std::size_t i = 0; i < array.size(); ++i) {
    if (i > 0) joined += ',';
    joined += '"';
    joined += array[i].str();
    joined += '"';
  }
  out = joined;
}

}  // namespace GeneralCode
