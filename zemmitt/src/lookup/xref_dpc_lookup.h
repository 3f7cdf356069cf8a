#pragma once
// The records of an 11-digit delivery point code (ZIP Code, add-on, two
// delivery point digits): the cross-reference file lists the address
// records of the ZIP+4, and every number of a record's range whose delivery
// point digits give the code back becomes a candidate with that number
// filled in. The cross-reference inquiry by code (operation '0') and the
// LACSLink conversion find their records this way.

#include <cstdint>

#include "lookup/engine_records.h"

namespace zemmitt {

// A record adds candidates only while fewer than this many are found, and
// one record adds at most DPC_RECORD_CANDIDATES_MAX: a slot area needs room
// for DPC_SLOTS_MAX candidates.
constexpr int DPC_RECORDS_OPEN_MAX = 8;
constexpr int DPC_RECORD_CANDIDATES_MAX = 10;
constexpr int DPC_SLOTS_MAX = DPC_RECORDS_OPEN_MAX - 1 + DPC_RECORD_CANDIDATES_MAX;
static_assert(sizeof(CANDIDATE_REC) * DPC_SLOTS_MAX <= sizeof(ENGINE_REQ::recs), "the candidate area takes a lookup");

// Finds the candidates of code (null: an empty code) into slots, which has
// room for DPC_SLOTS_MAX. The first candidate's record is copied into
// result unless result is slots itself; *count becomes the number found (at
// most 10) and stack[i] the position of slot i below it. Returns the number
// found; 0 leaves the slots untouched when the ZIP+4 is not listed.
// *listed, when given, tells whether the cross-reference file listed it.
int xref_dpc_lookup(const char* code, CANDIDATE_REC* slots, ADDR_DETAIL* result, STACK_ENTRY* stack,
                    std::int16_t* count, bool* listed = nullptr);

// The candidates of one record: every number of its primary range (or with
// secondary set its secondary range) whose delivery point digits give code
// back, into out from its start, at most 10. Returns how many.
int expand_range_matches(CANDIDATE_REC* out, const ADDR_DETAIL& record, bool secondary, const char* code);

// One end of a record's primary or secondary range: the end asked for, or
// the other one when it is empty.
const char* range_end_text(const ADDR_DETAIL& record, bool secondary, bool high);

// The range letter of an odd/even code: 'O' for 1, 'E' for 2, 'B' otherwise
// (its low two bits count).
char odd_even_letter(std::uint8_t code);

}  // namespace zemmitt
