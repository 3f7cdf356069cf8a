#include "support/decimal_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

char* IntToDecimalText(std::int32_t value, char* buffer) {
  char* digits = buffer;
  // The magnitude in unsigned arithmetic, so that the most negative value
  // has one too.
  std::uint32_t magnitude = static_cast<std::uint32_t>(value);
  if (value < 0) {
    *digits++ = '-';
    magnitude = 0u - magnitude;
  }
  char* end = digits;
  do {
    *end++ = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  *end = '\0';
  ReverseString(digits);
  return buffer;
}

char* ReverseString(char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t length = std::strlen(text);
  for (std::size_t i = 0; i < length / 2; ++i) std::swap(text[i], text[length - 1 - i]);
  return text;
}
