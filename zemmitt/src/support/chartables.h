#pragma once
// Character and byte services shared by the file layer, the configuration
// reader, the word splitter and the key builders: the character-class
// tables by which texts are cut into words, the collation code by which
// search keys sort like the data files, and byte-order conversion of numbers
// read from the data files.

#include <cstddef>
#include <cstdint>

namespace zemmitt {

// Character classes of the word tables (entry 0: an ordinary word character).
enum CharClass : std::uint8_t {
  CC_WORD = 0,
  CC_SEPARATOR = 1,         // ends the word
  CC_SINGLE = 2,            // a word of its own
  CC_DROPPED = 3,           // skipped inside a word
  CC_HYPHEN = 4,
  CC_POINT = 5,
  CC_FRACTION_OR_STOP = 6,  // '%' and '/' of the delivery line
  CC_FRACTION = 7,          // '%' and '/' of the other lines
  CC_GLUED_SINGLE = 8,      // a one-character word glued to its neighbours
};

constexpr std::size_t CHAR_TABLE_SIZE = 128;

// The class table of a word kind, indexed by a 7-bit character: kind 0 the
// delivery-line table, kind 1 the third-line table, any other kind the table
// whose only non-zero entry is the blank.
const std::uint8_t* separator_table(int kind);

// The same tables by the delimiter class of the word splitter.
inline const std::uint8_t* delimiter_table(int cls) { return separator_table(cls); }

// The collation code of a character: control characters as they are,
// printable ASCII in EBCDIC order (with a few characters moved), letters
// with bit 7 set to their place in the alphabet, everything else 0xFF.
std::uint8_t collation_code(unsigned char character);

// Byte orders of data: 3 least significant byte first, 2 most significant
// byte first, 1 any other.
constexpr int BYTE_ORDER_OTHER = 1;
constexpr int BYTE_ORDER_BIG = 2;
constexpr int BYTE_ORDER_LITTLE = 3;

// Reverses the count bytes of buffer in place when order differs from the
// machine's order; a null buffer is left alone.
void convert_byte_order(void* buffer, std::size_t count, int order);

bool machine_is_big_endian();
bool machine_is_little_endian();

// Character-set hooks: the data are stored in the host's character set, so
// both leave their input unchanged.
void ebcdic_to_ascii(char* text, std::size_t length);
char to_host_char(char character);

}  // namespace zemmitt
