#pragma once
// The small steps that finish an inquiry's result: the output turned back
// into the input, an add-on shared by several records resolved to one of
// them, the test for a cross-reference re-coding, an empty add-on dropped,
// the footnotes copied, the match-level letter, and the input lines kept
// for a unique or military ZIP Code without a matched record.

#include "lookup/engine_records.h"

namespace zemmitt {

// The output becomes the input again (result 21, no footnotes, ten empty
// candidate slots). Returns 1.
int reset_to_input();
// A result record whose add-on several records share: the cross-reference
// list of its ZIP+4 is re-standardized entry by entry ('S') and the one
// entry that holds the input's number is chosen (31 with footnotes N, P,
// S), or none can be told apart (22 with footnote I). 1 when it set a
// result, 0 when the block holds what the last nested request left.
int resolve_shared_addon();
// 1 when a unique ZIP Code's result is to be re-coded through the
// cross-reference file: a made-up record, or a listed input add-on that
// differs from the record's.
int xref_recode_needed(const MATCH_CTX* match, const ENGINE_REQ* request);
// An add-on "0000" and a last line ending in "-0000" lose it. Returns 0.
int drop_zero_addon(ENGINE_REQ* request);
// Decides the footnotes and copies the 32 letters into the request.
int copy_footnotes();
// The match-level letter (mlevl) of the result.
void set_match_level();
// A unique or military ZIP Code without a matched record keeps the input
// lines as its output lines.
void keep_unmatched_lines();

}  // namespace zemmitt
