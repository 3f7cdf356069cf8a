#pragma once
// Damage to a written data file, driven by a fuzz input: a flags byte, then
// patches {region, 16-bit little-endian offset, length, bytes}. The region's
// low 6 bits pick one of the given region starts (modulo their count), the
// offset counts from it (modulo the file size); a region byte with bit 7 set
// cuts the file there instead of patching. Unless flag bit 0 is set, the
// file's 32-bit length field (when one is named) is set to the damaged
// file's size, so that the damage reaches past the first check.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace testkit {

std::vector<std::uint8_t> DamageFile(const std::vector<std::uint8_t>& bytes, const std::vector<std::size_t>& regions,
                                     const std::uint8_t* data, std::size_t size,
                                     std::optional<std::size_t> lengthField = std::nullopt);

}  // namespace testkit
