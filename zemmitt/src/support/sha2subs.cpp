// SHA-256 as in FIPS 180-4: whole blocks are compressed straight from the
// caller's data, only a partial block is buffered.
#include "support/sha2subs.h"

#include <cassert>
#include <cstring>
#include <new>

namespace zemmitt {
namespace {

constexpr std::uint32_t kSha256InitialWords[8] = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr std::uint32_t kSha256RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

DIGEST_OBJECT sha256_default_object{};

constexpr std::uint32_t sha256_rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

std::uint32_t sha256_load_be32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void sha256_store_be32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}

DIGEST_OBJECT* sha256_object_or_default(DIGEST_OBJECT* object) {
  return object != nullptr ? object : &sha256_default_object;
}

}  // namespace

void sha256_init(SHA256_CTX* context) {
  if (context == nullptr) return;
  std::memcpy(context->state, kSha256InitialWords, sizeof context->state);
  context->bit_count = 0;
  std::memset(context->buffer, 0, sizeof context->buffer);
}

void sha256_transform(SHA256_CTX* context, const std::uint8_t* block) {
  std::uint32_t w[64];
  for (int t = 0; t < 16; ++t) w[t] = sha256_load_be32(block + 4 * t);
  for (int t = 16; t < 64; ++t) {
    const std::uint32_t s0 = sha256_rotr(w[t - 15], 7) ^ sha256_rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
    const std::uint32_t s1 = sha256_rotr(w[t - 2], 17) ^ sha256_rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  std::uint32_t v[8];
  std::memcpy(v, context->state, sizeof v);
  for (int t = 0; t < 64; ++t) {
    const std::uint32_t e = v[4];
    const std::uint32_t a = v[0];
    const std::uint32_t t1 = v[7] + (sha256_rotr(e, 6) ^ sha256_rotr(e, 11) ^ sha256_rotr(e, 25)) +
                             ((e & v[5]) ^ (~e & v[6])) + kSha256RoundConstants[t] + w[t];
    const std::uint32_t t2 = (sha256_rotr(a, 2) ^ sha256_rotr(a, 13) ^ sha256_rotr(a, 22)) +
                             ((a & v[1]) ^ (a & v[2]) ^ (v[1] & v[2]));
    std::memmove(v + 1, v, 7 * sizeof v[0]);
    v[4] += t1;
    v[0] = t1 + t2;
  }
  for (int i = 0; i < 8; ++i) context->state[i] += v[i];
}

void sha256_update(SHA256_CTX* context, const void* data, std::size_t length) {
  if (length == 0) return;
  assert(context != nullptr && data != nullptr);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::size_t used = static_cast<std::size_t>(context->bit_count / 8 % kSha256BlockSize);
  context->bit_count += static_cast<std::uint64_t>(length) * 8;
  if (used > 0) {
    const std::size_t take = length < kSha256BlockSize - used ? length : kSha256BlockSize - used;
    std::memcpy(context->buffer + used, bytes, take);
    bytes += take;
    length -= take;
    if (used + take < kSha256BlockSize) return;
    sha256_transform(context, context->buffer);
  }
  for (; length >= kSha256BlockSize; bytes += kSha256BlockSize, length -= kSha256BlockSize) {
    sha256_transform(context, bytes);
  }
  if (length > 0) std::memcpy(context->buffer, bytes, length);
}

void sha256_final(std::uint8_t* digest, SHA256_CTX* context) {
  assert(context != nullptr);
  const std::uint64_t bits = context->bit_count;
  std::size_t used = static_cast<std::size_t>(bits / 8 % kSha256BlockSize);
  context->buffer[used++] = 0x80;
  if (used > kSha256BlockSize - 8) {
    std::memset(context->buffer + used, 0, kSha256BlockSize - used);
    sha256_transform(context, context->buffer);
    used = 0;
  }
  std::memset(context->buffer + used, 0, kSha256BlockSize - 8 - used);
  for (int i = 0; i < 8; ++i) context->buffer[56 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  sha256_transform(context, context->buffer);
  if (digest != nullptr) {
    for (int i = 0; i < 8; ++i) sha256_store_be32(digest + 4 * i, context->state[i]);
  }
  std::memset(context, 0, sizeof *context);
}

DIGEST_OBJECT* sha256_object_create() {
  auto* object = new (std::nothrow) DIGEST_OBJECT;
  if (object != nullptr) std::memset(object, 0, sizeof *object);
  return object;
}

void sha256_object_update(DIGEST_OBJECT* object, const void* data, std::size_t length) {
  object = sha256_object_or_default(object);
  if ((object->flags & kDigestFinished) != 0 || (object->flags & kDigestStarted) == 0) {
    std::memset(object, 0, sizeof *object);
    sha256_init(&object->context);
    object->flags = kDigestStarted;
  }
  sha256_update(&object->context, data, length);
}

int sha256_object_finish(DIGEST_OBJECT* object) {
  object = sha256_object_or_default(object);
  if ((object->flags & kDigestFinished) != 0) return 1;
  if ((object->flags & kDigestStarted) == 0) sha256_init(&object->context);
  sha256_final(object->digest, &object->context);
  object->flags |= kDigestFinished;
  return 1;
}

const std::uint8_t* sha256_object_digest(DIGEST_OBJECT* object) {
  object = sha256_object_or_default(object);
  sha256_object_finish(object);
  return object->digest;
}

void sha256_object_release(DIGEST_OBJECT* object) {
  if (object == nullptr || object == &sha256_default_object) {
    std::memset(&sha256_default_object, 0, sizeof sha256_default_object);
    return;
  }
  delete object;
}

}  // namespace zemmitt
