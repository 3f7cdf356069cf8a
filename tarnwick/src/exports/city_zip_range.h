#pragma once
// The city-and-ZIP inquiry behind z4getzip: one lookup of the caller's
// text line (usually a city and state) on a lookup interface, answered
// with the standardized city and state, the lowest and highest ZIP Code of
// that city and the finance number of the part of the city that holds the
// highest. The lookup keeps no candidate list and runs without DPV on its
// own interface, whatever other inquiries ask for on theirs.

#include "tarnwick/tarnwick.h"

namespace vqm {
class AddressLookupInterface;
}

// 0 answered; 1 when the lookup or its answer threw ("Lookup exception" in
// the library's log).
int CityZipRangeInquiry(GET_ZIPCODE_STRUCT& block, vqm::AddressLookupInterface& lookup);
