#pragma once
// The footnote letters of an inquiry's result, decided from the result
// state, the chosen record, the match context, the parse and the built
// lines, and written into the context's 32 footnote bytes (the byte of
// letter L holds L when set).

#include "lookup/engine_records.h"
#include "result/line_builder.h"

namespace zemmitt {

// Sets the letters in match->foot. The bytes of 'Y' and 'Q' of a matched
// result always hold the letter or a blank.
void set_footnotes(const PARSED_ADDR* parsed, MATCH_CTX* match, const LINE_REC* line, const CANDIDATE_REC* record);

// The footnote slot of a letter 'A' to 'Z'.
constexpr int footnote_slot(char letter) { return letter - 'A'; }

}  // namespace zemmitt
