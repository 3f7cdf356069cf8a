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
  // A byte of marks gives the lanes of eight names, a word of bytes.
  constexpr std::size_t kLanesAByte = 8;
  static constexpr std::array<std::uint64_t, 256> kLanes = [] {
    std::array<std::uint64_t, 256> lanes{};
    for (std::size_t bits = 0; bits < lanes.size(); ++bits) {
      for (std::size_t lane = 0; lane < kLanesAByte; ++lane) {
        if ((bits >> lane & 1u) != 0) lanes[bits] |= std::uint64_t{0x80} << (8 * lane);
      }
    }
    return lanes;
  }();
  const std::array<std::uint64_t, 2> words{kLanes[marked & 0xFFu], kLanes[(marked >> kLanesAByte) & 0xFFu]};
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

// The lanes of the first names of a step (at most sixteen) as bits.
inline std::uint32_t FirstLanes(std::size_t names) {
  return names >= kNamesAStep ? (std::uint32_t{1} << kNamesAStep) - 1 : (std::uint32_t{1} << names) - 1;
}

}  // namespace dse
