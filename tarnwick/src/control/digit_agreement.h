#pragma once
// How a digit text read from the input agrees with the digits of a
// number: digits that agree, digits that differ, and the unreadable ones
// ('/'), which count neither way.

#include <cstdint>

struct DigitAgreement {
  int matched = 0;
  int mismatched = 0;
  // Bit i set: character i of the text was unreadable.
  std::uint32_t unreadableMask = 0;
};

// The len characters of text against the digit values: agreeing,
// differing, and the '/' ones in the mask.
DigitAgreement& CompareDigits(DigitAgreement& out, const std::uint8_t* values, const char* text, int length);
// The length decimal digits of number, most significant first, as
// values 0-9.
void SplitDigits(std::uint8_t* out, std::int64_t number, int length);
