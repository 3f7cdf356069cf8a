#pragma once
// What the matching module makes of an exception it stops: an error record
// stamped with the operation, logged under the module's log domain and
// published as the thread's error information, and the same failure as the
// pipeline's error.

#include <cstdint>

#include "errorhandling/GenericError.h"

namespace AddressMatching::MatchingLogic {

// Call only inside a catch block: the exception being handled as a logged,
// published error.
ErrorHandling::CGenericError ReportCaughtException(const char* operation, std::int32_t line);

}  // namespace AddressMatching::MatchingLogic
