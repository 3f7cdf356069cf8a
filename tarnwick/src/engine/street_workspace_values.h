#pragma once
// The values of the street-match workspace that the candidate matcher's
// span steps read and write: the span state of the lookup, the word group
// the street matching works on, the BLD mark, the class-19 word the second
// control step noted and the first primary-number position of the street
// search.

#include <cstdint>

#include "engine/street_span_state.h"

struct StreetWorkspaceValues {
  StreetSpanState spanState;
  std::int32_t currentGroup = -1;
  std::uint8_t buildingFlag = 0;
  // The class-19 word of a format-15 line: first position, length, index.
  std::int32_t class19First = -1;
  std::int32_t class19Length = 0;
  std::int32_t class19Word = -1;
  std::int32_t primaryNumberPosition = -1;
};
