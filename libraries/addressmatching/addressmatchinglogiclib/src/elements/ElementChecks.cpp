/*
 * Guards the int offsets and lengths of elements for edits that slice or shift text. Both checks
 * report through one throwing helper and do their sums in a 64-bit type.
 */
#include "elements/ElementChecks.h"

#include <climits>
#include <string>

#include "errorhandling/GenericError.h"
#include "platform/errors.h"

namespace AddressMatching::MatchingLogic {

void RaiseElementOutsideText(const char* operation) {
  throw ErrorHandling::CGenericError::CGenericErrorFromResult(
      std::string(operation) + ": an element lies outside its text.", platform::E_INVALIDARG);
}

void CheckElementWithin(const CElementEntry& element, std::size_t textLength, const char* operation) {
  if (element.offset < 0 || element.length < 0) RaiseElementOutsideText(operation);
  // Both values are non-negative here, so the casts keep them; the largest sum, 4294967294, would
  // not fit an int.
  const auto end = static_cast<unsigned long long>(element.offset) + static_cast<unsigned long long>(element.length);
  if (end > textLength) RaiseElementOutsideText(operation);
}

int MovedOffset(int value, long long delta, const char* operation) {
  const long long moved = static_cast<long long>(value) + delta;
  if (moved < INT_MIN || moved > INT_MAX) RaiseElementOutsideText(operation);
  return static_cast<int>(moved);
}

}  // namespace AddressMatching::MatchingLogic
