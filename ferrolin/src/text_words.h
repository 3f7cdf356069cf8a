#pragma once
// Host texts read a word or 16 bytes at a time, without a call, where such
// a read may reach past the text's NUL: a load that stays inside the page
// of a byte that exists cannot fault. The loads are written in assembly so
// that the address checkers, which would take the bytes past the NUL for a
// read past an object, do not see them; callers never use those bytes for
// their answer. Other processors get no such reads and take the library's
// string functions.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace ferrolin {

// True when the `count` bytes from `text` on lie in the page of its first
// byte.
[[gnu::always_inline]] inline bool InTextPage(const char* text, std::size_t count) {
  constexpr std::size_t kPage = 4096;
  return (reinterpret_cast<std::uintptr_t>(text) & (kPage - 1)) <= kPage - count;
}

// InTextPage for a text that may be null, in the same one comparison: a
// text at the first byte of a page (null among them) counts as outside.
[[gnu::always_inline]] inline bool NonNullInTextPage(const char* text, std::size_t count) {
  constexpr std::uintptr_t kPage = 4096;
  return ((reinterpret_cast<std::uintptr_t>(text) - 1) & (kPage - 1)) <= kPage - 1 - count;
}

#if defined(__x86_64__)
// The eight bytes from `text` on, the first in the lowest byte; they must
// lie in the text's page.
[[gnu::always_inline]] inline std::uint64_t TextWord(const char* text) {
  struct Word {
    char bytes[8];
  };
  std::uint64_t word;
  asm("movq %1, %0" : "=r"(word) : "m"(*reinterpret_cast<const Word*>(text)));
  return word;
}

// The 16 bytes from `text` on; they must lie in the text's page.
[[gnu::always_inline]] inline __m128i TextBlock(const char* text) {
  struct Block {
    char bytes[16];
  };
  __m128i block;
  asm("movdqu %1, %0" : "=x"(block) : "m"(*reinterpret_cast<const Block*>(text)));
  return block;
}

// One bit for each byte of the block that is a NUL, the first byte in the
// lowest bit.
[[gnu::always_inline]] inline unsigned NulBits(__m128i block) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128())));
}

// One bit for each byte of the block that is an ASCII digit.
[[gnu::always_inline]] inline unsigned DigitBits(__m128i block) {
  const __m128i aboveZero = _mm_sub_epi8(block, _mm_set1_epi8('0'));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(aboveZero, _mm_set1_epi8(9)), aboveZero)));
}

// One bit for each of the 16 bytes from `text` on that is a NUL; they must
// lie in the text's page.
[[gnu::always_inline]] inline unsigned NulBitsOfBlock(const char* text) { return NulBits(TextBlock(text)); }
#endif

}  // namespace ferrolin
