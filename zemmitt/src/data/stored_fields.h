#pragma once
// What a data-file reader can check of the fields a record stores: packed
// digits (two a byte) that are digits, characters that are printable, and
// letters where a field holds letters.

#include <cstddef>
#include <cstdint>

namespace zemmitt {

inline bool packed_digits(const std::uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if ((bytes[i] >> 4) > 9 || (bytes[i] & 15) > 9) return false;
  }
  return true;
}

inline bool printable_chars(const std::uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (bytes[i] < 0x20 || bytes[i] > 0x7E) return false;
  }
  return true;
}

inline bool capital_letters(const std::uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (bytes[i] < 'A' || bytes[i] > 'Z') return false;
  }
  return true;
}

}  // namespace zemmitt
