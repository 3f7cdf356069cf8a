// The chain of rules comparing an entry's street-search result with the
// best result so far.

#include "street/search/street_result_chain.h"

#include <cstdint>

namespace {

constexpr std::int32_t kChainKeyLeftFlag = 0x04;
constexpr std::int32_t kChainScoreMargin = 24;
constexpr std::int32_t kChainHighScore = 100;

std::int32_t ChainLevel1(const StreetSearchResult& r) { return r.record1.grade; }
std::int32_t ChainLevel2(const StreetSearchResult& r) { return r.record2.grade; }

// Step 1: a higher score at a record-2 level not below the best's.
ResultVerdict ChainHigherScore(const StreetSearchResult& y, const StreetSearchResult& z, const ResultChainContext& c) {
  // With record-2 levels equal, a higher score alone may not move the answer away from the input
  // ZIP: the two tests inside can still keep the best result that lies in it.
  if (ChainLevel2(y) == ChainLevel2(z) && c.inputZip == c.zipText && y.record2.zip != c.inputZip && z.record2.zip == c.inputZip) {
    if ((y.flagWord & kChainKeyLeftFlag) == 0 && y.flagBytes[1] != 0 && z.flagBytes[1] == 0)
      return ResultVerdict::kReject;
    if (z.reference1 != 0 && z.reference1 == y.reference2) return ResultVerdict::kReject;
  }
  if (z.score < y.score && z.reference1 <= 1 && c.lastLineZip && z.reference2 == 0 &&
      z.matchedLength > y.matchedLength && z.record2.zip == c.inputZip && ChainLevel1(y) == kTopMatchLevel &&
      ChainLevel1(z) == kTopMatchLevel) {
    return ResultVerdict::kReject;
  }
  return ResultVerdict::kReplace;
}

// Step 3: a weaker result whose record 2 ranks above the best's.
ResultVerdict ChainWeakerRankedAbove(const StreetSearchResult& y, const StreetSearchResult& z,
                                   const ResultChainContext& c) {
  // CompareStreetResults calls this only when both comparisons hold, so the flag is true on that
  // path.
  const bool belowInBoth = y.score < z.score && y.matchedLength < z.matchedLength;
  if (z.candidateFlags != 0 && y.candidateFlags > z.candidateFlags && ChainLevel2(y) <= ChainLevel2(z)) {
    // A result with the larger candidate flags but no better record-2 level survives this test
    // only if it is taken and also scores at least 100 or has the top level.
    const bool taken = c.bestTakenFromA || y.record2.IsExactWithLevelBytes();
    if (!(taken && (y.score >= kChainHighScore || ChainLevel2(y) == kTopMatchLevel))) return ResultVerdict::kReject;
  }
  const auto& types = y.record2.typeWords;
  // Ten positions is the smallest lead that counts: 22 against 12 rejects a result without type
  // words, 21 against 12 does not.
  if (z.matchedLength >= y.matchedLength + 10 && types[0] == 0 && types[1] == 0 && types[2] == 0)
    return ResultVerdict::kReject;
  if (belowInBoth && c.movedToZip == y.record2.zip && y.firstScore < z.firstScore) return ResultVerdict::kReject;
  if (z.candidateFlags == 0 && y.candidateFlags != 0 && ChainLevel2(y) == 3 && !y.record2.IsExactWithLevelBytes())
    return ResultVerdict::kReject;
  if (belowInBoth && y.reference2 == 2 && z.reference1 == 1 && z.reference2 == 0 && ChainLevel1(z) == 12 &&
      y.candidateFlags == z.candidateFlags) {
    return ResultVerdict::kReject;
  }
  if (c.entryCandidates > 0 && z.candidateFlags == 0 && z.score > y.score && ChainLevel1(z) == kTopMatchLevel &&
      y.matchedLength < z.matchedLength && c.zipList && ChainLevel1(y) <= 6) {
    return ResultVerdict::kReject;
  }
  return ResultVerdict::kKeep;
}

// Step 4: every other result.
ResultVerdict ChainOtherResult(const StreetSearchResult& y, const StreetSearchResult& z, const ResultChainContext& c) {
  if (y.score != 0 && y.score < z.score && y.matchedLength < z.matchedLength && ChainLevel2(y) >= 1 && ChainLevel2(y) <= 12 &&
      ChainLevel2(z) == kTopMatchLevel && z.score > kChainHighScore && c.entryCandidates == 1) {
    return ResultVerdict::kReject;
  }
  if (y.score < z.score && y.matchedLength > z.matchedLength && y.record2.IsAfter(z.record2) &&
      y.flagWord < z.flagWord && z.record1.settled != 0 && y.record1.settled == 0) {
    return ResultVerdict::kReject;
  }
  // Under the strict byte, a result that passed the tests above is still rejected unless its first
  // and second scores agree and its record-1 level is the top one.
  if (c.strict && (y.firstScore != y.secondScore || ChainLevel1(y) != kTopMatchLevel)) return ResultVerdict::kReject;
  return ResultVerdict::kKeep;
}

}  // namespace

ResultVerdict CompareStreetResults(const StreetSearchResult& y, const StreetSearchResult& z,
                                   const ResultChainContext& c) {
  // The order of the tests decides the outcome, and only this branch can return kReplace. A score
  // of 90 against 80 with a lower record-2 level misses it and ends in ChainOtherResult, where it
  // can't become the best. Equal scores at equal levels go the same way and are kept unless the
  // strict test rejects them.
  if (y.score > z.score && ChainLevel2(y) >= ChainLevel2(z)) return ChainHigherScore(y, z, c);
  // The margin must be exceeded: against a best of 90, a score of 66 is 24 behind and passes on,
  // while 65 can be rejected here.
  if (z.score - y.score > kChainScoreMargin && y.flagWord < z.flagWord && y.score < kChainHighScore &&
      ChainLevel1(y) < kTopMatchLevel && ChainLevel1(z) < kTopMatchLevel && y.candidateFlags == z.candidateFlags) {
    return ResultVerdict::kReject;
  }
  // A zero score or length never reaches the ranking rules; such a result falls through to
  // ChainOtherResult.
  if (y.score != 0 && y.matchedLength != 0 && y.score < z.score && y.matchedLength < z.matchedLength &&
      y.record2.IsAfter(z.record2)) {
    return ChainWeakerRankedAbove(y, z, c);
  }
  return ChainOtherResult(y, z, c);
}
