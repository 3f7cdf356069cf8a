/*
 * Turns a key into a 20-byte digest by SHA-1 or SHA-256, so callers handle one shape whichever
 * algorithm a table uses. DigestKey picks the class by its flag, runs a single digest and returns
 * the bytes by value, so they outlive the local object.
 */
#include "addons/dpv/key_digest.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

KeyDigestSha1::KeyDigestSha1() {
  shaInit(context_);
  digest_.fill(' ');
}

const std::uint8_t* KeyDigestSha1::Digest(const void* key, std::size_t length) {
  input_ = static_cast<const std::uint8_t*>(key);
  inputLength_ = length;
  std::uint8_t digest[kShaDigestLength];
  // Starting the context again drops the state of the key before, so keys digested in turn don't
  // mix.
  shaInit(context_);
  shaUpdate(context_, input_, inputLength_);
  shaFinish(context_, digest);
  std::memcpy(digest_.data(), digest, kKeyDigestLength);
  return digest_.data();
}

KeyDigestSha256::KeyDigestSha256() {
  sha256Init(context_);
  digest_.fill(' ');
}

const std::uint8_t* KeyDigestSha256::Digest(const void* key, std::size_t length) {
  input_ = static_cast<const std::uint8_t*>(key);
  inputLength_ = length;
  std::uint8_t digest[kSha256DigestLength];
  sha256Init(context_);
  sha256Update(context_, input_, inputLength_);
  sha256Finish(context_, digest);
  // Only the first 20 of the 32 digest bytes are kept.
  std::memcpy(digest_.data(), digest, kKeyDigestLength);
  return digest_.data();
}

KeyDigestBytes DigestKey(const void* key, std::size_t length, bool useSha256) {
  if (useSha256) {
    KeyDigestSha256 digest;
    digest.Digest(key, length);
    return digest.Bytes();
  }
  KeyDigestSha1 digest;
  digest.Digest(key, length);
  return digest.Bytes();
}

void ReverseWordBytes(std::uint32_t* word) { ReverseBytes(word, sizeof *word); }

void ReverseBytes(void* buffer, std::size_t count) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  // Swaps from both ends inwards: 11 22 33 44 becomes 44 33 22 11. An odd count leaves its middle
  // byte in place, and 0 or 1 changes nothing.
  for (std::size_t i = 0; i < count / 2; ++i) std::swap(bytes[i], bytes[count - 1 - i]);
}
