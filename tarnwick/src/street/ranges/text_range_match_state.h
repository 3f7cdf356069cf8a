#pragma once
// What the matching of one text-range entry learned about the house number:
// the varying numeric part, where hyphens and leading zeros went, and which
// alignment of the bounds matched. The engine keeps one; everything but
// the numeric values and the input's leading-zero count is reset for each
// range entry.

#include <array>
#include <cstdint>

struct TextRangeMatchState {
  // Word 0: packed BCD of every digit reading of the numeric part; word 1:
  // of its certain digits; word 2: the count of numeric values (0 or 1).
  std::array<std::uint32_t, 3> numericValues{};
  std::int32_t hyphenBound = 0;     // both bounds held a hyphen where compared
  std::int32_t hyphenPosition = 0;  // a hyphen inside the input number, 0 none
  std::int32_t spare = 0;
  std::int32_t rangeMatched = 0;
  std::int32_t letterRunMode = 0;
  std::int32_t letterRunFirst = 0;
  std::uint8_t trailingLetterTaken = 0;
  std::uint8_t fractionFollows = 0;
  std::uint8_t hyphenSkipped = 0;
  std::uint8_t hyphenInInput = 0;
  std::uint8_t zeroAbsorbed = 0;
  std::int32_t zeroShiftCount = 0;
  std::int32_t leadingZeroMatches = 0;
  std::int32_t leadingZeroCount = 0;
  std::uint8_t zeroPadPreferred = 0;
  std::uint8_t leadingZeroBelow = 0;

  void ResetForEntry() {
    const auto values = numericValues;
    const std::int32_t zeros = leadingZeroCount;
    *this = TextRangeMatchState();
    numericValues = values;
    leadingZeroCount = zeros;
  }
};
