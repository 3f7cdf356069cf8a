#pragma once
// Reading numbers and fixed-width fields of geographic texts.

#include <cstdint>
#include <string>
#include <string_view>

namespace GeoData {

// The decimal value at the start of the text: leading white space skipped,
// an optional sign, then the digits up to the first other character; 0 when
// no digit follows. Values beyond 32 bits stop growing at the limit.
std::int32_t ParseIntOrZero(std::string_view text);

// The decimal number at the start of the text (optional sign, fraction and
// exponent, after leading white space), with a point as its decimal mark
// whatever the process locale; 0 when there is none or a float cannot hold
// it.
float ParseFloatOrZero(std::string_view text);

// The text without leading and trailing white space.
std::string TrimmedText(std::string_view text);

// A column of a fixed-width line: its start and length, counted from 0.
struct FixedField {
  std::int16_t start = 0;
  std::int16_t length = 0;

  // The characters of the field, clipped to the line: a negative start or
  // length counts as 0, a start at or past the end gives the empty text.
  std::string_view Extract(std::string_view line) const;
};

}  // namespace GeoData
