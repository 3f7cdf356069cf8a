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

// The eight digits of a number below 10^8 as eight characters in one word,
// the first digit in the lowest byte (the order of memory): the halves of
// four digits, then their pairs, then the single digits are split in the
// lanes of the word at once, by multiplications with reciprocals.
[[gnu::always_inline]] inline std::uint64_t EightDigitChars(std::uint32_t number) {
  const std::uint64_t halves = (number / 10000) | (std::uint64_t{number % 10000} << 32);
  const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007FULL;  // each half / 100
  const std::uint64_t pairs = ((halves - 100 * hundreds) << 16) | hundreds;         // 16-bit lanes
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000FULL;        // each pair / 10
  const std::uint64_t digits = tens | ((pairs - 10 * tens) << 8);
  return digits | 0x3030303030303030ULL;
}

// Writes the last `count` (1 to 8) characters of a word of eight at out,
// exactly count bytes.
[[gnu::always_inline]] inline void PutLastChars(char* out, std::uint64_t chars, std::int32_t count) {
  const std::uint64_t last = chars >> (8 * (8 - count));  // count >= 1: a shift below 64
  if (count >= 4) {
    const auto head = static_cast<std::uint32_t>(last);
    const auto tail = static_cast<std::uint32_t>(last >> (8 * (count - 4)));
    std::memcpy(out, &head, 4);
    std::memcpy(out + count - 4, &tail, 4);
  } else if (count >= 2) {
    const auto head = static_cast<std::uint16_t>(last);
    const auto tail = static_cast<std::uint16_t>(last >> (8 * (count - 2)));
    std::memcpy(out, &head, 2);
    std::memcpy(out + count - 2, &tail, 2);
  } else {
    *out = static_cast<char>(last);
  }
}

// The widest field that PutFixedDigits fills.
inline constexpr std::int32_t kMaxFixedDigits = 16;

// Writes a number below 10^width as exactly width digits, '0's first, at
// out; width is 1 to kMaxFixedDigits. The digits are made eight at a time
// and written right to left in their places, so that the padding costs
// nothing.
[[gnu::always_inline]] inline void PutFixedDigits(char* out, std::uint64_t number, std::int32_t width) {
  if (width <= 8) {
    PutLastChars(out, EightDigitChars(static_cast<std::uint32_t>(number)), width);
    return;
  }
  const auto high = static_cast<std::uint32_t>(number / 100000000);
  const std::uint64_t low = EightDigitChars(static_cast<std::uint32_t>(number % 100000000));
  if (width <= 10) {  // high is below 100: one pair
    if (width == 10) {
      PutTwoDigits(out, high);
    } else {
      *out = kDigitPairs[2 * high + 1];
    }
  } else {
    PutLastChars(out, EightDigitChars(high), width - 8);
  }
  std::memcpy(out + width - 8, &low, 8);
}

// PutFixedDigits for a place with room behind it: the digits are stored
// eight at a time from out on, so up to 7 bytes past the width are written
// as well (with no use); fewer branches than an exact fit.
[[gnu::always_inline]] inline void PutFixedDigitsOverRoom(char* out, std::uint64_t number, std::int32_t width) {
  if (width <= 8) {
    const std::uint64_t chars = EightDigitChars(static_cast<std::uint32_t>(number)) >> (8 * (8 - width));
    std::memcpy(out, &chars, 8);
    return;
  }
  if (number < 100000000) {  // the usual count: '0's, then eight digits, without the division
    std::memcpy(out, "00000000", 8);
    const std::uint64_t low = EightDigitChars(static_cast<std::uint32_t>(number));
    std::memcpy(out + width - 8, &low, 8);
    return;
  }
  const auto high = static_cast<std::uint32_t>(number / 100000000);
  const std::uint64_t low = EightDigitChars(static_cast<std::uint32_t>(number % 100000000));
  if (width <= 10) {  // high is below 100: the last width - 8 digits of its pair, then one byte the low digits take
    std::memcpy(out, kDigitPairs + 2 * high + (10 - width), 2);
  } else {
    const std::uint64_t highChars = EightDigitChars(high) >> (8 * (16 - width));
    std::memcpy(out, &highChars, 8);
  }
  std::memcpy(out + width - 8, &low, 8);  // after the high digits, over the bytes they reached into
}

