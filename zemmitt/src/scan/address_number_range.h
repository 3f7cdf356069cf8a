#pragma once
// Whether an address number lies in the range of a ZIP+4 record, and the
// number rewritten in the form the range uses.
//
// Address numbers mix letters, fractions, hyphens and significant leading
// zeros ('12-34', '123A', 'A12', '12 1/2', '0123'), so each text is split
// into typed parts that are compared one by one. The record evaluation, the
// ZIP+4 resolution and the military alternative fill a RANGE_TEST block and
// call test_number_in_range.

#include <cstdint>

#include "zemmitt/zemmitt.h"

namespace zemmitt {

constexpr int RANGE_FIELD_SIZE = Z4_RANGE_FIELD_SIZE;  // 11 characters and terminator

using ::RANGE_TEST;


constexpr int NUMBER_PARTS_MAX = 10;
constexpr int NUMBER_PART_DIGITS = 10;

// Part kinds.
constexpr char PART_LETTER = 'A';  // one letter, period or hyphen
constexpr char PART_FRACTION = 'F';
constexpr char PART_ZEROS = '0';  // leading zeros split off a number
constexpr char PART_NUMBER = 'N';

struct NUMBER_PART {
  std::int16_t len;    // characters of the part in the text
  std::int16_t start;  // its position in the text
  char kind;
  char text[11];         // number: its value in 10 digits; fraction: its 3 characters;
                         // letter: the character; zeros: the zeros
  char pct[2];           // fraction in hundredths, 2 digits
  char ishyph;           // 'Y' for a hyphen part
  std::int16_t hyphpos;  // digits before the first hyphen inside a number
  std::int16_t nhyphin;  // hyphens inside the number
};

struct NUMBER_PARTS {
  std::int16_t nfrac;
  std::int16_t nparts;
  std::int16_t nhyph;  // hyphen parts and hyphens inside numbers
  char parity;         // 'A' without numeric part, else 'O' or 'E' by the last digit of the last number
  std::int16_t haszero;
  std::int16_t zeroidx;
  NUMBER_PART parts[NUMBER_PARTS_MAX];
};

// No part in which the ends of a range differ.
constexpr int NO_DIFFERING_PART = -1;

// Tests block->number against block->low and block->high: 0 when it lies in
// the range (block->number then holds it in the range's form), -1 below, 1
// above, -2 when it cannot be compared. Sets mark, hyphmix, zeromix and may
// set hyphinside. Keeps no state between calls.
int test_number_in_range(RANGE_TEST* block);

// Splits the first length characters of text (up to the terminator when
// negative) into parts; with split_hyphens non-zero a hyphen inside a
// number is a part of its own. Returns 0, or -2 with the parts cleared for
// a character outside digits, letters, period, hyphen, slash and white
// space, a fraction whose denominator is not larger than its numerator, a
// number of more than ten digits, or more than ten parts.
int parse_address_number(const char* text, int length, NUMBER_PARTS* parts, int split_hyphens);

// The order of two parsed numbers: negative, zero or positive.
int compare_number_parts(const NUMBER_PARTS* a, const NUMBER_PARTS* b);

// Whether a has the shape of range end b; with differing set to a part
// position, the other parts must also have the same text.
bool same_number_shape(const NUMBER_PARTS* a, const NUMBER_PARTS* b, int differing);

// Whether low and high can end one range; on success *differing receives
// the one position where they differ (NO_DIFFERING_PART when none).
bool range_ends_compatible(const NUMBER_PARTS* low, const NUMBER_PARTS* high, int* differing);

// Whether number is a one-number low end with a letter added, below high.
bool is_suffixed_in_range(const NUMBER_PARTS* number, const NUMBER_PARTS* low, const NUMBER_PARTS* high);

// Whether number's parts, rotated so that its one number moves to the other
// end, have the shape of high; when they do, number is rotated.
bool rotate_number_parts(NUMBER_PARTS* number, const NUMBER_PARTS* high, int differing);

// Writes number in the form of the range into out (size bytes, terminated,
// cut when it does not fit): hyphens, spacing and leading zeros as the ends
// have them. Writes an empty text when high has a part with more than one
// inner hyphen.
void format_number_like_range(const NUMBER_PARTS* number, const NUMBER_PARTS* low, const NUMBER_PARTS* high, char* out,
                              int size);

}  // namespace zemmitt
