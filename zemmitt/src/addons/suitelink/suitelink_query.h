#pragma once
// SuiteLink applied to a finished address inquiry: the suite the SuiteLink
// data gives a firm at a building matched only to its default record, asked
// for and, when found, added to the address line of a second inquiry whose
// result replaces the caller's.

#include <cstddef>

#include "z4/z4.h"

namespace zemmitt {

// The bytes of a ZIP4_PARM the library reads and writes; the rest of the
// caller's block belongs to other libraries and may not be there at all.
inline constexpr std::size_t kInquiryBlockUsed = 3096;

// -1 when parm is null, the library is not open or SuiteLink is unusable;
// 0 when the block does not qualify (no firm line, not a default match,
// footnote X, a firm, general-delivery, PO Box or route record) or no suite
// was found ("00" in stelnkfoot); 1 when the inquiry was run again with the
// suite and its result, marked "A ", replaced the block.
int slnk_apply_to_inquiry(ZIP4_PARM* parm);

}  // namespace zemmitt
