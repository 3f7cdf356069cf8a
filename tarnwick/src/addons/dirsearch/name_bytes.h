#pragma once
// A byte for each of sixteen neighbouring names of an index, as the
// searches over an index's per-name rows read them a step at a time, and
// the bits of the names a lane marks.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dse {

inline constexpr std::size_t kNamesAStep = 16;
inline constexpr std::size_t kNamesAWord = sizeof(std::uint64_t);
static_assert(kNamesAStep == 2 * kNamesAWord);
static_assert(std::endian::native == std::endian::little, "the first name of a word is its lowest byte");

using NameBytes = std::uint8_t __attribute__((vector_size(kNamesAStep)));

inline NameBytes LoadNameBytes(const std::uint8_t* row) {
  NameBytes bytes;
  std::memcpy(&bytes, row, sizeof bytes);
  return bytes;
}

inline NameBytes NameBytesOf(std::uint8_t value) {
  NameBytes bytes{};
  return bytes + value;
}

// Whether no lane has bit 7 set.
inline bool NoLaneMarked(NameBytes lanes) {
#if defined(__SSE2__)
  return _mm_movemask_epi8(reinterpret_cast<__m128i>(lanes)) == 0;
#else
  std::array<std::uint64_t, 2> words{};
  const NameBytes marked = lanes & 0x80;
  std::memcpy(words.data(), &marked, sizeof words);
  return (words[0] | words[1]) == 0;
#endif
}

// The lanes of the set bits of the low sixteen of marked (bit i: lane i),
// bit 7 set in each.
inline NameBytes LanesOf(std::uint32_t marked) {
  static constexpr std::array<std::uint64_t, 256> kLanes = [] {
    std::array<std::uint64_t, 256> lanes{};
    for (std::size_t bits = 0; bits < lanes.size(); ++bits) {
      for (std::size_t lane = 0; lane < kNamesAWord; ++lane) {
        if ((bits >> lane & 1u) != 0) lanes[bits] |= std::uint64_t{0x80} << (8 * lane);
      }
    }
    return lanes;
  }();
  const std::array<std::uint64_t, 2> words{kLanes[marked & 0xFFu], kLanes[(marked >> 8) & 0xFFu]};
  NameBytes lanes;
  std::memcpy(&lanes, words.data(), sizeof lanes);
  return lanes;
}

// The lanes with bit 7 set as bits (lane i: bit i).
inline std::uint32_t LaneBits(NameBytes lanes) {
#if defined(__SSE2__)
  return static_cast<std::uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(lanes)));
#else
  std::uint32_t bits = 0;
  for (std::size_t lane = 0; lane < kNamesAStep; ++lane) bits |= static_cast<std::uint32_t>(lanes[lane] >> 7) << lane;
  return bits;
#endif
}

// The marked lanes (bit 7 set) of the first names (at most sixteen) as bit
// 7 of each byte of two words, the first eight names in the first word; the
// lanes past the names are cleared.
inline std::array<std::uint64_t, 2> MarkedNames(NameBytes lanes, std::size_t names) {
  const NameBytes marked = lanes & 0x80;
  std::array<std::uint64_t, 2> words{};
  std::memcpy(words.data(), &marked, sizeof words);
  if (names < kNamesAWord) {
    words[0] &= (std::uint64_t{1} << (8 * names)) - 1;
    words[1] = 0;
  } else if (names < 2 * kNamesAWord) {
    words[1] &= (std::uint64_t{1} << (8 * (names - kNamesAWord))) - 1;
  }
  return words;
}

// The name of a set bit 7 of MarkedNames's words, from the step's first.
inline std::size_t MarkedName(std::size_t word, std::uint64_t bits) {
  return word * kNamesAWord + static_cast<std::size_t>(std::countr_zero(bits)) / 8;
}

}  // namespace dse
