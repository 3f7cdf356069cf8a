#pragma once
// Integer to decimal text, and a text reversed in place.

#include <cstddef>
#include <cstdint>

// Writes the decimal text of the value (with '-' before a negative one, the
// most negative value included) into the buffer, which must hold 12 bytes;
// answers the buffer.
char* IntToDecimalText(std::int32_t value, char* buffer);

// Writes the decimal text of the value as "%0*lld" with the width does: at
// least width characters, the digits zero-filled after the '-' of a negative
// value, then a NUL. The buffer must hold max(width, 20) + 1 bytes; answers
// the number of characters before the NUL.
std::size_t ZeroFilledDecimalText(std::int64_t value, std::size_t width, char* buffer);

// A buffer that holds any text ZeroFilledDecimalText writes with a width of
// at most 20.
inline constexpr std::size_t kDecimalTextRoom = 21;

// Reverses a NUL-terminated text in place; null gives null.
char* ReverseString(char* text);
