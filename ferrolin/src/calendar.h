#pragma once
// Proleptic Gregorian calendar arithmetic on days since 1970-01-01, valid for
// every year a 64-bit count can hold.

#include <cstdint>

namespace ferrolin {

struct CivilDate {
  std::int64_t year;
  int month;  // 1 to 12
  int day;    // 1 to 31
};

inline constexpr std::int64_t kSecondsPerDay = 86400;

// Whole days since 1970 and the seconds into the last one.
constexpr std::int64_t FloorDays(std::int64_t seconds, std::int64_t* rest) {
  std::int64_t days = seconds / kSecondsPerDay;
  *rest = seconds % kSecondsPerDay;
  if (*rest < 0) {
    *rest += kSecondsPerDay;
    --days;
  }
  return days;
}

constexpr bool IsLeapYear(std::int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int DaysInMonth(std::int64_t year, int month) {
  constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to the date (negative before it).
constexpr std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

constexpr CivilDate CivilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

inline constexpr std::int64_t kFirstQuickDay = -719162;  // 0001-01-01
inline constexpr std::int64_t kLastQuickDay = 2932896;   // 9999-12-31

// A day of the years 1 to 9999: its year, and its place in a year counted
// from March 1st (0) to the last day of February (364 or 365).
struct MarchDate {
  std::uint32_t year;
  std::uint32_t dayFromMarch;
};

// The MarchDate of a day from kFirstQuickDay to kLastQuickDay, in 32-bit
// arithmetic without divisions by variables (Neri and Schneider's calendar
// algorithm).
[[gnu::always_inline]] constexpr MarchDate QuickMarchDate(std::int64_t days) {
  constexpr std::uint32_t kCycles = 82;  // 400-year cycles moved forward, so that every value is positive
  constexpr std::uint32_t kShift = 719468 + 146097 * kCycles;
  const std::uint32_t n = static_cast<std::uint32_t>(days + kShift);
  const std::uint32_t n1 = 4 * n + 3;
  const std::uint32_t century = n1 / 146097;
  const std::uint32_t n2 = n1 % 146097 / 4 * 4 + 3;
  const std::uint64_t p2 = std::uint64_t{2939745} * n2;
  const std::uint32_t yearOfCentury = static_cast<std::uint32_t>(p2 >> 32);
  const std::uint32_t dayFromMarch = static_cast<std::uint32_t>(p2) / 2939745 / 4;
  const std::uint32_t januaryOrFebruary = dayFromMarch >= 306 ? 1 : 0;
  return {100 * century + yearOfCentury - 400 * kCycles + januaryOrFebruary, dayFromMarch};
}

// CivilFromDays for the years 1 to 9999 through QuickMarchDate, which the
// record writer runs for every date it writes; other days take
// CivilFromDays.
constexpr CivilDate FastCivilFromDays(std::int64_t days) {
  if (days < kFirstQuickDay || days > kLastQuickDay) return CivilFromDays(days);
  const MarchDate date = QuickMarchDate(days);
  const std::uint32_t n3 = 2141 * date.dayFromMarch + 197913;
  const std::uint32_t month = n3 >> 16;
  const std::uint32_t day = (n3 & 0xFFFF) / 2141 + 1;
  return {date.year, static_cast<int>(date.dayFromMarch >= 306 ? month - 12 : month), static_cast<int>(day)};
}

static_assert(DaysFromCivil(1970, 1, 1) == 0);
static_assert(FastCivilFromDays(19727).year == 2024 && FastCivilFromDays(19727).month == 1 &&
              FastCivilFromDays(19727).day == 5);
static_assert(FastCivilFromDays(-719162).year == 1 && FastCivilFromDays(2932896).year == 9999 &&
              FastCivilFromDays(2932896).month == 12 && FastCivilFromDays(2932896).day == 31);
static_assert(DaysFromCivil(2024, 1, 5) == 19727);
static_assert(CivilFromDays(19727).year == 2024 && CivilFromDays(19727).day == 5);

}  // namespace ferrolin
