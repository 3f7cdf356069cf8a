#pragma once
// The key of a one-shot digest: at most 55 bytes (one block with its
// padding), copied into a zero-filled buffer of that size.

#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr std::size_t kKey8Length = 8;

struct ShortKey {
  static constexpr int kLimit = 55;

  // Takes length bytes, of which the first available come from the source
  // and the rest are zero; false for a length below 0 or above the limit.
  bool Take(int keyLength, const void* source, std::size_t available) {
    if (keyLength < 0 || keyLength > kLimit) return false;
    length = static_cast<std::size_t>(keyLength);
    const std::size_t copied = length < available ? length : available;
    if (copied > 0) std::memcpy(bytes, source, copied);
    return true;
  }

  std::uint8_t bytes[kLimit] = {};
  std::size_t length = 0;
};
