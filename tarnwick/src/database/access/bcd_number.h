#pragma once
// A number of at most eight decimal digits held both as packed BCD (one
// digit per nibble, the lowest digit in the lowest nibble) and as its
// decimal value, with BCD arithmetic and a cached text. The directory holds
// its house numbers, unit numbers and ZIP+4 add-ons this way.

#include <cstdint>
#include <string>

class BcdNumber {
 public:
  explicit BcdNumber(std::uint32_t bcd);
  // The digits of the text (blanks and hyphens skipped), the last eight
  // kept.
  explicit BcdNumber(const std::string& text);

  // Adds in BCD: the amount is added to the packed form and every digit
  // above 9 carries into the next. The decimal value goes stale.
  void Add(std::uint32_t amount);
  // One less; 0 stays 0.
  void Decrement();
  std::uint32_t Bcd() const { return bcd_; }
  std::int32_t Decimal() const { return decimal_; }
  // The packed form in hexadecimal, zero-filled to the width when it is 1
  // to 31; built once until the number changes.
  std::string Text(int width);

  static std::int32_t BcdToDecimal(std::uint32_t bcd);
  static std::uint32_t DecimalToBcd(std::int32_t value);

 private:
  std::string text_;
  std::int32_t decimal_ = 0;
  std::uint32_t bcd_ = 0;
};
