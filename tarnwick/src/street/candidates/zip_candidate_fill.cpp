// A ZIP Code candidate filled from an accepted street-name match.
#include "street/candidates/street_match_records.h"

void ZipCandidate::InitFromMatch(const DirectoryMatch& match, const std::array<std::int32_t, 8>& options) {
  searchEntry = match;
  bestRecord.Reset();
  matchDetail.TakeHitHead(match);
  addOn = 0;
  recordCode = 0;
  level = 0;
  onFile = 0;
  fillOptions = options;
  processingMark = 0;
  remembered = 0;
}
