#pragma once
// Text helpers shared by the number and the range code.

#include <climits>
#include <string>
#include <string_view>

#include "datatypes/AddressNumber.h"
#include "platform/ascii.h"

namespace AddressMatching::DataTypes::numbertext {

// The decimal value of the leading digits, saturated at INT_MAX.
inline int LeadingDigitsValue(std::string_view text) {
  long long value = 0;
  for (char c : text) {
    if (!platform::ascii::IsDigit(c)) break;
    value = value * 10 + (c - '0');
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

// Appends a separator byte as printed: nothing for 0, a blank for a run.
inline void AppendSeparator(std::string& out, unsigned char separator) {
  if (separator == 0) return;
  out += separator == CAddressNumber::RunSeparator ? ' ' : static_cast<char>(separator);
}

}  // namespace AddressMatching::DataTypes::numbertext
