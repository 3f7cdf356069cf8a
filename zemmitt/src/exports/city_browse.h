#pragma once
// The city browse: the city-state entries of the ZIP Codes in ZIP Code
// order, one CITY_REC per entry with a facility code, starting at a given
// ZIP Code ('G') and going on from the last one delivered ('N'). The state
// of the browse lives for the process.

#include "z4/z4.h"

namespace zemmitt {

// 'G' first entry at or after zip, 'N' the next entry. 0 delivered, 1 no
// more entries (the browse ends until the next 'G'), 2 the engine is not
// open.
int city_browse_step(int letter, const char* zip, CITY_REC* out);
// Forgets the browse, as a fresh process has none: the next 'N' answers 1
// until a 'G'.
void city_browse_reset();

}  // namespace zemmitt
