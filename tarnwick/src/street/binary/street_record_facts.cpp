/*
 * Tells whether two sets of facts name one record, grade aside.
 */
#include "street/binary/street_record_facts.h"

bool StreetRecordFacts::SameIdentity(const StreetRecordFacts& other) const {
  return recordKey == other.recordKey && tieValue == other.tieValue && locator == other.locator && zip == other.zip;
}
