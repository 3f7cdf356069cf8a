#include "matchinglogic/MatchingEngines.h"

namespace AddressMatching::MatchingLogic {

// No geographic, LACSLink or SuiteLink engine is built into the library yet.
CMatchingEngines CreateMatchingEngines() { return CMatchingEngines(); }

}  // namespace AddressMatching::MatchingLogic
