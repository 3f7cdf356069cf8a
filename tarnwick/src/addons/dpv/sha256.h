#pragma once
// SHA-256 as FIPS 180-4 publishes it: the incremental operations and the
// one-shot digests of short keys (at most 55 bytes).

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kSha256DigestLength = 32;
inline constexpr std::size_t kSha256BlockLength = 64;

struct Sha256Context {
  std::uint32_t state[8];
  std::uint32_t waiting;
  std::uint64_t compressed;
  // Room for the two blocks of the final padding.
  std::uint8_t buffer[2 * kSha256BlockLength];
};

void sha256Init(Sha256Context& context);
void sha256Update(Sha256Context& context, const void* data, std::size_t length);
void sha256Transform(std::uint32_t state[8], const std::uint8_t block[kSha256BlockLength]);
void sha256Finish(Sha256Context& context, std::uint8_t digest[kSha256DigestLength]);

// The digest of length bytes; false (nothing written) for a length below 0
// or above 55.
bool sha256Digest(int length, const void* bytes, std::uint8_t digest[kSha256DigestLength]);
// The same for an 8-byte key: the bytes past it hash as zero bytes, and
// nothing past the key is read.
bool sha256DigestKey8(int length, const void* key8, std::uint8_t digest[kSha256DigestLength]);
