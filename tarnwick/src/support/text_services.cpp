/*
 * Tests fixed-width character runs, stopping at the first character that settles the answer, and
 * turns integers into text in the caller's buffer.
 */
#include "support/text_services.h"

#include <algorithm>

namespace {

bool IsDigitCharacter(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsAllDigits(const char* text, int n) {
  for (int i = 0; i < n; ++i) {
    if (!IsDigitCharacter(text[i])) return false;
  }
  return true;
}

bool HasNonDigit(const char* text, int n) {
  for (int i = 0; i < n; ++i) {
    if (!IsDigitCharacter(text[i]) && text[i] != ' ') return true;
  }
  return false;
}

char* IntegerToText(std::int32_t value, char* buffer, int base) {
  int length = 0;
  if (value == 0) {
    buffer[length++] = '0';
  } else if (base >= 2) {
    // Remainders come out lowest digit first, so 305 in base 10 is stored as 5, 0, 3 until the
    // reversal. A negative value never enters the loop.
    for (std::int32_t rest = value; rest > 0; rest /= base) {
      buffer[length++] = static_cast<char>('0' + rest % base);
    }
    std::reverse(buffer, buffer + length);
  }
  buffer[length] = '\0';
  return buffer;
}
