/*
 * Tests, trims and filters short address texts and fixed fields. The character tests go through
 * sets built at compile time from the shared constants, which hold capitals only. Fixed fields are
 * 8 characters wide and are read by that width, not up to a NUL.
 */
#include "support/text_helpers.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/constant_text.h"
#include "support/shared_constants.h"
#include "support/unit_designators.h"

namespace {

constexpr std::size_t kFixedFieldWidth = 8;
constexpr std::string_view kRecordTypeLetters = "FGHPRS";

constexpr constant_text::CharacterSet kLetters(UpperLetters);
constexpr constant_text::CharacterSet kDigits(DecimalDigits);
constexpr constant_text::CharacterSet kLettersDigits(LettersDigits);
constexpr constant_text::CharacterSet kAddressCharacters(LettersDigitsBlankSlashPointHyphen);
constexpr constant_text::CharacterSet kFieldCharacters(LettersDigitsBlankSlash);

void TrimTrailingBlanks(std::string& text) {
  const auto last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
}

}  // namespace

bool IsRecordTypeLetter(const char* field) {
  return field != nullptr && field[0] != '\0' && kRecordTypeLetters.find(field[0]) != std::string_view::npos;
}

bool IsRecordTypeH(const char* field) { return field != nullptr && field[0] == 'H'; }

char ComputeCheckDigit(const char* digits, int count) {
  // Each digit is taken away from 100 and the last decimal digit is the result: "123" leaves 94
  // and gives '4'. The digits must not add up to more than 100, or the byte wraps; eleven digits
  // reach at most 99.
  std::uint8_t value = 100;
  for (int i = 0; digits != nullptr && i < count; ++i) {
    value = static_cast<std::uint8_t>(value - static_cast<std::uint8_t>(digits[i] - '0'));
  }
  return static_cast<char>('0' + value % 10);
}

std::string TrimmedFixedField(const char* field) {
  if (field == nullptr) return {};
  // Takes exactly 8 bytes, so the field must have that many readable.
  std::string text(field, kFixedFieldWidth);
  TrimTrailingBlanks(text);
  return text;
}

bool ContainsDigit(const std::string& text) { return kDigits.HoldsAny(text); }
bool ContainsOnlyLetters(const std::string& text) { return kLetters.HoldsAll(text); }
bool ContainsOnlyDigits(const std::string& text) { return kDigits.HoldsAll(text); }
bool ContainsOnlyLettersAndDigits(const std::string& text) { return kLettersDigits.HoldsAll(text); }
bool ContainsOnlyAddressCharacters(const std::string& text) { return kAddressCharacters.HoldsAll(text); }
bool IsLetter(char c) { return kLetters.Holds(c); }
bool IsDigitChar(char c) { return kDigits.Holds(c); }
bool IsBlankOrDigit(char c) { return c == ' ' || kDigits.Holds(c); }

bool IsDesignatorWithoutNumber(const std::string& word) {
  // The blanks on both sides make this a whole-word match, so a part of a longer list entry is not
  // found.
  return NoNumberUnitList.find(" " + word + " ") != std::string_view::npos;
}

bool IsDesignatorFieldWithoutNumber(const char* field) {
  return IsDesignatorWithoutNumber(TrimmedFixedField(field));
}

// Stops before the last character, so "007" becomes "7" and "000" becomes "0". Trailing blanks are
// trimmed in any case, but the result is true only when a leading character went.
bool StripLeadingChar(std::string& text, char c) {
  std::size_t count = 0;
  if (text.size() > 1) {
    while (count + 1 < text.size() && text[count] == c) ++count;
    if (count > 0) {
      text.erase(0, count);
      text.append(count, ' ');
    }
  }
  TrimTrailingBlanks(text);
  return count > 0;
}

bool StripLeadingZeros(std::string& text) { return StripLeadingChar(text, '0'); }

void CollapseBlanks(std::string& text) {
  std::size_t kept = 0;
  for (const char c : text) {
    // Keeps the first blank of each run, also at the start: "A   B" becomes "A B".
    if (c == ' ' && kept > 0 && text[kept - 1] == ' ') continue;
    text[kept++] = c;
  }
  text.resize(kept);
}

void FilterFixedField(char* field) {
  if (field == nullptr) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < kFixedFieldWidth; ++i) {
    // Writing in place works because kept never passes i. "A-1#B" followed by blanks becomes
    // "A1B", padded to 8 with no NUL added.
    if (field[i] != '\0' && kFieldCharacters.Holds(field[i])) field[kept++] = field[i];
  }
  while (kept < kFixedFieldWidth) field[kept++] = ' ';
}

std::vector<std::string> SplitString(std::string text, char delimiter) {
  std::vector<std::string> parts;
  for (auto at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter)) {
    // Empty parts before a delimiter are skipped, but the rest after the last one is always added:
    // "a,,b" gives "a" and "b", "a," gives "a" and "".
    if (at > 0) parts.push_back(text.substr(0, at));
    text.erase(0, at + 1);
  }
  parts.push_back(text);
  return parts;
}

void TrimTrailingChar(std::string& text, char c) {
  const auto last = text.find_last_not_of(c);
  text.erase(last == std::string::npos ? 0 : last + 1);
}

void TrimTrailingHyphen(std::string& text) {
  // Takes one hyphen at most, unlike TrimTrailingChar: "12--" becomes "12-".
  if (!text.empty() && text.back() == '-') text.pop_back();
}
