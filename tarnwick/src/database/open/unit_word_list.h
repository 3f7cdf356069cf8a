#pragma once
// The words that stand for a box, a route or a secondary unit when they
// begin a line, and the Puerto Rico state number of the open directory.
// Both are filled before the first lookup and only read by lookups.

#include <cstdint>
#include <string>
#include <vector>

// Fills the list, in its fixed order, unless it is filled; under the
// list's own lock.
void FillUnitWordList();
// The filled list (empty before FillUnitWordList).
const std::vector<std::string>& UnitWordList();

// The state number of SCF 006 as the open directory records it: the
// information byte at the offset of its last kind entry; -1 when the
// directory gives SCF 006 no kind entry.
void RecordPuertoRicoStateNumber();
// The number recorded by the latest open; -1 before any.
std::int32_t PuertoRicoStateNumber();
