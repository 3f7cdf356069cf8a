/*
 * Cleans up zero-ended input text in place, each filter acting only in its own modes. Hyphens and
 * slashes are exchanged one for one with blanks, so the length holds and later tests in the same
 * pass see the earlier changes. Look-alike groups make the text longer, so that filter reads from
 * a copy and watches the buffer size.
 */
#include "lookup/input_line_filter.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/ascii.h"

namespace {

constexpr int kHyphenToBlank = 1;
constexpr int kHyphenBetweenLongWords = 2;
constexpr int kHyphenBetweenLongLetterWords = 3;
constexpr int kLongWord = 5;
constexpr int kSlashToBlank = 1;
constexpr std::string_view kOneGroup = "(I1)";
constexpr std::string_view kZeroGroup = "(O0)";

using platform::ascii::IsDigit;
using platform::ascii::IsLetter;

// Whether the slash at i of a text of length n stands in a fraction.
bool IsFractionSlash(const char* text, int i, int n) {
  // Turns away a slash with nothing but a blank or the end beside it, which keeps every index
  // below inside the text or on its terminator.
  if (i == n - 1 || (i == n - 2 && text[i + 1] == ' ') || i == 0 || (i == 1 && text[0] == ' ')) return false;
  const int denominator = text[i + 1] == ' ' ? i + 2 : i + 1;
  const char d = text[denominator];
  const char afterDenominator = text[denominator + 1];
  // The denominator is one digit from 2 to 9 standing alone: "1/2" passes, "1/1" and "1/25" do
  // not.
  if (!IsDigit(d) || (afterDenominator != ' ' && afterDenominator != '\0') || d < '2') return false;
  const int numerator = text[i - 1] == ' ' ? i - 2 : i - 1;
  const char c = text[numerator];
  if (!IsDigit(c) && c != 'I' && c != 'i') return false;
  return numerator == 0 || text[numerator - 1] == ' ';
}

std::string_view LookAlikeGroup(char c) {
  if (c == 'I' || c == '1' || c == 'i') return kOneGroup;
  if (c == 'o' || c == 'O' || c == '0') return kZeroGroup;
  return {};
}

}  // namespace

void InputLineFilter::MeasureWordsAroundHyphen(const char* hyphen, int charactersBefore, int& before, int& after,
                                               bool& allLetters) const {
  allLetters = true;
  before = 0;
  // Offsets run backwards to -charactersBefore, the start of the text, and are checked before each
  // read. The forward scan relies on the terminator instead.
  int i = -1;
  while (-i <= charactersBefore && hyphen[i] == ' ') --i;
  for (; -i <= charactersBefore && hyphen[i] != ' '; --i) {
    ++before;
    allLetters = allLetters && IsLetter(hyphen[i]);
  }
  after = 0;
  int j = 1;
  while (hyphen[j] == ' ') ++j;
  for (; hyphen[j] != ' ' && hyphen[j] != '\0'; ++j) {
    ++after;
    allLetters = allLetters && IsLetter(hyphen[j]);
  }
}

void InputLineFilter::ReplaceHyphens(char* text) const {
  if (mode != kHyphenToBlank && mode != kHyphenBetweenLongWords && mode != kHyphenBetweenLongLetterWords) return;
  for (char* c = text; *c != '\0'; ++c) {
    if (*c != '-') continue;
    if (mode == kHyphenToBlank) {
      *c = ' ';
      continue;
    }
    int before = 0;
    int after = 0;
    bool allLetters = true;
    MeasureWordsAroundHyphen(c, static_cast<int>(c - text), before, after, allLetters);
    const bool longWords = before >= kLongWord && after >= kLongWord;
    // "SMITH-JONES" is split in modes 2 and 3, "OAK-GROVE" in neither. Words end only at blanks,
    // so in "ABCDE-FGHIJ-KLMNO" the other hyphen counts as a non-letter and mode 3 keeps both,
    // while mode 2 replaces both.
    if (longWords && (mode == kHyphenBetweenLongWords || allLetters)) *c = ' ';
  }
}

void InputLineFilter::ReplaceSlashes(char* text) const {
  if (mode != kSlashToBlank) return;
  const int n = static_cast<int>(std::strlen(text));
  for (int i = 0; i < n; ++i) {
    // A replaced slash can set a fraction apart for the next test: "1/2/3" becomes "1 2/3".
    if (text[i] == '/' && !IsFractionSlash(text, i, n)) text[i] = ' ';
  }
}

void InputLineFilter::ExpandLookAlikes(char* text, int limit) const {
  if (mode == 0 || limit <= 0) return;
  // The copy is needed because a four-character group would overwrite input not yet read.
  const std::string input(text, ::strnlen(text, static_cast<std::size_t>(limit)));
  const std::size_t room = static_cast<std::size_t>(limit) - 1;
  std::size_t out = 0;
  for (const char c : input) {
    const std::string_view group = LookAlikeGroup(c);
    const std::size_t size = group.empty() ? 1 : group.size();
    // One byte is kept for the terminator. With a limit of 5, "A1" gives just "A", as the group
    // would need five characters and only four fit.
    if (out + size > room) break;
    if (group.empty()) {
      text[out] = c;
    } else {
      std::memcpy(text + out, group.data(), group.size());
    }
    out += size;
  }
  text[out] = '\0';
}
