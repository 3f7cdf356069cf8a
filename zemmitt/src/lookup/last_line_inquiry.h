#pragma once
// The last-line inquiry: a city, a state and a ZIP Code, any of them
// missing or wrong, made into one postal last line "CITY ST ZIPCD". The
// three are checked against each other; a city and state without a ZIP
// Code get the city's default ZIP Code from the default-ZIP files; a ZIP
// Code alone gets its city and state; a city name that is not a mailing
// name becomes the ZIP Code's preferred last-line name.

#include <cstddef>

#include "z4/z4.h"

namespace zemmitt {

// The room z4lline's caller gives for the last line (39 characters and the
// terminator are written at most).
constexpr std::size_t LAST_LINE_OUT_SIZE = 40;

// z4lline without the library's lock: 0 with the last line in out (and the
// block's dctya and zipc set from it), 1 for a null block or when no last
// line can be made (out unchanged). Works through the lookups of the open
// library; when it is not open every lookup fails and the answer is 1.
int last_line_inquiry(ZIP4_PARM* parm, char* out);

// The default ZIP Code of a city of a state from the default-ZIP files into
// zip (6 bytes); 0 found, 1 not (zip left empty). city is the city's name
// as the city-state file holds it.
int default_zip_lookup(const char* city, const char* state, char* zip);

}  // namespace zemmitt
