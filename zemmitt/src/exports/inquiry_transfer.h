#pragma once
// The road of an address inquiry between the caller's ZIP4_PARM and the
// engine's request block: the input loaded, the result stored (with the
// response stack paged into the caller's ten entries and the interface
// information query), the output lines rebuilt with a unit, and an
// unconfirmed ZIP+4 taken away.

#include "lookup/engine_records.h"
#include "support/config.h"
#include "z4/z4.h"
#include "zemmitt/zemmitt.h"

namespace zemmitt {

// Clears the frame's request block and copies the seven input fields into
// it (each cut to its width, so unterminated fields are safe). Returns 1.
int load_inquiry_input(const ZIP4_PARM* parm);
// Copies the result of the request with the given letter ('1', 'S', '5',
// '0') into parm; for every letter but 'S' the first ten candidates are
// paged into the stack.
void store_inquiry_result(ZIP4_PARM* parm, char operation);
// Delivers the next page of candidates (at most up to the next multiple of
// ten) into parm's stack. 0, or 1 when a candidate cannot be read (the
// page stops there and the next call tries it again).
int scroll_candidates(ZIP4_PARM* parm);
// dadl1 and dadl3 rebuilt with the unit designator of a DPV request.
void rebuild_lines_with_unit(ENGINE_REQ* request, const DPV_QUERY_REC* query);
// Takes the add-on, barcode digits and eLOT values away from a result that
// DPV does not confirm (unless IGNR_DPV_RESTRICTION was "Y" at open, or the
// carrier route is R777 or R779 with letter '7' in the ignore set).
// confirmed tells whether DPV confirmed the delivery point.
void drop_unconfirmed_addon(const RTSWITCH_SET* ignore, DPV_QUERY_REC query, bool confirmed, ZIP4_PARM* parm);

}  // namespace zemmitt
