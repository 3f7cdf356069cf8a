// The engine's side of the range entries: the marker value of a matched
// range is kept in the running lookup's result.
#include <cstdint>
#include <span>

#include "lookup/lookup_result.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/ranges/range_entries.h"

RangeAddon Zip4AssignmentStage::ComputeRangeAddon(std::span<const std::uint8_t> entry,
                                                  std::span<const std::uint8_t> listEntry, std::uint16_t a,
                                                  RangeEntryKind kind, std::uint8_t addOnHigh) {
  const RangeAddon addOn = ::ComputeRangeAddon(entry, listEntry, a, kind, addOnHigh);
  if (addOn.marker >= 0 && in_.lookup.currentResult != nullptr) in_.lookup.currentResult->markerValue = addOn.marker;
  return addOn;
}
