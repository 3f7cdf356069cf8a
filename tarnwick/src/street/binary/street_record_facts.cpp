/*
 * Copies a candidate's values at construction, calling RangeKey() once so the key is stored as a
 * value; SameIdentity leaves out grade, range key, flags and marks, so two differently graded
 * matches of one record still agree.
 */
#include "street/binary/street_record_facts.h"

#include "street/binary/street_record_candidate.h"

StreetRecordFacts::StreetRecordFacts(const StreetRecordCandidate& record)
    : grade(record.grade),
      recordKey(record.recordKey),
      tieValue(record.tieValue),
      locator(record.locator),
      zip(record.zip),
      rangeKey(record.RangeKey()),
      flags(record.flags),
      settled(record.settled),
      levelByte(record.levelByte),
      levelByteNext(record.levelByteNext),
      typeWords(record.typeWords) {}

bool StreetRecordFacts::SameIdentity(const StreetRecordFacts& other) const {
  return recordKey == other.recordKey && tieValue == other.tieValue && locator == other.locator && zip == other.zip;
}
