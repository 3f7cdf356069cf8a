// Arbitrary text through both reference table readers. A text either gives
// rows that keep the tables' order, and in the street table the rules
// between the rows of one street, or is refused with the line at fault and
// no rows.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "referencetables/ReferenceTableFiles.h"

namespace ML = AddressMatching::MatchingLogic;

namespace {

bool Admits(const ML::CStreetAbbreviationRow& row, int number) {
  if (row.LowPrimary.empty()) return true;
  if (number < std::stoi(row.LowPrimary) || number > std::stoi(row.HighPrimary)) return false;
  return row.OddEvenCode == "B" || (row.OddEvenCode == "O") == (number % 2 == 1);
}

// Whether some primary number selects both rows: a row without a range
// takes every number, and parity repeats every two numbers, so the first
// two numbers both ranges hold decide.
bool ShareANumber(const ML::CStreetAbbreviationRow& a, const ML::CStreetAbbreviationRow& b) {
  if (a.LowPrimary.empty() || b.LowPrimary.empty()) return true;
  const int low = std::max(std::stoi(a.LowPrimary), std::stoi(b.LowPrimary));
  const int high = std::min(std::stoi(a.HighPrimary), std::stoi(b.HighPrimary));
  for (int n = low; n <= high && n <= low + 1; ++n) {
    if (Admits(a, n) && Admits(b, n)) return true;
  }
  return false;
}

// Rows of one ZIP Code and full form: one short form, no number twice.
void CheckStreets(const std::vector<ML::CStreetAbbreviationRow>& rows) {
  constexpr std::size_t kPairwiseLimit = 2000;
  if (rows.size() > kPairwiseLimit) return;
  const auto full = [](const ML::CStreetAbbreviationRow& r) {
    return std::tie(r.ZipCode, r.FullPredirectional, r.FullName, r.FullSuffix, r.FullPostdirectional);
  };
  const auto shortForm = [](const ML::CStreetAbbreviationRow& r) {
    return std::tie(r.ShortPredirectional, r.ShortName, r.ShortSuffix, r.ShortPostdirectional);
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].FullName.find("  ") != std::string::npos) std::abort();
    if (rows[i].OddEvenCode == "E" || rows[i].OddEvenCode == "O") {
      const int parity = rows[i].OddEvenCode == "O" ? 1 : 0;
      if (std::stoi(rows[i].LowPrimary) % 2 != parity || std::stoi(rows[i].HighPrimary) % 2 != parity) std::abort();
    }
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      if (full(rows[i]) != full(rows[j])) continue;
      if (shortForm(rows[i]) != shortForm(rows[j]) || ShareANumber(rows[i], rows[j])) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<ML::DPAlternates::DPAltEntry> alternates;
  ML::CTableFileError error;
  if (ML::ParseDPAlternatesText(text, alternates, error)) {
    for (std::size_t i = 1; i < alternates.size(); ++i) {
      const auto& a = alternates[i - 1];
      const auto& b = alternates[i];
      if (a.ZipCode > b.ZipCode || (a.ZipCode == b.ZipCode && a.AddOn >= b.AddOn)) std::abort();
    }
    if (alternates.empty()) std::abort();
  } else if (!alternates.empty()) {
    std::abort();
  }
  std::vector<ML::CStreetAbbreviationRow> streets;
  if (ML::ParseStreetAbbreviationsText(text, streets, error)) {
    for (std::size_t i = 1; i < streets.size(); ++i) {
      if (streets[i - 1].ZipCode > streets[i].ZipCode) std::abort();
    }
    if (streets.empty()) std::abort();
    CheckStreets(streets);
  } else if (!streets.empty()) {
    std::abort();
  }
  return 0;
}
