// The engine's side of the range entries: the marker value of a matched
// range is kept in the running lookup's result.
#include <cstdint>
#include <span>

#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street/ranges/range_entries.h"

RangeAddon ZIP5::ComputeRangeAddon(std::span<const std::uint8_t> entry, std::span<const std::uint8_t> listEntry,
                                   std::uint16_t a, RangeEntryKind kind, std::uint8_t addOnHigh) {
  const RangeAddon addOn = ::ComputeRangeAddon(entry, listEntry, a, kind, addOnHigh);
  if (addOn.marker >= 0 && currentResult != nullptr) currentResult->markerValue = addOn.marker;
  return addOn;
}
