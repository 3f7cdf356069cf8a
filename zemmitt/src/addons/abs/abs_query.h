#pragma once
// Rebuilds the delivery line of a finished ZIP+4 inquiry with the shorter
// street name of the abbreviated-street engine (z4ABSQuery).

#include "zemmitt/zemmitt.h"

namespace zemmitt {

// 1 when an abbreviated line was built into result. The result is left
// untouched when the library is not open, a pointer is null or the
// engine's files are not open; from then on every 0 leaves the line empty.
int abs_query(const ZIP4_PARM* parm, ABS_REC* result);

}  // namespace zemmitt
