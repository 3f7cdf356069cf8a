#pragma once
// The 20-byte digests with which the hashed add-on tables are probed: SHA-1,
// or SHA-256 cut to its first 20 bytes. Each call digests one key afresh,
// so one object serves several keys in turn; the answer points at the
// object's digest, which the caller copies out. And two byte-order helpers.

#include <array>
#include <cstddef>
#include <cstdint>

#include "addons/dpv/sha1.h"
#include "addons/dpv/sha256.h"

inline constexpr std::size_t kKeyDigestLength = 20;
using KeyDigestBytes = std::array<std::uint8_t, kKeyDigestLength>;

class KeyDigestSha1 {
 public:
  KeyDigestSha1();
  const std::uint8_t* Digest20(const void* key) { return Digest(key, 20); }
  const std::uint8_t* Digest8(const void* key) { return Digest(key, 8); }
  const std::uint8_t* Digest(const void* key, std::size_t length);
  const KeyDigestBytes& Bytes() const { return digest_; }

 private:
  ShaContext context_;
  const std::uint8_t* input_ = nullptr;
  KeyDigestBytes digest_;
  std::size_t inputLength_ = 0;
};

class KeyDigestSha256 {
 public:
  KeyDigestSha256();
  const std::uint8_t* Digest20(const void* key) { return Digest(key, 20); }
  const std::uint8_t* Digest8(const void* key) { return Digest(key, 8); }
  const std::uint8_t* Digest(const void* key, std::size_t length);
  const KeyDigestBytes& Bytes() const { return digest_; }

 private:
  Sha256Context context_;
  const std::uint8_t* input_ = nullptr;
  KeyDigestBytes digest_;
  std::size_t inputLength_ = 0;
};

// The key digest by the chosen algorithm.
KeyDigestBytes DigestKey(const void* key, std::size_t length, bool useSha256);

// Reverses the four bytes of the word in place.
void ReverseWordBytes(std::uint32_t* word);
// Reverses the order of count bytes in place.
void ReverseBytes(void* buffer, std::size_t count);
