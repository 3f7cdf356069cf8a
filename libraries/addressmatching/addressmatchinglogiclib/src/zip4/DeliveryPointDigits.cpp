/*
 * Computes the two-digit delivery point of an address and the check digits that go with its
 * numbers, as plain functions without shared state. DeliveryPointDigits chooses the source: kind 1
 * gives 99, kind 2 reads the unit text, and other kinds read the primary number.
 * HashedDeliveryPoint is a separate way that folds one chosen text into a base number.
 */
#include "matchinglogic/DeliveryPointDigits.h"

#include <string>

#include "platform/ascii.h"

namespace AddressMatching::MatchingLogic {

namespace {

namespace dpascii = platform::ascii;

char UpperAscii(char c) { return dpascii::IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// A-I 1-9, J 0, K-T 21-30, U-Z 41-46 (an upper-case letter).
int UnitLetterValue(char letter) {
  if (letter >= 'A' && letter <= 'I') return letter - 'A' + 1;
  if (letter == 'J') return 0;
  if (letter >= 'K' && letter <= 'T') return letter - 'K' + 21;
  return letter - 'U' + 41;
}

// Expects upper-case, non-empty text with a letter and a digit in it. A closing letter takes ten
// times the digit right before it, so 1A gives 10 + 1 = 11. A closing digit takes its tens from
// the first letter other than J, so A5 gives 15 and K5 gives 215, cut to 15.
int UnitDigitsOfLetters(const std::string& kept) {
  const char last = kept.back();
  if (dpascii::IsLetter(last)) {
    int value = UnitLetterValue(last);
    if (kept.size() >= 2 && dpascii::IsDigit(kept[kept.size() - 2])) value += 10 * (kept[kept.size() - 2] - '0');
    return value % 100;
  }
  int tens = 0;
  for (char c : kept) {
    if (dpascii::IsLetter(c) && c != 'J') {
      tens = 10 * UnitLetterValue(c);
      break;
    }
  }
  return (tens + (last - '0')) % 100;
}

// Needs at least one digit, since the last index is n - 1. Up to two digits, or zeros in the
// hundreds and thousands places, give the last two digits as they are: 10034 gives 34. Otherwise
// the higher digits choose one of four blocks of 25: for 278, r is 2, so 50 + 78 % 25 = 53.
int UnitDigitsOfNumber(const std::string& digits) {
  const std::size_t n = digits.size();
  const auto digitAt = [&digits](std::size_t i) { return digits[i] - '0'; };
  const int lastTwo = n >= 2 ? digitAt(n - 2) * 10 + digitAt(n - 1) : digitAt(n - 1);
  const bool plain = n < 3 || (n == 3 && digits[0] == '0') ||
                     (n >= 4 && digits[n - 4] == '0' && digits[n - 3] == '0');
  if (plain) return lastTwo;
  const int r = (n >= 4 ? digitAt(n - 4) * 10 : 0) + digitAt(n - 3);
  return (r % 4) * 25 + lastTwo % 25;
}

// The part of a primary number that the hash reads when no unit is given.
std::string_view HashablePartOfPrimary(std::string_view primary) {
  if (primary.empty()) return {};
  // A closing letter is taken alone, so 12A gives A. Otherwise the part from the first blank on is
  // taken, blank included: 12 1/2 gives the fraction, and a bare 123 gives nothing.
  if (dpascii::IsLetter(primary.back())) return primary.substr(primary.size() - 1);
  const std::size_t blank = primary.find(' ', 1);
  return blank == std::string_view::npos ? std::string_view{} : primary.substr(blank);
}

constexpr char kHashLetterOfDigit[] = "QZYXWVUTSR";

}  // namespace

int DigitSum(std::int64_t n) {
  int sum = 0;
  for (; n > 0; n /= 10) sum += static_cast<int>(n % 10);
  return sum;
}

// Gives what brings the digit sum up to a multiple of ten: 12345 sums to 15, so the digit is 5. A
// sum that already ends in 0 gives 0 and not 10.
int CheckDigit(std::int64_t n) {
  const int rest = DigitSum(n) % 10;
  return rest == 0 ? 0 : 10 - rest;
}

int CheckDigit3(std::int64_t zipCode, std::int64_t addOn, std::int64_t deliveryPoint) {
  const int rest = (DigitSum(zipCode) + DigitSum(addOn) + DigitSum(deliveryPoint)) % 10;
  return rest == 0 ? 0 : 10 - rest;
}

int DeliveryPointDigits(int kind, std::string_view primaryText, std::string_view unitText, bool flag) {
  if (kind == 1) return 99;
  if (kind == 2) return DigitsFromUnit(unitText, flag);
  return DigitsFromPrimary(primaryText);
}

// Reads from the right and stops after two digits, so 123 gives 23 and 12A gives 12. An empty text
// gives 0, but a text that yields no digit gives 99.
int DigitsFromPrimary(std::string_view text) {
  if (text.empty()) return 0;
  int collected = 0;
  int count = 0;
  int scale = 1;
  for (std::size_t i = text.size(); i-- > 0 && count < 2;) {
    const char c = text[i];
    // The denominator read so far does not count, so the whole fraction word is dropped and
    // reading starts again in the word before it: 12 1/2 gives 12. A fraction with nothing before
    // it leaves no digits and ends as 99.
    if (c == '/' && i > 0 && dpascii::IsDigit(text[i - 1])) {
      collected = count = 0;
      scale = 1;
      while (i > 0 && text[i - 1] != ' ') --i;  // i now at the word's first character
      if (i == 0) break;
      --i;  // the blank itself; the loop steps before it
      continue;
    }
    if (dpascii::IsDigit(c)) {
      collected += (c - '0') * scale;
      scale *= 10;
      ++count;
      continue;
    }
    // Letters behind the number are skipped, but once a digit is held any other character ends it.
    // A hyphen ends it even before the first digit, so 5-B gives 99, while 123-4 gives 4.
    if (count > 0 || c == '-') break;
  }
  return count == 0 ? 99 : collected;
}

int DigitsFromUnit(std::string_view text, bool flag) {
  if (text.empty() || flag) return 99;
  const std::size_t slash = text.find('/');
  if (slash != std::string_view::npos) {
    const std::size_t blank = text.find(' ', 1);
    // A fraction counts only as a later word behind the unit number. A slash in the first word
    // gives 0, while 12 1/2 is cut to 12 and read on.
    if (blank == std::string_view::npos || slash < blank) return 0;
    text = text.substr(0, blank);
  }
  std::string kept;
  bool anyDigit = false;
  bool anyLetter = false;
  for (char c : text) {
    if (!dpascii::IsAlnum(c)) continue;
    kept.push_back(UpperAscii(c));
    (dpascii::IsDigit(c) ? anyDigit : anyLetter) = true;
  }
  // A text without a single letter or digit has no unit number to read.
  if (kept.empty()) return 99;
  // Letters alone give the code of the last letter plus 8, which runs from 73 for A to 98 for Z.
  if (!anyDigit) return kept.back() + 8;
  if (anyLetter) return UnitDigitsOfLetters(kept);
  return UnitDigitsOfNumber(kept);
}

int HashedDeliveryPoint(int base, std::string_view primary, std::string_view unitNumber,
                        std::string_view designator) {
  std::string_view chosen = !unitNumber.empty()   ? unitNumber
                            : !designator.empty() ? designator
                                                  : HashablePartOfPrimary(primary);
  // With no unit, no designator and no usable part in the primary number, the base goes out
  // unhashed.
  if (chosen.empty()) return base;
  std::string text;
  for (char c : chosen) text.push_back(UpperAscii(c));
  // A lone digit is turned into a letter, so it is weighed in the thousands and not in the ones.
  if (text.size() == 1 && dpascii::IsDigit(text[0])) text[0] = kHashLetterOfDigit[text[0] - '0'];

  std::int64_t digitPart = 0;
  std::int64_t letterPart = 0;
  int digits = 0;
  int letters = 0;
  constexpr std::int64_t kDigitWeights[] = {1, 10, 100};
  constexpr std::int64_t kLetterWeights[] = {1000, 27000, 729000};
  // The last three digits and the last three letters are weighed from the right, each kind by its
  // own count. Their order against each other is lost: 12B and B12 both give 2000 + 12.
  for (std::size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (dpascii::IsDigit(c) && digits < 3) digitPart += (c - '0') * kDigitWeights[digits++];
    if (dpascii::IsUpper(c) && letters < 3) letterPart += (c - 'A' + 1) * kLetterWeights[letters++];
  }
  const std::int64_t value = base + letterPart + digitPart;
  // The second modulo keeps the rest at 0 to 46 even for a negative base, so the result is an odd
  // number from 1 to 93. Base 0 with 12B gives 2012, rest 38 and result 77.
  const std::int64_t rest = ((value % 47) + 47) % 47;
  return static_cast<int>((rest * 2 + 1) % 100);
}

}  // namespace AddressMatching::MatchingLogic
