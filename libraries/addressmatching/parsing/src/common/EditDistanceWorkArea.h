#pragma once
// One edit-distance calculator per thread, shared by the word lists, the
// name comparisons and the line comparisons: its matrix serves every later
// word pair without a new allocation. A matrix grown for an unusually long
// pair is given back at once, so a thread keeps at most kKeptEditDistanceCells.
// The full distances of the last word pairs are kept per thread as well.

#include <cstddef>
#include <string_view>

#include "datatypes/WordPairDistances.h"
#include "datatypes/WordSimilarity.h"

namespace AddressMatching::Parsing {

// 64 Ki cells (256 KiB): room for two words of 255 characters.
inline constexpr std::size_t kKeptEditDistanceCells = 65536;

inline DataTypes::CEditDistance& EditDistanceCalculator() {
  thread_local DataTypes::CEditDistance calculator;
  return calculator;
}

// Gives back a matrix grown beyond what a thread keeps.
inline void ReleaseLongEditDistanceMatrix(DataTypes::CEditDistance& calculator) {
  if (calculator.GetAllocatedCells() > kKeptEditDistanceCells) calculator.FreeMatrix();
}

inline DataTypes::EditDistanceResult EditDistance(std::string_view first, std::string_view second,
                                                  bool allowTransposition) {
  DataTypes::CEditDistance& calculator = EditDistanceCalculator();
  thread_local DataTypes::CWordPairDistances recent;
  DataTypes::EditDistanceResult result;
  if (recent.Find(first, second, allowTransposition, result.distance)) {
    result.firstLength = static_cast<int>(first.size());
    result.secondLength = static_cast<int>(second.size());
    return result;
  }
  result = calculator.Compute(first, second, allowTransposition);
  recent.Keep(first, second, allowTransposition, result.distance);
  ReleaseLongEditDistanceMatrix(calculator);
  return result;
}

// The distance measured afresh, without the thread's store of recent pairs:
// for pairs met about once, where the store costs more to ask than the
// measure.
inline DataTypes::EditDistanceResult MeasuredEditDistance(std::string_view first, std::string_view second,
                                                          bool allowTransposition) {
  DataTypes::CEditDistance& calculator = EditDistanceCalculator();
  const DataTypes::EditDistanceResult result = calculator.Compute(first, second, allowTransposition);
  ReleaseLongEditDistanceMatrix(calculator);
  return result;
}

// The distance when it is at most limit, otherwise limit + 1; needs no
// matrix unless the words are very long.
inline DataTypes::EditDistanceResult EditDistanceWithin(std::string_view first, std::string_view second,
                                                        bool allowTransposition, int limit) {
  DataTypes::CEditDistance& calculator = EditDistanceCalculator();
  const DataTypes::EditDistanceResult result = calculator.ComputeWithin(first, second, allowTransposition, limit);
  ReleaseLongEditDistanceMatrix(calculator);
  return result;
}

}  // namespace AddressMatching::Parsing
