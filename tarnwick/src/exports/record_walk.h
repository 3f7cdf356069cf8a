#pragma once
// The record walk of the browse calls: a list of ZIP Codes held by a lookup
// interface, read one record a call into the caller's ADDR_REC - per ZIP
// Code first its street records, then its PO Box records, its rural-route
// and highway-contract records and at most one general-delivery record;
// ZIP Codes without records are passed over. A walk starts over all ZIP
// Codes of a finance number or over one ZIP Code; the street lists reuse
// it (street_lists.h).
//
// A delivered record marks the interface reserved when the caller's record
// carries an affinity slot, so that other callers of the pool leave the
// interface to it; the end of the walk clears the mark.

#include <cstdint>
#include <optional>
#include <string_view>

#include "tarnwick/tarnwick.h"

namespace vqm {
class AddressLookupInterface;
}

inline constexpr std::int32_t kZipWalkMode = 1;
inline constexpr std::int32_t kStreetNameMode = 2;
inline constexpr std::int32_t kStreetRangeMode = 3;

// The next record of the interface's ZIP Code walk into record: 0 a record
// was delivered, 1 none (the record is then untouched by the walk). The
// next step of a browse or street list is WalkNextRecord (browse_next.h).
int WalkZipRecord(ADDR_REC& record, vqm::AddressLookupInterface& lookup);

// Makes the interface's walk one over zip alone, from its first record.
void StartZipBrowse(std::int32_t zip, vqm::AddressLookupInterface& lookup);

// The browse of z4adrgetByZip: a walk over zip alone, without a city-key
// filter, that delivers its first record. 0 a record, 1 none.
int StartZipRecordBrowse(ADDR_REC& record, std::int32_t zip, vqm::AddressLookupInterface& lookup);

// The ZIP Code of a browse key: at most five decimal digits, "00000"
// refused, the empty text ZIP Code 0. None for a refused key or null.
std::optional<std::int32_t> BrowseZipOf(const char* text);

// The process-wide finance cursor: the first finance number of the
// directory's index, or the one after the cursor. The cursor moves under a
// lock, so that callers stepping at once each get their own number. None
// (the cursor unmoved) for an empty index, a cursor on the last number or
// a cursor never set.
enum class FinanceStep { kFirst, kNext };
std::optional<std::int32_t> StepFinanceCursor(FinanceStep step);

// The finance browse of z4adrget. key is a finance number as decimal text
// or "xxxxxx" (the first of the index) or "yyyyyy" (the next); for the two
// words the buffer (at least 7 bytes) receives the number chosen as six
// digits. The ZIP Codes of the number are listed in the library's log, one
// line "Zip = <zip>, ARU = <street-data word>" each, and the walk delivers
// its first record. 0 a record, 1 none.
int StartFinanceBrowse(ADDR_REC& record, char* key, vqm::AddressLookupInterface& lookup);
