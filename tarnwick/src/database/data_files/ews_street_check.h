#pragma once
// The early-warning street check: whether the street that matched in a ZIP
// Code is one of that ZIP Code's early-warning streets (ews_table.h), so that
// the match is to be discarded. The three part codes of a street are its
// pre-directional, suffix and post-directional codes, 0 for an absent part.

#include <cstdint>
#include <optional>
#include <string_view>

#include "database/data_files/ews_table.h"

struct EwsPartCodes {
  int pre = 0;
  int suffix = 0;
  int post = 0;
  bool operator==(const EwsPartCodes&) const = default;
};

// A ZIP Code's node of the index: the offset of its first entry and its
// entry count.
struct EwsIndexEntry {
  std::int32_t zip = 0;
  std::uint32_t first = 0;
  std::uint16_t count = 0;
};

// The ZIP Code's node, found by bisection; none when it has none.
std::optional<EwsIndexEntry> FindEwsEntry(const EwsTable& table, std::int32_t zip);

// True when the input street is an early-warning street of the node's ZIP
// Code: never at match level 18 or above, nor when the input's codes equal
// the matched street's; otherwise the first entry named like the matched
// street decides: true when one of its items has every part absent or
// equal to the input's code and known to the directory for its kind.
// Entries are read only within the node's count and the table's images.
bool MatchesEwsStreet(const EwsTable& table, const EwsIndexEntry& entry, const EwsPartCodes& input,
                      std::string_view streetName, const EwsPartCodes& matched, int matchLevel);
