#pragma once
// The outcome of a record scan: nothing found (21), several equally good
// answers (22), one answer (31) or a default answer (32), picked from the
// candidate slots by a fixed priority of record kinds; the chosen record
// goes to slot 0 and to the top of the response stack. A unique ZIP Code
// without a candidate gets a city-level default record.

#include <cstdint>

#include "lookup/engine_records.h"

namespace zemmitt {

// Settles the result state (retcc of cur_ctx) and respn; 1 when above 21.
int classify_scan_result();

// The city-level default of a unique ZIP Code (carrier route C000, the
// ZIP Code's county, pattern 7).
void add_city_default_candidate();

// Fills slot from the parsed address instead of from the file (record
// number -1); returns slot.
CANDIDATE_REC* make_default_candidate(CANDIDATE_REC* slot);

// 1 when slot index of the ten slots at slots holds a default record: a
// route record without primary range, a high-rise record without secondary
// range, or a street record while slot 6 holds a demoted record.
int is_default_record(const CANDIDATE_REC* slots, int index);

// The primary number of a unique ZIP Code that a made-up default carries.
char* unique_zip_primary_number();

}  // namespace zemmitt
