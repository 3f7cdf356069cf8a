#pragma once
// The early-warning list "ews.txt" (new streets not yet in the address
// file) and the out-of-range-alias list "ora.txt" (street aliases valid
// only outside the matched range): fixed-length text lines sorted by ZIP
// Code, held in memory while open and searched by ZIP Code. Streets are
// compared without their blanks.

#include <cstddef>

namespace zemmitt {

constexpr std::size_t SPECIAL_STREET_MAX = 127;
constexpr std::size_t SPECIAL_PROBE_SIZE = 512;
constexpr std::size_t SPECIAL_LINE_MIN = 88;

// 'O' open, 'C' close, 'S' status (0 when open with lines), 'L' look up:
// 0 when the list holds the address text (house number first) in the ZIP
// Code, else 1. Letters in either case; other letters do nothing and
// answer 0.
int ews_file_op(int letter, const char* zip, const char* address);

// As ews_file_op; 'L' takes the input ZIP Code and address line, then the
// matched ZIP Code and the matched line: 0 when the input street is a
// listed alias that the matched street does not cancel.
int ora_file_op(int letter, const char* zip, const char* address, const char* zip2, const char* street2);

// The comparison form of a caller's address text: the first word (the
// house number) and every white space dropped, letters upper-cased, at
// most 127 characters. out holds SPECIAL_STREET_MAX + 1 bytes.
void special_street_form(const char* address, char* out);

// The length of the lines of a list from the first bytes of its file (the
// first LF, or CR with an LF after it, at position 87 or later ends the
// first line); 0 when none ends there.
std::size_t special_line_length(const char* bytes, std::size_t count);

}  // namespace zemmitt
