#pragma once
// The interface's text blocks of a record: a ZIP Code record's city entry
// as a CITY_REC.

#include "app/engine_records.h"
#include "z4/z4.h"

namespace zemmitt {

// Fills out from the ZIP Code record and its entry with the given index:
// ZIP Code, class, finance number, the entry's names and indicators, the
// last-line name (the preferred entry's name when the entry names one) and
// the city abbreviation. An index outside the record's entries leaves the
// entry's fields empty. County fields stay empty.
void format_city_entry(CITY_REC* out, const CITY_ZIP_REC* zip, int entry);

}  // namespace zemmitt
