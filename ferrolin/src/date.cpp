/*
 * Builds dates from text or from the current moment and compares them through the platform's
 * local-time conversion. FromText sets only year, month and day and leaves the other members at 0.
 * compareTo turns both dates into seconds with LocalSeconds and subtracts them.
 */
#include "date.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "calendar.h"
#include "platform/clock.h"
#include "scan.h"

namespace ferrolin {

namespace {

std::int64_t LocalSeconds(const Date& date) {
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so 2024-1-5 goes in as 124, 0 and 5. Now
  // undoes both shifts.
  local.tm_year = date.year - 1900;
  local.tm_mon = date.month - 1;
  local.tm_mday = date.mday;
  local.tm_hour = date.hour;
  local.tm_min = date.minute;
  local.tm_sec = date.second;
  local.tm_isdst = date.isdst;
  return platform::FromLocalTime(local);
}

}  // namespace

Date Date::FromText(std::string_view text) {
  std::uint32_t parts[3] = {};
  if (ScanUnsigned(text, '-', parts, 3) != 3) throw std::runtime_error("date not valid");
  const std::uint32_t year = parts[0], month = parts[1], day = parts[2];
  // The month is checked before DaysInMonth uses it as an array index. "2023-2-29" is refused
  // because that February has 28 days.
  if (year > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) || month < 1 || month > 12 ||
      day < 1 || day > static_cast<std::uint32_t>(DaysInMonth(year, static_cast<int>(month)))) {
    throw std::runtime_error("date not valid");
  }
  Date date;
  date.year = static_cast<std::int32_t>(year);
  date.month = static_cast<std::int32_t>(month);
  date.mday = static_cast<std::int32_t>(day);
  return date;
}

Date Date::Now() {
  std::tm local{};
  if (!platform::ToLocalTime(platform::UnixTimeNow(), &local)) throw std::runtime_error("local time not available");
  Date date;
  date.second = local.tm_sec;
  date.minute = local.tm_min;
  date.hour = local.tm_hour;
  date.mday = local.tm_mday;
  date.month = local.tm_mon + 1;
  date.year = local.tm_year + 1900;
  date.wday = local.tm_wday;
  date.yday = local.tm_yday;
  date.isdst = local.tm_isdst;
  return date;
}

std::string Date::toString() const {
  return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(mday);
}

std::int32_t Date::compareTo(const Date& other) const {
  const double difference = static_cast<double>(LocalSeconds(*this)) - static_cast<double>(LocalSeconds(other));
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  // Clamping comes before the cast, because converting a double outside the 32-bit range is
  // undefined. Dates more than about 68 years apart give the limit.
  return static_cast<std::int32_t>(std::trunc(std::clamp(difference, kLow, kHigh)));
}

}  // namespace ferrolin
