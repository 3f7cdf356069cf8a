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
