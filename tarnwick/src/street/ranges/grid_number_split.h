#pragma once
// A grid number (ten nibbles: digits 0-9, N 10, S 11, W 12, E 13-15) split
// into its letter prefix and numeric tail, and a grid range end printed.

#include <cstdint>
#include <span>

// The prefix is the nibbles through the last letter, packed (0 without a
// letter, and when the letter is the first nibble); the tail the digits
// after it as BCD.
struct GridSplit {
  std::uint64_t prefix = 0;
  std::uint64_t tail = 0;
};
GridSplit SplitGridNumber(const std::uint8_t* grid);

// Prints the grid number from its first non-zero nibble; with replace,
// its last three, two or one characters become the digits of tailEnd
// (for a tail end of 0x100 or more, 0x10 or more, else). The text is cut
// to its field and ended.
void FormatGridRangeEnd(const std::uint8_t* grid, std::uint16_t tailEnd, bool replace, std::span<char> text);
