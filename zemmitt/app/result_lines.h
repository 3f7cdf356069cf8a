#pragma once
// The result steps that fill a request's output from its result record:
// the eLOT sequence number and code.

#include "app/engine_records.h"

namespace zemmitt {

// With ELOTFLAG "Y": the eLOT number and code of the request's result
// (blanks when the add-on is "ND"; "0000" and 'D' when the lookup finds
// nothing or fails). Runs after finish_candidates, whose add-on and barcode
// digits it reads.
void lookup_elot(ENGINE_REQ* request);

}  // namespace zemmitt
