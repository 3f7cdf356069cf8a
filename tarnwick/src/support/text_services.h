#pragma once
// Small text services of the interface layer and the street steps: digit
// tests on fixed-width fields and an integer-to-text conversion.

#include <cstdint>

// Each of the first n characters is '0' to '9'; true for n <= 0.
bool IsAllDigits(const char* text, int n);
// One of the first n characters is neither a digit nor a blank; false for
// n <= 0.
bool HasNonDigit(const char* text, int n);
// The value's digits in the base, most significant first, and a NUL; "0"
// for 0 and the empty text for a negative value. Bases above 10 use the
// characters that follow '9'. The buffer holds the digits and the NUL (11
// characters for any 32-bit value in base 10).
char* IntegerToText(std::int32_t value, char* buffer, int base);
