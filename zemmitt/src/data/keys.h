#pragma once
// Name and number keys in the collation of the ZIP+4 address file: the
// four-byte key of a street, city or line text (its number in packed digits,
// or a sound code of its letters) and the five-byte key of a primary number
// (its digits packed, or the EBCDIC codes of its first letters).

#include <cstddef>
#include <cstdint>

namespace zemmitt {

constexpr std::size_t NAME_KEY_SIZE = 4;
constexpr std::size_t NUMBER_KEY_SIZE = 5;

// Writes the four key bytes of text; returns 0. A text with neither digits
// nor letters gives four zero bytes.
int name_key(const char* text, std::uint8_t* key);

// Writes the five-byte number key of a primary-number text.
void number_key(const char* text, std::uint8_t* key);

// The EBCDIC code (code page 037) of an ASCII letter; 0 for anything else.
std::uint8_t ebcdic_letter_code(char letter);

}  // namespace zemmitt
