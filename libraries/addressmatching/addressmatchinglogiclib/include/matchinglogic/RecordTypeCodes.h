#pragma once
// The ZIP+4 record types (0 F firm, 1 G general delivery, 2 H high-rise,
// 3 P PO Box, 4 R rural route or highway contract, 5 S street, 6 none), the
// groups of match types (0-16, 17 none) and their reduction to a record
// type, and the preference rank of location kinds (0 base, 1-6 alias kinds).

#include <cstdint>
#include <string_view>

namespace AddressMatching::MatchingLogic {

// 0 to 0, 1 to 1, 2-3 to 2, 4-5 to 3, 6-9 to 4, 10-16 to 5, anything else 6.
std::int32_t MatchTypeToRecordType(std::int32_t matchType);
// 'F', 'G', 'H', 'P', 'R', 'S' for 0-5; a blank for anything else.
char RecordTypeToLetter(std::int32_t recordType);
// One of F, G, H, P, R, S in either case gives 0-5; any other text, and any
// text that is not exactly one character long, gives 6.
std::int32_t RecordTypeFromLetter(std::string_view text);
// 0 to 6.
bool IsValidRecordType(std::int32_t recordType);

// Match-type groups.
bool IsBoxOrRouteResultType(std::int32_t matchType);     // 4-9 and 12-16
bool IsRouteResultType(std::int32_t matchType);          // 6-9
bool IsStreetOrRouteResultType(std::int32_t matchType);  // 5 and 11-16
bool IsBoxResultType(std::int32_t matchType);            // 4 and 5
bool IsHighRiseResultType(std::int32_t matchType);       // 2 and 3
// 1 for 2, 3, 5 and 6; else 0.
int HighRiseOrBoxFlag(std::int32_t matchType);
// 1 and 4 to 5, 2 and 3 to 4, 5 to 3, 6 to 1, anything else 6.
std::int32_t ResultGroupToRecordType(std::int32_t group);

// Lower is preferred: kinds 0 and 1 rank 0, 4 rank 1, 5 and 6 rank 3, 3 rank
// 4, 2 rank 5, anything else 6.
int AliasKindRank(std::int32_t kind);

}  // namespace AddressMatching::MatchingLogic
