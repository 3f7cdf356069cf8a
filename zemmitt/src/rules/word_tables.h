#pragma once
// The fixed word and code tables by which the scanner, the standardization
// rules and the LACSLink conversion recognise address words: the word table
// (986 words and phrases with their standard and long forms and codes), the
// street-suffix table, the two number tables, the state table, the
// last-line abbreviation table and the city-word table.
//
// Keys are upper-case texts; a lookup compares byte for byte, case
// included, and only a whole text equal to a key finds its row. A lookup
// answers the row or null (also for a null text). The word, suffix and
// number-word tables are hashed, the others searched by halves; all of them
// are constant data, complete before the first call.

#include "support/strutil.h"

namespace zemmitt {

struct WORD_TABLE_ROW {
  const char* word;       // as written in an address
  const char* standard;   // standard form (empty for C O)
  const char* long_form;  // long form
  char code;              // word class for the matching rules
  char second_code;       // sub-class, blank for none
};

struct SUFFIX_TABLE_ROW {
  const char* abbreviation;
  const char* long_form;
};

// Number words and their digits: ZERO 0 ... NINETY NINE 99, FIRST 1ST ...
// NINETY NINTH 99TH.
struct NUMBER_WORD_ROW {
  char words[16];
  char digits[5];
};

// Number texts and their words: 0 ZERO ... 20 TWENTY, 30, 40 ... 90, and
// 1ST FIRST ... 99TH NINETY NINTH.
struct NUMBER_TEXT_ROW {
  char number[5];
  char words[16];
};

struct STATE_TABLE_ROW {
  const char* name;
  const char* abbreviation;
  char flag;  // 'P' for the official names and the military codes, else blank
};

struct LAST_LINE_ABBREV_ROW {
  const char* written;  // city and state as written in a last line
  const char* city;
  const char* state;  // empty when the written form implies none
};

struct CITY_WORD_ROW {
  const char* abbreviation;
  const char* word;
};

constexpr int WORD_TABLE_ROWS = 986;
constexpr int SUFFIX_TABLE_ROWS = 203;
constexpr int NUMBER_WORD_ROWS = 199;
constexpr int NUMBER_TEXT_ROWS = 127;
constexpr int STATE_TABLE_ROWS = 263;
constexpr int LAST_LINE_ABBREV_ROWS = 92;
constexpr int CITY_WORD_ROWS = 26;

const WORD_TABLE_ROW* word_lookup(const char* text);
// By standard abbreviation: AVE gives AVENUE.
const SUFFIX_TABLE_ROW* suffix_abbrev_lookup(const char* text);
// Number words to digits: TWENTY FIRST gives 21ST.
const NUMBER_WORD_ROW* number_word_lookup(const char* text);
const STATE_TABLE_ROW* state_name_lookup(const char* text);
const LAST_LINE_ABBREV_ROW* last_line_abbrev_lookup(const char* text);
// Number texts to words: 21ST gives TWENTY FIRST; of the cardinals only 0 to
// 20 and the tens are keys.
const NUMBER_TEXT_ROW* number_to_words(const char* text);
const CITY_WORD_ROW* city_word_lookup(const char* text);

// Looks up the word of each entry, up to 15 and up to the first entry with
// an empty word: a word of the word table gets the row's standard and long
// forms and its two codes; any other word gets code '8' and keeps the rest.
// Returns 0.
int lookup_word_forms(WORD_ENTRY* entries);

}  // namespace zemmitt
