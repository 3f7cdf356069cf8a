#pragma once
// The cross-reference inquiry: the NCOALink records filed under one ZIP+4,
// ten response stack entries a page, z4xrfinq starting a lookup and
// z4scroll paging on through the calling thread's list.

#include <cstdint>
#include <optional>

#include "z4/z4.h"

namespace quorbit {

// Records a page holds.
inline constexpr int kReverseNinePageSize = 10;

// The ZIP+4 key of a block (ZIP Code x 10000 + add-on): from iadl1 as
// "ZIP-ADDON" (ten characters, one to five nonzero digits before the
// hyphen) or nine digits, else from zipc and addon. Nothing when the key
// is refused.
std::optional<std::int64_t> ResolveReverseNineKey(const ZIP4_PARM& parm);

// The common body: resolves the key, writes zipc and addon and fills one
// page, the first of a new lookup or (continuing) the next of the thread's
// lookup. 1 when the key is refused or a failure interrupted the work.
int RunReverseNineInquiry(ZIP4_PARM* parm, bool continuing);

}  // namespace quorbit
