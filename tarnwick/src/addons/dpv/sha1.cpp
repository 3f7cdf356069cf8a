/*
 * Computes SHA-1 in steps: shaInit, then shaUpdate as often as needed, then shaFinish. The context
 * carries the chaining value, the total bit count and the bytes waiting for a full block. The
 * one-shot functions run the same steps over a key first taken into a ShortKey. A context must
 * pass through shaInit again before it serves another message.
 */
#include "addons/dpv/sha1.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "addons/dpv/short_key.h"
#include "platform/byteorder.h"

namespace {

constexpr std::uint32_t kSha1Initial[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};

constexpr std::uint32_t RotateLeft(std::uint32_t value, int count) {
  // The count must lie between 1 and 31, because a shift by 32 is undefined; the calls here use 1,
  // 5 and 30.
  return (value << count) | (value >> (32 - count));
}

}  // namespace

void shaInit(ShaContext& context) {
  std::memcpy(context.state, kSha1Initial, sizeof kSha1Initial);
  context.bitCount = 0;
  std::memset(context.block, 0, sizeof context.block);
  context.waiting = 0;
}

void shaTransform(std::uint32_t state[5], const std::uint8_t block[kShaBlockLength]) {
  std::uint32_t w[80];
  for (int t = 0; t < 16; ++t) w[t] = platform::LoadU32BE(block + 4 * t);
  // Each later word depends on words up to 16 places back, so the schedule has to be filled in
  // rising order.
  for (int t = 16; t < 80; ++t) w[t] = RotateLeft(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  for (int t = 0; t < 80; ++t) {
    std::uint32_t f = 0;
    std::uint32_t k = 0;
    if (t < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999u;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (t < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    const std::uint32_t temp = RotateLeft(a, 5) + f + e + k + w[t];
    e = d;
    d = c;
    c = RotateLeft(b, 30);
    b = a;
    a = temp;
  }
  // Adding to the incoming state chains this block to those before it; the unsigned sums wrap
  // modulo 2^32, as the algorithm requires.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

void shaUpdate(ShaContext& context, const void* data, std::size_t length) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  context.bitCount += static_cast<std::uint64_t>(length) * 8;
  while (length > 0) {
    const std::size_t room = kShaBlockLength - context.waiting;
    const std::size_t taken = length < room ? length : room;
    std::memcpy(context.block + context.waiting, bytes, taken);
    context.waiting += static_cast<std::uint32_t>(taken);
    bytes += taken;
    length -= taken;
    // A full block is compressed at once, so fewer than 64 bytes wait on return. shaFinish relies
    // on this to have room for its 0x80 byte.
    if (context.waiting == kShaBlockLength) {
      shaTransform(context.state, context.block);
      context.waiting = 0;
    }
  }
}

void shaFinish(ShaContext& context, std::uint8_t digest[kShaDigestLength]) {
  const std::uint64_t bitCount = context.bitCount;
  context.block[context.waiting++] = 0x80;
  // The last 8 bytes are kept for the bit count. With 55 bytes waiting, the marker makes 56 and
  // one block is enough; with 56 it makes 57, so this block is zero-filled and compressed and the
  // count goes into another.
  if (context.waiting > kShaBlockLength - 8) {
    std::memset(context.block + context.waiting, 0, kShaBlockLength - context.waiting);
    shaTransform(context.state, context.block);
    context.waiting = 0;
  }
  std::memset(context.block + context.waiting, 0, kShaBlockLength - 8 - context.waiting);
  platform::StoreU64BE(context.block + kShaBlockLength - 8, bitCount);
  shaTransform(context.state, context.block);
  context.waiting = 0;
  for (int i = 0; i < 5; ++i) platform::StoreU32BE(digest + 4 * i, context.state[i]);
}

bool shaDigest(int length, const void* bytes, std::uint8_t digest[kShaDigestLength]) {
  ShortKey key;
  // A negative length is turned into 0 for the cast, which would otherwise make it a huge size.
  if (!key.Take(length, bytes, static_cast<std::size_t>(length < 0 ? 0 : length))) return false;
  ShaContext context;
  shaInit(context);
  shaUpdate(context, key.bytes, key.length);
  shaFinish(context, digest);
  return true;
}

bool shaDigestKey8(int length, const void* key8, std::uint8_t digest[kShaDigestLength]) {
  ShortKey key;
  if (!key.Take(length, key8, kKey8Length)) return false;
  ShaContext context;
  shaInit(context);
  shaUpdate(context, key.bytes, key.length);
  shaFinish(context, digest);
  return true;
}
