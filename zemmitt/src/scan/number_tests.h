#pragma once
// Whether the input's primary and secondary numbers fall in the ranges of
// the record in the scan's record buffer. The accepted form of a number goes
// into the record's mpnum or msnum, the marks of the range test into the
// flags of its wfull.

#include <cstdint>

namespace zemmitt {

// wfull flag bits of the number tests.
constexpr std::uint16_t WFLAG_SEC_ADDED_LETTER = 0x0004;
constexpr std::uint16_t WFLAG_SEC_TRANSPOSED = 0x0008;
constexpr std::uint16_t WFLAG_SEC_REWRITTEN = 0x0010;
constexpr std::uint16_t WFLAG_PRIM_REWRITTEN = 0x0100;
constexpr std::uint16_t WFLAG_PRIM_TRANSPOSED = 0x0200;
constexpr std::uint16_t WFLAG_PRIM_ADDED_LETTER = 0x0400;

// 0 when the input primary number fits the record, 1 when not. A number
// that does not fit may still fit split at its hyphen (or where its last
// letters begin) into a primary and a secondary number: run_flags of the
// scan state tell which parts fit. May give a record without a primary
// range but with a significant leading zero the range 0.
int check_primary_number();

// 0 when the input secondary number fits the record, 1 when not; a
// one-digit number is tried again as its ordinal when line 1 holds that
// ordinal word.
int check_secondary_number();

// The ordinal word (1ST ... 9TH) of a one-digit text 1-9 when line holds it
// as a word, or when line is null; else null.
const char* ordinal_for_digit(const char* text, const char* line);

}  // namespace zemmitt
