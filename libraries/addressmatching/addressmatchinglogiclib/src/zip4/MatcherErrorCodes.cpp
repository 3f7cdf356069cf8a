/*
 * Translates the outcome of a match into the numeric result code of the output. One path reads the
 * DPV footnotes of a withdrawn ZIP+4, the other the outcome code together with the fields and
 * candidates at hand. Both return false when no code applies, with -1 standing for none.
 */
#include <string>

#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/ResultCodeTables.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/AddressBlockParser.h"
#include "platform/text.h"

namespace AddressMatching::MatchingLogic {

namespace {

bool IsGeneralDeliveryStreet(const std::string& street) {
  return platform::EqualsNoCaseAscii(street, "General Delivery");
}

std::int32_t MultipleMatchCodeOf(const CAnswerStackInterface& stack, const Parsing::CAddressBlockParser& parser,
                                 const CMatchingOutput& output) {
  const bool noPrimary = output.PrimaryNumber.empty();
  const std::string& street = output.StreetName;
  switch (output.OutcomeCode) {
    case 2:
      // A street without a number gives 311; General Delivery has no number by nature, so it falls
      // through to the line test.
      if (noPrimary && !street.empty() && !IsGeneralDeliveryStreet(street)) return 311;
      return parser.HasSelectedLine() ? 412 : 313;
    case 4:
    case 6: return noPrimary ? 311 : 411;
    case 5: return 423;
    case 7:
      // The street's name was found, in another ZIP Code or with other
      // directionals or suffix, but no range of it holds the number ("PO
      // BOX 123" of boxes 1-99): the number is what is invalid.
      if (!noPrimary && stack.IsBaseLocationNameMatched()) return 411;
      [[fallthrough]];
    // The condition spans the whole "or" chain: 311 needs a missing number and a street other than
    // General Delivery.
    case 10: return !noPrimary || street.empty() || IsGeneralDeliveryStreet(street) ? 413 : 311;
    // The code comes from comparing the first two candidates, so fewer than two give -1.
    case 9: return stack.Count() >= 2 ? GetAmbiguityCode(stack.GetAt(0), stack.GetAt(1)) : -1;
    default: return -1;
  }
}

}  // namespace

bool CZip4CandidateMatcher::AssignDPVFailureCode(const CMatchingPrefs& /*prefs*/, CMatchingOutput& output) {
  if (output.ZipPlus4Withdrawn == 0) return false;
  const std::string footnotes = output.FormatDPVFootnotes();
  // Fewer than four characters leave ResultCode as it was.
  if (footnotes.size() < 4) return false;
  output.ResultCode = DPVFailureCode(footnotes);
  return output.ResultCode != -1;
}

bool CZip4CandidateMatcher::AssignMultipleMatchCode(const CAnswerStackInterface& stack,
                                                    const Parsing::CAddressBlockParser& parser,
                                                    CMatchingOutput& output) {
  output.ResultCode = MultipleMatchCodeOf(stack, parser, output);
  return output.ResultCode != -1;
}

}  // namespace AddressMatching::MatchingLogic
