/*
 * Sets up two DPV details of an output: the hashed delivery point and the footnotes of an address
 * without a match. ComputeDeliveryPoint reads the footnotes already in the output to decide what
 * enters the hash, so they must be in place before it is called.
 */
#include <string>

#include "matchinglogic/DeliveryPointDigits.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/ParsedInputTerms.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "platform/ascii.h"

namespace AddressMatching::MatchingLogic {

namespace {
constexpr int kStreetParseForm = 1;
constexpr int kBoxParseForm = 5;
}  // namespace

std::int32_t CZip4CandidateMatcher::ComputeDeliveryPoint(const CMatchingOutput& output) {
  std::string primary = output.PrimaryNumber;
  const std::string footnotes = output.FormatDPVFootnotes();
  // The search starts at position 1, so a TA at the very start does not count. The primary number
  // then loses its last character before the hash reads it.
  if (footnotes.find("TA", 1) != std::string::npos && !primary.empty()) primary.pop_back();
  const bool keepSecondary = footnotes.rfind("AABB", 0) == 0 && footnotes.find('C') == std::string::npos;
  std::string unitNumber = output.UnitNumber;
  std::string designator = output.UnitDesignator;
  // The designator goes together with the number, because the hash would otherwise fall back to
  // it. With both empty the hash reads the primary number.
  if (!keepSecondary || (platform::ascii::AllDigits(primary) && unitNumber == "0")) {
    unitNumber.clear();
    designator.clear();
  }
  return HashedDeliveryPoint(output.DeliveryPointNumber, primary, unitNumber, designator);
}

void CZip4CandidateMatcher::SetNoMatchDPVFootnotes(const CMatchingPrefs& prefs, const CParsedAddressInterface& parser,
                                                   CMatchingOutput& output) {
  if (!prefs.dpvEnabled && !prefs.dsf2Enabled) return;
  std::string footnotes = "A1";
  if (platform::ascii::AllLetters(output.PrimaryNumber)) {
    const int form = ParsedTerms::GetParseForm(parser);
    if (form == kStreetParseForm) footnotes += "M1";
    if (form == kBoxParseForm) footnotes += output.PrimaryNumber.empty() ? "P1" : "P3";
  }
  // A1 stands alone when the number fails the letters test or the parse form is neither of the
  // two.
  output.SetDPVFootnotes(std::move(footnotes));
}

}  // namespace AddressMatching::MatchingLogic
