#pragma once
// The alternatives of one character position of an OCR candidate block:
// up to three characters, each with its confidence byte, read from
// candidates that lie stride bytes apart; a '?' where a further candidate
// would be ends the reading.

#include <array>
#include <cstddef>
#include <cstdint>

struct CandidateAlternatives {
  static constexpr std::size_t kMost = 3;

  // Count 0 and the characters 0; the confidences stay.
  void Clear();
  // The first candidate at p is always taken; each further one, stride
  // bytes on, while it is not '?'. p must reach (kMost - 1) strides plus
  // one byte past the last candidate it may read.
  void Read(const std::uint8_t* p, std::ptrdiff_t stride);

  std::int32_t count = 0;
  std::array<std::uint8_t, kMost> characters{};
  std::array<std::uint8_t, kMost> confidences{};
};
