#pragma once
// Address numbers as patterns, and the listing of every number of a range.
//
// A ZIP+4 record covers a range of primary or secondary numbers from a low
// to a high text (12, 12A, A12B34, N123W45678, 12-34, 123 1/2 ...). To find
// the record of one delivery point the matcher parses both ends into
// NUMBER_PATTERNs, lists the numbers between them (all, or only odd or only
// even ones) and compares each with the wanted number. The list is the
// caller's array of 7,000 entries, filled without allocation.

#include <cstddef>
#include <cstdint>

namespace zemmitt {

constexpr int NUMBER_TEXT_MAX = 10;        // characters of a text to parse
constexpr int NUMBER_LETTERS_MAX = 9;      // letters of one group
constexpr int NUMBER_ALL_LETTERS_MAX = 7;  // letters kept of an all-letter text

// Group k holds the letters before the k-th number and the k-th number;
// group 3 holds only letters: the fraction.
struct NUMBER_GROUP {
  std::int16_t letter_count;
  std::int16_t digit_count;  // written width of the number, leading zeros included
  char letters[NUMBER_LETTERS_MAX + 1];
  std::int64_t value;  // ten digits may exceed 32 bits
};

// Flags: which parts of a pattern are present.
enum NumberPatternFlag : std::uint16_t {
  NP_LETTERS_0 = 0x40,
  NP_NUMBER_0 = 0x20,
  NP_LETTERS_1 = 0x10,
  NP_NUMBER_1 = 0x08,
  NP_LETTERS_2 = 0x04,
  NP_NUMBER_2 = 0x02,
  NP_FRACTION = 0x01,
};

// Parse results.
enum NumberPatternStatus : std::int16_t {
  NP_OK = 0,
  NP_INVALID_CHARACTER = 1,  // also: a text over 10 characters or with more parts than the groups hold
  NP_SLASHES = 2,            // more than one slash
  NP_HYPHENS = 3,            // more than one hyphen
  NP_POINTS = 4,             // more than one point
  NP_POINT_AND_HYPHEN = 5,
  NP_TWO_DIGIT_DENOMINATOR = 9,
};

constexpr int NUMBER_GROUPS = 4;
constexpr int FRACTION_GROUP = 3;

struct NUMBER_PATTERN {
  NUMBER_GROUP groups[NUMBER_GROUPS];
  std::uint16_t flags;
  std::int16_t status;
};

constexpr int NUMBER_RANGE_MAX = 7000;
constexpr std::size_t NUMBER_SHOWN_SIZE = 10;      // 9 characters and terminator
constexpr std::size_t NUMBER_FORMATTED_SIZE = 14;  // 13 characters and terminator

struct NUMBER_RANGE_ENTRY {
  char shown[NUMBER_SHOWN_SIZE];          // without leading zeros
  char formatted[NUMBER_FORMATTED_SIZE];  // as format_number_pattern writes it
};
static_assert(sizeof(NUMBER_RANGE_ENTRY) == 24);

struct NUMBER_RANGE_LIST {
  std::int16_t count;
  NUMBER_RANGE_ENTRY entries[NUMBER_RANGE_MAX];
};

// Clears pattern and parses the first length characters of text (up to the
// terminator when length is negative; a terminator inside ends the text).
// Returns the status, also left in the pattern; on any status but 0 the
// pattern is left empty. Texts over 10 characters and bytes outside 7-bit
// text give status 1; nothing past the 11th character is read.
int parse_number_pattern(NUMBER_PATTERN* pattern, const char* text, int length);

// Writes the pattern's text into out (size bytes, terminated; a text that
// does not fit is cut). A plain number is written as ten digits.
void format_number_pattern(const NUMBER_PATTERN* pattern, char* out, std::size_t size);

// Lists the numbers from low to high into list: side 'B' both sides (step
// 1), any other side one side (step 2). At most 7,000 entries. When one end
// is a plain number and the other a number with letters after it or with a
// fraction, the plain end becomes a copy of the other (the caller's low
// pattern included) and the range is that single number; otherwise low is
// left as it was.
void expand_number_range(NUMBER_RANGE_LIST* list, NUMBER_PATTERN* low, const NUMBER_PATTERN* high, char side);

}  // namespace zemmitt
