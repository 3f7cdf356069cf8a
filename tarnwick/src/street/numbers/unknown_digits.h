#pragma once
// House numbers with unreadable digits (nibble 0xF of the packed BCD
// reading): whether such a number can lie within a street's span at all,
// and the completion of its unknown digits against the numeric range
// entries of a street record and the secondary ranges behind them.

#include <cstdint>

#include "street/binary/street_search_input.h"

class StreetDataRecords;

// 1 when some reading (at most 4, each at most 4 alternatives) can lie
// within the span of the pool header; notes each reading's unknown
// positions and the digits to try for them.
int HouseNumberWithinStreet(StreetSearchInput& input, const StreetPoolHeader& header);
// 1 when exactly one of the count range entries from the first takes the
// value, which is then completed; 0 otherwise. lowDigitsUnknown is set
// when an unknown digit lies among the last two.
int ResolveUnknownDigits(const StreetDataRecords& database, std::uint32_t& value, const std::uint8_t* firstEntry,
                         std::int32_t count, std::int32_t readingIndex, std::uint8_t& lowDigitsUnknown,
                         const StreetSearchInput& input);
// The last three digits against the secondary records: 1 completed, 0 when
// none takes them, -1 when several do or the units digit is unknown.
int ResolveUnknownLowDigits(const StreetDataRecords& database, std::uint32_t& low12, const std::uint8_t* firstRecord,
                            std::int32_t count, std::int32_t readingIndex, const StreetSearchInput& input);
