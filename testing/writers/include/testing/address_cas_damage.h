#pragma once
// Damage to a written Address.cas file that readers must survive.

#include <string>

#include "testing/address_cas.h"

namespace testkit {

// Overwrites with 0xFF the ZIP+4 (or alias) block of the street's first
// location, or of every location when allLocations is set, in every finance
// area holding a street of that name. Returns the number of blocks changed.
int DamageLocationBlocks(const AddressCas& cas, WrittenAddressCas& written, const std::string& streetName,
                         bool allLocations = false);

}  // namespace testkit
