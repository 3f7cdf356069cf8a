#pragma once
// What the caller of a street-record evaluation asks of the name-match
// collection: its mode bits.

#include <cstdint>

struct StreetEvaluationInput {
  // A one-letter word after an unrecognised character lends its own
  // matches (the one-letter-neighbour rule).
  static constexpr std::uint32_t kOneLetterNeighbour = 0x04;
  std::uint32_t modeBits = 0;
};
