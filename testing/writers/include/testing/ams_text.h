#pragma once
// The nibble text of the AMS data files as a writer makes it: characters of
// the first alphabet "E ARONLSTICDHMU" take one nibble, those of the second
// "PGBYWKFV12J3045" an escape nibble (15) and one nibble, any other byte two
// escapes and its code in two nibbles; an odd number of nibbles ends with an
// escape. A name item is a length byte (bits 0-4 the byte count n, bits 5-7
// flags) and n nibble bytes, or, with n = 0, a length byte m and m plain
// characters.

#include <cstdint>
#include <string_view>
#include <vector>

namespace testkit {

std::vector<std::uint8_t> AmsNibbleBytes(std::string_view text);

// A name item: nibble text when it takes 1 to 31 bytes, else plain (or
// always plain with forcePlain). flags are bits 5-7 of the length byte, as
// a number 0-7.
std::vector<std::uint8_t> AmsNameItem(std::string_view text, int flags = 0, bool forcePlain = false);

// The code of a letter in EBCDIC (code page 037): A to I 0xC1 to 0xC9, J to
// R 0xD1 to 0xD9, S to Z 0xE2 to 0xE9, and the small letters 0x40 below
// them; 0 for any other character.
std::uint8_t AmsEbcdicLetter(char letter);

}  // namespace testkit
