#pragma once
// The DPV settings of an open block, shared by the full open and the
// DPV-only open: the DPV folder, option kDpv, the memory byte and the table
// bytes.

#include "tarnwick/tarnwick.h"

// Hands dpvpath to the DPV module, sets option kDpv, applies the memory byte
// ('1' option kDpvSplit; '2' the tables in memory; any other byte from disk with
// option kDpvFromDisk) and sets the option of every table byte that is 'Y'.
void ApplyDpvOpenBytes(const Z4OPEN_PARM& parm);
