#pragma once
// The ZIP+4 detail record an address inquiry leaves in entry 0 of the
// response stack: first the fields of the block, then the ranges, add-ons,
// LACSLink status and finance number of the engine's detail text.

#include <string_view>

#include "z4/z4.h"

namespace quorbit {

// Separator of the items of the engine's detail text.
inline constexpr char kDetailItemSeparator = '\x19';

// The code of a detail item name, 0 to 28; 29 for a name not known. The
// search begins at code from (and goes round).
int LookupDetailFieldCode(std::string_view name, int from = 0);
inline constexpr int kUnknownDetailField = 29;

// Fills stack entry 0 from the block and the detail text.
void ApplyDetailData(ZIP4_PARM& parm, std::string_view detail);

}  // namespace quorbit
