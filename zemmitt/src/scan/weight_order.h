#pragma once
// How the record evaluation orders candidates: the last-line score of a
// record, the order of two weight records, and the tie-break between two
// records of equal weight that describe the same street address.

#include <cstdint>

#include "lookup/engine_records.h"

namespace zemmitt {

// wfull flag bit: the record's ZIP Code differs from the validated one.
constexpr std::uint16_t WFLAG_OTHER_ZIP = 0x4000;
// evalflags bit 0: ordered by add-on against another record of its address.
constexpr std::int16_t EVAL_ORDERED_BY_ADDON = 0x01;
constexpr std::int16_t EVAL_HIGH_RISE_SECONDARY_MISSED = 0x02;
constexpr std::int16_t EVAL_FIRM_WEIGHT_LOW = 0x04;

// 0 to 100: how well the record's ZIP Code and finance number fit the
// validated last line. The context's ZIP Code list is extended for the
// computation and left as it was.
int last_line_score(const CANDIDATE_REC* record, const PARSED_ADDR* parsed, MATCH_CTX* match);

// Positive when a ranks above b, negative below, 0 equal. With flag 0 the
// add-on, copied-flag and unit-designator notes do not count.
int compare_weights(const WEIGHT_REC* a, const WEIGHT_REC* b, int flag);

// 1 when rec ranks above the slot's record, -1 below, 0 undecided; may mark
// both as ordered by add-on.
int break_address_tie(const PARSED_ADDR* parsed, CANDIDATE_REC* rec, CANDIDATE_REC* slot);

}  // namespace zemmitt
