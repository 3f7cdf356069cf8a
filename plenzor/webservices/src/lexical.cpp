/*
 * Checks and converts the text forms of XML Schema values: integers, booleans, doubles, dateTimes,
 * decimals and GUIDs. The parsers and the Is functions first strip outer white space with
 * Collapse, then demand that the whole remainder fits the form. Bad text gives nullopt or false
 * rather than an exception. The Is functions return only a verdict, so a caller that keeps the
 * text must collapse it itself. Nothing here holds state between calls.
 */
#include "lexical.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace plenzor::ws::lexical {
namespace {

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Reads exactly `count` digits at `at` as a number; -1 when they are not digits.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
  // Checked first so that the loop cannot read past the end.
  if (at + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!IsDigit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool IsLeapYear(long long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, since it indexes the table; IsDateTime tests it before calling.
int DaysInMonth(long long year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// "-"? year of four or more digits (no leading zero beyond four, not 0000);
// returns the position after it or npos.
std::size_t ReadYear(std::string_view text, long long& year) {
  std::size_t at = text.starts_with('-') ? 1 : 0;
  std::size_t end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  const std::size_t count = end - at;
  // Nine digits at most keep the sum below well within range. "2024" and "12024" pass, "02024"
  // fails for its leading zero and "224" for its length.
  if (count < 4 || count > 9 || (count > 4 && text[at] == '0')) return std::string_view::npos;
  year = 0;
  for (std::size_t i = at; i < end; ++i) year = year * 10 + (text[i] - '0');
  if (year == 0) return std::string_view::npos;
  return end;
}

// ("Z" | ("+"|"-") hh ":" mm)? up to the end of the text.
bool IsTimeZone(std::string_view zone) {
  if (zone.empty() || zone == "Z") return true;
  if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return false;
  const int hours = Digits(zone, 1, 2);
  const int minutes = Digits(zone, 4, 2);
  if (hours < 0 || minutes < 0 || minutes > 59) return false;
  // The widest offset is 14:00, so "+13:59" and "-14:00" pass and "+14:30" does not.
  return hours < 14 || (hours == 14 && minutes == 0);
}

// Length of the decimal (sign, digits with at most one point, at least one
// digit) at the start of text, or 0.
std::size_t DecimalLength(std::string_view text) {
  // Stops at the first character that does not fit and leaves the rest to the caller: "-.5" gives
  // 3, "12." gives 3, "1.5e3" gives 3 and "+." gives 0.
  std::size_t at = (text.starts_with('+') || text.starts_with('-')) ? 1 : 0;
  std::size_t digits = 0;
  while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
  }
  return digits > 0 ? at : 0;
}

}  // namespace

// Trims the ends only; inner white space stays and makes the later checks fail. The result views
// the caller's buffer, which must outlive it.
std::string_view Collapse(std::string_view text) {
  while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t low, std::int64_t high) {
  text = Collapse(text);
  // from_chars takes no leading plus, so it is removed here. The second test stops "+-5" from
  // being read as -5.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  if (text.empty() || text.starts_with('+')) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Refuses numbers beyond 64 bits by the error and trailing characters by the end position: "12x"
  // stops before the x.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  // Both bounds are inclusive; with 0 and 255, "255" passes and "256" does not.
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Case matters: "True" is refused.
std::optional<bool> ParseBoolean(std::string_view text) {
  text = Collapse(text);
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

std::optional<double> ParseDouble(std::string_view text) {
  text = Collapse(text);
  if (text == "INF" || text == "+INF") return std::numeric_limits<double>::infinity();
  if (text == "-INF") return -std::numeric_limits<double>::infinity();
  if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
  // A decimal, then an optional exponent.
  std::size_t at = DecimalLength(text);
  // The form is checked by hand before from_chars runs, because from_chars would also take
  // spellings such as "inf" and "nan".
  if (at == 0) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponentStart = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    if (at == exponentStart) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  std::string_view number = text;
  if (number.starts_with('+')) number.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars moves end past the whole number even when the value is out of range, so this test
  // may come before the error is looked at.
  if (end != number.data() + number.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // Beyond the double range: the schema maps it to the nearest value.
    const bool negative = number.starts_with('-');
    const bool tiny = number.find_first_of("eE") != std::string_view::npos &&
                      number[number.find_first_of("eE") + 1] == '-';
    if (tiny) return negative ? -0.0 : 0.0;
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  if (error != std::errc{}) return std::nullopt;
  return value;
}

bool IsDateTime(std::string_view text) {
  text = Collapse(text);
  long long year = 0;
  std::size_t at = ReadYear(text, year);
  if (at == std::string_view::npos) return false;
  // "-MM-DDThh:mm:ss"
  if (text.size() < at + 15 || text[at] != '-' || text[at + 3] != '-' || text[at + 6] != 'T' ||
      text[at + 9] != ':' || text[at + 12] != ':')
    return false;
  // Offsets count from the end of the year. In "2024-02-29T23:59:59" at is 4, so the month starts
  // at 5, the day at 8, the hour at 11, the minute at 14 and the second at 17.
  const int month = Digits(text, at + 1, 2);
  const int day = Digits(text, at + 4, 2);
  const int hour = Digits(text, at + 7, 2);
  const int minute = Digits(text, at + 10, 2);
  const int second = Digits(text, at + 13, 2);
  // Digits gives -1 for non-digits, which fails here as below 1. The month is tested before
  // DaysInMonth uses it; "2023-02-29" fails, "2024-02-29" passes.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  if (hour < 0 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  at += 15;
  bool fractionNonZero = false;
  if (at < text.size() && text[at] == '.') {
    const std::size_t start = ++at;
    while (at < text.size() && IsDigit(text[at])) fractionNonZero |= text[at++] != '0';
    if (at == start) return false;
  }
  // Hour 24 is allowed only as midnight, so this waits until the fraction is read: "24:00:00.0"
  // passes, "24:00:00.5" does not.
  if (hour > 24 || (hour == 24 && (minute != 0 || second != 0 || fractionNonZero))) return false;
  return IsTimeZone(text.substr(at));
}

bool IsDecimal(std::string_view text) {
  text = Collapse(text);
  // The test for empty text is needed because DecimalLength gives 0 for it, which would equal its
  // size. "1e3" fails, as only 1 of its 3 characters is a decimal.
  return !text.empty() && DecimalLength(text) == text.size();
}

bool IsGuid(std::string_view text) {
  text = Collapse(text);
  // 32 hexadecimal digits and 4 dashes; a GUID in braces has 38 characters and is refused.
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !IsHex(text[i])) return false;
  }
  return true;
}

std::string FormatDouble(double value) {
  // NaN and the infinities are handled first because to_chars spells them differently from the
  // schema.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buffer[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same double, at
  // most 24 characters, so the buffer suffices.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc{} ? std::string(buffer, end) : std::string("NaN");
}

}  // namespace plenzor::ws::lexical
