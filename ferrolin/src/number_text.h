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

// 10 to the power of the index, for every power a 64-bit count holds.
inline constexpr std::uint64_t kPowersOfTen[20] = {1ULL,
                                                   10ULL,
                                                   100ULL,
                                                   1000ULL,
                                                   10000ULL,
                                                   100000ULL,
                                                   1000000ULL,
                                                   10000000ULL,
                                                   100000000ULL,
                                                   1000000000ULL,
                                                   10000000000ULL,
                                                   100000000000ULL,
                                                   1000000000000ULL,
                                                   10000000000000ULL,
                                                   100000000000000ULL,
                                                   1000000000000000ULL,
                                                   10000000000000000ULL,
                                                   100000000000000000ULL,
                                                   1000000000000000000ULL,
                                                   10000000000000000000ULL};

// Writes the digits of a number so that they end at `end`; answers where
// they start. Below 10^8 the halves of four digits are split first, so
// that fewer divisions wait on one another.
[[gnu::always_inline]] inline char* PutDigitsBefore(char* end, std::uint64_t number) {
  if (number >= 100000000) {
    while (number >= 100) {
      end -= 2;
      PutTwoDigits(end, number % 100);
      number /= 100;
    }
  } else {
    auto small = static_cast<std::uint32_t>(number);
    if (small >= 10000) {
      const std::uint32_t low = small % 10000;
      small /= 10000;
      PutTwoDigits(end - 4, low / 100);
      PutTwoDigits(end - 2, low % 100);
      end -= 4;
    }
    if (small >= 100) {
      end -= 2;
      PutTwoDigits(end, small % 100);
      small /= 100;
    }
    number = small;
  }
  if (number >= 10) {
    end -= 2;
    PutTwoDigits(end, number);
  } else {
    *--end = static_cast<char>('0' + number);
  }
  return end;
}

// Writes the number zero-padded after its sign to exactly width bytes at
// out ("%0*lld" of that width) when it is no wider; false when it is.
[[gnu::always_inline]] inline bool PutZeroPaddedNumber(char* out, std::int64_t number, std::int32_t width) {
  if (width <= 0) return false;
  const bool negative = number < 0;
  const auto magnitude = negative ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
  char* const first = out + (negative ? 1 : 0);  // where padding and digits may go
  const auto places = static_cast<std::size_t>(width - (negative ? 1 : 0));
  if (places == 0 || (places < 20 && magnitude >= kPowersOfTen[places])) return false;
  char* const digits = PutDigitsBefore(out + width, magnitude);
  // The padding in stores of eight or four that may overlap: cheaper than a call.
  const auto padding = static_cast<std::size_t>(digits - first);
  if (padding >= 8) {
    for (std::size_t done = 0; done + 8 <= padding; done += 8) std::memcpy(first + done, "00000000", 8);
    std::memcpy(digits - 8, "00000000", 8);
  } else if (padding >= 4) {
    std::memcpy(first, "0000", 4);
    std::memcpy(digits - 4, "0000", 4);
  } else {
    if (padding >= 1) first[0] = '0';
    if (padding >= 2) first[1] = '0';
    if (padding >= 3) first[2] = '0';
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
