// Settling the lookup result after the street step: a result of the ZIP
// Code alone, and the saved result restored around the chosen candidate.

#include <cstdint>

#include "lookup/bfbuf.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"

namespace {

// Overwrites the current lookup result in place, and leaves it untouched when there is none,
// though SetZipOnlyResult clears the match record's type code even then.
constexpr std::int32_t kZipOnlyResultCode = 50;

}  // namespace

void ZIP5::SetZipOnlyResult(std::int32_t zip) {
  Bfbuf().match.record_type_code = 0;
  if (lookupContext.currentResult == nullptr) return;
  LookupResult& result = *lookupContext.currentResult;
  result.SetZip(zip);
  result.assignedCodes.zip4 = 0;
  result.assignedCodes.Normalize();
  result.SetDeliveryPoint(-1);
  result.deliveryPointValid = 0;
  result.deliveryPointCopy = -1;
  result.recordTypeCode = 0;
  result.resultCode = kZipOnlyResultCode;
}

void ZIP5::RestoreResultWithCandidate(const LookupResult& saved) {
  if (lookupContext.currentResult == nullptr) return;
  LookupResult& result = *lookupContext.currentResult;
  const MatchRecord& candidate = Bfbuf().match;
  LookupResult restored = saved;
  // The live headers have to go into the copy before the assignment below overwrites them. With a
  // candidate ZIP of 0 or less the saved result comes back whole, its own headers included, and no
  // codes are taken from the candidate.
  if (candidate.zip > 0) restored.headers = result.headers;
  result = restored;
  if (candidate.zip > 0) {
    result.SetZip(candidate.zip);
    result.assignedCodes.zip4 = candidate.addon;
    result.assignedCodes.Normalize();
    result.SetDeliveryPoint(candidate.delivery_point);
    result.deliveryPointValid = result.hasDeliveryPoint;
    result.deliveryPointCopy = candidate.delivery_point;
  }
}
