#pragma once
// Whether a batch record's stored match code word lets a run take its result
// over. The word itself is the matching core's (matchinglogic/MatchCodeWord.h).

#include <cstdint>

#include "matchinglogic/MatchCodeWord.h"
#include "tasksupport/TaskStatistics.h"

namespace USImplementation {

// Whether the word carries the current release code (during 2004, stored
// codes 20 to 31 are first mapped as they were numbered then).
bool ReleaseCodeMatches(std::uint32_t word, int currentReleaseCode);
// Whether a record that carries the stored word must be matched again: true
// unless the ZIP+4 text has 10 characters, the mode allows reuse, the word
// carries the current release and a DPV-confirmed level, no reserved bit, a
// result code outside 100-499, and the check value of the five texts.
bool StoredCodeNeedsRecoding(const CReleaseInfo& settings, std::uint32_t word, const char* line1, const char* line2,
                             const char* city, const char* state, const char* zipPlus4);

}  // namespace USImplementation
