#pragma once
// The street-name search's own table of street suffixes (213 rows, with
// its own numbering): abbreviation and full name, either of which may be
// empty, and the separate-word flag.

#include <array>
#include <cstdint>

inline constexpr int kStreetSuffixRows = 213;

struct StreetSuffixRow {
  const char* abbreviation;
  const char* fullName;
  std::uint8_t separateWord;
};

// The row of a suffix index; null outside 0 to 212.
const StreetSuffixRow* StreetSuffixAt(int index);
