/*
 * Turns a detail record's address into an 8-byte key, and digests keys with the kind the data set
 * uses. BuildDeliveryPointKey normalizes copies of the unit and primary numbers, joins them in one
 * row of characters and gathers digits and letters from its right end. ZIP digits, gathered digits
 * and a letter code then form one integer, stored high byte first in the record.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "addons/dpv/acquisition.h"
#include "addons/dpv/data_set_checks.h"
#include "addons/dpv/key_digest.h"

namespace dpv {
namespace {

constexpr std::size_t kKeyDigits = 7;
constexpr std::size_t kScanEnd = 22;
constexpr int kMaxUnitShifts = 10;
constexpr std::string_view kLetterCodes = " ABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool KeyDigit(char c) { return c >= '0' && c <= '9'; }
bool KeyUpper(char c) { return c >= 'A' && c <= 'Z'; }

template <std::size_t N>
bool AllBlanks(const std::array<char, N>& field, std::size_t from = 0) {
  return std::all_of(field.begin() + static_cast<std::ptrdiff_t>(from), field.end(), [](char c) { return c == ' '; });
}

template <std::size_t N>
void ShiftOneLeft(std::array<char, N>& field) {
  std::memmove(field.data(), field.data() + 1, N - 1);
  field[N - 1] = ' ';
}

void KeyUnitNumber(std::array<char, 10>& s) {
  // Leading zeros and blanks go: "0012" becomes "12". The bound ends the loop for a field that
  // turns entirely blank.
  for (int i = 0; i < kMaxUnitShifts && (s[0] == '0' || s[0] == ' '); ++i) ShiftOneLeft(s);
  static constexpr std::array<std::string_view, 6> kSides = {"EAST    ", "WEST    ", "NORTH   ",
                                                             "SOUTH   ", "UPPER   ", "LOWER   "};
  for (const std::string_view side : kSides) {
    if (std::string_view(s.data(), 8) == side) {
      // The side word shrinks to its initial, so "UPPER" and "U" give the same key.
      std::memset(s.data() + 1, ' ', 7);
      break;
    }
  }
  // "1/2" alone becomes "9/9"; the middle character may be anything but a digit or capital.
  if (s[0] == '1' && !KeyUpper(s[1]) && !KeyDigit(s[1]) && s[2] == '2' && AllBlanks(s, 3)) {
    s[0] = '9';
    s[2] = '9';
  }
}

void KeyPrimaryNumber(std::array<char, 10>& p) {
  while (!AllBlanks(p) && (p[0] == '0' || p[0] == ' ')) ShiftOneLeft(p);
  static constexpr std::array<std::string_view, 9> kReplacements = {"2345", "3456", "4567", "5678", "6789",
                                                                    "2345", "3456", "4567", "5678"};
  // Four equal leading digits are swapped by table: "1111" takes entry 0, "2345", and "6666" entry
  // 5, also "2345". Later characters stay.
  if (p[0] >= '1' && p[0] <= '9' && p[1] == p[0] && p[2] == p[0] && p[3] == p[0]) {
    std::memcpy(p.data(), kReplacements[static_cast<std::size_t>(p[0] - '1')].data(), 4);
  }
  if (KeyDigit(p[0]) && AllBlanks(p, 1)) {
    p[1] = '0';
    p[2] = '0';
  }
  const bool other = std::any_of(p.begin(), p.end(), [](char c) { return !KeyDigit(c) && c != ' '; });
  if (!other) return;
  // The same half as in KeyUnitNumber, but after a blank: "123 1/2" becomes "123 9/9". Stopping at
  // 4 keeps j - 3 inside the field.
  for (std::size_t j = 9; j >= 4; --j) {
    if (p[j] == '2' && !KeyUpper(p[j - 1]) && !KeyDigit(p[j - 1]) && p[j - 2] == '1' && p[j - 3] == ' ') {
      p[j - 2] = '9';
      p[j] = '9';
    }
  }
}

std::uint64_t LetterCode(char c) { return static_cast<std::uint64_t>(kLetterCodes.find(c)); }

}  // namespace

KeyDigestBytes DpvDigest(const void* key, std::size_t length) { return DigestKey(key, length, DpvUsesSha256); }

bool BuildDeliveryPointKey(DpvDetailRecord& record, const Lcd* translation) {
  char addOn[4];
  bool found = false;
  if (translation != nullptr) {
    found = translation->TranslateAddOn(record.zip4Text.data(), addOn);
  } else {
    // Without a translation view the add-on is kept (or "0000" for text).
    const bool digits = std::all_of(record.zip4Text.begin(), record.zip4Text.end(), KeyDigit);
    std::memcpy(addOn, digits ? record.zip4Text.data() + 5 : "0000", 4);
  }
  std::array<char, 10> s = record.unitNumber;
  std::array<char, 10> p = record.primaryNumber;
  std::array<char, 5> d = record.unitDesignator;
  KeyUnitNumber(s);
  KeyPrimaryNumber(p);
  // The designator counts only when there is no unit number.
  if (!AllBlanks(s)) d.fill(' ');

  std::array<char, 25> t{};
  std::memcpy(t.data(), p.data(), 10);
  std::memcpy(t.data() + 10, d.data(), 5);
  std::memcpy(t.data() + 15, s.data(), 10);
  std::array<char, kKeyDigits> digits;
  digits.fill('0');
  std::size_t kept = 0;
  char first = ' ';
  char second = ' ';
  // The scan starts at index 22, so the unit number's last two characters are not read. Digits
  // fill from the right: primary "123" with unit "4B" gives "0001234" and first letter B. Digits
  // beyond seven and letters beyond two are ignored.
  for (std::size_t i = kScanEnd + 1; i-- > 0;) {
    const char c = t[i];
    if (KeyDigit(c) && kept < kKeyDigits) digits[kKeyDigits - 1 - kept++] = c;
    if (KeyUpper(c)) {
      if (first == ' ') {
        first = c;
      } else if (second == ' ') {
        second = c;
      }
    }
  }
  std::uint64_t v = 0;
  const auto append = [&v](char c) { v = v * 10 + static_cast<std::uint64_t>(KeyDigit(c) ? c - '0' : 0); };
  for (std::size_t i = 0; i < 5; ++i) append(record.zip4Text[i]);
  for (const char c : addOn) append(c);
  for (const char c : digits) append(c);
  // Blank codes as 0 and A to Z as 1 to 26, so the letter part is at most 27 * 26 + 26 = 728 and
  // fits three places. With the 16 digits before it the key stays below 10^19, within 64 unsigned
  // bits.
  const std::uint64_t key = v * 1000 + 27 * LetterCode(second) + LetterCode(first);
  for (std::size_t i = 0; i < 8; ++i) record.deliveryPointKey[i] = static_cast<std::uint8_t>(key >> (56 - 8 * i));
  return found;
}

}  // namespace dpv
