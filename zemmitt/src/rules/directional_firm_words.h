#pragma once
// Two vocabularies of the address scanner and the standardization rules:
// the eight directionals (ids 1 to 8, NORTH ... SOUTHWEST) and the business
// words of firm names (ids 1 to 126, ADMINISTRATION ... YOUTH). For each,
// the text of a word by id and a recogniser of the longest form at the
// start of a text. Id 0 stands for no word.
//
// Directionals are recognised in either case, in their long and short forms
// only. Firm words are recognised in upper case only (a lower-case letter
// ends the word), in their long and short forms and their variants; DOCTOR
// also as M D and PH D with any number of blanks or tabs before the D.

namespace zemmitt {

constexpr int DIRECTIONAL_COUNT = 8;
constexpr int FIRM_WORD_COUNT = 126;

// The short form (short_form non-zero) or the long form of directional id;
// null for 0 and outside 1-8.
const char* directional_text(int id, int short_form);

// The id of the longest directional at the start of text, or 0. length is
// the number of characters to consider; negative means up to the
// terminator. With whole non-zero the id is 0 unless the form covers all of
// them. matched_length, when given, receives the length of the longest form
// found, also when whole turned the id into 0.
int directional_match(const char* text, int length, int whole, int* matched_length);

// As directional_text for firm words; null for 0 and outside 1-126.
const char* firm_word_text(int id, int short_form);

// As directional_match for firm words.
int firm_word_match(const char* text, int length, int whole, int* matched_length);

}  // namespace zemmitt
