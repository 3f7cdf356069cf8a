/*
 * Collects one position's alternatives, raising count after each store; slots at or past count may
 * still hold an earlier reading, so callers must go by count.
 */
#include "lookup/candidate_alternatives.h"

namespace {

constexpr std::uint8_t kNoFurtherCandidate = '?';

}  // namespace

void CandidateAlternatives::Clear() {
  count = 0;
  characters.fill(0);
}

void CandidateAlternatives::Read(const std::uint8_t* p, std::ptrdiff_t stride) {
  count = 0;
  for (std::size_t i = 0; i < kMost; ++i) {
    if (i > 0) {
      p += stride;
      if (p[0] == kNoFurtherCandidate) return;
    }
    characters[i] = p[0];
    confidences[i] = p[1];
    count = static_cast<std::int32_t>(i + 1);
  }
}
