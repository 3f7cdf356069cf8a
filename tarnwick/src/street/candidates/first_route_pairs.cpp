// The (add-on, primary number) pairs of a ZIP Code that share the carrier
// route of the first one.

#include <cstdint>
#include <list>
#include <string>
#include <utility>

#include "lookup/lookup_result.h"
#include "lookup/zip5.h"

void ZIP5::KeepPairsOfFirstRoute(std::list<std::pair<std::uint32_t, std::string>>& pairs) {
  if (pairs.empty()) return;
  const std::int32_t zip = lookupContext.currentResult != nullptr ? lookupContext.currentResult->assignedCodes.zip : 0;
  const auto routeOf = [this, zip](std::uint32_t addOn) {
    return Database().FindCarrierRoute(zip, static_cast<std::int32_t>(addOn), "", "", '\0');
  };
  const std::int16_t first = routeOf(pairs.front().first);
  for (auto it = std::next(pairs.begin()); it != pairs.end();) {
    it = routeOf(it->first) == first ? std::next(it) : pairs.erase(it);
  }
}
