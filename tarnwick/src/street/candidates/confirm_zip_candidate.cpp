// DPV confirmation of one candidate ZIP's answer, for the candidate-ZIP
// choice among tied candidates.

#include <cstdint>
#include <string>

#include "lookup/lookup_options.h"
#include "lookup/zip5.h"
#include "street/candidates/street_match_records.h"

namespace {

// The largest four-digit add-on; the special values 10000 and 10002 lie above it and are refused.
constexpr std::int32_t kHighestConfirmableAddOn = 9999;
constexpr std::int32_t kCandidateUnitBits = 0x3F;

}  // namespace

bool ZIP5::ConfirmZipCandidate(ZipCandidate& candidate) {
  // Without DPV the candidate counts as confirmed, and neither it nor the workspace is changed.
  if (lookupOptions.Get(Option::kDpv) == 0 || lookupContext.dpvTablesReady == 0) return true;
  // A confirmed record is copied into the workspace's first candidate; a refusal leaves that slot
  // alone.
  StreetRecordCandidate& work = BinaryWorkspace().candidates[0];
  if (!candidate.bestRecord.detail.numberedTexts.empty()) {
    candidate.addOn = ChooseConfirmedSecondary(candidate);
    if (candidate.addOn > 0) {
      work = candidate.bestRecord;
      // Only a negative record code is replaced, by the low byte of the remainder score; a code of
      // 0 or more stays.
      if (candidate.recordCode < 0) {
        candidate.recordCode = static_cast<std::int8_t>(candidate.bestRecord.detail.remainderScore & 0xFF);
      }
      return true;
    }
    // None of the pairs held, so the candidate's match is wiped. Its add-on is not positive here,
    // which makes the range test below answer false.
    candidate.recordCode = -1;
    candidate.matchFlags = 0;
    candidate.bestRecord.locator = 0;
    candidate.bestRecord.detail.addOn = 0;
    candidate.bestRecord.detail.remainderScore = -1;
  }
  if (candidate.addOn < 1 || candidate.addOn > kHighestConfirmableAddOn) return false;
  StreetMatchDetail& detail = candidate.matchDetail;
  const std::string primary(detail.numberTexts[0].data());
  const std::string unit = detail.DecodedText();
  if (!DpvConfirms(candidate.searchEntry.directoryNumber, candidate.addOn, primary, unit,
                   detail.flagWord & kCandidateUnitBits)) {
    return false;
  }
  // The match detail receives the record only after DPV has confirmed it.
  detail.record = candidate.bestRecord;
  work = candidate.bestRecord;
  if (candidate.recordCode < 0) {
    candidate.recordCode = static_cast<std::int8_t>(candidate.bestRecord.detail.remainderScore & 0xFF);
  }
  return true;
}
