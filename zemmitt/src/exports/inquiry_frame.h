#pragma once
// The address-inquiry exports without the library's lock: the inquiry, the
// next page of candidates, one candidate standardized, and the address key
// of the input. Each answers 2 while the library is not open.

#include "z4/z4.h"

namespace zemmitt {

// z4adrinq: 1 when the engine failed (retcc 0), else 0.
int frame_address_inquiry(ZIP4_PARM* parm);
// z4xrfinq: the ZIP+4 code in iadl1 looked up in the cross-reference
// file; zipc and cris of the record found, dpbc empty. 1 when the engine
// failed, else 0.
int frame_xref_inquiry(ZIP4_PARM* parm);
// z4scroll: 1 when a candidate cannot be read, else 0.
int frame_scroll(ZIP4_PARM* parm);
// z4adrstd: 1 for an index outside the last inquiry's candidates or when
// the engine failed, else 0.
int frame_standardize_entry(ZIP4_PARM* parm, int index);
// z4adrkey: the 12-byte search key of the input into adrkey; 1 when the
// engine failed, else 0.
int frame_address_key(ZIP4_PARM* parm);

}  // namespace zemmitt
