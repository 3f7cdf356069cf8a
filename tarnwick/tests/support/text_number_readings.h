#pragma once
// The packed readings of a house number's text form written position by
// position: one character a position, or a bracketed group of alternatives
// ("12[5S]": 1, 2, then 5 or S). For tests, fuzz targets and benchmarks.

#include <cstdint>
#include <string>

#include "street/binary/street_search_input.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {

inline void WriteReading(const std::string& notation, std::uint8_t* reading) {
  int at = 0;
  for (std::size_t i = 0; i < notation.size() && at < 39; ++i) {
    if (notation[i] != '[') {
      reading[at++] = testkit::TarnwickCode(notation[i]);
      continue;
    }
    const std::size_t close = notation.find(']', i);
    for (std::size_t k = i + 1; k < close && at < 39; ++k)
      reading[at++] = static_cast<std::uint8_t>(0x80 | testkit::TarnwickCode(notation[k]) | (k + 1 == close ? 0x40 : 0));
    i = close;
  }
  reading[at] = 0;
}

// An input of the given letter and digit readings and number of positions.
inline void WriteReadings(StreetSearchInput& input, const std::string& letters, const std::string& digits,
                          int positions) {
  input.textReadings = {};
  input.textDigitReadings = {};
  WriteReading(letters, input.textReadings.data());
  WriteReading(digits, input.textDigitReadings.data());
  input.positionCount = positions;
}

}  // namespace tarnwicktest
