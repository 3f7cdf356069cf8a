#pragma once
// The stage cases of the seeded sample through three engines: libTolvane.so
// on the sample's Address.cas, libZemmitt.so on its AMS files and
// libtarnwick.so on its directory tree, the same cases on each, without DPV
// data; prints a table per engine of the share of
// right ZIP+4, 5-digit ZIP and delivery-line answers per perturbation, with
// the count of wrong ZIP+4 codes given.

#include <string>

namespace addressroad {

// perKind: cases of each perturbation. tolvaneLibrary: the library file to
// open. Returns the count of wrong ZIP+4 codes of the engines together.
int RunSampleStage(std::size_t perKind, const std::string& tolvaneLibrary, bool showWrong);

}  // namespace addressroad
