/*
 * Gives one-shot SHA-256 digests of short keys. Both entry points share one helper and differ only
 * in how many source bytes they declare readable: the given length, or the fixed 8-byte key.
 */
#include "addons/dpv/sha256.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "addons/dpv/short_key.h"

namespace {

bool DigestShortKey(int length, const void* source, std::size_t available, std::uint8_t digest[kSha256DigestLength]) {
  ShortKey key;
  if (!key.Take(length, source, available)) return false;
  const platform::Sha256Digest whole = platform::Sha256Of(key.bytes, key.length);
  // The caller's buffer must hold the full 32 bytes, since nothing is cut here.
  std::memcpy(digest, whole.data(), whole.size());
  return true;
}

}  // namespace

bool sha256Digest(int length, const void* bytes, std::uint8_t digest[kSha256DigestLength]) {
  return DigestShortKey(length, bytes, static_cast<std::size_t>(length < 0 ? 0 : length), digest);
}

bool sha256DigestKey8(int length, const void* key8, std::uint8_t digest[kSha256DigestLength]) {
  return DigestShortKey(length, key8, kKey8Length, digest);
}
