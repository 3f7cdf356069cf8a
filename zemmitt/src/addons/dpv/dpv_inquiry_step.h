#pragma once
// The DPV step of an address inquiry: the matched delivery point described
// to DPV, a unit that DPV reports as a private mailbox turned into a PMB
// and asked again, and the ZIP+4 data that DPV does not confirm taken away.

#include "lookup/engine_records.h"
#include "z4/z4.h"
#include "zemmitt/zemmitt.h"

namespace zemmitt {

// The query record of an inquiry's result: the delivery point, its units
// (at most one unit and one PMB are passed) and what the match knows.
DPV_QUERY_REC dpv_query_of_inquiry(const ZIP4_PARM* parm, const ENGINE_REQ* request);
// Turns a unit into a PMB by the footnotes of a first DPV answer ("CC":
// the first unit; "R1": the second unless it is "#"; "RR" or "CC": the
// second). Rewrites the request's parsed units and the query record;
// answers true when something changed.
bool move_unit_to_pmb(const char* footnotes, ENGINE_REQ* request, DPV_QUERY_REC* query);
// The whole step on an inquiry's stored result; the request is the one
// the inquiry ran.
void run_inquiry_dpv_step(ZIP4_PARM* parm, ENGINE_REQ* request);

}  // namespace zemmitt