// Writes the number zero-padded after its sign to exactly width bytes at
// out ("%0*lld" of that width) when it is no wider; false when it is.
[[gnu::always_inline]] inline bool PutZeroPaddedNumber(char* out, std::int64_t number, std::int32_t width) {
  if (number >= 0 && width >= 1 && width <= kMaxFixedDigits &&
      static_cast<std::uint64_t>(number) < kPowersOfTen[width]) {
    PutFixedDigits(out, static_cast<std::uint64_t>(number), width);
    return true;
  }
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

// "MMDD" of every day of a year, by the day's place in the year.
struct MonthDayTexts {
  char text[366][4];
};

constexpr void SetMonthDayText(char (&text)[4], int month, int day) {
  text[0] = static_cast<char>('0' + month / 10);
  text[1] = static_cast<char>('0' + month % 10);
  text[2] = static_cast<char>('0' + day / 10);
  text[3] = static_cast<char>('0' + day % 10);
}

constexpr MonthDayTexts MakeMonthDayTexts() {
  constexpr int kDaysFromMarch[12] = {31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 29};
  MonthDayTexts texts{};
  int index = 0;
  for (int m = 0; m < 12; ++m) {
    const int month = m < 10 ? m + 3 : m - 9;
    for (int day = 1; day <= kDaysFromMarch[m]; ++day, ++index) {
      SetMonthDayText(texts.text[index], month, day);
    }
  }
  return texts;
}

// Counted from March 1st (see MarchDate).
inline constexpr MonthDayTexts kMonthDayTexts = MakeMonthDayTexts();

inline constexpr std::int64_t kFirstQuickSecond = kFirstQuickDay * kSecondsPerDay;
inline constexpr std::int64_t kEndQuickSecond = (kLastQuickDay + 1) * kSecondsPerDay;

// Writes the date of a point in time (seconds since 1970 UTC) of the years
// 1 to 9999 as "yyyymmdd", 8 bytes at out: the year's two digit pairs and
// the month and day from the day's place in its year. False for other
// times.
[[gnu::always_inline]] inline void PutEightCharDateOfQuickSecond(char* out, std::int64_t seconds);

[[gnu::always_inline]] inline bool PutEightCharDate(char* out, std::int64_t seconds) {
  if (seconds < kFirstQuickSecond || seconds >= kEndQuickSecond) return false;
  PutEightCharDateOfQuickSecond(out, seconds);
  return true;
}

// PutEightCharDate for a time the caller has found to be of the years 1 to
// 9999 (kFirstQuickSecond to before kEndQuickSecond).
[[gnu::always_inline]] inline void PutEightCharDateOfQuickSecond(char* out, std::int64_t seconds) {
  // The day counted from the first of year 1 is never negative: an unsigned division.
  const auto day = static_cast<std::uint64_t>(seconds - kFirstQuickSecond) / kSecondsPerDay;
  const MarchDate date = QuickMarchDate(static_cast<std::int64_t>(day) + kFirstQuickDay);
  PutTwoDigits(out, date.year / 100);
  PutTwoDigits(out + 2, date.year % 100);
  std::memcpy(out + 4, kMonthDayTexts.text[date.dayFromMarch], 4);
}

// "MMDD" of every day of a year counted from January 1st (0): of a common
// year (the last entry unused) and of a leap year.
constexpr MonthDayTexts MakeJanuaryMonthDayTexts(bool leap) {
  MonthDayTexts texts{};
  int index = 0;
  for (int month = 1; month <= 12; ++month) {
    const int days = DaysInMonth(leap ? 4 : 1, month);  // year 4 is a leap year, year 1 is not
    for (int day = 1; day <= days; ++day, ++index) {
      SetMonthDayText(texts.text[index], month, day);
    }
  }
  return texts;
}

inline constexpr MonthDayTexts kCommonYearMonthDays = MakeJanuaryMonthDayTexts(false);
inline constexpr MonthDayTexts kLeapYearMonthDays = MakeJanuaryMonthDayTexts(true);

// PutEightCharDateOfQuickSecond that keeps the year of the date it wrote
// last: the dates of one job mostly fall in one year, and a date of that
// year is then its four year digits and the "MMDD" of its place in the
// year, without a calendar conversion. A date of another year takes the
// conversion and becomes the year kept.
class EightCharDateMemory {
 public:
  [[gnu::always_inline]] void put(char* out, std::int64_t seconds) {
    // Days counted from the first of year 1: never negative, below 2^32.
    const auto day = static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds - kFirstQuickSecond) /
                                                static_cast<std::uint64_t>(kSecondsPerDay));
    std::uint32_t inYear = day - firstDay_;  // wraps to a large count before the year
    if (inYear >= days_) [[unlikely]] {
      keepYearOf(day);
      inYear = day - firstDay_;
    }
    std::memcpy(out, year_, 4);
    std::memcpy(out + 4, monthDays_[inYear], 4);
  }

 private:
  [[gnu::noinline]] void keepYearOf(std::uint32_t day) {
    const auto year = static_cast<std::int64_t>(QuickMarchDate(day + kFirstQuickDay).year);
    const bool leap = IsLeapYear(year);
    firstDay_ = static_cast<std::uint32_t>(DaysFromCivil(year, 1, 1) - kFirstQuickDay);
    days_ = leap ? 366 : 365;
    monthDays_ = leap ? kLeapYearMonthDays.text : kCommonYearMonthDays.text;
    PutTwoDigits(year_, static_cast<std::uint64_t>(year / 100));
    PutTwoDigits(year_ + 2, static_cast<std::uint64_t>(year % 100));
  }

  std::uint32_t firstDay_ = 0;  // the first day of the year kept, counted from the first of year 1
  std::uint32_t days_ = 0;      // the days of that year; 0 while none is kept
  char year_[4] = {'0', '0', '0', '0'};
  const char (*monthDays_)[4] = kCommonYearMonthDays.text;
};

