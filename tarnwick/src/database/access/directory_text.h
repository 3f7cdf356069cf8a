#pragma once
// Readers of the names the directory stores as counted texts of six-bit
// codes, last character first: a length byte and that many codes (at most
// 32 taken), found at a position or right after the marker byte (0, 0x80 or
// 0xC0) nearest before it. A directory buffer is read as the span it is
// given, never past its end. Also the blank normaliser the engine shares.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The longest directory name, and the width of the fields names are decoded
// into.
inline constexpr std::size_t kDirectoryNameLength = 32;

// Decodes the name at the position (with the marker switch, the one found
// through the marker before it) into out: at most 32 characters, NUL bytes
// after a shorter name, no terminator after one of 32. A name that cannot
// be read decodes to 32 NUL bytes.
void DecodeDirectoryText(std::span<const std::uint8_t> buffer, std::int32_t position, char* out, bool marked);
// The same with a 64-bit position, of which the low 32 bits are used.
void DecodeDirectoryText64(std::span<const std::uint8_t> buffer, std::int64_t position, char* out, bool marked);

// Appends the codes of the counted text at the position: min(length byte,
// 32), as far as the buffer reaches; answers how many.
int AppendCountedText(std::span<const std::uint8_t> buffer, std::int32_t position, std::string& text);
int AppendCountedText64(std::span<const std::uint8_t> buffer, std::int64_t position, std::string& text);
// Appends the codes of the counted text that starts right after the last
// marker byte before the position (at the position when none lies before
// it): min(length byte, maximum), as far as the buffer reaches.
int FetchMarkedText(std::span<const std::uint8_t> buffer, std::int32_t position, std::string& text, int maximum);
int FetchMarkedText64(std::span<const std::uint8_t> buffer, std::int64_t position, std::string& text, int maximum);
// The length byte at the position, 0 to 255; 0 outside the buffer.
int CountedTextLength(std::span<const std::uint8_t> buffer, std::int32_t position);

// Copies a decoded name into a 32-character field, NUL-padded.
void CopyDirectoryName(const std::string& name, char* out);

// Runs of blanks and tabs become one blank; leading and trailing ones go.
void StripBlanks(std::string& text);
void StripBlanksInPlace(char* text);
