/*
 * Computes SHA-256 digests, in one call or over a message that arrives in pieces. A context goes
 * through Start, then Update as often as needed, then Finish; it keeps the hash words, the bit
 * count and the partly filled block between calls. Update and Finish hand whole blocks to
 * Sha256Compress, which picks the processor's SHA instructions or a portable loop. Both routes
 * leave the same words in state, so one message may use either from call to call.
 */
#include "platform/sha256.h"

#include <cstring>

#include "platform/byteorder.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace platform {

namespace {

constexpr std::uint32_t kInitialState[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// count must lie between 1 and 31, since a shift by 32 would be undefined; the callers here use 2
// to 25.
constexpr std::uint32_t RotateRight(std::uint32_t value, int count) {
  return (value >> count) | (value << (32 - count));
}

void CompressPortably(std::uint32_t state[8], const std::uint8_t* block) {
  std::uint32_t w[64];
  for (int t = 0; t < 16; ++t) w[t] = LoadU32BE(block + 4 * t);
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
    const std::uint32_t temp1 = v[7] + sum1 + choose + kRoundConstants[t] + w[t];
    const std::uint32_t sum0 = RotateRight(v[0], 2) ^ RotateRight(v[0], 13) ^ RotateRight(v[0], 22);
    const std::uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
    // The words move down one place starting from the last, so each is read before it is
    // overwritten. v[4] needs the old v[3], which is why that line comes before v[3] changes.
    v[7] = v[6];
    v[6] = v[5];
    v[5] = v[4];
    v[4] = v[3] + temp1;
    v[3] = v[2];
    v[2] = v[1];
    v[1] = v[0];
    v[0] = temp1 + sum0 + majority;
  }
  for (int i = 0; i < 8; ++i) state[i] += v[i];
}

#if defined(__x86_64__)
// The blocks on the processor's SHA instructions: four schedule words and
// two rounds an instruction. The hash words travel as the pairs ABEF and
// CDGH.
__attribute__((target("sha,ssse3,sse4.1"))) void CompressWithShaInstructions(std::uint32_t state[8],
                                                                              const std::uint8_t* blocks,
                                                                              std::size_t count) {
  // The mask reverses the bytes within each 32-bit lane, because message words are big-endian and
  // the lanes little-endian.
  const __m128i bigEndianWords = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
  const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
  const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
  // state holds A to H in order, while the round instruction wants A, B, E, F in one register and
  // C, D, G, H in the other. The shuffles bring the halves into position, and the align and blend
  // join them.
  const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
  for (; count > 0; --count, blocks += kSha256BlockLength) {
    const __m128i abefStart = abef;
    const __m128i cdghStart = cdgh;
    // Group g runs rounds 4g to 4g + 3 on words[g % 4]. Meanwhile the
    // schedule words of group g + 1 are finished (from group 3 on) and those
    // of group g + 3, in the room of group g - 1, are begun (up to group 12).
    __m128i words[4];
    for (int g = 0; g < 16; ++g) {
      __m128i& current = words[g % 4];
      if (g < 4) {
        current = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * g)), bigEndianWords);
      }
      __m128i pair = _mm_add_epi32(current, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRoundConstants + 4 * g)));
      // The instruction returns the new ABEF, and the old ABEF serves as the new CDGH. After this
      // call the two variables have swapped roles; the second call, with its arguments exchanged,
      // swaps them back.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, pair);
      if (g >= 3 && g <= 14) {
        __m128i& next = words[(g + 1) % 4];
        // Adds the words seven places back: for group 4 (g = 3) these are words 9 to 12, three
        // from group 2 and one from group 3. This must come before the sha256msg1 step below
        // overwrites group g - 1.
        next = _mm_add_epi32(next, _mm_alignr_epi8(current, words[(g + 3) % 4], 4));
        next = _mm_sha256msg2_epu32(next, current);
      }
      // The instruction takes its two round inputs from the low half, so the upper two are moved
      // down.
      pair = _mm_shuffle_epi32(pair, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, pair);
      if (g >= 1 && g <= 12) {
        __m128i& previous = words[(g + 3) % 4];
        previous = _mm_sha256msg1_epu32(previous, current);
      }
    }
    abef = _mm_add_epi32(abef, abefStart);
    cdgh = _mm_add_epi32(cdgh, cdghStart);
  }
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

