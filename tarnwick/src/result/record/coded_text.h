#pragma once
// Decoders of the coded working text of a lookup (one code per byte, read
// groups as alternatives of one character) into the short texts of its
// result. They read no further than the text's terminating zero byte.

#include <cstdint>

// Decodes at most 10 characters into out (at least 11 bytes), a group giving
// its last alternative, and terminates them; answers the coded bytes read.
// A null text leaves out alone.
int DecodeCodedText(char* out, const std::uint8_t* in);

// Decodes a primary number (at most length characters, at most 10) into
// numberText, a group giving its last alternative that reads '0' or '1',
// and, when a reading is given, the number as read from the mailpiece into
// readingText, position by position; each output holds at least 11 bytes
// and '?' becomes a blank. A reading that ends first ends its text there.
void SetPrimaryNumberTexts(const std::uint8_t* text, const std::uint8_t* reading, int length, char* numberText,
                           char* readingText);
