#pragma once
// The four readers of the record browse: for one ZIP Code at a time, the
// next street record, PO Box record, rural-route or highway-contract
// record, or the general-delivery record, written straight into the
// caller's ADDR_REC. A reader writes only the fields of its kind and the
// fields every kind shares; the rest of the record keeps what it held, and
// the affinity slot (the first four bytes of municipality) is never
// written. The street, PO Box and route readers stay positioned on their
// ZIP Code in the lookup interface (streetBrowse), so consecutive calls go
// on in its data; a call for another ZIP Code repositions the reader.
//
// Each answers true when it wrote a record, false when its kind has no
// further record for the ZIP Code (or the ZIP Code's data of that kind is
// missing or damaged).

#include "tarnwick/tarnwick.h"

#include <cstdint>

namespace vqm {
class AddressLookupInterface;
}

bool ReadStreetRecord(std::int32_t zip, ADDR_REC& record, vqm::AddressLookupInterface& lookup);
bool ReadPoBoxRecord(std::int32_t zip, ADDR_REC& record, vqm::AddressLookupInterface& lookup);
bool ReadRuralRouteRecord(std::int32_t zip, ADDR_REC& record, vqm::AddressLookupInterface& lookup);
bool ReadGeneralDeliveryRecord(std::int32_t zip, ADDR_REC& record, vqm::AddressLookupInterface& lookup);
