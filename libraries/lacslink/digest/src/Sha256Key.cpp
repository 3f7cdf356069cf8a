#include "lacslink/Sha256Key.h"

#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace LACSLink {

using ErrorHandling::CGenericError;

namespace {

constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::uint32_t kInitialState[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr std::uint32_t Rotr(std::uint32_t x, unsigned n) { return (x >> n) | (x << (32 - n)); }

// The 64 words of the block's message schedule, each with its round
// constant added.
void ScheduleWithConstants(const std::uint8_t (&block)[64], std::uint32_t (&wk)[64]) {
  std::uint32_t w[64];
  for (int t = 0; t < 16; ++t) {
    w[t] = (static_cast<std::uint32_t>(block[4 * t]) << 24) | (static_cast<std::uint32_t>(block[4 * t + 1]) << 16) |
           (static_cast<std::uint32_t>(block[4 * t + 2]) << 8) | block[4 * t + 3];
  }
  for (int t = 16; t < 64; ++t) {
    const std::uint32_t s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
    const std::uint32_t s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  for (int t = 0; t < 64; ++t) wk[t] = w[t] + kRoundConstants[t];
}

// The 64 rounds from the initial state, one at a time.
void RunRoundsPortably(const std::uint32_t (&wk)[64], std::uint32_t (&state)[8]) {
  std::uint32_t a = kInitialState[0], b = kInitialState[1], c = kInitialState[2], d = kInitialState[3];
  std::uint32_t e = kInitialState[4], f = kInitialState[5], g = kInitialState[6], h = kInitialState[7];
  for (int t = 0; t < 64; ++t) {
    const std::uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + wk[t];
    const std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  const std::uint32_t last[8] = {a, b, c, d, e, f, g, h};
  for (int i = 0; i < 8; ++i) state[i] = kInitialState[i] + last[i];
}

#if defined(__x86_64__)
// The block's schedule and rounds on the processor's SHA extensions: four
// schedule words and two rounds an instruction. The state travels as the
// word pairs ABEF and CDGH.
__attribute__((target("sha,ssse3,sse4.1"))) void CompressWithShaExtensions(const std::uint8_t (&block)[64],
                                                                            std::uint32_t (&state)[8]) {
  const __m128i bigEndianWords = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
  const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kInitialState));
  const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kInitialState + 4));
  const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
  const __m128i abefStart = _mm_alignr_epi8(cdab, efgh, 8);
  const __m128i cdghStart = _mm_blend_epi16(efgh, cdab, 0xF0);
  __m128i abef = abefStart;
  __m128i cdgh = cdghStart;
  // Group g runs rounds 4g to 4g + 3 on words[g % 4]. Meanwhile the schedule
  // words of group g + 1 are finished (from group 3 on) and those of group
  // g + 3, in the room of group g - 1, are begun (up to group 12).
  __m128i words[4];
  for (int g = 0; g < 16; ++g) {
    __m128i& current = words[g % 4];
    if (g < 4) {
      current = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * g)), bigEndianWords);
    }
    __m128i pair = _mm_add_epi32(current, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRoundConstants + 4 * g)));
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, pair);
    if (g >= 3 && g <= 14) {
      __m128i& next = words[(g + 1) % 4];
      next = _mm_add_epi32(next, _mm_alignr_epi8(current, words[(g + 3) % 4], 4));
      next = _mm_sha256msg2_epu32(next, current);
    }
    pair = _mm_shuffle_epi32(pair, 0x0E);
    abef = _mm_sha256rnds2_epu32(abef, cdgh, pair);
    if (g >= 1 && g <= 12) {
      __m128i& previous = words[(g + 3) % 4];
      previous = _mm_sha256msg1_epu32(previous, current);
    }
  }
  abef = _mm_add_epi32(abef, abefStart);
  cdgh = _mm_add_epi32(cdgh, cdghStart);
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

// The processor's answer to CPUID: SSSE3 and SSE4.1 (leaf 1, ECX bits 9
// and 19) and the SHA extensions (leaf 7, EBX bit 29).
bool ProcessorHasShaExtensions() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return false;
  const bool vectors = (c & (1u << 9)) != 0 && (c & (1u << 19)) != 0;
  if (!vectors || __get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return false;
  return (b & (1u << 29)) != 0;
}

bool HasShaExtensions() {
  static const bool has = ProcessorHasShaExtensions();
  return has;
}
#endif

// The state after the one block.
void Compress(const std::uint8_t (&block)[64], std::uint32_t (&state)[8]) {
#if defined(__x86_64__)
  if (HasShaExtensions()) {
    CompressWithShaExtensions(block, state);
    return;
  }
#endif
  std::uint32_t wk[64];
  ScheduleWithConstants(block, wk);
  RunRoundsPortably(wk, state);
}

}  // namespace

int Sha256OfShortText(std::size_t length, const void* data, std::uint8_t* digest) {
  if (length > kSha256ShortTextLimit) return -1;

  // The one block: the message, the 0x80 marker, zeros, the bit length.
  std::uint8_t block[64] = {};
  if (length > 0) std::memcpy(block, data, length);
  block[length] = 0x80;
  const std::uint64_t bits = static_cast<std::uint64_t>(length) * 8;
  for (int i = 0; i < 8; ++i) block[63 - i] = static_cast<std::uint8_t>(bits >> (8 * i));

  std::uint32_t state[8];
  Compress(block, state);
  for (int i = 0; i < 8; ++i) {
    digest[4 * i] = static_cast<std::uint8_t>(state[i] >> 24);
    digest[4 * i + 1] = static_cast<std::uint8_t>(state[i] >> 16);
    digest[4 * i + 2] = static_cast<std::uint8_t>(state[i] >> 8);
    digest[4 * i + 3] = static_cast<std::uint8_t>(state[i]);
  }
  return 0;
}

void CSha256Key::Clear() {
  digest_.fill(0x20);
  valid_ = 0;
}

CGenericError CSha256Key::SetFromString(const std::string& text) { return SetFromBytes(text.data(), text.size()); }

CGenericError CSha256Key::SetFromBytes(const void* data, std::size_t length) {
  if (length > kSha256ShortTextLimit) return CGenericError::CGenericErrorOfType(ErrorHandling::ErrorType::InvalidArgument);
  Sha256OfShortText(length, data, digest_.data());
  valid_ = 1;
  return CGenericError::NoError();
}

std::uint32_t SwapBytes32(std::uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

std::uint16_t SwapBytes16(std::uint16_t value) { return static_cast<std::uint16_t>((value >> 8) | (value << 8)); }

std::uint64_t SwapBytes64FromPair(std::uint32_t first, std::uint32_t second) {
  return (static_cast<std::uint64_t>(SwapBytes32(first)) << 32) | SwapBytes32(second);
}

}  // namespace LACSLink
