#pragma once
// The result type of an answer (0-17, 17 none) from its ZIP+4 record type,
// the record's two flags and the first word of its street name, and the
// normalised-string keys of single words.

#include <cstdint>
#include <string_view>

#include "datafiles/NormStringKey.h"

namespace AddressMatching::MatchingLogic {

// The key list of a text from the process's semantic string table; empty
// while no table is loaded or when the table does not know the text.
DataFiles::CNormStringKeyList MakeWordKey(std::string_view text);

// Record type 0 -> 0; 1 -> 1; 2 -> 2 (first flag) or 3; 3 -> 5 (second flag)
// or 4; 4 -> "RR" 6 (first flag) or 7, any other word 8 (first flag) or 9;
// 5 -> 10 without the second flag, with it "UNIT" 12, "CMR"/"CPR" 13, "PSC"
// 14, "UMR"/"UPR" 15, "OMC"/"OPC" 16, any other word 11; anything else 17.
// Words are compared by their normalised-string ids.
std::int32_t ResultTypeFromRecord(std::int32_t recordType, bool firstFlag, bool secondFlag,
                                  const DataFiles::CNormStringKeyList& streetWordKey);

}  // namespace AddressMatching::MatchingLogic
