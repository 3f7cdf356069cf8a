/*
 * Builds integers from bytes by shifting, so results do not depend on the host's byte order and
 * the pointer needs no alignment. The 64-bit forms are made of two 32-bit ones. No length is
 * checked: the caller must provide as many bytes as the integer is wide.
 */
#pragma once
// Integers decoded from and encoded into bytes of a stated order, for file
// records that are read byte by byte rather than laid over structures.

#include <cstdint>

namespace platform {

inline std::uint16_t LoadU16LE(const std::uint8_t* p) {
  // Both bytes promote to int, so the shift loses nothing: 34 12 gives 0x1234.
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t LoadU32LE(const std::uint8_t* p) {
  // Each byte is widened to unsigned first; as an int, a top byte of 0x80 or more would shift into
  // the sign bit.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Same bits read as two's complement: FF FF FF FF gives -1.
inline std::int32_t LoadI32LE(const std::uint8_t* p) { return static_cast<std::int32_t>(LoadU32LE(p)); }
inline std::uint64_t LoadU64LE(const std::uint8_t* p) {
  // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
  return static_cast<std::uint64_t>(LoadU32LE(p)) | (static_cast<std::uint64_t>(LoadU32LE(p + 4)) << 32);
}

inline std::uint16_t LoadU16BE(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline std::uint32_t LoadU32BE(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}
inline std::uint64_t LoadU64BE(const std::uint8_t* p) {
  return (static_cast<std::uint64_t>(LoadU32BE(p)) << 32) | static_cast<std::uint64_t>(LoadU32BE(p + 4));
}

inline void StoreU16LE(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void StoreU32LE(std::uint8_t* p, std::uint32_t v) {
  // The cast keeps the low half, so 0x12345678 is stored as 78 56 34 12.
  StoreU16LE(p, static_cast<std::uint16_t>(v));
  StoreU16LE(p + 2, static_cast<std::uint16_t>(v >> 16));
}

inline void StoreU32BE(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}
inline void StoreU64BE(std::uint8_t* p, std::uint64_t v) {
  // High half first.
  StoreU32BE(p, static_cast<std::uint32_t>(v >> 32));
  StoreU32BE(p + 4, static_cast<std::uint32_t>(v));
}

}  // namespace platform
