#pragma once
// What the PO Box and rural-route files of an open directory must hold, as
// far as their indexes tell: every ZIP Code's entry points inside its data
// file at a record of that ZIP Code which the entry's length holds (for a
// rural-route record: its route table and each route's box entries too),
// and every SCF block lies inside the file. Read once the loader has read
// the files.

#include <string>

// The first thing that breaks pob.bin or rrt.bin; empty when none does.
std::string PoBoxDataProblem();
std::string RuralRouteDataProblem();
