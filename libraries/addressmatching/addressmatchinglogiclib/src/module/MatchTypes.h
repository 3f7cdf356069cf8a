#pragma once
// The match types the module's steps test a result for.

#include <cstdint>

namespace AddressMatching::MatchingLogic {

// A street address matched to a street range.
inline constexpr std::int32_t kStreetMatchType = 10;

}  // namespace AddressMatching::MatchingLogic
