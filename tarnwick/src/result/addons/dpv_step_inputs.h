#pragma once
// What the engine's DPV processing hands the DPV step besides the result:
// the line type of the match and the secondary number to confirm.

#include <cstdint>

#include "result/addons/dpv_step.h"

class LookupResult;

// The line type of the match (1 PO Box, 2 street, 4 rural route or
// highway contract, 0 nothing matched): the kind a LACSLink conversion
// set, else the kind of the matched record type.
int DpvLineTypeOf(std::int32_t conversionKind, std::int32_t recordTypeCode);

// The match texts of the step for a line type: on a PO Box or route line
// the secondary number is the result's number text (the box number); on
// any other line it is the parsed secondary number, since the number text
// there holds the house number. The formatted primary number is the
// input's primary number text.
DpvStepMatch DpvMatchOf(const LookupResult& r, int lineType);
