#pragma once
// The six-bit character code in which the directory and the working copy of
// a mailpiece hold their text: a character is a code from 0 to 63 in the low
// six bits of a byte, and the two bits above it are flags. A character read
// with doubt is a group of alternatives in consecutive bytes: the first has
// 0x40 set, the last 0x80, a group of one both. Here are the code's table,
// the two encodings from ASCII, the packed forms and the rules by which the
// library's decoders turn stored bytes into characters.
//
// Coded texts of one code per byte end at a zero byte; no rule reads past
// it, even inside a group that is never closed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The 64 characters of the codes 0 to 63; '*' stands for a code without a
// character, '?' (47) for an unknown one and code 28 for the blank.
inline constexpr std::string_view kSixBitAlphabet = "*ABCDEFGHI******&JKLMNOPQR=$ ***-/STUVWXYZ*.***?0123456789*#**<>";

// The decoding table of 256 entries: the alphabet, then '*' for every byte
// of 64 or more.
inline constexpr std::array<char, 256> SixBitCharacterCode = [] {
  std::array<char, 256> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = i < kSixBitAlphabet.size() ? kSixBitAlphabet[i] : '*';
  return table;
}();

// The flag bits of a coded byte.
inline constexpr std::uint8_t kCodeMask = 0x3F;
inline constexpr std::uint8_t kGroupFirst = 0x40;
inline constexpr std::uint8_t kGroupLast = 0x80;
// The code of the unknown character '?'.
inline constexpr std::uint8_t kUnknownCode = 47;

// The code of an ASCII byte where a word or key is built to be compared with
// directory text: letters of either case alike; 42 for a byte of 0x80 or
// above, 47 for a byte with no character of its own.
std::uint8_t EncodeDirectoryCharacter(unsigned char c);
// The code of an input character tested against the coded mailpiece: a
// lower-case letter keeps its case in bit 0x80, and a few control bytes
// stand for characters that have no printable code. Bytes of 0x80 or above
// give the unknown character's code.
std::uint8_t EncodeInputCharacter(unsigned char c);

// The decoding rules, each for one byte or one group at a time. Those that
// take a coded text and a position read a group from that position and
// leave the position on the last byte they used.
// D1: the byte's low six bits.
char DecodeMasked(std::uint8_t byte);
// D2: the whole byte; 64 or more gives '*'.
char DecodeWhole(std::uint8_t byte);
// D3: a byte whose top bits are 10 opens a group that the next byte with
// 0x40 closes; the closing byte is decoded (the last byte before the end
// when the group is never closed). Any other byte is decoded alone.
char DecodeLastAlternative(const std::uint8_t* text, std::size_t& at);
// D4: a byte with 0x80 opens a group up to the next byte with 0x40 (itself
// when it has both); the last alternative that reads '0' or '1' is decoded,
// else the closing one. '?' becomes a blank.
char DecodePreferZeroOrOne(const std::uint8_t* text, std::size_t& at);
// D5: the ASCII hyphen stays a hyphen.
char DecodeHyphenKept(std::uint8_t byte);
// D6: blank, hyphen, blank (28, 32, 28) becomes one hyphen, the position
// moving on to the last of the three.
char DecodeHyphenTriple(const std::uint8_t* text, std::size_t& at);
// D7: code 47, with or without 0x40, becomes a blank.
char DecodeUnknownAsBlank(std::uint8_t byte);
// D8: a name stored last character first, in count bytes: decoded byte by
// byte until a byte 10, 13, 46 or 60, then turned around.
std::string DecodeStoredName(const std::uint8_t* bytes, std::size_t count);

// Six codes (flag bits ignored) packed into the first five of the six bytes,
// the first code highest; the sixth byte becomes zero.
void PackSixBitCodes(std::uint8_t* bytes);
// The six characters of a five-byte packed form: a code below 48 with 0x40
// set, the digits as ASCII digits, so none is zero. No terminator is written.
void UnpackSixBitCodes(char* out, const std::uint8_t* packed);

// The counted six-bit text: the high nibble of its first byte counts its
// characters (above 10 taken as 10), whose codes follow without gaps from
// bit 3 of that byte. Writes the text and its terminator into out (at least
// 11 bytes) and answers the bytes the text occupies, 0 for an empty one.
// Only the available bytes are read: a text they cut ends at the last whole
// character, and the answer is at most what was available.
int DecodeCountedText(char* out, const std::uint8_t* text, std::size_t available);
