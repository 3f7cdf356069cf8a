// The add-on translation of the LACSLink set and the packed delivery-point
// key its hashed tables are built from. The key follows the DPV key rules:
// leading zeros and blanks go, the side words of a unit become their first
// letter, a primary of four equal digits from "1111" is rewritten ("1111"
// to "2345" ... "9999" to "5678"), a one-digit primary d is keyed as d00
// and a fraction "1/2" as "9/9".

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "addons/lacslink/record_tables.h"

namespace ncla {

namespace {

// The position of a letter is its code: blank 0, A 1, up to Z 26. These 27 values are why the
// second letter is weighted by 27 in the key.
constexpr std::string_view kHashKeyLetters = " ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::size_t kHashKeyDigits = 7;

bool IsHashKeyDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHashKeyCapital(char c) { return c >= 'A' && c <= 'Z'; }

template <std::size_t N>
bool IsBlankText(const std::array<char, N>& field, std::size_t from = 0) {
  return std::all_of(field.begin() + static_cast<std::ptrdiff_t>(from), field.end(), [](char c) { return c == ' '; });
}

template <std::size_t N>
void ShiftLeftOnce(std::array<char, N>& field) {
  // Source and target overlap, which memmove allows and memcpy does not.
  std::memmove(field.data(), field.data() + 1, N - 1);
  field[N - 1] = ' ';
}

template <std::size_t N>
bool StartsWithZeroOrBlank(const std::array<char, N>& field) {
  return field[0] == '0' || field[0] == ' ';
}

void NormaliseKeySecondary(std::array<char, 8>& s) {
  // Each shift brings in a blank at the end, so a field of zeros or blanks would shift without
  // end; eight shifts are enough to empty it. "0012" becomes "12".
  for (int i = 0; i < 8 && StartsWithZeroOrBlank(s); ++i) ShiftLeftOnce(s);
  static constexpr std::array<std::string_view, 6> kSideWords = {"EAST    ", "WEST    ", "NORTH   ",
                                                                 "SOUTH   ", "UPPER   ", "LOWER   "};
  const std::string_view text(s.data(), s.size());
  // The whole field has to be the word: "EAST" becomes "E", but "EAST 2" stays as it is.
  if (std::find(kSideWords.begin(), kSideWords.end(), text) != kSideWords.end()) std::memset(s.data() + 1, ' ', 7);
  // The separator may be any character but a capital or a digit, so "1 2" becomes "9 9" just as
  // "1/2" becomes "9/9".
  if (s[0] == '1' && !IsHashKeyCapital(s[1]) && !IsHashKeyDigit(s[1]) && s[2] == '2' && IsBlankText(s, 3)) {
    s[0] = '9';
    s[2] = '9';
  }
}

void NormaliseKeyPrimary(std::array<char, 10>& p) {
  while (!IsBlankText(p) && StartsWithZeroOrBlank(p)) ShiftLeftOnce(p);
  static constexpr std::array<std::string_view, 9> kRepeatedDigitRewrites = {"2345", "3456", "4567", "5678", "6789",
                                                                             "2345", "3456", "4567", "5678"};
  // Only the first four characters are tested and replaced, so a longer number keeps its tail:
  // "66667" becomes "23457".
  if (p[0] >= '1' && p[0] <= '9' && p[1] == p[0] && p[2] == p[0] && p[3] == p[0]) {
    std::memcpy(p.data(), kRepeatedDigitRewrites[static_cast<std::size_t>(p[0] - '1')].data(), 4);
  }
  // A primary of zeros was emptied above and starts with a blank, so it gets no zeros here.
  if (IsHashKeyDigit(p[0]) && IsBlankText(p, 1)) {
    p[1] = '0';
    p[2] = '0';
  }
  // Digits and blanks alone end here, which keeps "12 1 2" unchanged, while "12 1/2" goes on and
  // becomes "12 9/9".
  if (std::all_of(p.begin(), p.end(), [](char c) { return IsHashKeyDigit(c) || c == ' '; })) return;
  for (std::size_t j = 9; j >= 4; --j) {
    if (p[j] == '2' && !IsHashKeyCapital(p[j - 1]) && !IsHashKeyDigit(p[j - 1]) && p[j - 2] == '1' && p[j - 3] == ' ') {
      p[j - 2] = '9';
      p[j] = '9';
    }
  }
}

std::uint64_t HashKeyLetterCode(char c) {
  const std::size_t at = kHashKeyLetters.find(c);
  return at == std::string_view::npos ? 0 : at;
}

}  // namespace

// Writes four characters without a terminator in each case: "0000" for a ZIP+4 that is not all
// digits, the translated add-on when the table has one, else the add-on it was given. Only a
// translation returns true.
bool Lcd::TranslateAddOn(const char* zip4, char* addOn) {
  if (!std::all_of(zip4, zip4 + 9, IsHashKeyDigit)) {
    std::memcpy(addOn, "0000", 4);
    return false;
  }
  std::uint32_t value = 0;
  for (int i = 0; i < 9; ++i) value = value * 10 + static_cast<std::uint32_t>(zip4[i] - '0');
  // The table key is the nine-digit number in four bytes, high byte first: 123456789 is 07 5B CD
  // 15 in hexadecimal. Nine digits stay below 2^32, so the value cannot overflow.
  const std::array<std::uint8_t, 4> key = {static_cast<std::uint8_t>(value >> 24),
                                           static_cast<std::uint8_t>(value >> 16),
                                           static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
  if (IsOpen() && SelectKeyField(std::string(NineDigitField::kName)) && Find(static_cast<const void*>(key.data()))) {
    // The add-on is stored as a two-byte number, high byte first: bytes 04 D2 give 1234. Zero
    // padding restores a short one, 42 as "0042".
    const std::string_view field = FieldText<2>();
    const unsigned number = (unsigned{static_cast<std::uint8_t>(field[0])} << 8) | static_cast<std::uint8_t>(field[1]);
    char text[16];
    std::snprintf(text, sizeof text, "%04u", number);
    std::memcpy(addOn, text, 4);
    return true;
  }
  std::memcpy(addOn, zip4 + 5, 4);
  return false;
}

// Works on copies of the address fields, so the record keeps its own text and only packedKey
// changes.
void Lcd::BuildHashKey(LcdKeyRecord& record) {
  char addOn[4];
  TranslateAddOn(record.zip4.data(), addOn);
  std::array<char, 8> s = record.secondary;
  std::array<char, 10> p = record.primary;
  std::array<char, 4> d = record.descriptor;
  NormaliseKeySecondary(s);
  NormaliseKeyPrimary(p);
  // The descriptor counts only without a secondary. The test follows the normalising, so a
  // secondary of zeros counts as none and leaves the descriptor in the key.
  if (!IsBlankText(s)) d.fill(' ');

  std::array<char, 22> scanned{};
  std::memcpy(scanned.data(), p.data(), p.size());
  std::memcpy(scanned.data() + 10, d.data(), d.size());
  std::memcpy(scanned.data() + 14, s.data(), s.size());
  std::array<char, kHashKeyDigits> digits;
  digits.fill('0');
  std::size_t kept = 0;
  char first = ' ';
  char second = ' ';
  // The scan runs from the end, so the secondary comes before the primary. The last seven digits
  // keep their order behind leading zeros, and the last two capitals are kept, the last one as
  // first. Primary "123" with secondary "4B" gives "0001234", first 'B' and second blank.
  for (std::size_t i = scanned.size(); i-- > 0;) {
    const char c = scanned[i];
    if (IsHashKeyDigit(c) && kept < kHashKeyDigits) digits[kHashKeyDigits - 1 - kept++] = c;
    if (IsHashKeyCapital(c)) {
      if (first == ' ') {
        first = c;
      } else if (second == ' ') {
        second = c;
      }
    }
  }
  std::uint64_t value = 0;
  const auto append = [&value](char c) {
    value = value * 10 + (IsHashKeyDigit(c) ? static_cast<std::uint64_t>(c - '0') : 0);
  };
  std::for_each(record.zip4.begin(), record.zip4.begin() + 5, append);
  std::for_each(addOn, addOn + 4, append);
  std::for_each(digits.begin(), digits.end(), append);
  // Sixteen digits (5 ZIP, 4 add-on, 7 address) move up three places for the letter part, which is
  // at most 27 * 26 + 26 = 728. The sum stays below 10^19 and so fits 64 bits.
  const std::uint64_t key = value * 1000 + 27 * HashKeyLetterCode(second) + HashKeyLetterCode(first);
  // High byte first, so comparing the packed bytes orders keys as their numbers do.
  for (std::size_t i = 0; i < 8; ++i) record.packedKey[i] = static_cast<std::uint8_t>(key >> (56 - 8 * i));
}

}  // namespace ncla
