#pragma once
// The cross-reference inquiry (z4xrfinq): the address ranges that carry
// one ZIP+4, listed on the caller's lookup interface and shown ten to a
// page of the response stack; and the scroll inquiry (z4scroll): the next
// page of whichever list the last cross-reference or address inquiry left
// on the interface.
//
// The ZIP+4 comes from iadl1 as "12345-6789" or "123456789", or, with
// iadl1 empty, from zipc (one to five digits) and addon (up to four digits,
// empty for 0000); a ZIP Code of zeros, a part that is not all digits or a
// text of another length is refused (1, nothing written). The accepted
// code goes back into zipc and addon ("%05d", "%04d") before the lookup.
// Answers: 0 a page was written; 1 a refused code, no lookup interface or a
// failure; 2 the library is closed, a directory reload does not end or no
// directory is loaded; 4 no range carries the code (also while the
// directory's ZIP+4 cross-reference is switched off); 21 the directory has
// no data for the code. The scroll inquiry answers 0 (also when nothing is
// left), 1 or 2.
//
// Cross-reference inquiries run one at a time in the process and are
// counted among the running inquiries for their whole run, so that a close
// waits for them.

#include <cstdint>
#include <optional>

#include "tarnwick/tarnwick.h"

inline constexpr int kCrossReferenceListed = 0;
inline constexpr int kCrossReferenceRefused = 1;
inline constexpr int kCrossReferenceNotOpen = 2;
inline constexpr int kCrossReferenceNoRecord = 4;
inline constexpr int kCrossReferenceNoData = 21;

// ZIP Code × 10,000 + add-on as the block asks for it; none when refused.
std::optional<std::uint32_t> CrossReferenceCode(const ZIP4_PARM& parm);

// The exports' bodies.
int CrossReferenceInquiry(ZIP4_PARM& parm);
int ScrollInquiry(ZIP4_PARM& parm);
