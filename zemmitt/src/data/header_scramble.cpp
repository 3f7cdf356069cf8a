/*
 * Two independent passes over a block taken as byte pairs, so the block needs no alignment: one
 * adds the pairs up, the other masks them in place. Neither keeps state between calls.
 */
#include "data/header_scramble.h"

#include "z4/data_tables.h"

namespace zemmitt {

std::uint16_t header_checksum(const void* block, std::uint32_t length) {
  const auto* bytes = static_cast<const std::uint8_t*>(block);
  std::uint16_t sum = 0;
  for (std::uint32_t i = 0; i + 1 < length; i += 2) {
    sum = static_cast<std::uint16_t>(sum + (bytes[i] | (bytes[i + 1] << 8)));
  }
  return sum;
}

void unscramble_header(void* block, std::uint32_t length) {
  auto* bytes = static_cast<std::uint8_t*>(block);
  unsigned place = 0;  // the word's place in its group of 32
  unsigned group = 0;  // the group number, modulo 32
  for (std::uint32_t i = 0; i + 1 < length; i += 2) {
    if (place == Z4_HEADER_SCRAMBLE_FACTOR_COUNT) {
      place = 0;
      group = (group + 1) % Z4_HEADER_SCRAMBLE_FACTOR_COUNT;
    }
    // The mask depends on position alone, so block must start at the text's first byte: byte 64
    // opens the second group and uses factors 0 and 1. Product bits above 15 are dropped.
    const unsigned mask = Z4_HEADER_SCRAMBLE_FACTORS[place] * Z4_HEADER_SCRAMBLE_FACTORS[group];
    bytes[i] = static_cast<std::uint8_t>(bytes[i] ^ (mask & 0xFF));
    bytes[i + 1] = static_cast<std::uint8_t>(bytes[i + 1] ^ (mask >> 8));
    ++place;
  }
}

}  // namespace zemmitt
