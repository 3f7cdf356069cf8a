#pragma once
// The segmented and classified bounds of type-2 range entries, kept by the
// entries' twenty bound codes. A street's entries are matched again for
// every number tried against it; their bounds never change, so each pair
// is split into runs and classified once and then looked up.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "street/ranges/text_range_bounds.h"

// Both bounds of an entry with their bound pattern and span.
struct ClassifiedTextBounds {
  TextRangeBound low;
  TextRangeBound high;
  std::int32_t pattern = kNoPattern;
  std::int32_t span = 0;
};

// Segments and classifies the bounds at bytes 6-25 of an entry.
ClassifiedTextBounds ClassifyTextBounds(const std::uint8_t* entry);

class TextBoundCache {
 public:
  // Two slots in each of 128 sets: the one used last is kept.
  static constexpr std::size_t kSets = 128;
  static constexpr std::size_t kWays = 2;
  static constexpr std::size_t kBoundBytes = 2 * kTextBoundCharacters;

  // A cache of at least the given number of sets (a power of two).
  explicit TextBoundCache(std::size_t sets = kSets) : sets_(std::bit_ceil(sets == 0 ? 1 : sets)) {}

  // The classified bounds of the entry (at least 26 bytes). A pair not held
  // is computed and replaces the one of its set used longer ago; the
  // reference stays valid until the next call.
  const ClassifiedTextBounds& Classify(const std::uint8_t* entry);
  // How many pairs were computed rather than found.
  std::uint64_t Computed() const { return computed_; }

 private:
  // The keys of one set, in one cache line: the codes of each way, whether
  // it is filled, and the way used last.
  struct alignas(64) KeySet {
    std::array<std::array<std::uint8_t, kBoundBytes>, kWays> codes{};
    std::array<std::uint8_t, kWays> filled{};
    std::uint8_t lastUsed = 0;
  };
  std::size_t sets_;
  std::unique_ptr<KeySet[]> keys_;
  std::unique_ptr<ClassifiedTextBounds[]> bounds_;
  std::uint64_t computed_ = 0;
};
