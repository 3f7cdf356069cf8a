#pragma once
// Numbers and dates turned into the digits of a fixed-width field, written
// in place: what the field objects and the record writer share.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "calendar.h"

namespace ferrolin {

// The value truncated toward zero to 64 bits; false when it has no such value.
inline bool TruncateToInt64(double value, std::int64_t* out) {
  if (!std::isfinite(value) || value < -9223372036854775808.0 || value >= 9223372036854775808.0) return false;
  *out = static_cast<std::int64_t>(value);
  return true;
}

// The two-digit texts of 00 to 99, back to back.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A number below 100 as two digits.
inline void PutTwoDigits(char* out, std::uint64_t number) { std::memcpy(out, kDigitPairs + 2 * number, 2); }

// Writes the number zero-padded after its sign to exactly width bytes at
// out ("%0*lld" of that width) when it is no wider; false when it is.
// Digits are written from the right, two at a time.
[[gnu::always_inline]] inline bool PutZeroPaddedNumber(char* out, std::int64_t number, std::int32_t width) {
  if (width <= 0) return false;
  const bool negative = number < 0;
  auto magnitude = negative ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
  char* const first = out + (negative ? 1 : 0);  // where padding and digits may go
  char* digit = out + width;
  while (magnitude >= 100) {
    if (digit - first < 2) return false;
    digit -= 2;
    PutTwoDigits(digit, magnitude % 100);
    magnitude /= 100;
  }
  if (magnitude >= 10) {
    if (digit - first < 2) return false;
    digit -= 2;
    PutTwoDigits(digit, magnitude);
  } else {
    if (digit - first < 1) return false;
    *--digit = static_cast<char>('0' + magnitude);
  }
  // The padding in stores of eight or four that may overlap: cheaper than a call.
  const auto padding = static_cast<std::size_t>(digit - first);
  if (padding >= 8) {
    for (std::size_t done = 0; done + 8 <= padding; done += 8) std::memcpy(first + done, "00000000", 8);
    std::memcpy(digit - 8, "00000000", 8);
  } else if (padding >= 4) {
    std::memcpy(first, "0000", 4);
    std::memcpy(digit - 4, "0000", 4);
  } else {
    for (std::size_t i = 0; i < padding; ++i) first[i] = '0';
  }
  if (negative) *out = '-';
  return true;
}

// The number of a numeric field with the precision as an integer: the
// value with one more decimal than the precision (scale is 10 to the power
// precision + 1), then rounded half away from zero. False when the value
// has no 64-bit integer.
inline bool ScaledNumber(double value, std::int32_t precision, double scale, std::int64_t* out) {
  if (precision <= 0) return TruncateToInt64(value, out);
  std::int64_t m = 0;
  if (!TruncateToInt64(value * scale, &m)) return false;
  const std::int64_t q = m / 10;
  const std::int64_t r = m - 10 * q;
  *out = q + r / 5;
  return true;
}

// Writes the date of a point in time (seconds since 1970 UTC) as year
// zero-padded to width - 4 digits, month and day, exactly width bytes at
// out; false when the year does not fit.
[[gnu::always_inline]] inline bool PutDateDigits(char* out, std::int64_t seconds, std::int32_t width) {
  std::int64_t rest = 0;
  const CivilDate date = FastCivilFromDays(FloorDays(seconds, &rest));
  if (!PutZeroPaddedNumber(out, date.year, width - 4)) return false;
  PutTwoDigits(out + width - 4, static_cast<std::uint64_t>(date.month));
  PutTwoDigits(out + width - 2, static_cast<std::uint64_t>(date.day));
  return true;
}

}  // namespace ferrolin
