#pragma once
// The city list of a lookup interface, walked by z4ctyget and z4ctynxt: the
// city entries of one ZIP Code as the directory lists them (at most 128, all
// of one state), the ZIP Code's last-line city, and the CITY_REC of each
// entry. The caller's affinity slot decides whether the interface stays
// reserved for the rest of the walk.

#include <cstdint>

#include "tarnwick/tarnwick.h"

namespace vqm {
class AddressLookupInterface;
}

// Whether z4ctyget takes the key: not null, not "00000", at most five
// characters, all decimal digits. The empty key passes.
bool CityKeyAccepted(const char* key);

// Starts the list of the key's ZIP Code (an accepted key) and writes its
// first entry into record: 0. 1 without a record: the empty key (the list
// becomes the empty list), a ZIP Code without cities, with more than 128 or
// with entries of two states. slot is the caller's slot after the pool
// placed it.
int StartCityList(CITY_REC& record, const char* key, vqm::AddressLookupInterface& lookup, std::int32_t slot);

// Writes the list's next entry: 0, or 1 past the end and for the empty list.
int NextCityOfList(CITY_REC& record, vqm::AddressLookupInterface& lookup, std::int32_t slot);

// Writes the CITY_REC of entry n of the interface's list.
void FillCityRecord(CITY_REC& record, std::int32_t entry, vqm::AddressLookupInterface& lookup);
