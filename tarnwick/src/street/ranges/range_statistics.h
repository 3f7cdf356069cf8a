#pragma once
// The length statistics of a street's grid-number and text ranges, the
// grid-number routines, and the measuring of the 10-character range texts.
//
// A grid number is five bytes of ten nibbles, most significant first:
// 0-9 digits, 10 'N', 11 'S', 12 'W', 13-15 'E'. Its tail is the run of
// digits after its last letter. A range text is ten bytes padded on the
// left with 0x1C or '0'; its significant length is 10 minus the position
// of the first byte that is neither.

#include <cstdint>

#include "street/binary/street_search_input.h"

// Grid-number fields of a type-1 detail entry.
inline constexpr int kGridLowAt = 6;
inline constexpr int kGridHighAt = 11;
// Text fields of a type-2 detail entry.
inline constexpr int kTextLowAt = 6;
inline constexpr int kTextHighAt = 16;
inline constexpr int kRangeTextLength = 10;

// Notes a type-1 entry's digit counts in the statistics and sets in the
// letter mask the bit of each of positions 0-7 (0x80 first) where its low
// or high grid number holds an 'S'; answers 0.
int NoteGridRangeStatistics(const std::uint8_t* entry, std::uint8_t& letterMask, RangeStatistics& statistics);
std::uint8_t GridNibble(const std::uint8_t* grid, int n);
// The last three digits of the tail of the entry's low or high grid number
// as 12-bit BCD.
std::uint16_t GridLowTail(const std::uint8_t* entry);
std::uint16_t GridHighTail(const std::uint8_t* entry);
int GridSignificantDigits(const std::uint8_t* grid);

// Notes a type-2 entry's significant lengths and non-digit positions.
void NoteTextRangeStatistics(const std::uint8_t* entry, RangeStatistics& statistics);
// The significant length; bit (1 << (9 - p)) of the mask is set for each
// significant non-digit at position p, and blankFirst when the first
// examined character is a blank.
int TextRangeSignificantLength(const std::uint8_t* text, std::uint32_t& mask, std::uint8_t& blankFirst);
int TextSignificantLength(const std::uint8_t* text);
// 1 for a digit at the position, 2 for anything else.
int GetTextCharacterKind(const std::uint8_t* text, int position, std::uint8_t& character);
// The number of hexadecimal digits of the value; 1 below 16.
int CountHexDigits(std::uint32_t value);
