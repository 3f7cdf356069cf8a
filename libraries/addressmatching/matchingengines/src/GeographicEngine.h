#pragma once
// The module's geographic engine: the Geocode.cas lookup as the matching
// module asks for it. (The lookup stands beside the matching core, which
// holds its result record, so the binding lives here above both.)

#include <memory>

#include "matchinglogic/MatchingEngines.h"

namespace AddressMatching::MatchingLogic {

std::unique_ptr<IGeographicEngine> MakeGeographicEngine();

}  // namespace AddressMatching::MatchingLogic
