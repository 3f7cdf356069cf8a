#pragma once
// The interface's text blocks of a record: a ZIP+4 detail record as an
// ADDR_REC (its street parts built once, its ranges right-justified) and a
// ZIP Code record's city entry as a CITY_REC.

#include <cstddef>

#include "lookup/engine_records.h"
#include "z4/z4.h"

namespace zemmitt {

// Builds the street parts of a detail record once (flags_a bit 0 marks them
// built): a military record's name is its box prefix and number; any other
// record's parts come from the line builder's street name (mode 'D'),
// which also re-standardizes the secondary name when flags_a bits 4 and 5
// ask for it.
void build_stack_street_name(ADDR_DETAIL* record);

// Fills out from the detail record, which it completes in place: the street
// name in its final form (by record type), the primary and secondary ranges
// of digits right-justified with '0' ('-' first for a kept leading zero),
// a missing low number taking the high one.
void format_address_entry(ADDR_REC* out, ADDR_DETAIL* record);

// Moves text to the right end of a field of width characters, filling the
// front with fill, when it is shorter (field holds width + 1 bytes).
void pad_left(char* text, char fill, std::size_t width);

// Fills out from the ZIP Code record and its entry with the given index:
// ZIP Code, class, finance number, the entry's names and indicators, the
// last-line name (the preferred entry's name when the entry names one) and
// the city abbreviation. An index outside the record's entries leaves the
// entry's fields empty. County fields stay empty.
void format_city_entry(CITY_REC* out, const CITY_ZIP_REC* zip, int entry);

}  // namespace zemmitt
