#pragma once
// The chosen street match as the lookup result reads it: its match detail
// and street-record candidate turned into the street candidate and match
// record that LookupResult::SetFromStreetMatch takes.

#include <cstdint>

#include "lookup/lookup_result_inputs.h"

class StreetRecordCandidate;
struct StreetMatchDetail;

// What the mapping reads of the chosen match, in place: its match detail
// and record, where the street name starts, the match level, and the
// directory hit's matched length, score, perfect score, flag bits and
// street id.
struct StreetMatchSource {
  const StreetMatchDetail& detail;
  const StreetRecordCandidate& record;
  std::int32_t startPosition = 0;
  std::int32_t level = 0;
  std::int32_t matchedLength = 0;
  std::int32_t score = 0;
  std::int32_t idealScore = 0;
  std::int32_t flags = 0;
  std::int32_t streetId = 0;
};

// Fills candidate and match from the chosen match, field by field (every
// field of both is written; the pairing is listed in the source).
void FillStreetMatchInputs(const StreetMatchSource& chosen, vqm::StreetCandidate& candidate,
                           vqm::StreetMatchRecord& match);
