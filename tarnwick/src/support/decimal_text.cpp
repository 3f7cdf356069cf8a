/*
 * Turns integers into decimal text by taking digits from the low end, then putting them in order,
 * either by reversing the buffer or by copying backwards from a scratch array.
 */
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
    // Unsigned subtraction wraps, so -2147483648 yields 2147483648 without signed overflow.
    magnitude = 0u - magnitude;
  }
  char* end = digits;
  do {
    *end++ = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  *end = '\0';
  // Starts after the sign, which therefore stays in front.
  ReverseString(digits);
  return buffer;
}

std::size_t ZeroFilledDecimalText(std::int64_t value, std::size_t width, char* buffer) {
  char digits[20];
  std::size_t count = 0;
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) magnitude = 0u - magnitude;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  std::size_t at = 0;
  if (value < 0) buffer[at++] = '-';
  // The sign counts towards the width: -42 at width 6 gets three zeros and becomes "-00042".
  for (std::size_t filled = at + count; filled < width; ++filled) buffer[at++] = '0';
  while (count > 0) buffer[at++] = digits[--count];
  buffer[at] = '\0';
  return at;
}

char* ReverseString(char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t length = std::strlen(text);
  for (std::size_t i = 0; i < length / 2; ++i) std::swap(text[i], text[length - 1 - i]);
  return text;
}
