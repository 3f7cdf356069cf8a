#pragma once
// The early-warning and out-of-range-alias checks of an answered inquiry:
// an address listed in "ews.txt" or as an out-of-range alias in "ora.txt"
// loses its match.

#include <cstddef>

#include "lookup/engine_records.h"

namespace zemmitt {

constexpr int LISTED_EARLY_WARNING = 1;
constexpr int LISTED_OUT_OF_RANGE_ALIAS = 2;

// 1 when the current request's address is listed in the list of kind, 0
// when it is not or needs no look-up (no answer, or the input line is the
// standardized line already), -1 for another kind.
int check_listed_address(int kind);
// Input line 1 with the unit designator and secondary number added when the
// line lacks them, upper-cased. 0, or -1 for a size below 1 or a missing
// pointer.
int build_input_delivery_line(char* text, const ENGINE_REQ* request, std::size_t size);
// dadl1 (at most size - 1 characters) into a cleared text. 0, or -1 for a
// size below 2 or a missing pointer.
int copy_output_line1(char* text, const ENGINE_REQ* request, std::size_t size);

}  // namespace zemmitt
