/*
 * Splits and classifies the two bounds of a range entry and remembers the result under their
 * twenty codes. A hash picks a set of two slots, and the full codes are compared there, so a hash
 * collision costs time but never gives a wrong result.
 */
#include "street/ranges/text_range_bound_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "street/ranges/text_range_bounds.h"

namespace {

// The hash of twenty bound codes: their three words mixed by one
// multiplication each, the top bits taken.
std::size_t BoundHash(const std::uint8_t* codes) {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  std::uint32_t c = 0;
  std::memcpy(&a, codes, sizeof a);
  std::memcpy(&b, codes + 8, sizeof b);
  std::memcpy(&c, codes + 16, sizeof c);
  const std::uint64_t mixed = (((a * 0x9E3779B97F4A7C15ULL) ^ b) * 0xC2B2AE3D27D4EB4FULL) ^ c;
  return static_cast<std::size_t>((mixed * 0x9E3779B97F4A7C15ULL) >> 32);
}

}  // namespace

ClassifiedTextBounds ClassifyTextBounds(const std::uint8_t* entry) {
  ClassifiedTextBounds out;
  // Both bounds must be segmented first, because classifying compares their runs and writes the
  // varying indexes into them.
  SegmentRangeBound(entry + kTextLowBoundOffset, out.low);
  SegmentRangeBound(entry + kTextHighBoundOffset, out.high);
  out.pattern = ClassifyRangeBounds(out.low, out.high, out.span);
  return out;
}

const ClassifiedTextBounds& TextBoundCache::Classify(const std::uint8_t* entry) {
  if (!keys_) {
    keys_ = std::make_unique<KeySet[]>(sets_);
    bounds_ = std::make_unique<ClassifiedTextBounds[]>(sets_ * kWays);
  }
  const std::uint8_t* codes = entry + kTextLowBoundOffset;
  // The set count is a power of two, so the mask keeps the index in range: 128 sets use the low
  // seven bits.
  const std::size_t set = BoundHash(codes) & (sets_ - 1);
  KeySet& keys = keys_[set];
  for (std::size_t w = 0; w < kWays; ++w) {
    // Without the filled flag, twenty zero codes would match an untouched slot.
    if (keys.filled[w] != 0 && std::memcmp(keys.codes[w].data(), codes, kBoundBytes) == 0) {
      keys.lastUsed = static_cast<std::uint8_t>(w);
      return bounds_[set * kWays + w];
    }
  }
  // A fresh set has lastUsed 0, so way 1 is filled first, then way 0.
  const std::size_t w = keys.lastUsed == 0 ? 1 : 0;
  std::copy_n(codes, kBoundBytes, keys.codes[w].begin());
  keys.filled[w] = 1;
  keys.lastUsed = static_cast<std::uint8_t>(w);
  ClassifiedTextBounds& bounds = bounds_[set * kWays + w];
  bounds = ClassifyTextBounds(entry);
  ++computed_;
  return bounds;
}
