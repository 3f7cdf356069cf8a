/*
 * Feeds digest bytes one by one through a sliding window and reads values off its front;
 * construction has to digest the seed before the first step, which already takes a digest byte.
 */
#include "database/data_files/clk_index.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/byteorder.h"

namespace ncla {

namespace {

constexpr std::int32_t kStepsPerWord = 4;

}  // namespace

ClkIndex::ClkIndex(const KeyDigestBytes& seed, bool useSha256) : window_(seed), useSha256_(useSha256) {
  digest_.fill(' ');
  Rehash();
  Step();
  TakeValue();
}

void ClkIndex::Rehash() { digest_ = DigestKey(window_.data(), window_.size(), useSha256_); }

void ClkIndex::TakeValue() { value_ = platform::LoadU32BE(window_.data()); }

void ClkIndex::Step() {
  std::copy(window_.begin() + 1, window_.end(), window_.begin());
  window_.back() = digest_[static_cast<std::size_t>(position_)];
  // The last digest byte is in the window by now, so the new digest covers it.
  if (++position_ == static_cast<std::int32_t>(digest_.size())) {
    Rehash();
    position_ = 0;
  }
}

std::uint32_t ClkIndex::Next() {
  ++pending_;
  Step();
  TakeValue();
  return value_;
}

std::uint32_t ClkIndex::NextWord() {
  // After one Next three steps follow; after four or more, none.
  for (std::int32_t step = pending_; step < kStepsPerWord; ++step) Step();
  TakeValue();
  pending_ = 0;
  return value_;
}

}  // namespace ncla
