#pragma once
// One edit-distance calculator per thread, shared by the word lists, the
// name comparisons and the line comparisons: its matrix grows to the longest
// word pair seen and serves every later pair without a new allocation.

#include "datatypes/WordSimilarity.h"

namespace AddressMatching::Parsing {

inline DataTypes::CEditDistance& ThreadEditDistance() {
  thread_local DataTypes::CEditDistance calculator;
  return calculator;
}

}  // namespace AddressMatching::Parsing
