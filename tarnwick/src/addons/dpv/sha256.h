#pragma once
// SHA-256 for the add-on tables: the incremental operations over the
// platform's digest, and the one-shot digests of short keys (at most 55
// bytes).

#include <cstddef>
#include <cstdint>

#include "platform/sha256.h"

using platform::kSha256DigestLength;
using Sha256Context = platform::Sha256Context;

inline void sha256Init(Sha256Context& context) { context.Start(); }
inline void sha256Update(Sha256Context& context, const void* data, std::size_t length) {
  context.Update(data, length);
}
inline void sha256Finish(Sha256Context& context, std::uint8_t digest[kSha256DigestLength]) {
  context.Finish(digest);
}

// The digest of length bytes; false (nothing written) for a length below 0
// or above 55.
bool sha256Digest(int length, const void* bytes, std::uint8_t digest[kSha256DigestLength]);
// The same for an 8-byte key: the bytes past it hash as zero bytes, and
// nothing past the key is read.
bool sha256DigestKey8(int length, const void* key8, std::uint8_t digest[kSha256DigestLength]);
