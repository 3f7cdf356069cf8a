#pragma once
// Firm and secondary names compared word by word and through their usual
// abbreviations: ACME MANUFACTURING CO meets ACME MFG. Noise words (THE,
// AND, MR ...) carry no meaning and are dropped; a trailing business word
// (INC, CO, CORP ...) is dropped while another word remains.

namespace zemmitt {

// Two firm names are taken for the same firm at this similarity or more.
constexpr int FIRM_SIMILAR_MIN = 65;

// The similarity of the record's name record_name and the input's name
// input_name, 0 to 100; only names that the character similarity finds
// identical give 100. A word longer than 64 characters gives 0. Null texts
// count as empty.
int firm_name_similarity(const char* record_name, const char* input_name);

// 1 when firm_name_similarity of a and b is FIRM_SIMILAR_MIN or more.
int firm_names_match(const char* a, const char* b);

// 1 when the first length characters of text are a noise word; a negative
// length means the whole text. A null or empty text is no noise word.
int is_noise_word(const char* text, int length);

}  // namespace zemmitt
