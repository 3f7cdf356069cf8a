// The inquiry rules the sample answers rest on: delivery-point digits of
// primary and secondary numbers, the check digit, and the name key that
// decides which names the engines can tell apart.
#include <cstdio>
#include <string>

#include "platform/ascii.h"
#include "testing/sample_data.h"

namespace testkit {

namespace {

using platform::ascii::IsDigit;
using platform::ascii::IsLetter;

// Letter-only values and letter values of the secondary-number rule, A to Z.
constexpr int kSampleLetterOnlyValue[26] = {73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85,
                                            86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98};
constexpr int kSampleLetterValue[26] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0,  21, 22, 23,
                                        24, 25, 26, 27, 28, 29, 30, 41, 42, 43, 44, 45, 46};

char SampleUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The text cut to width characters and then at its first blank.
std::string SampleCutWord(const std::string& text, std::size_t width) {
  std::string cut = text.substr(0, width);
  const std::size_t blank = cut.find(' ');
  return blank == std::string::npos ? cut : cut.substr(0, blank);
}

// Sound code of a letter after the first, -1 for none (vowels, H, W, X, Y).
int SampleSoundCode(char c) {
  switch (c) {
    case 'B':
    case 'P':
      return 1;
    case 'M':
    case 'N':
      return 2;
    case 'R':
      return 3;
    case 'D':
    case 'T':
      return 4;
    case 'F':
    case 'V':
      return 5;
    case 'J':
      return 6;
    case 'K':
    case 'Q':
      return 7;
    case 'L':
      return 8;
    case 'S':
    case 'Z':
      return 0;
    default:
      return -1;
  }
}

std::uint8_t SampleEbcdicLetter(char c) {
  if (c <= 'I') return static_cast<std::uint8_t>(0xC1 + (c - 'A'));
  if (c <= 'R') return static_cast<std::uint8_t>(0xD1 + (c - 'J'));
  return static_cast<std::uint8_t>(0xE2 + (c - 'S'));
}

std::uint32_t SampleDigitKey(const std::string& name) {
  std::uint32_t key = 0;
  int count = 0;
  bool started = false;
  for (char c : name) {
    if (IsDigit(c)) {
      started = true;
      if (count < 8) key = (key << 4) | static_cast<std::uint32_t>(c - '0');
      ++count;
    } else if (started && IsLetter(c)) {
      break;
    }
  }
  return key;
}

std::uint32_t SampleLetterKey(const std::string& name) {
  std::string letters;
  for (char c : name) {
    const char u = SampleUpper(c);
    if (u >= 'A' && u <= 'Z' && letters.size() < 50) letters.push_back(u);
  }
  if (letters.empty()) return 0;
  std::size_t at = 1;
  while (at < letters.size() && letters[at] == letters[0]) ++at;
  int codes[5] = {0, 0, 0, 0, 0};
  int n = 0;
  for (; at < letters.size() && n < 5; ++at) {
    const char c = letters[at];
    if (at + 1 < letters.size() && letters[at + 1] == c) continue;
    const bool softNext = at + 1 < letters.size() &&
                          (letters[at + 1] == 'E' || letters[at + 1] == 'I' || letters[at + 1] == 'Y');
    int code = SampleSoundCode(c);
    if (c == 'C' || c == 'G') {
      code = softNext ? (c == 'C' ? 0 : 6) : 7;
      if (softNext) ++at;
    }
    if (code >= 0) codes[n++] = code;
  }
  return static_cast<std::uint32_t>(SampleEbcdicLetter(letters[0])) << 24 |
         static_cast<std::uint32_t>(codes[0] << 4 | codes[1]) << 16 |
         static_cast<std::uint32_t>(codes[2] << 4 | codes[3]) << 8 | static_cast<std::uint32_t>(codes[4] << 4);
}

}  // namespace

std::uint32_t SampleNameKey(const std::string& name) {
  for (char c : name) {
    if (IsDigit(c)) return SampleDigitKey(name);
  }
  return SampleLetterKey(name);
}

std::string SampleDpDigitsOfNumber(const std::string& number) {
  const std::string t = SampleCutWord(number, 10);
  if (t.find('/') != std::string::npos) return "99";
  std::size_t last = t.size();
  for (std::size_t i = t.size(); i-- > 0;) {
    if (IsDigit(t[i])) {
      last = i;
      break;
    }
    if (t[i] == '-') return "99";
  }
  if (last == t.size()) return "99";
  const char before = last > 0 && IsDigit(t[last - 1]) ? t[last - 1] : '0';
  return std::string{before, t[last]};
}

std::string SampleDpDigitsOfSecondary(const std::string& secondary) {
  const std::string t = SampleCutWord(secondary, 15);
  const bool fraction = t.find('/') != std::string::npos;
  std::string digits;
  char firstLetter = 0, lastLetter = 0, lastChar = 0, lastDigit = 0;
  for (char c : t) {
    const char u = SampleUpper(c);
    if (IsDigit(u)) {
      digits.push_back(u);
      lastDigit = u;
    } else if (u >= 'A' && u <= 'Z') {
      if (firstLetter == 0) firstLetter = u;
      lastLetter = u;
    }
    lastChar = u;
  }
  int v = 0;
  if (fraction && (firstLetter == 0 || (firstLetter == lastLetter && lastChar == lastLetter))) {
    v = 0;
  } else if (firstLetter == 0) {
    const long n = digits.empty() ? 0 : std::stol(digits.substr(0, 15));
    if (n < 100 || (n >= 10000 && (n / 100) % 10 == 0 && (n / 1000) % 10 == 0)) {
      v = static_cast<int>(n % 100);
    } else {
      v = static_cast<int>((n / 100 % 4) * 25 + (n % 100) % 25);
    }
  } else if (digits.empty()) {
    v = kSampleLetterOnlyValue[lastLetter - 'A'];
  } else if (IsDigit(lastChar)) {
    v = (kSampleLetterValue[firstLetter - 'A'] * 10 + (lastDigit - '0')) % 100;
  } else {
    v = (kSampleLetterValue[lastLetter - 'A'] + (lastDigit - '0') * 10) % 100;
  }
  char out[8];
  std::snprintf(out, sizeof out, "%02d", v);
  return out;
}

char SampleCheckDigit(const std::string& zip, const std::string& addon, const std::string& digits) {
  const std::string text = zip.substr(0, 5) + addon.substr(0, 4) + digits.substr(0, 2);
  int sum = 0;
  for (char c : text) sum += c - '0';
  return static_cast<char>('0' + (10 - ((sum % 10) + 10) % 10) % 10);
}

}  // namespace testkit
