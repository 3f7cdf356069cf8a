// Settling the lookup result after the street step of the second control
// step: a result of the ZIP Code alone, and the saved result restored around
// the chosen candidate.

#include "control/line_kind/second_control_step.h"

#include <cstdint>

#include "lookup/bfbuf.h"
#include "lookup/lookup_result.h"

namespace {

constexpr std::int32_t kZipOnlyResultCode = 50;

}  // namespace

void SecondControlStep::SetZipOnlyResult(std::int32_t zip) {
  in_.bfbuf.match.record_type_code = 0;
  if (in_.lookup.currentResult == nullptr) return;
  LookupResult& result = *in_.lookup.currentResult;
  result.SetZip(zip);
  result.assignedCodes.zip4 = 0;
  result.assignedCodes.Normalize();
  result.SetDeliveryPoint(-1);
  result.deliveryPointValid = 0;
  result.deliveryPointCopy = -1;
  result.recordTypeCode = 0;
  result.resultCode = kZipOnlyResultCode;
}

void SecondControlStep::RestoreResultWithCandidate(const LookupResult& saved) {
  if (in_.lookup.currentResult == nullptr) return;
  LookupResult& result = *in_.lookup.currentResult;
  const MatchRecord& candidate = in_.bfbuf.match;
  LookupResult restored = saved;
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
