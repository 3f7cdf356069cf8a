#pragma once
// The address inquiry behind z4adrinq and z4adrmultiplelinesinq: one lookup
// of the address in the caller's block (or of the caller's text lines) on
// a lookup interface of the pool, written back into the same block.

#include "tarnwick/tarnwick.h"

// lines: count texts each ended by a NUL, one after the other; null to
// read the block's input fields. Answers 0 done (retcc tells the match),
// 1 no lookup interface or a directory error in the lookup, 2 the library
// is closed, reloading or has no directory loaded.
int AddressInquiry(ZIP4_PARM& parm, const char* lines, int count);
