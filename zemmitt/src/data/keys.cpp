/*
 * Turns address text into fixed-size search keys. For a name, one digit anywhere in the text
 * selects the packed-digit form; otherwise the capital letters are reduced to a first-letter code
 * and up to five sound codes. A primary number takes a single scan that collects letters until a
 * digit appears and digits from then on. Both kinds of key get their letters from the same EBCDIC
 * conversion. No state is kept between calls, and the caller's buffer must hold the full key size.
 */
#include "data/keys.h"

#include <cstring>

#include "platform/ascii.h"
#include "support/strutil.h"

namespace zemmitt {

namespace {

namespace ascii = platform::ascii;

constexpr std::size_t kNameKeyDigitsMax = 8;
constexpr std::size_t kNameKeyLettersMax = 50;
constexpr std::size_t kNameKeyCodesMax = 5;
constexpr std::size_t kNumberKeyCharsMax = 10;
constexpr std::size_t kNumberKeyLettersUsed = 5;

bool IsFrontVowel(char c) { return c == 'E' || c == 'I' || c == 'Y'; }

// The sound code of a consonant, or -1 for a letter without one.
int ConsonantCode(char c) {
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

void DigitNameKey(const char* text, std::uint8_t* key) {
  char digits[kNameKeyDigitsMax];
  std::size_t count = 0;
  const char* p = text;
  while (*p != '\0' && !ascii::IsDigit(*p)) ++p;
  for (; *p != '\0' && count < kNameKeyDigitsMax; ++p) {
    // Punctuation and blanks between digits are passed over, but a letter ends the number: "RT
    // 12-34B5" gives 1234.
    if (ascii::IsDigit(*p)) {
      digits[count++] = *p;
    } else if (ascii::IsLetter(*p)) {
      break;
    }
  }
  pack_bcd(key, NAME_KEY_SIZE, digits, static_cast<std::uint16_t>(count));
}

void LetterNameKey(const char* text, std::uint8_t* key) {
  char letters[kNameKeyLettersMax];
  std::size_t count = 0;
  for (const char* p = text; *p != '\0' && count < kNameKeyLettersMax; ++p) {
    if (ascii::IsUpper(*p)) letters[count++] = *p;
  }
  std::memset(key, 0, NAME_KEY_SIZE);
  if (count == 0) return;
  key[0] = ebcdic_letter_code(letters[0]);
  // Repeats of the first letter right behind it are dropped, so LLOYD starts its sound codes at
  // the O.
  std::size_t i = 1;
  while (i < count && letters[i] == letters[0]) ++i;

  // Codes that are not filled stay 0, the same value S and Z give. SMITH gets 2 for M and 4 for T,
  // so its key is E2 24 00 00.
  std::uint8_t codes[kNameKeyCodesMax] = {};
  std::size_t made = 0;
  for (; i < count && made < kNameKeyCodesMax; ++i) {
    const char c = letters[i];
    const bool hasNext = i + 1 < count;
    if (hasNext && letters[i + 1] == c) continue;  // a doubled letter is coded once
    int code;
    if (c == 'C' || c == 'G') {
      const bool soft = hasNext && IsFrontVowel(letters[i + 1]);
      code = soft ? (c == 'C' ? 0 : 6) : 7;
      if (soft) ++i;  // the vowel goes with it
    } else {
      code = ConsonantCode(c);
    }
    if (code >= 0) codes[made++] = static_cast<std::uint8_t>(code);
  }
  key[1] = static_cast<std::uint8_t>(codes[0] << 4 | codes[1]);
  key[2] = static_cast<std::uint8_t>(codes[2] << 4 | codes[3]);
  key[3] = static_cast<std::uint8_t>(codes[4] << 4);
}

}  // namespace

std::uint8_t ebcdic_letter_code(char letter) {
  if (letter >= 'A' && letter <= 'I') return static_cast<std::uint8_t>(0xC1 + (letter - 'A'));
  if (letter >= 'J' && letter <= 'R') return static_cast<std::uint8_t>(0xD1 + (letter - 'J'));
  if (letter >= 'S' && letter <= 'Z') return static_cast<std::uint8_t>(0xE2 + (letter - 'S'));
  if (letter >= 'a' && letter <= 'i') return static_cast<std::uint8_t>(0x81 + (letter - 'a'));
  if (letter >= 'j' && letter <= 'r') return static_cast<std::uint8_t>(0x91 + (letter - 'j'));
  if (letter >= 's' && letter <= 'z') return static_cast<std::uint8_t>(0xA2 + (letter - 's'));
  return 0;
}

int name_key(const char* text, std::uint8_t* key) {
  if (key == nullptr) return 0;
  if (text == nullptr) text = "";
  bool hasDigit = false;
  for (const char* p = text; *p != '\0'; ++p) hasDigit = hasDigit || ascii::IsDigit(*p);
  if (hasDigit) {
    DigitNameKey(text, key);
  } else {
    LetterNameKey(text, key);
  }
  return 0;
}

void number_key(const char* text, std::uint8_t* key) {
  if (key == nullptr) return;
  if (text == nullptr) text = "";
  char collected[kNumberKeyCharsMax];
  std::size_t count = 0;
  bool digits = false;
  for (const char* p = text; *p != '\0' && *p != ' '; ++p) {
    const char c = *p;
    if (ascii::IsDigit(c)) {
      if (!digits) count = 0;  // the first digit discards the letters before it
      digits = true;
      if (count < kNumberKeyCharsMax) collected[count++] = c;
    } else if (ascii::IsLetter(c)) {
      if (digits) break;
      if (count < kNumberKeyCharsMax) collected[count++] = c;
    }
    // The character before a slash is the last one used, so 12/3 gives the digits 12. Looking at
    // p[1] stays within the text because *p is not the terminator.
    if (p[1] == '/') break;
  }
  if (digits) {
    pack_bcd(key, NUMBER_KEY_SIZE, collected, static_cast<std::uint16_t>(count));
    return;
  }
  // With letters only, up to five codes are written and the rest stays zero.
  std::memset(key, 0, NUMBER_KEY_SIZE);
  for (std::size_t i = 0; i < count && i < kNumberKeyLettersUsed; ++i) key[i] = ebcdic_letter_code(collected[i]);
}

}  // namespace zemmitt
