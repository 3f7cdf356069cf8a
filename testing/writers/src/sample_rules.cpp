// The inquiry rules the sample answers rest on, as the address data and its
// barcode state them: the name key that decides which names the engines can
// tell apart, the delivery-point digits of primary and secondary numbers,
// and the check digit.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/ascii.h"
#include "testing/ams_text.h"
#include "testing/sample_data.h"

namespace testkit {

namespace {

using platform::ascii::IsDigit;
using platform::ascii::IsLetter;
using platform::ascii::IsUpper;

constexpr std::size_t kKeyDigits = 8;
constexpr std::size_t kKeyLetters = 50;
constexpr std::size_t kKeyCodes = 5;

// The sound code of each letter A to Z: '-' gives none; C and G are coded
// by the letter after them.
constexpr std::string_view kSoundCodes = "-1C4-5G--67822-17304-5---0";

// The two values of a letter A to Z in the secondary-number rule: alone,
// and beside digits.
constexpr int kLetterOnlyValues[26] = {73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85,
                                       86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98};
constexpr int kLetterBesideDigitValues[26] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0,  21, 22, 23,
                                              24, 25, 26, 27, 28, 29, 30, 41, 42, 43, 44, 45, 46};

char Upper(char c) { return IsLetter(c) && !IsUpper(c) ? static_cast<char>(c - 'a' + 'A') : c; }

bool SoftensC(char next) { return next == 'E' || next == 'I' || next == 'Y'; }

// From the first digit on, up to eight digits, packed right-aligned; other
// characters are passed over and the first letter ends the digits.
std::uint32_t DigitKey(std::string_view name) {
  std::uint32_t key = 0;
  std::size_t taken = 0;
  for (std::size_t at = name.find_first_of("0123456789"); at < name.size() && taken < kKeyDigits; ++at) {
    if (IsLetter(name[at])) break;
    if (!IsDigit(name[at])) continue;
    key = key << 4 | static_cast<std::uint32_t>(name[at] - '0');
    ++taken;
  }
  return key;
}

// The letter of a leading run, then up to five sound codes of the letters
// after it, two to a byte.
std::uint32_t LetterKey(std::string_view name) {
  std::string letters;
  for (char c : name) {
    if (IsUpper(c) && letters.size() < kKeyLetters) letters += c;
  }
  if (letters.empty()) return 0;
  std::size_t at = letters.find_first_not_of(letters[0]);
  std::uint32_t codes = 0;
  std::size_t coded = 0;
  for (; at < letters.size() && coded < kKeyCodes; ++at) {
    const char letter = letters[at];
    const char next = at + 1 < letters.size() ? letters[at + 1] : '\0';
    if (next == letter) continue;
    char code = kSoundCodes[static_cast<std::size_t>(letter - 'A')];
    if (code == 'C' || code == 'G') {
      const bool soft = SoftensC(next);
      code = !soft ? '7' : code == 'C' ? '0' : '6';
      if (soft) ++at;
    }
    if (code == '-') continue;
    codes |= static_cast<std::uint32_t>(code - '0') << (20 - 4 * coded);
    ++coded;
  }
  return static_cast<std::uint32_t>(AmsEbcdicLetter(letters[0])) << 24 | codes;
}

// The text cut to width characters and then at its first blank.
std::string FirstWord(const std::string& text, std::size_t width) {
  const std::string cut = text.substr(0, width);
  return cut.substr(0, cut.find(' '));
}

// The value of a secondary number that has no letter.
int NumberValue(const std::string& digits) {
  const long n = digits.empty() ? 0 : std::stol(digits);
  const bool keepsLastTwo = n < 100 || (n >= 10000 && n / 100 % 100 == 0);
  return static_cast<int>(keepsLastTwo ? n % 100 : n / 100 % 4 * 25 + n % 100 % 25);
}

}  // namespace

std::uint32_t SampleNameKey(const std::string& name) {
  return name.find_first_of("0123456789") != std::string::npos ? DigitKey(name) : LetterKey(name);
}

std::string SampleDpDigitsOfNumber(const std::string& number) {
  const std::string word = FirstWord(number, 10);
  if (word.find('/') != std::string::npos) return "99";
  const std::size_t last = word.find_last_of("0123456789");
  if (last == std::string::npos || word.find('-', last) != std::string::npos) return "99";
  const char tens = last > 0 && IsDigit(word[last - 1]) ? word[last - 1] : '0';
  return std::string{tens, word[last]};
}

std::string SampleDpDigitsOfSecondary(const std::string& secondary) {
  const std::string word = FirstWord(secondary, 15);
  std::string digits, letters;
  for (char c : word) {
    if (IsDigit(c)) digits += c;
    if (IsLetter(c)) letters += Upper(c);
  }
  const char last = word.empty() ? '\0' : Upper(word.back());
  const bool fraction = word.find('/') != std::string::npos;
  int value = 0;
  if (fraction && (letters.empty() || (letters.front() == letters.back() && last == letters.back()))) {
    value = 0;
  } else if (letters.empty()) {
    value = NumberValue(digits);
  } else if (digits.empty()) {
    value = kLetterOnlyValues[letters.back() - 'A'];
  } else if (IsDigit(last)) {
    value = (kLetterBesideDigitValues[letters.front() - 'A'] * 10 + (digits.back() - '0')) % 100;
  } else {
    value = (kLetterBesideDigitValues[letters.back() - 'A'] + (digits.back() - '0') * 10) % 100;
  }
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

char SampleCheckDigit(const std::string& zip, const std::string& addon, const std::string& digits) {
  int sum = 0;
  for (const std::string& part : {zip.substr(0, 5), addon.substr(0, 4), digits.substr(0, 2)}) {
    for (char c : part) sum += c - '0';
  }
  return static_cast<char>('0' + (10 - (sum % 10 + 10) % 10) % 10);
}

}  // namespace testkit
