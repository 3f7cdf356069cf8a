#pragma once
// Checks on element offsets and lengths before an edit reads or writes the
// characters they name.

#include <cstddef>

#include "matchinglogic/ElementList.h"

namespace AddressMatching::MatchingLogic {

// Raises the invalid-argument error (type 11, result and code E_INVALIDARG).
[[noreturn]] void RaiseElementOutsideText(const char* operation);

// Raises unless the element's characters lie inside a text of that length.
void CheckElementWithin(const CElementEntry& element, std::size_t textLength, const char* operation);

// value + delta; raises when the sum leaves the range of int.
int MovedOffset(int value, long long delta, const char* operation);

}  // namespace AddressMatching::MatchingLogic
