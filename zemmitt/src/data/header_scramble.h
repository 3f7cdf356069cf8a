#pragma once
// The protection of an index file's header text: a 16-bit checksum over the
// stored bytes and the word-wise scrambling of the key-value text (one
// routine both scrambles and unscrambles).

#include <cstdint>

namespace zemmitt {

// The sum, modulo 65536, of the length / 2 little-endian 16-bit words of
// block (an odd last byte is not counted); 0 for a length below 2.
std::uint16_t header_checksum(const void* block, std::uint32_t length);

// Exclusive-ors every 16-bit little-endian word of block with the mask of
// its place (the shared header scramble factors); an odd last byte stays.
void unscramble_header(void* block, std::uint32_t length);

}  // namespace zemmitt
