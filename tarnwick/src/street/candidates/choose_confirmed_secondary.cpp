// The add-on of a candidate ZIP chosen among its (add-on, primary number)
// pairs by DPV.

#include <cstdint>
#include <iterator>
#include <list>
#include <string>
#include <utility>

#include "lookup/zip5.h"
#include "street/candidates/addon_pairs.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_match_records.h"

namespace {

constexpr std::int32_t kConfirmedUnitBits = 0x3F;

}  // namespace

// Answers the chosen add-on, or 0 when there are no pairs, none is confirmed or the confirmed ones
// do not settle the choice.
std::int32_t StreetCandidateStage::ChooseConfirmedSecondary(const ZipCandidate& candidate) {
  const std::list<AddOnPair>& pairs = candidate.bestRecord.detail.numberedTexts;
  if (pairs.empty()) return 0;
  StreetMatchDetail detail = candidate.matchDetail;
  const std::string unit = detail.DecodedText();
  const std::int32_t designator = detail.flagWord & kConfirmedUnitBits;
  const std::int32_t zip = candidate.searchEntry.directoryNumber;
  std::list<AddOnPair> confirmed;
  for (const AddOnPair& pair : pairs) {
    if (!Engine().DpvConfirms(zip, static_cast<std::int32_t>(pair.first), pair.second, unit, designator)) continue;
    confirmed.push_back(pair);
    // Two confirmed pairs already show that the choice is not unique, so further DPV lookups are
    // spared.
    if (confirmed.size() == 2) break;
  }
  if (confirmed.size() == 1) return static_cast<std::int32_t>(confirmed.front().first);
  if (confirmed.empty()) return 0;
  KeepPairsOfFirstRoute(confirmed);
  const std::string first = confirmed.front().second;
  confirmed.remove_if([&first](const AddOnPair& pair) { return pair.second != first; });
  // As at most two pairs are collected, a tie is settled only for a candidate with exactly two
  // pairs, both confirmed, on one route and with the same number. With (1205, "10") and (1201,
  // "10") the answer is 1201.
  if (confirmed.size() < 2 || confirmed.size() != pairs.size()) return 0;
  confirmed.sort(AddOnPairBefore);
  return static_cast<std::int32_t>(confirmed.front().first);
}
