#pragma once
// Rewriting an input secondary number (apartment, suite, floor, room) into
// the form of the directory range that holds it: 0150 stays 0150 in the
// range 0100-0199, c becomes C in A-F, 0050 becomes 50 in 1-100; a number
// that does not fit the range gives an empty text.

#include <cstdint>
#include <string>
#include <vector>

#include "street/secondary/secondary_range_template.h"

// The head-area and tail-area bytes of the binary-match workspace that the
// secondary formatting writes and reads.
inline constexpr int kWorkspaceRawLow = 4;         // 10 bytes, packed low text
inline constexpr int kWorkspaceRawHigh = 14;       // 10 bytes, packed high text
inline constexpr int kWorkspaceOutputSecondary = 24;  // 10 codes
inline constexpr int kWorkspaceCallerByte = 34;
inline constexpr int kWorkspaceInputSecondaryLength = 0;  // tail area
inline constexpr int kWorkspaceInputSecondary = 1;        // tail area
inline constexpr int kWorkspaceInputSecondaryRoom = 64;

// The bytes a packed secondary text of count characters takes (4 + 6 *
// count bits); 0 for a count above 10.
std::int32_t PackedSecondaryBytes(std::int32_t count);
// The characters of a packed secondary text into out (room for at least 16
// bytes), zero-ended; at most 10 are decoded whatever count the text
// claims. A null text leaves out untouched.
void DecodePackedSecondary(const std::uint8_t* packed, char* out);
// The six-bit codes of a packed secondary text, at most 10.
std::vector<std::uint8_t> PackedSecondaryCodes(const std::uint8_t* packed);

// The output record the address decoder hands the formatter: the input's
// secondary characters and the secondary field written back.
struct SecondaryOutputRecord {
  std::string inputSecondary;
  std::string secondary;
};

// Reads input (codes with their runs of readings) against the range and
// answers the output codes, empty when the input does not fit. range holds
// the low and high texts; its template is built here. With strip, the
// characters before the part the range describes are passed over first.
// An output longer than limit codes does not fit either.
std::vector<std::uint8_t> RewriteSecondaryNumber(RangeTemplate& range, const std::vector<std::uint8_t>& input,
                                                 bool strip, std::size_t limit);
