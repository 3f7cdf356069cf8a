// The number written in the first five characters of a text, as the
// engine reads ZIP Codes from barcode digits and input texts.
#pragma once

#include <cstdint>

// -1 when one of the five is no digit (or the text ends before them).
inline std::int32_t FiveDigitNumber(const char* text) {
  std::int32_t z = 0;
  for (int i = 0; i < 5; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    z = z * 10 + (text[i] - '0');
  }
  return z;
}
