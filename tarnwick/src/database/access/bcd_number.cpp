/*
 * Converts between packed BCD and decimal digit by digit and keeps the two forms and a cached text
 * together. The constructors fill both forms, while Add changes the packed one and leaves the
 * decimal value at 0. Decrement therefore rebuilds the decimal value before it counts down. Both
 * changes clear the cached text, which Text builds again when next asked.
 */
#include "database/access/bcd_number.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr int kBcdDigits = 8;
constexpr std::int32_t kBcdDigitsModulus = 100000000;
constexpr int kWidestText = 32;

}  // namespace

BcdNumber::BcdNumber(std::uint32_t bcd) : decimal_(BcdToDecimal(bcd)), bcd_(bcd) {}

BcdNumber::BcdNumber(const std::string& text) {
  for (const char c : text) {
    if (c == ' ' || c == '-') continue;
    // The remainder drops the leading digit once there are nine: 123456789 becomes 23456789. It
    // also keeps the next multiplication within 32 bits.
    decimal_ = (decimal_ * 10 + (c & 0x0F)) % kBcdDigitsModulus;
  }
  bcd_ = DecimalToBcd(decimal_);
}

void BcdNumber::Add(std::uint32_t amount) {
  std::uint32_t sum = bcd_ + amount;
  for (int digit = 0; digit < kBcdDigits && (sum >> (4 * digit)) != 0; ++digit) {
    if (((sum >> (4 * digit)) & 0xF) > 9) sum += 6u << (4 * digit);
  }
  bcd_ = sum;
  decimal_ = 0;
  text_.clear();
}

void BcdNumber::Decrement() {
  // A decimal 0 beside nonzero packed digits is the mark Add leaves. Packed 0x100 is read back as
  // 100 and ends as 0x99.
  if (decimal_ == 0 && bcd_ != 0) decimal_ = BcdToDecimal(bcd_);
  if (decimal_ > 0) --decimal_;
  bcd_ = DecimalToBcd(decimal_);
  text_.clear();
}

std::string BcdNumber::Text(int width) {
  if (text_.empty()) {
    char digits[kWidestText + 16];
    if (width > 0 && width < kWidestText) {
      std::snprintf(digits, sizeof digits, "%*.*X", width, width, bcd_);
    } else {
      std::snprintf(digits, sizeof digits, "%X", bcd_);
    }
    text_ = digits;
  }
  return text_;
}

std::int32_t BcdNumber::BcdToDecimal(std::uint32_t bcd) {
  std::int32_t value = 0;
  std::int32_t scale = 1;
  for (int digit = 0; digit < kBcdDigits; ++digit, scale *= 10) {
    value += static_cast<std::int32_t>((bcd >> (4 * digit)) & 0xF) * scale;
  }
  return value;
}

std::uint32_t BcdNumber::DecimalToBcd(std::int32_t value) {
  std::uint32_t bcd = 0;
  for (int digit = 0; digit < kBcdDigits && value > 0; ++digit, value /= 10) {
    bcd |= static_cast<std::uint32_t>(value % 10) << (4 * digit);
  }
  return bcd;
}
