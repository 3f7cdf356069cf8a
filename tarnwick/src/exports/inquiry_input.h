#pragma once
// The input side of an address inquiry: the caller's block read field by
// field (each within its width, with or without a terminator), the last
// line built from the city, state and ZIP fields, the input lines of the
// lookup and the input-presence flags of its result.

#include <cstddef>
#include <string>

#include "tarnwick/tarnwick.h"

namespace vqm {
class LookupData;
}
class InputLines;

// The text of a fixed field: up to its first NUL, at most width bytes.
std::string FieldText(const char* field, std::size_t width);

template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  return FieldText(field, N);
}

// ictyi, then istai and izipc, each non-empty one after a single blank
// (an empty city gives a leading blank).
std::string BuildLastLineText(const ZIP4_PARM& parm);

// The block's lines in their order: the last line, iadl3, iadl1, iprurb,
// iadl2; each cut to 66 characters with its first no-break space (0xA0)
// made a blank. Blank lines and lines that do not fit are dropped.
void AddParmInputLines(InputLines& lines, const ZIP4_PARM& parm, const std::string& lastLine);

// count texts, each ended by a NUL, one after the other; a count of 0 or
// below adds none. Only the first 12 texts (as many as the lines hold) are
// read.
void AddTextLines(InputLines& lines, const char* texts, int count);

// The result's input-presence flags: urbanization given (more than two
// lines stored and iprurb filled), line 3 given, line 1 given, no last
// line (city, state and ZIP all empty), and the from-parameter-block flag.
void SetInputPresenceFlags(vqm::LookupData& data, const ZIP4_PARM& parm);
