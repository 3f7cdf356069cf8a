#pragma once
// Values of the reverse lookup's walks read from bytes the caller has
// checked: big- and little-endian words of the street, PO Box and route
// data.

#include <cstdint>

namespace zip4walk {

inline std::uint32_t Big16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] << 8 | p[1]); }
inline std::uint32_t Big24(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]); }
inline std::uint32_t Big32(const std::uint8_t* p) { return Big16(p) << 16 | Big16(p + 2); }
inline std::uint32_t Little16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); }
inline std::uint32_t Little24(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16); }
inline std::uint32_t Little32(const std::uint8_t* p) { return Little16(p) | Little16(p + 2) << 16; }
inline std::int32_t LittleSigned16(const std::uint8_t* p) { return static_cast<std::int16_t>(Little16(p)); }

// The parity letter of two bits: both 'B', odd 'O', even 'E', neither the
// letter unchanged.
inline char ParityOfBits(std::uint8_t bits, std::uint8_t odd, std::uint8_t even, char unchanged) {
  const bool o = (bits & odd) != 0, e = (bits & even) != 0;
  if (o && e) return 'B';
  if (o) return 'O';
  if (e) return 'E';
  return unchanged;
}

}  // namespace zip4walk