// Writes the date of a point in time (seconds since 1970 UTC) as year
// zero-padded to width - 4 digits, month and day, exactly width bytes at
// out; false when the year does not fit.
[[gnu::always_inline]] inline bool PutDateDigits(char* out, std::int64_t seconds, std::int32_t width) {
  if (width == 8 && PutEightCharDate(out, seconds)) return true;
  // Years 1 to 9999 in fields of 5 to 16 bytes: the date as the one number
  // yyyy...mmdd, and that number's digits.
  if (seconds >= kFirstQuickSecond && seconds < kEndQuickSecond && width >= 5 && width <= kMaxFixedDigits) {
    const auto day = static_cast<std::uint64_t>(seconds - kFirstQuickSecond) / kSecondsPerDay;
    const CivilDate date = FastCivilFromDays(static_cast<std::int64_t>(day) + kFirstQuickDay);
    const auto digits = static_cast<std::uint64_t>(date.year * 10000 + date.month * 100 + date.day);
    if (digits >= kPowersOfTen[width]) return false;  // the year is wider than width - 4
    PutFixedDigits(out, digits, width);
    return true;
  }
  std::int64_t rest = 0;
  const CivilDate date = FastCivilFromDays(FloorDays(seconds, &rest));
  if (!PutZeroPaddedNumber(out, date.year, width - 4)) return false;
  PutTwoDigits(out + width - 4, static_cast<std::uint64_t>(date.month));
  PutTwoDigits(out + width - 2, static_cast<std::uint64_t>(date.day));
  return true;
}

}  // namespace ferrolin
