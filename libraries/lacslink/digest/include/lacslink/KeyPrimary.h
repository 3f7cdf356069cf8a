#pragma once
// The primary number and the letters as the LACSLink and SuiteLink address
// keys encode them.

#include <cstdint>
#include <string>

namespace LACSLink {

// A primary number given upper-cased and trimmed: its leading zeros are
// dropped; a single digit is followed by "00"; 1111 to 9999 (one digit four
// times) become 2345, 3456, 4567, 5678, 6789, 2345, 3456, 4567 and 5678; and,
// unless the text is made of digits only, the last "1", separator, "2"
// counting from the end (a separator is neither a letter, a digit nor a
// blank) becomes "9", separator, "9", so that 101 1/2 reads 101 9/9.
std::string NormaliseKeyPrimary(std::string primary);

// A letter's place in " ABC...Z": 0 for a blank, 1 to 26 for A to Z, 0 for
// anything else.
std::uint64_t KeyLetterValue(char letter);

}  // namespace LACSLink
