#pragma once
// Writes the RDI filter files RTS.hs9 and RTS.hs11: bit arrays whose size in
// bytes is a power of two. A member's SHA-256 digest sets nine bits: for i = 0
// to 8, digest bytes 2i to 2i+3 (big-endian, masked with size - 1) name a
// byte, in which bit 0x80 >> (digest byte 2i / 32) is set. The writer is given
// the digests (it does not hash).

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testkit {

std::vector<std::uint8_t> WriteRdiFilter(std::size_t size, const std::vector<std::array<std::uint8_t, 32>>& members);

}  // namespace testkit
