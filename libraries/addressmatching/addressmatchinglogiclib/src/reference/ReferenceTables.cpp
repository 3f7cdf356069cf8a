/*
 * Searches two kinds of table by bisection: street abbreviations by ZIP code, and delivery point
 * alternates by ZIP code and add-on. Both must be sorted ascending by those keys, or rows can be
 * missed. A street search then walks the rows of its ZIP code, compares the full street parts and
 * tests the primary number against the row's range.
 */
#include "matchinglogic/ReferenceTables.h"

#include <algorithm>
#include <utility>

namespace AddressMatching::MatchingLogic {

CStreetAbbreviationRow::CStreetAbbreviationRow(std::int32_t zip, std::string shortPredir, std::string shortName,
                                               std::string shortSuffix, std::string shortPostdir,
                                               std::string fullPredir, std::string fullName, std::string fullSuffix,
                                               std::string fullPostdir, std::string low, std::string high,
                                               std::string oddEven)
    : ZipCode(zip),
      ShortPredirectional(std::move(shortPredir)),
      ShortName(std::move(shortName)),
      ShortSuffix(std::move(shortSuffix)),
      ShortPostdirectional(std::move(shortPostdir)),
      FullPredirectional(std::move(fullPredir)),
      FullName(std::move(fullName)),
      FullSuffix(std::move(fullSuffix)),
      FullPostdirectional(std::move(fullPostdir)),
      LowPrimary(std::move(low)),
      HighPrimary(std::move(high)),
      OddEvenCode(std::move(oddEven)) {}

// Supplies no rows of its own; the result is whatever CReferenceTables starts out with.
CReferenceTables BuiltInReferenceTables() { return {}; }

DataTypes::CAddressRange MakeRowRange(const CStreetAbbreviationRow& row) {
  DataTypes::CAddressRange range;
  range.low.Parse(row.LowPrimary);
  range.high.Parse(row.HighPrimary);
  // An empty code means both sides. Any code other than "B" and "O", not just "E", ends up as
  // even.
  if (row.OddEvenCode.empty() || row.OddEvenCode == "B") {
    range.oddEvenCode = DataTypes::CAddressRange::Both;
  } else if (row.OddEvenCode == "O") {
    range.oddEvenCode = DataTypes::CAddressRange::Odd;
  } else {
    range.oddEvenCode = DataTypes::CAddressRange::Even;
  }
  return range;
}

bool FindStreetAbbreviation(std::span<const CStreetAbbreviationRow> table, std::int32_t zip,
                            const DataTypes::CAddressNumber& primaryNumber, const std::string& predir,
                            const std::string& name, const std::string& suffix, const std::string& postdir,
                            CStreetAbbreviationRow& out) {
  // Lands on the first row of the ZIP code, or on the next higher ZIP code if it has none; the
  // loop condition catches that case and the end of the table.
  auto row = std::lower_bound(table.begin(), table.end(), zip,
                              [](const CStreetAbbreviationRow& r, std::int32_t z) { return r.ZipCode < z; });
  for (; row != table.end() && row->ZipCode == zip; ++row) {
    // The full forms are compared exactly, so spelling and case must agree with the table.
    if (row->FullPredirectional != predir || row->FullName != name || row->FullSuffix != suffix ||
        row->FullPostdirectional != postdir) {
      continue;
    }
    DataTypes::CNumberMatch match;
    if (MakeRowRange(*row).MatchNumberOrSwapped(primaryNumber, match, true)) {
      // The first fitting row in table order wins. If none fits, out keeps its old content.
      out = *row;
      return true;
    }
  }
  return false;
}

const DPAlternates::DPAltEntry* FindDPAlternate(std::span<const DPAlternates::DPAltEntry> table, std::int32_t zip,
                                                std::int32_t addOn) {
  const auto row =
      std::lower_bound(table.begin(), table.end(), std::make_pair(zip, addOn),
                       [](const DPAlternates::DPAltEntry& r, const std::pair<std::int32_t, std::int32_t>& key) {
                         // Pairs compare by ZIP code first, then add-on: (12345, 9999) comes
                         // before (12346, 1). The table has to be sorted the same way.
                         return std::make_pair(r.ZipCode, r.AddOn) < key;
                       });
  // The search may stop at a larger key, hence the equality test. The pointer leads into the
  // caller's table and is good only as long as that table's storage.
  return row != table.end() && row->ZipCode == zip && row->AddOn == addOn ? &*row : nullptr;
}

// Copies the row, so the result doesn't depend on the table's lifetime; out is untouched on a
// miss.
bool FindDPAlternate(std::span<const DPAlternates::DPAltEntry> table, std::int32_t zip, std::int32_t addOn,
                     DPAlternates::DPAltEntry& out) {
  const DPAlternates::DPAltEntry* row = FindDPAlternate(table, zip, addOn);
  if (row == nullptr) return false;
  out = *row;
  return true;
}

}  // namespace AddressMatching::MatchingLogic
