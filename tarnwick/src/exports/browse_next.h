#pragma once
// The next step of a browse (z4adrnxt): the next record of the interface's
// ZIP Code walk (record_walk.h), or of the street list it stands in
// (street_lists.h).

#include "tarnwick/tarnwick.h"

namespace vqm {
class AddressLookupInterface;
}

// The next record of the interface's walk or street list into record: 0 a
// record was delivered, 1 none (the record is then untouched by the walk).
int WalkNextRecord(ADDR_REC& record, vqm::AddressLookupInterface& lookup);
