/*
 * Picks a code text from an address and turns such a text into a delivery point, next to two small
 * rules on carrier routes and primary numbers. The functions share no state, and
 * DropTrailingLetter is the one that changes its argument. What DeliveryPointCodeText returns has
 * the form SecondaryDeliveryPoint takes as codeText.
 */
#include "result/addons/dpv_step_rules.h"

#include <array>

namespace {

constexpr int kDigitLetters = 10;
constexpr std::array<char, kDigitLetters> kLetterOfDigit = {'Q', 'Z', 'Y', 'X', 'W', 'V', 'U', 'T', 'S', 'R'};
constexpr int kDeliveryPointModulus = 47;

bool StepUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool StepDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsDpvRequestCarrierRoute(std::string_view route) {
  if (route.size() < 4 || route[0] != 'C') return false;
  if (!StepDigit(route[1]) || !StepDigit(route[2]) || !StepDigit(route[3])) return false;
  const int number = (route[1] - '0') * 100 + (route[2] - '0') * 10 + (route[3] - '0');
  return number >= 770 && number <= 779;
}

bool DropTrailingLetter(std::string& primary) {
  if (primary.empty() || primary.size() > 10) return false;
  if (!StepUpper(primary.back())) return false;
  // "12AB" stays whole, while the two-character "AB" becomes "A".
  if (primary.size() > 2 && StepUpper(primary[primary.size() - 2])) return false;
  primary.pop_back();
  return true;
}

std::optional<std::string> DeliveryPointCodeText(char confirmation, std::string_view secondary, std::string_view designator,
                                  std::string_view primary) {
  if (confirmation == 'Y') {
    if (!secondary.empty()) return std::string(secondary);
    if (!designator.empty()) return std::string(designator);
  }
  bool digitsOnly = true;
  for (const char c : primary) digitsOnly = digitsOnly && StepDigit(c);
  // An empty primary also counts as digits only and leaves here, so back() below has a character
  // to read.
  if (digitsOnly) return std::nullopt;
  if (StepUpper(primary.back())) return std::string(1, primary.back());
  const std::size_t blank = primary.find(' ');
  // "12 1/2" gives "1/2"; "12-3" has no blank and gives an empty text, which is not the same as no
  // value.
  return blank == std::string_view::npos ? std::string() : std::string(primary.substr(blank + 1));
}

int SecondaryDeliveryPoint(int oldPoint, std::string_view codeText) {
  std::string text(codeText);
  if (text.size() == 1 && StepDigit(text[0])) text[0] = kLetterOfDigit[static_cast<std::size_t>(text[0] - '0')];
  std::array<int, 3> letters{};
  std::array<int, 3> digits{};
  std::size_t letterCount = 0;
  std::size_t digitCount = 0;
  // Walks from the right, so the last three letters and the last three digits count, the rightmost
  // with the lowest weight. "12B" gives 2 + 10 + 1000 x 2 = 2012.
  for (std::size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (StepUpper(c) && letterCount < 3) letters[letterCount++] = c - 'A' + 1;
    if (StepDigit(c) && digitCount < 3) digits[digitCount++] = c - '0';
  }
  const double x = digits[0] + 10.0 * digits[1] + 100.0 * digits[2] +
                   1000.0 * (letters[0] + 27.0 * letters[1] + 729.0 * letters[2]);
  const long long value = static_cast<long long>(x);
  // 2012 mod 47 is 38, so an old point of 10 becomes 10 + 1 + 76 = 87, and 50 becomes 127, then
  // 27.
  long long point = static_cast<long long>(oldPoint) + 1 + 2 * (value % kDeliveryPointModulus);
  if (point > 100) point %= 100;
  return point < -1 || point > 99 ? -1 : static_cast<int>(point);
}
