#include "addons/dpv/sha256.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "addons/dpv/short_key.h"
#include "platform/byteorder.h"

namespace {

constexpr std::uint32_t kSha256Initial[8] = {0x6A09E667u, 0xBB67AE85u, 0x3C6EF372u, 0xA54FF53Au,
                                             0x510E527Fu, 0x9B05688Cu, 0x1F83D9ABu, 0x5BE0CD19u};

constexpr std::uint32_t kSha256Constants[64] = {
    0x428A2F98u, 0x71374491u, 0xB5C0FBCFu, 0xE9B5DBA5u, 0x3956C25Bu, 0x59F111F1u, 0x923F82A4u, 0xAB1C5ED5u,
    0xD807AA98u, 0x12835B01u, 0x243185BEu, 0x550C7DC3u, 0x72BE5D74u, 0x80DEB1FEu, 0x9BDC06A7u, 0xC19BF174u,
    0xE49B69C1u, 0xEFBE4786u, 0x0FC19DC6u, 0x240CA1CCu, 0x2DE92C6Fu, 0x4A7484AAu, 0x5CB0A9DCu, 0x76F988DAu,
    0x983E5152u, 0xA831C66Du, 0xB00327C8u, 0xBF597FC7u, 0xC6E00BF3u, 0xD5A79147u, 0x06CA6351u, 0x14292967u,
    0x27B70A85u, 0x2E1B2138u, 0x4D2C6DFCu, 0x53380D13u, 0x650A7354u, 0x766A0ABBu, 0x81C2C92Eu, 0x92722C85u,
    0xA2BFE8A1u, 0xA81A664Bu, 0xC24B8B70u, 0xC76C51A3u, 0xD192E819u, 0xD6990624u, 0xF40E3585u, 0x106AA070u,
    0x19A4C116u, 0x1E376C08u, 0x2748774Cu, 0x34B0BCB5u, 0x391C0CB3u, 0x4ED8AA4Au, 0x5B9CCA4Fu, 0x682E6FF3u,
    0x748F82EEu, 0x78A5636Fu, 0x84C87814u, 0x8CC70208u, 0x90BEFFFAu, 0xA4506CEBu, 0xBEF9A3F7u, 0xC67178F2u};

constexpr std::uint32_t RotateRight(std::uint32_t value, int count) {
  return (value >> count) | (value << (32 - count));
}

}  // namespace

void sha256Init(Sha256Context& context) {
  std::memcpy(context.state, kSha256Initial, sizeof kSha256Initial);
  context.waiting = 0;
  context.compressed = 0;
  std::memset(context.buffer, 0, sizeof context.buffer);
}

void sha256Transform(std::uint32_t state[8], const std::uint8_t block[kSha256BlockLength]) {
  std::uint32_t w[64];
  for (int t = 0; t < 16; ++t) w[t] = platform::LoadU32BE(block + 4 * t);
  for (int t = 16; t < 64; ++t) {
    const std::uint32_t s0 = RotateRight(w[t - 15], 7) ^ RotateRight(w[t - 15], 18) ^ (w[t - 15] >> 3);
    const std::uint32_t s1 = RotateRight(w[t - 2], 17) ^ RotateRight(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  std::uint32_t v[8];
  std::memcpy(v, state, sizeof v);
  for (int t = 0; t < 64; ++t) {
    const std::uint32_t sum1 = RotateRight(v[4], 6) ^ RotateRight(v[4], 11) ^ RotateRight(v[4], 25);
    const std::uint32_t choose = (v[4] & v[5]) ^ (~v[4] & v[6]);
    const std::uint32_t temp1 = v[7] + sum1 + choose + kSha256Constants[t] + w[t];
    const std::uint32_t sum0 = RotateRight(v[0], 2) ^ RotateRight(v[0], 13) ^ RotateRight(v[0], 22);
    const std::uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
    const std::uint32_t temp2 = sum0 + majority;
    v[7] = v[6];
    v[6] = v[5];
    v[5] = v[4];
    v[4] = v[3] + temp1;
    v[3] = v[2];
    v[2] = v[1];
    v[1] = v[0];
    v[0] = temp1 + temp2;
  }
  for (int i = 0; i < 8; ++i) state[i] += v[i];
}

void sha256Update(Sha256Context& context, const void* data, std::size_t length) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (length > 0) {
    const std::size_t room = kSha256BlockLength - context.waiting;
    const std::size_t taken = length < room ? length : room;
    std::memcpy(context.buffer + context.waiting, bytes, taken);
    context.waiting += static_cast<std::uint32_t>(taken);
    bytes += taken;
    length -= taken;
    if (context.waiting == kSha256BlockLength) {
      sha256Transform(context.state, context.buffer);
      context.compressed += kSha256BlockLength;
      context.waiting = 0;
    }
  }
}

void sha256Finish(Sha256Context& context, std::uint8_t digest[kSha256DigestLength]) {
  const std::uint64_t bitCount = (context.compressed + context.waiting) * 8;
  // One block when the padding and the count fit behind the waiting bytes,
  // else two.
  const std::size_t blocks = context.waiting < kSha256BlockLength - 8 ? 1 : 2;
  const std::size_t end = blocks * kSha256BlockLength;
  std::memset(context.buffer + context.waiting, 0, end - context.waiting);
  context.buffer[context.waiting] = 0x80;
  platform::StoreU64BE(context.buffer + end - 8, bitCount);
  for (std::size_t block = 0; block < blocks; ++block) {
    sha256Transform(context.state, context.buffer + block * kSha256BlockLength);
  }
  context.compressed += end;
  context.waiting = 0;
  for (int i = 0; i < 8; ++i) platform::StoreU32BE(digest + 4 * i, context.state[i]);
}

bool sha256Digest(int length, const void* bytes, std::uint8_t digest[kSha256DigestLength]) {
  ShortKey key;
  if (!key.Take(length, bytes, static_cast<std::size_t>(length < 0 ? 0 : length))) return false;
  Sha256Context context;
  sha256Init(context);
  sha256Update(context, key.bytes, key.length);
  sha256Finish(context, digest);
  return true;
}

bool sha256DigestKey8(int length, const void* key8, std::uint8_t digest[kSha256DigestLength]) {
  ShortKey key;
  if (!key.Take(length, key8, kKey8Length)) return false;
  Sha256Context context;
  sha256Init(context);
  sha256Update(context, key.bytes, key.length);
  sha256Finish(context, digest);
  return true;
}
