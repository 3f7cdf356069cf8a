#pragma once
// An endless stream of pseudo-random 32-bit values made from a 20-byte seed
// by chaining key digests: the window of the last 20 stream bytes takes one
// byte of the current digest per step, and after 20 steps the window is
// digested anew. A value is the first four window bytes, most significant
// first. The stream depends on the seed and the algorithm alone.

#include <cstdint>

#include "addons/dpv/key_digest.h"

namespace ncla {

class ClkIndex {
 public:
  ClkIndex(const KeyDigestBytes& seed, bool useSha256);
  virtual ~ClkIndex() = default;

  // One step; the new value.
  std::uint32_t Next();
  // Steps on to the next multiple of four steps since the last word (none
  // when four single steps were taken since); the new value.
  std::uint32_t NextWord();
  std::uint32_t Value() const { return value_; }

 private:
  void Step();
  void Rehash();
  void TakeValue();

  KeyDigestBytes window_;
  KeyDigestBytes digest_;
  std::uint32_t value_ = 0;
  std::int32_t position_ = 0;
  std::int32_t pending_ = 0;
  bool useSha256_;
};

}  // namespace ncla
