#pragma once
// The line builder: turns the components of an address (a stored detail
// record, the parsed input, or both) into the texts the engine returns: the
// street name with the directionals and suffix words that belong to it, the
// delivery lines and the last line. One builder serves the whole library;
// its current records, token table and truncation switch persist between
// builds, which are not re-entrant.

#include <cstddef>
#include <cstdint>

#include "lookup/engine_records.h"

namespace zemmitt {

using ::LINE_REC;


// Flag bits of LINE_REC.
constexpr std::uint8_t LINE_F1_BUILT = 0x01;
constexpr std::uint8_t LINE_F1_LEADING_ZERO = 0x02;
constexpr std::uint8_t LINE_F1_POST_AFTER_SUFFIX = 0x04;
constexpr std::uint8_t LINE_F1_POST_BEFORE_SUFFIX = 0x08;
constexpr std::uint8_t LINE_F1_SECONDARY_ORDINALS = 0x10;
constexpr std::uint8_t LINE_F1_SECONDARY_WORDS = 0x20;
constexpr std::uint8_t LINE_F1_STREET_ORDINALS = 0x40;
constexpr std::uint8_t LINE_F1_STREET_WORDS = 0x80;
constexpr std::uint8_t LINE_F2_SUFFIX_IN_NAME = 0x08;
constexpr std::uint8_t LINE_F3_INPUT_SECONDARY = 0x10;
constexpr std::uint8_t LINE_F4_JOINED_SUFFIX = 0x40;
constexpr std::uint8_t LINE_F5_REBUILD = 0x08;

// The longest street name the builder writes.
constexpr std::size_t LINE_STREET_MAX = 28;

// Makes both records current and runs the build that the parsed address's
// mode letter names: '2' the last line, '4' the delivery lines, 'D' the
// street name. Any other letter leaves the record untouched. Returns 0.
int build_address_lines(PARSED_ADDR* parsed, LINE_REC* line);

// Appends word to the text in line (one space between words) when the line
// stays within limit characters; with the truncation switch on, a word
// that does not fit whole is cut to what still fits. Returns 0 when
// appended, -1 when not (line unchanged).
int append_word(const char* word, char* line, std::size_t limit);

// The truncation switch of append_word; off when the library is loaded.
void set_line_truncation(bool on);
bool line_truncation();

// The token machinery: re-standardizing a text is clear, split, expand,
// then join into the emptied field.
enum class TokenMode { Street, Secondary };
constexpr int LINE_TOKEN_COUNT = 15;
constexpr std::size_t LINE_TOKEN_TEXT = 20;
enum class TokenKind : std::uint8_t { None, Word, Numeric };
struct LINE_TOKEN {
  TokenKind kind;
  bool closed;
  char text[LINE_TOKEN_TEXT + 1];
};

void clear_tokens();
void split_line_tokens(const char* text);
// Ordinal endings and number words on the numeric tokens, as the current
// LINE_REC's flags1 enables them for the token mode.
void expand_number_tokens();
// Joins the tokens into out (emptied first), at most limit - 1 characters;
// returns the length of the joined text.
std::size_t join_tokens(char* out, std::size_t limit);
void set_token_mode(TokenMode mode);
// Clear, split, expand and join text into out with the given join limit
// (text and out may be the same field).
void line_restandardize(const char* text, TokenMode mode, char* out, std::size_t limit);
const LINE_TOKEN* line_tokens();

// The spelled-out directional of an abbreviation (the abbreviation itself
// when it is none).
const char* directional_word(const char* abbreviation);

// The builder's current records (null before the first build).
LINE_REC* line_builder_line();
PARSED_ADDR* line_builder_parsed();

// Mode 'D' on the current LINE_REC: the street name in outstreet and the
// parts shown beside it.
void build_street_name();

// Mode '4' on the current records: line 1 by record type, units and
// secondary text spilling into lines 2 and 3.
void build_delivery_lines();
void build_street_delivery_line();
void build_military_delivery_line();
// The secondary text onto line 2 (the last step of every delivery line).
void place_secondary_text();
// Mode '2': city, state, ZIP Code and add-on; turns the truncation switch on.
void build_last_line();

}  // namespace zemmitt
