#pragma once
// The two reference tables the matching core reads: the USPS short forms of
// street names by ZIP Code (and primary range), and the delivery-point
// alternates by ZIP+4 code. Both are sorted arrays searched by bisection;
// the library's own tables stay empty until their data is supplied, and a
// caller may hand in tables of its own.

#include <cstdint>
#include <span>
#include <string>

#include "datatypes/AddressNumber.h"
#include "datatypes/AddressRange.h"
#include "matchinglogic/DPAlternates.h"

namespace AddressMatching::MatchingLogic {

// One row of the street-name table: in a ZIP Code, the short form of a
// street's full form for primary numbers of a range (an empty range holds
// every number). The words are upper case; a missing word is empty.
class CStreetAbbreviationRow {
 public:
  CStreetAbbreviationRow() = default;
  CStreetAbbreviationRow(std::int32_t zip, std::string shortPredir, std::string shortName, std::string shortSuffix,
                         std::string shortPostdir, std::string fullPredir, std::string fullName, std::string fullSuffix,
                         std::string fullPostdir, std::string low, std::string high, std::string oddEven);

  bool operator==(const CStreetAbbreviationRow&) const = default;

  std::int32_t ZipCode = 0;
  std::string ShortPredirectional;
  std::string ShortName;
  std::string ShortSuffix;
  std::string ShortPostdirectional;
  std::string FullPredirectional;
  std::string FullName;
  std::string FullSuffix;
  std::string FullPostdirectional;
  std::string LowPrimary;
  std::string HighPrimary;
  // "B" or empty both, "O" odd, anything else even.
  std::string OddEvenCode;
};

// The tables a search reads: rows sorted by ZIP Code (street names), by ZIP
// Code and add-on with unique keys (alternates).
struct CReferenceTables {
  std::span<const CStreetAbbreviationRow> streetNames;
  std::span<const DPAlternates::DPAltEntry> alternates;
};

// The library's own tables (empty until their rows are supplied).
CReferenceTables BuiltInReferenceTables();

// The primary range of a row: low and high parsed as address numbers,
// odd/even 0 both for "B" or empty, 2 odd for "O", 1 even otherwise.
DataTypes::CAddressRange MakeRowRange(const CStreetAbbreviationRow& row);

// The first row of the ZIP Code whose full form is exactly the four words
// and whose range holds the primary number (swapped two-section form tried;
// an empty range holds any number). Copies it into out.
bool FindStreetAbbreviation(std::span<const CStreetAbbreviationRow> table, std::int32_t zip,
                            const DataTypes::CAddressNumber& primaryNumber, const std::string& predir,
                            const std::string& name, const std::string& suffix, const std::string& postdir,
                            CStreetAbbreviationRow& out);

// The alternate row of (zip, add-on) within the table; null when it has none.
const DPAlternates::DPAltEntry* FindDPAlternate(std::span<const DPAlternates::DPAltEntry> table, std::int32_t zip,
                                                std::int32_t addOn);
// The same, copied into out; false when the table has none.
bool FindDPAlternate(std::span<const DPAlternates::DPAltEntry> table, std::int32_t zip, std::int32_t addOn,
                     DPAlternates::DPAltEntry& out);

}  // namespace AddressMatching::MatchingLogic
