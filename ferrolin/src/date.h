#pragma once
// A calendar date with its time of day, as the host and the version
// definitions use it.

#include <cstdint>
#include <string>
#include <string_view>

namespace ferrolin {

// A broken-down calendar time: the year is the calendar year, the month
// runs from 1 to 12.
struct Date {
  std::int32_t second = 0;
  std::int32_t minute = 0;
  std::int32_t hour = 0;
  std::int32_t mday = 0;
  std::int32_t month = 0;
  std::int32_t year = 0;
  std::int32_t wday = 0;
  std::int32_t yday = 0;
  std::int32_t isdst = 0;

  // Year, month and day from "Y-M-D" (blanks before each number allowed,
  // anything after the day ignored), at 00:00:00 standard time. Raises
  // std::runtime_error "date not valid".
  static Date FromText(std::string_view text);
  // The local date and time of this moment.
  static Date Now();

  // "2024-1-5": the numbers without leading zeros.
  std::string toString() const;
  // This date minus the other, in whole seconds of local time, kept within
  // 32 bits.
  std::int32_t compareTo(const Date& other) const;
};

}  // namespace ferrolin
