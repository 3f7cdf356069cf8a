#pragma once
// Integer to decimal text, and a text reversed in place.

#include <cstdint>

// Writes the decimal text of the value (with '-' before a negative one, the
// most negative value included) into the buffer, which must hold 12 bytes;
// answers the buffer.
char* IntToDecimalText(std::int32_t value, char* buffer);

// Reverses a NUL-terminated text in place; null gives null.
char* ReverseString(char* text);
