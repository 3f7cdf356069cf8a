#pragma once
// The character code of the parsed input: six-bit codes of the characters a
// mailpiece was typed or read with. It shares its letters, digits, blank,
// '-', '/', '?' and '#' with the directory code; a few codes stand for
// characters the input scanner substitutes or sets apart. Encoding is
// EncodeInputCharacter (six_bit_code.h); these are the way back.

#include <cstdint>
#include <string>
#include <string_view>

// The flags of a packed reading byte: 0x40 opens a run of readings, 0x80
// closes it (six_bit_code.h names them kGroupFirst and kGroupLast).
inline constexpr std::uint8_t kReadingOpens = 0x40;
inline constexpr std::uint8_t kReadingCloses = 0x80;
// Codes the scanner writes itself.
inline constexpr std::uint8_t kInputBlankCode = 28;
inline constexpr std::uint8_t kInputUnknownCode = 47;
inline constexpr std::uint8_t kFirstDigitCode = 48;

// The character of a code 0 to 68; the zero character for a code without
// one or outside the table.
char InputCodeChar(int code);
// Appends the character of every byte of codes (each a code 0 to 63).
void DecodeInputCodes(std::string_view codes, std::string& out);
// Whether a packed byte closes its run.
bool IsClosingReading(std::uint8_t byte);
