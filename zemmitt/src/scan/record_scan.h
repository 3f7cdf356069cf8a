#pragma once
// The record scan: for each finance number of the match context and each
// search pattern, the address-file records of the pattern's key are read
// one by one and evaluated; the outcome classification then settles the
// result state, and the pattern that found the answer rewrites the parse
// once more. A z4abort from another thread ends the scan at the next
// record with result 21 and an empty response stack; every further scan
// of the same request ends the same way, so the abort ends the inquiry.

#include <cstdint>

#include "lookup/engine_records.h"

namespace zemmitt {

// Scans for parsed in match; always 0. The result is in match (retcc,
// pattern, slots, respn) and in parsed (the winning pattern's rewrite).
std::int32_t scan_address_records(PARSED_ADDR* parsed, MATCH_CTX* match);

// An abort ends the scans of the request it reached: every later scan
// gives result 21 at once until the next request clears the mark.
void clear_scan_abort();
bool scan_was_aborted();

// The patterns over all finance numbers, then the classification; 1 when
// the result state is above 21.
int scan_patterns();

// full 1 at the start of a scan, 0 before each further finance number.
void reset_scan(int full);

// 0 when a record of the current key range is in the record buffer, 1 when
// the range or the file is exhausted.
int read_next_record();

// The records of a route or military address with number keys 00 ... and
// FF ... (pattern 4).
void scan_route_records();

// 1 while further patterns are to be tried.
int pattern_scan_continues();

}  // namespace zemmitt
