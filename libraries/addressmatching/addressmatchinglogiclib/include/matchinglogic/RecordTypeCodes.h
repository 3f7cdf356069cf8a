#pragma once
// The ZIP+4 record types (0 F firm, 1 G general delivery, 2 H high-rise,
// 3 P PO Box, 4 R rural route or highway contract, 5 S street, 6 none) and
// the reduction of a match type (0-16, 17 none) to its record type.

#include <cstdint>

namespace AddressMatching::MatchingLogic {

// 0 to 0, 1 to 1, 2-3 to 2, 4-5 to 3, 6-9 to 4, 10-16 to 5, anything else 6.
std::int32_t MatchTypeToRecordType(std::int32_t matchType);
// 'F', 'G', 'H', 'P', 'R', 'S' for 0-5; a blank for anything else.
char RecordTypeToLetter(std::int32_t recordType);

}  // namespace AddressMatching::MatchingLogic
