#pragma once
// The standardization pass: turns the address lines of a parsed address
// into its components (primary number, street name, directionals, suffixes,
// units, route, box), the secondary line, line 3 and the search keys, and
// prepares its last line (ZIP Code, city, state, urbanization) for the
// city-state search. One pass runs at a time: its word lists are
// process-wide.

#include "lookup/engine_records.h"
#include "rules/token_list.h"

namespace zemmitt {

constexpr int ALTERNATIVE_CITY_MAX = 14;

// Runs by parsed->mode: '1' and '3' the delivery lines, '2' the delivery
// lines and the last line, '4' the last line; any other mode nothing.
void standardize_address(PARSED_ADDR* parsed);

// The delivery-line pass.
void standardize_delivery_lines(PARSED_ADDR* parsed);
// The scratch parse in which the pass re-parses line 1 joined with line 3;
// it keeps the last re-parse until the next one.
PARSED_ADDR* joined_lines_scratch();
// Re-parse of line 1 joined with line 3 into the scratch block.
void check_joined_lines(PARSED_ADDR* scratch, PARSED_ADDR* parsed);
void reparse_joined_lines(PARSED_ADDR* scratch, PARSED_ADDR* parsed, const char* first, const char* second);
void build_street_key(PARSED_ADDR* parsed);
void build_number_key(PARSED_ADDR* parsed);
int street_is_compass_word(const PARSED_ADDR* parsed);

// The last-line pass.
void standardize_last_line(PARSED_ADDR* parsed);
// 1 when text has a ZIP Code form (5 digits, 9 to 12 digits, or 5 digits,
// '-' and digits), recording it unless a ZIP Code was found already.
int parse_zip_text(PARSED_ADDR* parsed, const char* text);
void zip_from_city_words(TOKEN_REC* list, PARSED_ADDR* parsed);
void lookup_state_text(PARSED_ADDR* parsed);
void state_from_city_words(TOKEN_REC* list, PARSED_ADDR* parsed);
void city_alternatives(TOKEN_REC* list, PARSED_ADDR* parsed);
void rebuild_city(TOKEN_REC* list, PARSED_ADDR* parsed);
void normalize_urbanization(PARSED_ADDR* parsed);

}  // namespace zemmitt
