#pragma once
// The rows of the built-in country table, grouped by canonical name in table
// order: the United States first, then the other countries by name.

#include <array>
#include <span>

namespace AddressMatching::MatchingLogic {

struct CountryRowGroup {
  // An empty key stands for the canonical name itself.
  static constexpr const char* kName = "";

  const char* name;
  // The keys of the name in table order; unused slots are null.
  std::array<const char*, 10> keys;
};

std::span<const CountryRowGroup> CountryRowGroups();

}  // namespace AddressMatching::MatchingLogic
