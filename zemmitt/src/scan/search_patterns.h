#pragma once
// The search patterns of the record scan: each one a reading of the parsed
// address (a directional joined to the street name, a suffix split off it
// ...) with the address key that follows from it, tried in the order of
// the pattern table. A handler takes a mode and the scan word:
//   'P' prepare: rewrite cur_addr, set the key and the verdict; non-zero
//       when the pattern applies;
//   'R' non-zero when 'P' rewrites the parse (the scan then restores it);
//   'M' re-apply the rewrite for the pattern that found the answer.

#include <cstdint>

namespace zemmitt {

using PatternHandler = int (*)(int mode, std::int32_t* scan_word);

struct PATTERN_REC {
  std::int32_t id;
  PatternHandler handler;  // null: a pattern of the table whose reading the scan does not try
};

constexpr std::int32_t PATTERN_NONE = 255;
constexpr std::int32_t PATTERN_ROUTE_SCAN = 4;
constexpr std::int32_t PATTERN_CITY_DEFAULT = 7;
constexpr std::int32_t PATTERN_TABLE_END = 238;
constexpr int PATTERN_TABLE_ROWS = 27;  // 26 patterns and the end

// The table in trial order, ending with PATTERN_TABLE_END.
const PATTERN_REC* pattern_table();

int pattern_as_parsed(int mode, std::int32_t* scan_word);                // 0
int pattern_secondary_line_keys(int mode, std::int32_t* scan_word);      // 1
int pattern_whole_line_keys(int mode, std::int32_t* scan_word);          // 2
int pattern_directional_name_suffix(int mode, std::int32_t* scan_word);  // 22
int pattern_suffix_into_name(int mode, std::int32_t* scan_word);         // 34
int pattern_predirectional_as_name(int mode, std::int32_t* scan_word);   // 38
int pattern_directional_in_name(int mode, std::int32_t* scan_word);      // 9
int pattern_directional_joined(int mode, std::int32_t* scan_word);       // 17
int pattern_second_predirectional(int mode, std::int32_t* scan_word);    // 23
int pattern_suffix_in_name(int mode, std::int32_t* scan_word);           // 19
int pattern_fraction_into_name(int mode, std::int32_t* scan_word);       // 53

// The secondary-unit patterns.
int pattern_trailing_bare_unit(int mode, std::int32_t* scan_word);       // 20
int pattern_suffix_then_bare_unit(int mode, std::int32_t* scan_word);    // 52
int pattern_trailing_unit_number(int mode, std::int32_t* scan_word);     // 37
int pattern_swap_units(int mode, std::int32_t* scan_word);               // 32
int pattern_split_primary_number(int mode, std::int32_t* scan_word);     // 25
int pattern_last_word_to_secondary(int mode, std::int32_t* scan_word);   // 41
int pattern_trailing_unit_word(int mode, std::int32_t* scan_word);       // 40
int pattern_unit_inside_name(int mode, std::int32_t* scan_word);         // 8
int pattern_leading_unit(int mode, std::int32_t* scan_word);             // 35
int pattern_unit_prefix_in_number(int mode, std::int32_t* scan_word);    // 51

// The Puerto Rico, numbered-street, road and joined-line patterns.
int pattern_line_c_parse(int mode, std::int32_t* scan_word);               // 33
int pattern_spanish_street_forms(int mode, std::int32_t* scan_word);       // 18
int pattern_number_absorbs_name(int mode, std::int32_t* scan_word);        // 36
int pattern_numbered_street_secondary(int mode, std::int32_t* scan_word);  // 39
int pattern_road_directional(int mode, std::int32_t* scan_word);           // 50

// The finishing steps the handlers share: the name key of ppnam (and the
// number key of ppnum) into the parse and the address key.
void pattern_set_name_key();
void pattern_set_both_keys();

}  // namespace zemmitt
