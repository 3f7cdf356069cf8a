#pragma once
// The street and location candidates that the drill-down over the ZIP+4
// data collects on its stacks before it reads the ZIP+4 records.

#include <cstdint>
#include <string>
#include <utility>

#include "datafiles/DataKeys.h"
#include "datafiles/NormStringKey.h"
#include "datatypes/AddressNumber.h"
#include "datatypes/AddressRange.h"
#include "datatypes/StreetMatchScore.h"
#include "matchinglogic/LocationMatch.h"

namespace AddressMatching::MatchingLogic {

// (line index, token or parse index) in the input; -1, -1 for none.
using InputPosition = std::pair<int, int>;
inline constexpr InputPosition kNoPosition{-1, -1};

// A street (finance area and street name) whose name resembles the parsed
// street.
class CStreetStackEntry {
 public:
  // Position -1, -1, name keys and text emptied, score reset, street key
  // cleared.
  void Reset() { *this = CStreetStackEntry(); }

  InputPosition LinePosition = kNoPosition;
  DataFiles::CNormStringKeyList StreetKeys;
  DataTypes::CStreetMatchScore Score;
  DataFiles::CFinPlusStreetKey StreetKey;
  std::string Text;
};

// A location (a street within a ZIP Code) found under a street or an alias.
class CLocationStackEntry {
 public:
  CLocationStackEntry() = default;
  explicit CLocationStackEntry(std::int32_t tag) : Tag(tag) {}

  // Everything but the tag back to its state after construction.
  void Reset() {
    const std::int32_t tag = Tag;
    *this = CLocationStackEntry(tag);
  }

  std::int32_t Tag = 0;
  CLocationMatch Match;
  InputPosition LinePosition = kNoPosition;
  DataFiles::CLocationMinusData BaseLocation;
  DataFiles::CNormStringKeyList BaseKeys;
  std::uint8_t IsAlias = 0;
  // The address number the location carries for the input (from an alias).
  DataTypes::CAddressNumber Number;
  DataTypes::CNumberMatch AliasNumberMatch;
  DataFiles::CLocationMinusData AliasLocation;
  DataFiles::CNormStringKeyList AliasKeys;
};

}  // namespace AddressMatching::MatchingLogic
