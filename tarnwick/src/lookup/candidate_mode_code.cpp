/*
 * Maps a kind number to the interface's candidate mode code; a kind other than 0 or 1 gives
 * kCandidateModeNone.
 */
#include <cstdint>

#include "lookup/address_lookup_interface.h"

namespace {

constexpr std::int32_t kKindModeA = 0;
constexpr std::int32_t kKindModeB = 1;

}  // namespace

std::int32_t vqm::AddressLookupInterface::CandidateModeCode(std::int32_t kind) {
  if (kind == kKindModeA) return kCandidateModeA;
  if (kind == kKindModeB) return kCandidateModeB;
  return kCandidateModeNone;
}
