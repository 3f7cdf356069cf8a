#pragma once
// A matcher answer as the SuiteLink engine reads it: ZIP Code, add-on,
// primary number and match type.

#include <cstdint>
#include <string>

#include "matchinglogic/MatchingOutput.h"

namespace testkit {

inline AddressMatching::MatchingLogic::CMatchingOutput SuiteAnswer(const std::string& zip, const std::string& addOn,
                                                                   const std::string& primary, std::int32_t type = 2) {
  AddressMatching::MatchingLogic::CMatchingOutput answer;
  answer.ZipCode = zip;
  answer.AddOn = addOn;
  answer.PrimaryNumber = primary;
  answer.PreDSFState.MatchType = type;
  return answer;
}

}  // namespace testkit
