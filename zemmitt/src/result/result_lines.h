#pragma once
// The result steps that fill a request's output from its result record:
// the delivery lines of a matched inquiry or of a record read, the last
// line, a standardized line 1 for an unmatched address, and the eLOT
// sequence number and code. They work on the current request's records
// (engine_records) and build through the engine's line record.

#include "lookup/engine_records.h"

namespace zemmitt {

// Delivery lines of a matched inquiry from the result record and the
// parsed input together: the input's own secondary line and line 3 stay in
// the output; dadl1 to dadl3, county and misc are written.
void build_inquiry_lines();

// Delivery lines from the result record alone (record reads,
// cross-reference inquiries, re-standardization of a stack entry): dadl1 to
// dadl3 and county. The unit and line-3 values of the line record stay as
// the previous build left them.
void build_record_lines();

// The output last line (dlast): the validated city and state with the
// result's ZIP Code and add-on after a match, else the parsed city, state
// and ZIP Code when both city and state were given (otherwise dlast stays).
void build_result_last_line();

// Line 1 of an unmatched address built from the parse into the line-1
// override (a Spanish box line "BUZON ..." stays as written, also in
// dadl1). Returns 0.
int build_unmatched_line1();

// With ELOTFLAG "Y": the eLOT number and code of the request's result
// (blanks when the add-on is "ND"; "0000" and 'D' when the lookup finds
// nothing or fails). Runs after finish_candidates, whose add-on and barcode
// digits it reads.
void lookup_elot(ENGINE_REQ* request);

}  // namespace zemmitt
