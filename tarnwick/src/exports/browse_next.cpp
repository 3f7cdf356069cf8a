/*
 * Dispatches on the interface's browse mode: the two street-list modes clear reserved and step
 * their list, and every other mode continues the ZIP Code walk.
 */
#include "exports/browse_next.h"

#include "exports/record_walk.h"
#include "exports/street_lists.h"
#include "lookup/address_lookup_interface.h"

int WalkNextRecord(ADDR_REC& record, vqm::AddressLookupInterface& lookup) {
  if (lookup.browseMode == kStreetNameMode) {
    lookup.reserved = 0;
    return NextStreetName(record, lookup);
  }
  if (lookup.browseMode == kStreetRangeMode) {
    lookup.reserved = 0;
    return NextStreetRange(record, lookup);
  }
  return WalkZipRecord(record, lookup);
}
