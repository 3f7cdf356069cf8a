#pragma once
// One edit-distance calculator per thread, shared by the word lists, the
// name comparisons and the line comparisons: its matrix serves every later
// word pair without a new allocation. A matrix grown for an unusually long
// pair is given back at once, so a thread keeps at most kKeptEditDistanceCells.

#include <cstddef>
#include <string_view>

#include "datatypes/WordSimilarity.h"

namespace AddressMatching::Parsing {

// 64 Ki cells (256 KiB): room for two words of 255 characters.
inline constexpr std::size_t kKeptEditDistanceCells = 65536;

inline DataTypes::EditDistanceResult EditDistance(std::string_view first, std::string_view second,
                                                  bool allowTransposition) {
  thread_local DataTypes::CEditDistance calculator;
  const DataTypes::EditDistanceResult result = calculator.Compute(first, second, allowTransposition);
  if (calculator.GetAllocatedCells() > kKeptEditDistanceCells) calculator.FreeMatrix();
  return result;
}

// The distance when it is at most limit, otherwise limit + 1; needs no
// matrix.
inline DataTypes::EditDistanceResult EditDistanceWithin(std::string_view first, std::string_view second,
                                                        bool allowTransposition, int limit) {
  thread_local DataTypes::CEditDistance calculator;
  return calculator.ComputeWithin(first, second, allowTransposition, limit);
}

}  // namespace AddressMatching::Parsing
