#pragma once
// The (add-on, primary-number text) pairs the add-on choice collects from a
// candidate's record detail, and the order in which such a list is sorted.

#include <cstdint>
#include <string>
#include <utility>

using AddOnPair = std::pair<std::uint32_t, std::string>;

// Add-ons ascending; equal add-ons by their texts as byte strings, a text
// that is a prefix of the other first.
inline bool AddOnPairBefore(const AddOnPair& a, const AddOnPair& b) {
  if (a.first != b.first) return a.first < b.first;
  return a.second < b.second;
}
