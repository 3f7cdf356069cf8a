#pragma once
// The comparison of the components around a street name for the record
// evaluation: the inner directionals and suffixes as part of the name, the
// outer ones with a penalty, a pre- and post-directional swapped between
// input and record, a directional outside the input's compass point, and
// the street-type word that two names may both begin with. The functions
// that weigh write into wfull of the scan's record buffer.

#include <cstdint>

#include "lookup/engine_records.h"

namespace zemmitt {

// wfull flag bits that these comparisons set or clear.
constexpr std::uint16_t WFLAG_SWAPPED_DIRECTIONAL = 0x0800;
constexpr std::uint16_t WFLAG_NO_INNER_COMPARED = 0x8000;

// The marker of a common value that no record has set yet.
constexpr char COMMON_UNSET = 1;

// 0 when the directionals agree, 1 when they differ; may empty input_outer.
int match_inner_directional(char* record_outer, const char* record_inner, char* input_outer, const char* input_inner);

// The same for the suffixes (record suffix and sufname, input suffix and
// psuf1), with prefix comparisons where the record and the input both
// name an inner suffix or only the input does.
int match_inner_suffix(char* record_suffix, const char* record_sufname, char* input_suffix, const char* input_psuf1);

// 0 when one side's pre-directional is the other side's post-directional
// (the two copies are emptied and the swap is flagged), else 1.
int match_swapped_directional(char* record_pre, char* record_post, char* input_pre, char* input_post);

// Weighs one outer component: penalty 1 for one only the record has, 4 for
// one that differs or only the input has; updates the common value.
void weigh_component(const char* record_value, const char* input_value, char* common, int width);

// 1 when the record's pre-directional (pre non-zero) or post-directional
// lies outside the input's; a post-directional conflict is also noted in
// the per-call flags of the request.
int directional_conflict(const CANDIDATE_REC* record, const PARSED_ADDR* parsed, int pre);

// 1 when a and b begin with the same street-type word (AVENUE, CALLE,
// CIRCLE, COURT, in either form).
int shares_leading_type_word(const char* a, const char* b);

}  // namespace zemmitt
