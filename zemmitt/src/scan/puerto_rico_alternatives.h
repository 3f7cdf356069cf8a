#pragma once
// The Puerto Rico rewrites of an inquiry that failed or found several
// answers: an urbanization written at the end of line 1 moved into its own
// field, the house number written after the street (or block and house
// after their keywords) moved to the front, and the urbanization of the
// input used to pick one entry of a multiple response. Line 1 and the
// urbanization before a rewrite are kept in the input alternatives' state
// (saved_line, saved_urb) so the rewrite can be undone.

#include <cstdint>

#include "lookup/engine_records.h"

namespace zemmitt {

// One word of a line: where it starts and its text (at most 25 characters).
constexpr int LINE_WORDS_MAX = 10;
constexpr std::size_t LINE_WORD_TEXT_MAX = 25;
struct LINE_WORD {
  std::int32_t pos;
  char text[84];
};

// Leading and trailing white space removed, one white-space character (the
// last of a run) kept between words, the freed tail cleared; in place.
void squeeze_blanks(char* text);

// Fills the line's word table (line_words()) and gives the index of the last
// word; always 1.
int split_line_words(const char* text, int* last);
const LINE_WORD* line_words();

// 1 when ch is a letter A-Z not among the first n characters of set.
int is_letter_outside(char ch, const char* set, int n);

// Mode 1: the generic words (URB, RES, CALLE words ...) removed from text,
// 1 (0 for an empty text). Mode 0: where an urbanization name of the ZIP
// Code begins in text, or where a generic word begins when no name is
// found; -1 none, 0 for an empty text. text is upper-cased and cleaned in
// place.
int scan_urbanization_words(char* text, int mode);

// 1 when an urbanization at the end of line 1 moved into iprurb.
int split_trailing_urbanization(ENGINE_REQ* request);

// 1 when line 1 was rewritten with the house number (or block-house) first.
int reorder_spanish_line(ENGINE_REQ* request);

// 1 when exactly one response-stack entry's urbanization matches the input
// urbanization (or line 2): it becomes iprurb and the operation is set to
// '1' for a re-run. Line 1 always ends as it was (squeezed).
int pick_urbanization_from_stack(ENGINE_REQ* request);

}  // namespace zemmitt
