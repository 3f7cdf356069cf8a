#pragma once
// The street lists: the distinct street names of a ZIP Code or of a city,
// and the address records of one street, both over the record walk of the
// interface (record_walk.h). Each start delivers its first item; the
// browse's next step (z4adrnxt, browse_next.h) delivers the others.
//
// A street's text is pre-direction, street name, suffix and
// post-direction joined by one blank each, so a street without
// pre-direction begins with a blank. Names are listed in byte order of
// their texts.

#include <string>

#include "tarnwick/tarnwick.h"

namespace vqm {
class AddressLookupInterface;
}

// The street text of a record.
std::string StreetTextOf(const ADDR_REC& record);

// Walks the interface's ZIP list to its end, keeping for each distinct
// street text the first record that has it (records without a street name,
// and with a city-key filter those of another last line, are passed over);
// then the listing stands on its first name.
void CollectStreetNames(const ADDR_REC& record, vqm::AddressLookupInterface& lookup);
// Narrows the names by the record's street name, taken as literal text:
// when a name's text is " NAME " exactly, only those remain, else only the
// names whose text begins with " NAME". An empty street name keeps all.
void FilterStreetNames(const ADDR_REC& record, vqm::AddressLookupInterface& lookup);
// Writes the next name's four street fields into record: 0 a name, 1 none
// left.
int NextStreetName(ADDR_REC& record, vqm::AddressLookupInterface& lookup);
// The next record of the walk whose street text is the interface's target
// street (and whose last line the city-key filter allows), whole into
// record: 0 a record, 1 none left.
int NextStreetRange(ADDR_REC& record, vqm::AddressLookupInterface& lookup);

// The bodies of the two exports on an acquired interface. slot is the city
// block's affinity slot as the pool left it; it is copied into the
// record's, so that the next calls on the record find the interface.
int ListStreetNames(ADDR_REC& record, const CITY_BLOCK& city, std::int32_t slot, vqm::AddressLookupInterface& lookup);
int ListStreetRanges(ADDR_REC& record, vqm::AddressLookupInterface& lookup);
