// How a house number divides at its separators: the character classes of
// its positions counted before and after the first separator. Both the
// house-number token and the number of a text-range search split this way.
#pragma once

#include <cstdint>

// The classes that separate the parts of a number: none, blank and hyphen;
// and the class of a character read as nothing known.
inline constexpr std::uint8_t kNumberSeparatorNone = 0;
inline constexpr std::uint8_t kNumberSeparatorBlank = 6;
inline constexpr std::uint8_t kNumberSeparatorHyphen = 13;
inline constexpr std::uint8_t kNumberUnrecognised = 14;

inline bool IsNumberSeparator(std::uint8_t cls) {
  return cls == kNumberSeparatorNone || cls == kNumberSeparatorBlank || cls == kNumberSeparatorHyphen;
}

struct NumberSplitCounts {
  int separators = 0;
  int before = 0;  // positions before the first separator
  int after = 0;   // non-separator positions after it
  int firstSeparator = -1;
  int unrecognised = 0;  // unrecognised positions after it
};

inline NumberSplitCounts CountNumberSplit(const std::uint8_t* classes, int count) {
  NumberSplitCounts c;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t cls = classes[i];
    if (IsNumberSeparator(cls)) {
      ++c.separators;
      if (c.firstSeparator < 0) c.firstSeparator = i;
    } else if (c.firstSeparator < 0) {
      ++c.before;
    } else {
      ++c.after;
      if (cls == kNumberUnrecognised) ++c.unrecognised;
    }
  }
  return c;
}
