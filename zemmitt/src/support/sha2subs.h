#pragma once
// SHA-256 (FIPS 180-4) and a small reusable digest object over it. The DPV,
// SuiteLink and LACSLink engines digest their keys with it and use bytes of
// the digest to pick and test table positions.

#include <cstddef>
#include <cstdint>

#include "platform/sha256.h"

namespace zemmitt {

inline constexpr std::size_t kSha256DigestSize = platform::kSha256DigestLength;

// The running state of one digest: the hash words, the bit count and the
// not yet compressed tail of the message.
using SHA256_CTX = platform::Sha256Context;

// A reusable digest, zero-filled when created.
struct DIGEST_OBJECT {
  std::uint32_t flags;  // kDigestFinished, kDigestStarted
  SHA256_CTX context;
  std::uint8_t digest[kSha256DigestSize];
};

inline constexpr std::uint32_t kDigestFinished = 0x1;
inline constexpr std::uint32_t kDigestStarted = 0x4;

// Standard initial hash words, count and buffer cleared; null does nothing.
void sha256_init(SHA256_CTX* context);
// Adds length bytes; a length of 0 does nothing.
void sha256_update(SHA256_CTX* context, const void* data, std::size_t length);
// Pads, writes the digest when digest is not null and wipes the context.
void sha256_final(std::uint8_t* digest, SHA256_CTX* context);
// Compresses one 64-byte block into the state.
void sha256_transform(SHA256_CTX* context, const std::uint8_t* block);

// Object level. A null object is the process-wide default object.
DIGEST_OBJECT* sha256_object_create();
// The first update after a finish (or on an unstarted object) begins a new
// message; further updates digest the concatenation.
void sha256_object_update(DIGEST_OBJECT* object, const void* data, std::size_t length);
// Finishes unless already finished; returns 1.
int sha256_object_finish(DIGEST_OBJECT* object);
// Finishes if needed; the 32 digest bytes, valid until the next update or release.
const std::uint8_t* sha256_object_digest(DIGEST_OBJECT* object);
// Frees a created object; the default object is cleared instead.
void sha256_object_release(DIGEST_OBJECT* object);

}  // namespace zemmitt
