#pragma once
// SHA-1 as FIPS 180-4 publishes it: the incremental operations and the
// one-shot digests of short keys (at most 55 bytes, one block with its
// padding), with which the add-on tables are addressed.

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kShaDigestLength = 20;
inline constexpr std::size_t kShaBlockLength = 64;

struct ShaContext {
  std::uint32_t state[5];
  std::uint64_t bitCount;
  std::uint8_t block[kShaBlockLength];
  std::uint32_t waiting;
};

void shaInit(ShaContext& context);
void shaUpdate(ShaContext& context, const void* data, std::size_t length);
// The compression of one 64-byte block into the chaining value.
void shaTransform(std::uint32_t state[5], const std::uint8_t block[kShaBlockLength]);
// Pads, appends the bit count and writes the digest, most significant byte
// of each word first.
void shaFinish(ShaContext& context, std::uint8_t digest[kShaDigestLength]);

// The digest of length bytes; false (nothing written) for a length below 0
// or above 55.
bool shaDigest(int length, const void* bytes, std::uint8_t digest[kShaDigestLength]);
// The same for an 8-byte key: the bytes past it hash as zero bytes, and
// nothing past the key is read.
bool shaDigestKey8(int length, const void* key8, std::uint8_t digest[kShaDigestLength]);
