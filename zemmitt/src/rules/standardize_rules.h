#pragma once
// The rules of the standardization pass, each working on a word list and
// the parsed address, and the flag bits of PARSED_ADDR they set. The pass
// (standardize.h) runs them in a fixed order.

#include <cstddef>
#include <cstdint>

#include "lookup/engine_records.h"
#include "rules/token_list.h"

namespace zemmitt {

// have
constexpr std::uint8_t HAVE_SECOND_LINE = 0x01;
constexpr std::uint8_t HAVE_STATE = 0x02;
constexpr std::uint8_t HAVE_CITY = 0x04;
constexpr std::uint8_t HAVE_ZIP = 0x08;
constexpr std::uint8_t HAVE_ROUTE = 0x10;
constexpr std::uint8_t HAVE_SECONDARY = 0x20;
constexpr std::uint8_t HAVE_STREET = 0x40;
constexpr std::uint8_t HAVE_PRIMARY = 0x80;
// have2
constexpr std::uint8_t HAVE2_LINE3 = 0x80;
// dlvkind
constexpr std::uint8_t DELIVERY_GENERAL = 0x01;
constexpr std::uint8_t DELIVERY_PO_BOX = 0x04;
constexpr std::uint8_t DELIVERY_ROUTE = 0x10;
// options
constexpr std::uint8_t OPTION_SEARCH_LINES = 0x01;
constexpr std::uint8_t OPTION_STREET_STAYS = 0x20;
constexpr std::uint8_t OPTION_KEEP_TRAILING = 0x40;
constexpr std::uint8_t OPTION_MILITARY = 0x80;

// Ordinals, number phrases, fractions and the primary number.
void mark_ordinals(TOKEN_REC* list, PARSED_ADDR* parsed);
void split_fractions(TOKEN_REC* list);
void build_primary_number(TOKEN_REC* list, PARSED_ADDR* parsed);
// The index of the first character outside '0'-'9', or -1 for all digits.
int first_non_digit(const char* text);
// Cleans a number field of size bytes in place.
void clean_number_text(char* field, std::size_t size);
void take_number_words(TOKEN_REC* list, int start, PARSED_ADDR* parsed, char* dest, std::size_t size,
                       std::uint8_t bit);
void take_primary_number(TOKEN_REC* list, int start, PARSED_ADDR* parsed);
void take_secondary_number(TOKEN_REC* list, int start, PARSED_ADDR* parsed);

// Rural routes, highway contracts, PO boxes and general delivery.
void rural_route_from_r(TOKEN_REC* list, PARSED_ADDR* parsed);
void general_delivery_rule(TOKEN_REC* list, PARSED_ADDR* parsed);
void po_box_rule(TOKEN_REC* list, PARSED_ADDR* parsed);
void hc_after_unit_rule(TOKEN_REC* list, PARSED_ADDR* parsed);
void route_number_rule(TOKEN_REC* list, PARSED_ADDR* parsed);
void general_delivery_box_rule(TOKEN_REC* list, PARSED_ADDR* parsed);
void box_number_rule(TOKEN_REC* list, PARSED_ADDR* parsed);
void route_box_number_rule(TOKEN_REC* list, PARSED_ADDR* parsed);
int is_delivery_line(const TOKEN_REC* list);
int is_unit_line(const TOKEN_REC* list);

// Street-name words.
void highway_rule(TOKEN_REC* list);
void suffix_before_name_rule(TOKEN_REC* list);
void fill_name_gap(TOKEN_REC* list);
void choose_name_word(TOKEN_REC* list);
void join_compass_letters(TOKEN_REC* list);
void limit_suffix_words(TOKEN_REC* list);
void extract_directionals_and_suffixes(TOKEN_REC* list, PARSED_ADDR* parsed);
void expand_leading_abbreviation(TOKEN_REC* list);

// Unit designators and secondary numbers.
void find_unit_designator(TOKEN_REC* list, PARSED_ADDR* parsed);
void floor_number_rule(TOKEN_REC* list, PARSED_ADDR* parsed);
void trailing_secondary_rule(TOKEN_REC* list, PARSED_ADDR* parsed);
void split_unit_from_secondary(PARSED_ADDR* parsed);
void line3_unit_rule(TOKEN_REC* list, PARSED_ADDR* parsed);
void line3_leading_number_rule(TOKEN_REC* list, PARSED_ADDR* parsed);
void line3_unit_at_end_rule(TOKEN_REC* list, PARSED_ADDR* parsed);
int mark_unit_word(TOKEN_REC* list, int index, int skip, int current);
void revert_to_name_word(TOKEN_REC* list, int index);

}  // namespace zemmitt
