#pragma once
// The output record of a batch task written back into the caller's block:
// delivery lines, city, state, ZIP Code and add-on, the parsed parts, the
// return code, the footnote letters, the DPV, LACSLink, SuiteLink,
// residential and geocode results, and the detail record of entry 0.

#include <string_view>

#include "z4/z4.h"

namespace quorbit {

// Reads the record's fields in the order of the output field list the task
// was set up with (listHasGeocode: the list carries the three geocode
// fields) and stores them into parm. The geocode values are stored only
// when the block asks for them and the list has them. 0, or 1 when a
// failure interrupted the work (the fields written so far stay).
int ParseOutputRecord(ZIP4_PARM& parm, std::string_view record, bool listHasGeocode);

}  // namespace quorbit
