#pragma once
// The word lists of the standardization pass: one TOKEN_REC per word of an
// address line, 15 to a list, with the operations every rule relies on:
// cleaning a line, cutting it into words, classifying the words with the
// word table, writing the surviving words back into a field and collecting
// the words that no field took.
//
// The lists, the line kind, the route kind and the Puerto Rico flag are
// process-wide storage of the pass (one pass runs at a time).

#include <cstddef>

#include "lookup/engine_records.h"

namespace zemmitt {

constexpr std::size_t TOKEN_TEXT_SIZE = 51;
constexpr int TOKEN_LIST_SLOTS = 15;
// A list's storage has one slot more that is never written, so the slot
// after the fifteenth always reads as empty.
constexpr int TOKEN_LIST_STORAGE = TOKEN_LIST_SLOTS + 1;

struct TOKEN_REC {
  char cls;     // word class; NUL an empty slot (the end of the list)
  char kind;    // NUL, '1' long form, '2' one-letter compass word, 'S' ordinal or number phrase
  char closed;  // '1' a separator followed the word, '0' glued to the next
  char mark;    // NUL, 'A' absorbed, 'X' dropped, 'M' military, '0' designator candidate, '3' designator taken
  char flag;    // dictionary sub-class
  char orig[TOKEN_TEXT_SIZE];
  char text[TOKEN_TEXT_SIZE];
  char longtext[TOKEN_TEXT_SIZE];
};

// Word classes.
constexpr char CLS_EMPTY = '\0';
constexpr char CLS_CONSUMED = '0';
constexpr char CLS_COMPASS = '1';
constexpr char CLS_DIAGONAL = '2';
constexpr char CLS_DESIGNATOR = '3';
constexpr char CLS_SUFFIX = '4';
constexpr char CLS_PO_BOX = '5';
constexpr char CLS_RURAL_ROUTE = '6';
constexpr char CLS_HIGHWAY = '7';
constexpr char CLS_NAME = '8';
constexpr char CLS_NUMBER = '9';
constexpr char CLS_NUMBER_SIGN = '#';
constexpr char CLS_HWY_CONTRACT = 'A';
constexpr char CLS_SHIP = 'B';
constexpr char CLS_BOX = 'D';
constexpr char CLS_FIRST_WORD_PHRASE = 'E';

// Line kinds.
constexpr int LINE_KIND_DELIVERY = 1;
constexpr int LINE_KIND_SECOND = 2;
constexpr int LINE_KIND_THIRD = 4;

// The pass's process-wide storage.
struct StandardizeLists {
  TOKEN_REC storage[4][TOKEN_LIST_STORAGE];  // lines 1, 2, 3 and the joined-line re-parse
  TOKEN_REC* line1;
  TOKEN_REC* line2;
  TOKEN_REC* line3;
  int line_kind;
  char route_kind;   // 'H' for a highway contract, else NUL
  bool puerto_rico;  // set by the inquiry when the state is PR
};
StandardizeLists& standardize_lists();

// The word at index i, or an empty word for an index outside the list.
const TOKEN_REC& token_at(const TOKEN_REC* list, int i);

inline bool token_live(const TOKEN_REC& w) { return w.cls != CLS_EMPTY && w.cls != CLS_CONSUMED; }
inline bool token_closed(const TOKEN_REC& w) { return w.closed == '1'; }
inline void consume_token(TOKEN_REC& w) { w.cls = CLS_CONSUMED; }
// Consumes the word and marks it dropped (its text goes to the leftover).
void drop_token(TOKEN_REC& w);
bool token_text_is(const TOKEN_REC& w, const char* text);
bool token_long_is(const TOKEN_REC& w, const char* text);
// The word takes its long text as its text.
void use_long_text(TOKEN_REC& w);
// The word becomes a name word with its long text.
void to_name_word_long(TOKEN_REC& w);
// Whether the word at i is an ordinal ending (TH, ST, ND, RD) glued to the
// number before it, as the ST of 1ST: such an ending belongs to its number
// and is never a word of its own.
bool glued_ordinal_ending(const TOKEN_REC* list, int i);
// The number of live words.
int count_live_tokens(const TOKEN_REC* list);
// The index of the next live word after i, or -1.
int next_live_token(const TOKEN_REC* list, int i);

void clear_token_list(TOKEN_REC* list);
// Cleans text in place (upper case, odd characters to blanks, trailing
// white space removed); returns the new length.
int normalize_line(char* text);
// Appends the words of text to the first empty slots of list, with the
// character classes of the current line kind. A '/' of a fraction is
// written into text.
void tokenize_line(TOKEN_REC* list, char* text);
void classify_words(TOKEN_REC* list, PARSED_ADDR* parsed);
// Appends the live words to dest within size bytes; mode 'U', 'N', 'V' or
// 'S' chooses between text and long text.
void assemble_text(char mode, TOKEN_REC* list, char* dest, std::size_t size);
// Drops the remaining live words and appends the texts of all dropped words
// to leftover (at most 128 characters).
void collect_leftover_words(TOKEN_REC* list, char* leftover);
// When to is empty, moves the live words of from into it; returns the count.
int move_words_to_list(TOKEN_REC* from, TOKEN_REC* to);

}  // namespace zemmitt
