/*
 * Overwrites the location blocks of streets with a given name with 0xFF bytes, in place, and
 * returns how many blocks it filled, 0 if no street matches.
 */
#include "testing/address_cas_damage.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace testkit {

int DamageLocationBlocks(const AddressCas& cas, WrittenAddressCas& written, const std::string& streetName,
                         bool allLocations) {
  int changed = 0;
  for (std::size_t area = 0; area < cas.financeAreas.size(); ++area) {
    const auto& streets = cas.financeAreas[area].streets;
    for (std::size_t street = 0; street < streets.size(); ++street) {
      if (streets[street].name != streetName) continue;
      // The layout is indexed by positions in cas, so both must hold areas and streets in the same
      // order.
      const auto& locations = written.layout.financeAreas.at(area).streets.at(street).locations;
      // The min keeps a street without locations from reading locations[0].
      const std::size_t count = allLocations ? locations.size() : std::min<std::size_t>(1, locations.size());
      for (std::size_t i = 0; i < count; ++i) {
        const CasLocationLayout& location = locations[i];
        // A block may end exactly at the end: offset 96, length 32 fits 128 bytes. Blocks filled
        // before a throw stay overwritten.
        if (location.block + location.blockLength > written.bytes.size())
          throw std::out_of_range("a location block past the end of the written file");
        std::fill_n(written.bytes.begin() + static_cast<std::ptrdiff_t>(location.block), location.blockLength, 0xFF);
        ++changed;
      }
    }
  }
  return changed;
}

}  // namespace testkit
