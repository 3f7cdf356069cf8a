// The (add-on, primary number) pairs of a ZIP Code that share the carrier
// route of the first one.

#include <cstdint>
#include <list>
#include <string>
#include <utility>

#include "database/open/ams_database.h"
#include "lookup/lookup_result.h"
#include "street/candidates/street_candidate_stage.h"

void StreetCandidateStage::KeepPairsOfFirstRoute(std::list<std::pair<std::uint32_t, std::string>>& pairs) {
  if (pairs.empty()) return;
  const std::int32_t zip = Lookup().currentResult != nullptr ? Lookup().currentResult->assignedCodes.zip : 0;
  const auto routeOf = [this, zip](std::uint32_t addOn) {
    return Database().FindCarrierRoute(zip, static_cast<std::int32_t>(addOn), "", "", '\0');
  };
  const std::int16_t first = routeOf(pairs.front().first);
  for (auto it = std::next(pairs.begin()); it != pairs.end();) {
    it = routeOf(it->first) == first ? std::next(it) : pairs.erase(it);
  }
}
