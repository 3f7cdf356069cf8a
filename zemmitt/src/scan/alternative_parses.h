#pragma once
// The alternative-parse retries: after the record scan has run on the parse
// as the standardization pass left it, other readings of the same input are
// tried, each a retry that changes the parsed address and scans again. The
// retries sit in a table of ten positions (0 and 9 empty), tried from the
// highest position down until one of them yields a single or default
// answer:
//   8 an ordinal ending written as a word of its own (5 TH AVE);
//   7 a street name written as a fraction and a suffix (12 1/2 ST);
//   6 the street name extended over components split off it;
//   5 the primary number taken from the pre-directional or the first word;
//   4 Puerto Rico: trailing words of the street name as the primary number;
//   3 trailing words of the street name as secondary text;
//   2 the unit designator and number from the secondary line;
//   1 a high-rise alias through the cross-reference file.
// A retry answers 0 when it does not apply (nothing changed), 1 when it
// applied without success (the driver puts the parse and the context back)
// and 2 on success (its parse and scan result stand).

#include <cstdint>

#include "lookup/engine_records.h"

namespace zemmitt {

constexpr std::uint32_t ALTERNATIVE_PARSE_POSITIONS = 10;

// Tries the retries from position first down to 1; first of 10 or more (the
// inquiry passes -1) means all of them, from 9 down, while a first below 10
// runs that one retry alone. After a success at a position other than 1,
// retry 1 runs once more on the new result. When retries applied without
// success the address is scanned again, so that the candidate slots and the
// response stack belong to the restored parse. 1 on success, else 0 (also
// for a missing parse or context).
int try_alternative_parses(std::uint32_t first, PARSED_ADDR* parsed, MATCH_CTX* match);

}  // namespace zemmitt
