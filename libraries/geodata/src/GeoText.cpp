/*
 * Reads numbers and fixed-width fields from lines of text without reporting errors: text that
 * holds no number gives 0, and a field past the end of the line gives an empty view. Both number
 * readers skip leading blanks, take at most one sign and stop at the first character that does not
 * fit, ignoring the rest.
 */
#include "geodata/GeoText.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "platform/ascii.h"

namespace GeoData {

namespace {

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && platform::ascii::IsSpace(text[at])) ++at;
  return at;
}

std::size_t SkipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && platform::ascii::IsDigit(text[at])) ++at;
  return at;
}

}  // namespace

std::int32_t ParseIntOrZero(std::string_view text) {
  std::size_t at = SkipBlanks(text, 0);
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (; at < text.size() && platform::ascii::IsDigit(text[at]); ++at) {
    value = value * 10 + (text[at] - '0');
    // Clamping inside the loop keeps value * 10 + 9 within 64 bits however many digits follow, so
    // "-2147483648" gives -2147483647.
    if (value > kLimit) value = kLimit;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

float ParseFloatOrZero(std::string_view text) {
  const std::size_t begin = SkipBlanks(text, 0);
  std::size_t at = begin;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t intEnd = SkipDigits(text, at);
  std::size_t end = intEnd;
  bool digits = intEnd > at;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fractionEnd = SkipDigits(text, end + 1);
    digits = digits || fractionEnd > end + 1;
    end = fractionEnd;
  }
  // Digits on either side of the point are enough: "5." and ".5" pass, while "." and "-" give 0.
  // Words that from_chars would accept, such as "inf", end here too.
  if (!digits) return 0.0f;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t exponent = end + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    const std::size_t exponentEnd = SkipDigits(text, exponent);
    // An exponent counts only with digits after it, so "12e+" reads as 12.
    if (exponentEnd > exponent) end = exponentEnd;
  }
  // Read whatever the process locale: from_chars takes the point as the
  // decimal mark always, but no plus sign.
  const std::size_t from = text[begin] == '+' ? begin + 1 : begin;
  float value = 0.0f;
  const std::from_chars_result read = std::from_chars(text.data() + from, text.data() + end, value);
  return read.ec == std::errc() ? value : 0.0f;
}

std::string TrimmedText(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && platform::ascii::IsSpace(text[first])) ++first;
  while (last > first && platform::ascii::IsSpace(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

std::string_view FixedField::Extract(std::string_view line) const {
  const std::size_t from = start < 0 ? 0 : static_cast<std::size_t>(start);
  const std::size_t count = length < 0 ? 0 : static_cast<std::size_t>(length);
  // substr would throw for a start past the end. A field that the line cuts short gives the
  // characters that are there.
  if (from >= line.size()) return {};
  return line.substr(from, count);
}

}  // namespace GeoData
