#pragma once
// The data files every address inquiry needs, asked of the engine once the
// bridge is open: the engine reads each file's date, so a file it cannot
// read is named before the first inquiry fails on it.

#include "open_config.h"

namespace quorbit {

// Asks the first batch task for the date of each data file an inquiry
// needs (Address.cas, ELot.cas, DPV.cas, LACSLink.cas, SuiteLink.cas, the
// RDI files).
// The first file the engine cannot read is recorded as {its file code, the
// engine's code} for the caller's last error; nothing is written to the
// host's standard streams. True when every file was read.
bool CheckInquiryDataFiles(OpenError& error);

}  // namespace quorbit
