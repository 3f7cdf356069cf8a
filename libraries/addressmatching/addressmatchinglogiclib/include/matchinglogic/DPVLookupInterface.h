#pragma once
// What the matching core asks of the DPV data while it collects answers: the
// quick check of one candidate, and whether DPV data is loaded at all. The
// matching module implements it.

#include <cstdint>

#include "parsing/ParsedAddressInterface.h"

namespace AddressMatching::MatchingLogic {
class CAnswerCandidate;
class CMatchingInput;
}  // namespace AddressMatching::MatchingLogic

namespace AddressMatching::DataFiles {

// The three answers of the quick check.
struct CDPVQuickCheck {
  std::uint8_t indicatorY = 0;  // the fourth DPV indicator is 'Y'
  std::uint8_t hasTA = 0;       // the footnotes contain "TA"
  std::uint8_t confirmed = 0;   // confirmed: 'Y' (lenient: also 'D' and 'S')
};

// Never deleted through this interface.
class IDPVLookupInterface {
 public:
  virtual CDPVQuickCheck LookupDPV(const MatchingLogic::CMatchingInput& input,
                                   MatchingLogic::CParsedAddressInterface& parsed,
                                   const MatchingLogic::CAnswerCandidate& candidate, bool lenient) = 0;
  virtual bool IsDPVLoaded() const = 0;

 protected:
  ~IDPVLookupInterface() = default;
};

}  // namespace AddressMatching::DataFiles
