/*
 * Builds a bit filter in which each 32-byte member sets up to nine bits; a lookup has to derive
 * the same positions.
 */
#include "testing/rdi_files.h"

#include <stdexcept>

namespace testkit {

std::vector<std::uint8_t> WriteRdiFilter(std::size_t size, const std::vector<std::array<std::uint8_t, 32>>& members) {
  if (size == 0 || (size & (size - 1)) != 0) throw std::invalid_argument("an RDI filter is a power of two in size");
  std::vector<std::uint8_t> bits(size, 0);
  for (const auto& d : members) {
    for (std::size_t i = 0; i < 9; ++i) {
      const std::uint32_t word = (static_cast<std::uint32_t>(d[2 * i]) << 24) | (d[2 * i + 1] << 16) |
                                 (d[2 * i + 2] << 8) | d[2 * i + 3];
      // The low bits of the word pick the byte, which needs the power-of-two size; its top three
      // bits pick the bit.
      bits[word & (size - 1)] |= static_cast<std::uint8_t>(0x80 >> (d[2 * i] / 32));
    }
  }
  return bits;
}

}  // namespace testkit
