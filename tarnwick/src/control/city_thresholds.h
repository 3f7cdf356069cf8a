#pragma once
// The least quality a city match must reach, by how well it agrees with the
// ZIP Code (the column) and by the kind of state candidate it was found for
// (the row). 255 and 101 put a match out of reach.

#include <cstdint>

struct CityMatch;
struct StateCandidate;

// Column 10 without a ZIP Code; 9 when the mismatched prefix digits and an
// unpinned suffix come to two or more; else 0 for full agreement up to 5
// for none.
int CityThresholdColumn(const CityMatch& match, bool hasZip);
// Rows 0 and 1 for a state read from the text, 2 to 4 for one the ZIP Code
// prefix stands for; cityStart and zipPosition are input positions.
int CityThresholdRow(const StateCandidate& state, int cityStart, int zipPosition);
// The table's value; 255 outside it.
int CityThreshold(int row, int column);
