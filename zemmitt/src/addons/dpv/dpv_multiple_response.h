#pragma once
// A multiple response settled by DPV: each candidate of the stack tested as
// a delivery point; the one confirmed (or named by a tie-break, or a
// unique ZIP Code's single address) is standardised into the block as the
// answer and its DPV codes are worked out.

#include "z4/z4.h"

namespace zemmitt {

// 1 when the block's retcc is above 22 at the end, else 0. The block must
// be the one the last inquiry filled.
int dpv_resolve_multiple(ZIP4_PARM* parm);

}  // namespace zemmitt
