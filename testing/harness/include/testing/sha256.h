#pragma once
// SHA-256 of the test writers, kept apart from the engine's own so that the
// readers are checked against an independent digest; and the digests under
// which the delivery-point and RDI data store their keys.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace testkit {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(const void* data, std::size_t size);
inline Sha256Digest Sha256(std::string_view text) { return Sha256(text.data(), text.size()); }

// A delivery-point key's digest: SHA-256 of its eight bytes, most
// significant first.
Sha256Digest KeyDigest(std::uint64_t key);

}  // namespace testkit
