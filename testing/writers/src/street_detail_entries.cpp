// The parts of street-record detail entries the layouts spell out: grid
// numbers, filler numbers and the extension of a unit range.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "testing/directory_writer.h"

namespace testkit {

// Gives one value per byte, 0 to 13, aligned right behind zeros: "N12" becomes seven zeros, then
// 10, 1, 2. An empty text gives ten zeros, and small letters throw.
std::array<std::uint8_t, 10> GridNumber(const std::string& text) {
  if (text.size() > 10) throw std::invalid_argument("a grid number has at most ten characters");
  std::array<std::uint8_t, 10> nibbles{};
  std::size_t at = 10 - text.size();
  for (const char c : text) {
    std::uint8_t nibble = 0;
    if (c >= '0' && c <= '9') {
      nibble = static_cast<std::uint8_t>(c - '0');
    } else if (c == 'N') {
      nibble = 10;
    } else if (c == 'S') {
      nibble = 11;
    } else if (c == 'W') {
      nibble = 12;
    } else if (c == 'E') {
      nibble = 13;
    } else {
      throw std::invalid_argument("a grid number holds digits and N, S, W, E");
    }
    nibbles[at++] = nibble;
  }
  return nibbles;
}

ByteVector FillerNumbers0() { return ByteVector(6, 0x1C); }

// Packs two 12-bit values into three bytes, low bits first; the middle byte holds the top of start
// and the bottom of count. Start 0x123 with count 0x456 gives 0x23, 0x61, 0x45. Larger values
// throw, as their upper bits would be lost.
std::array<std::uint8_t, 3> RangeExtension(std::uint16_t start, std::uint16_t count) {
  if (start > 0xFFF || count > 0xFFF) throw std::invalid_argument("a unit range start and count have 12 bits");
  return {static_cast<std::uint8_t>(start & 0xFF),
          static_cast<std::uint8_t>(((start >> 8) & 0x0F) | (count & 0x0F) << 4),
          static_cast<std::uint8_t>(count >> 4)};
}

}  // namespace testkit
