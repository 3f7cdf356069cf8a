// Splitting a number into its digits and comparing them with a digit text
// of the input.

#include "control/digit_agreement.h"

#include <cstdint>

namespace {

constexpr char kUnreadableDigit = '/';
constexpr int kMaskBits = 32;

}  // namespace

DigitAgreement& CompareDigits(DigitAgreement& out, const std::uint8_t* values, const char* text, int length) {
  out = DigitAgreement{};
  for (int i = 0; i < length; ++i) {
    if (text[i] == kUnreadableDigit) {
      if (i < kMaskBits) out.unreadableMask |= 1u << i;
    } else if (text[i] == static_cast<char>('0' + values[i])) {
      ++out.matched;
    } else {
      ++out.mismatched;
    }
  }
  return out;
}

void SplitDigits(std::uint8_t* out, std::int64_t number, int length) {
  if (number < 0) number = -number;
  for (int i = length - 1; i >= 0; --i) {
    out[i] = static_cast<std::uint8_t>(number % 10);
    number /= 10;
  }
}
