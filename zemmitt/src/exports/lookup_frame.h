#pragma once
// The lookup exports' work without the library's lock: the records of an
// 11-digit delivery point code, and the ZIP Code range and finance number
// of a city. Each answers 2 while the library is not open.

#include "z4/z4.h"

namespace zemmitt {

// z4xrfinq11: the delivery point code in iadl1 through the cross-reference
// file; the stack entries carry the code's add-on, and with a single
// answer zipc and cris are the record's. A code of another length than 11
// characters finds nothing. 1 for a null block or when the
// engine failed, else 0.
int frame_dpc_inquiry(ZIP4_PARM* parm);

// z4getzip: the city and state in input_cityst resolved into the city's
// name and state, lowest and highest ZIP Code and finance number. 1 when
// the city cannot be resolved (the output fields keep their texts).
int frame_city_zip_range(GET_ZIPCODE_STRUCT* block);

}  // namespace zemmitt
