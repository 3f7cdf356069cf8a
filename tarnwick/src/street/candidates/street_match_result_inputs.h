#pragma once
// The chosen candidate ZIP of a street match as the lookup result reads it:
// its match detail and street-record candidate turned into the street
// candidate and match record that LookupResult::SetFromStreetMatch takes.

#include "lookup/lookup_result_inputs.h"

struct ZipCandidate;

// Fills candidate and match from the chosen candidate ZIP, field by field
// (every field of both is written; the pairing is listed in the source).
void FillStreetMatchInputs(const ZipCandidate& chosen, vqm::StreetCandidate& candidate,
                           vqm::StreetMatchRecord& match);
