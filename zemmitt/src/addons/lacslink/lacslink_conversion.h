#pragma once
// The LACSLink conversion of an address inquiry: an address that qualifies
// (not matched, matched to a record marked for LACSLink, or a default on a
// rural route or highway contract) is keyed by its ZIP Code and delivery
// line, the key is looked up in the LACSLink hash tables, the new address's
// delivery point code is turned into its ZIP+4 records, one becomes the
// inquiry's match with the hint (a fraction, a letter, a designator or a
// secondary number) attached, and the inquiry is standardized again on it.
// The outcome becomes the request's LACSLink return code and indicator.

#include "lookup/engine_records.h"

namespace zemmitt {

// Runs the conversion on the current inquiry: 0 when it ran (the return
// code and indicator are set), -1 when the engine is closed or unavailable
// or the address does not qualify (the indicator is then a blank).
int llk_lookup(PARSED_ADDR* parsed, ENGINE_REQ* request, MATCH_CTX* match);

// The delivery line with its unit designator marked: the last " D " (D the
// designator, at most 4 characters) that starts after the first character
// and ends before the last one becomes " # ". Written into out (65 bytes).
void llk_mark_line(const char* line, const char* designator, char* out);

}  // namespace zemmitt
