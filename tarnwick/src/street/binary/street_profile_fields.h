#pragma once
// The profile of the street matched against, as the street profile scan
// leaves it: the suffix and directional codes its records carry, the span
// of its house numbers, the length statistics of its grid and text ranges,
// its two-slot and cross-reference marks, the searches its profile asks
// for and the records it located.

#include <array>
#include <cstddef>
#include <cstdint>

// Length statistics of a street's grid (type-1) and text (type-2) ranges.
struct RangeStatistics {
  std::int32_t gridSeen = 0;
  std::int32_t gridLeastDigits = 10;
  std::int32_t gridMostDigits = 1;
  std::uint32_t gridPositionMask = 0;
  std::int32_t textSeen = 0;
  std::int32_t textLeastLength = 10;
  std::int32_t textMostLength = 1;
  std::uint32_t textNonDigitMask = 0;
  std::uint8_t textBlankFirst = 0;
  std::uint32_t textFurtherWord = 0;
};

// A set of distinct non-zero codes of at most N entries.
template <std::size_t N>
struct CodeSet {
  std::int32_t count = 0;
  std::array<std::uint8_t, N> codes{};
};

struct StreetProfileFields {
  CodeSet<32> suffixes;
  CodeSet<8> postDirectionals;
  CodeSet<8> preDirectionals;
  std::uint8_t hasHouseNumberSpans = 0;
  std::int32_t lowestDigits = 1;
  std::int32_t highestDigits = 6;
  RangeStatistics statistics;
  std::uint8_t twoSlotStreet = 0;
  std::uint8_t crossReferencedStreet = 0;
  std::uint8_t matchedOnOppositeSide = 0;

  // Whether the word after the street name is searched for a directional
  // before the number: always, or while no directional was collected.
  std::uint8_t alternativeSearch = 0;
  std::uint8_t directionalSearch = 0;

  // What the record-type gate of an accepted candidate reads: the street
  // profile scan located the street's records (and their count).
  std::uint8_t streetFound = 0;
  std::int32_t recordCount = 0;
};
