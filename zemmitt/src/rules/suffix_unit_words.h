#pragma once
// The street suffixes (ids 1 to 207, ALLEY ... WELLS) and the secondary unit
// designators (ids 1 to 24, APARTMENT ... UPPER) of US addresses: the text
// of a word by id, and recognisers that find the longest accepted spelling
// at the start of a text. Id 0 stands for no word. Letters are recognised
// in either case.

namespace zemmitt {

constexpr int SUFFIX_COUNT = 207;
constexpr int UNIT_DESIGNATOR_COUNT = 24;

// The long form (abbreviated 0) or the standard abbreviation of suffix id;
// null for 0 and outside 1-207.
const char* suffix_text(int id, int abbreviated);

// The id of the longest suffix spelling at the start of text (0 for none);
// length -1 means up to the terminator. With whole non-zero the id is 0
// unless the spelling covers the whole text. The matched length goes to
// matched_length when given, also when whole turned the id into 0.
int suffix_match(const char* text, int length, int whole, int* matched_length);

// The long form or the abbreviation of a unit designator; null for 0 and
// outside 1-24.
const char* unit_designator_text(int id, int abbreviated);

// As suffix_match, over the unit designators.
int unit_designator_match(const char* text, int length, int whole, int* matched_length);

// 1 for the designators that take no secondary number (BASEMENT, FRONT,
// LOBBY, LOWER, OFFICE, PENTHOUSE, REAR, SIDE, UPPER), else 0.
int unit_designator_without_number(int id);

}  // namespace zemmitt