// CPUID: SSSE3 and SSE4.1 (leaf 1, ECX bits 9 and 19) and the SHA
// instructions (leaf 7, EBX bit 29).
bool ProcessorHasShaInstructions() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return false;
  const bool vectors = (c & (1u << 9)) != 0 && (c & (1u << 19)) != 0;
  if (!vectors || __get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return false;
  return (b & (1u << 29)) != 0;
}
#endif

}  // namespace

bool Sha256InstructionsPresent() {
#if defined(__x86_64__)
  static const bool present = ProcessorHasShaInstructions();
  return present;
#else
  return false;
#endif
}

// Runs count whole blocks. A count of 0 leaves state unchanged, which Update relies on when less
// than a block remains. A code other than kDetected takes the portable loop even where the
// instructions exist.
void Sha256Compress(std::uint32_t state[8], const std::uint8_t* blocks, std::size_t count, Sha256Code code) {
#if defined(__x86_64__)
  if (code == Sha256Code::kDetected && Sha256InstructionsPresent()) {
    CompressWithShaInstructions(state, blocks, count);
    return;
  }
#endif
  for (; count > 0; --count, blocks += kSha256BlockLength) CompressPortably(state, blocks);
}

void Sha256Context::Start() {
  std::memcpy(state, kInitialState, sizeof state);
  bitCount = 0;
  std::memset(buffer, 0, sizeof buffer);
}

// Completes a partly filled buffer first, compresses further whole blocks straight from data, and
// stores the rest. With 60 bytes waiting and 10 arriving, 4 complete the buffer, no whole block
// follows and 6 are stored.
void Sha256Context::Update(const void* data, std::size_t length, Sha256Code code) {
  if (length == 0) return;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // The fill level is derived from the bit count, so it has to be taken before the new length is
  // added.
  const std::size_t used = static_cast<std::size_t>(bitCount / 8 % kSha256BlockLength);
  bitCount += static_cast<std::uint64_t>(length) * 8;
  if (used > 0) {
    const std::size_t room = kSha256BlockLength - used;
    const std::size_t taken = length < room ? length : room;
    std::memcpy(buffer + used, bytes, taken);
    if (taken < room) return;
    Sha256Compress(state, buffer, 1, code);
    bytes += taken;
    length -= taken;
  }
  const std::size_t blocks = length / kSha256BlockLength;
  Sha256Compress(state, bytes, blocks, code);
  const std::size_t tail = length % kSha256BlockLength;
  if (tail > 0) std::memcpy(buffer, bytes + blocks * kSha256BlockLength, tail);
}

// Appends 0x80, zeros and the message length in bits, then writes the digest big-endian. With 55
// bytes waiting the padding fits in one block; with 56, used becomes 57, past the count's place at
// 56, and a second block is needed. Start must run again before another message.
void Sha256Context::Finish(std::uint8_t digest[kSha256DigestLength], Sha256Code code) {
  constexpr std::size_t kCountAt = kSha256BlockLength - 8;
  std::size_t used = static_cast<std::size_t>(bitCount / 8 % kSha256BlockLength);
  buffer[used++] = 0x80;
  if (used > kCountAt) {
    std::memset(buffer + used, 0, kSha256BlockLength - used);
    Sha256Compress(state, buffer, 1, code);
    used = 0;
  }
  std::memset(buffer + used, 0, kCountAt - used);
  StoreU64BE(buffer + kCountAt, bitCount);
  Sha256Compress(state, buffer, 1, code);
  for (int i = 0; i < 8; ++i) StoreU32BE(digest + 4 * i, state[i]);
}

Sha256Digest Sha256Of(const void* data, std::size_t length, Sha256Code code) {
  Sha256Context context;
  context.Start();
  context.Update(data, length, code);
  Sha256Digest digest;
  context.Finish(digest.data(), code);
  return digest;
}

}  // namespace platform
