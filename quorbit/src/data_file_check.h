#pragma once
// The data files every address inquiry needs, asked of the engine once the
// bridge is open: the engine reads each file's date, so a file it cannot
// read is named before the first inquiry fails on it.

#include "open_config.h"

namespace quorbit {

// Asks the first batch task for the date of each data file an inquiry
// needs (Address.cas, ELot.cas, DPV.cas, LACSLink.cas, SuiteLink.cas, the
// RDI files).
// Every file the engine cannot read gets a line on the standard error
// stream; the first of them is recorded as {its file code, the engine's
// code}. True when every file was read.
bool CheckInquiryDataFiles(OpenError& error);

}  // namespace quorbit
