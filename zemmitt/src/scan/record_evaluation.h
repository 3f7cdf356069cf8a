#pragma once
// The record evaluation: decides whether the record in the scan's record
// buffer may answer the parsed address, weighs it, and keeps it in the
// candidate slots and on the response stack when it is at least as good as
// what the scan has kept so far. Every drop at a numbered test leaves a
// trace entry.

#include <cstdint>

#include "lookup/engine_records.h"

namespace zemmitt {

// The slot of a record type (2 PO Box, 3 firm, 4/5 route, 6/7 high-rise, 8
// others).
int candidate_slot_of(const CANDIDATE_REC* record, const PARSED_ADDR* parsed);

// Evaluates the scan's record buffer against cur_addr and cur_ctx.
// scan_word is the flag word of the current pattern; memory is the
// caller's two bytes (0: cleared per finance number, 1: per pattern), both
// set to 1 when the record becomes a potential candidate.
void evaluate_record(const std::int32_t* scan_word, std::uint8_t* memory);

// 1 when the run-time ignore switches drop a record of this type.
int record_type_ignored(std::uint8_t rectype);

}  // namespace zemmitt
