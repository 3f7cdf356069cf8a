#include "matchinglogic/DPVConfirmation.h"

#include <string>

#include "matchinglogic/AnswerCandidate.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/TextUtilities.h"

namespace AddressMatching::MatchingLogic {

namespace {

constexpr std::int32_t kHighRiseRecordType = 2;

// The output's DPV indicator characters 1-10: CMRA, vacant, no-stat,
// non-delivery day, drop, PBSA, throwback, door not accessible, no secure
// location and the tenth, which no output field shows.
char& OutputIndicator(CMatchingOutput& output, int n) {
  switch (n) {
    case 1: return output.DPVCMRA;
    case 2: return output.DPVVacant;
    case 3: return output.DPVNoStat;
    case 4: return output.DPVNonDeliveryDay;
    case 5: return output.DPVDrop;
    case 6: return output.DPVPBSA;
    case 7: return output.DPVThrowback;
    case 8: return output.DPVDoorNotAccessible;
    case 9: return output.DPVNoSecureLocation;
    default: return output.DPVIndicator10;
  }
}

// The output's DSF2 characters 1-4: educational, business, seasonal, LACS.
char& OutputDsf2Indicator(CMatchingOutput& output, int n) {
  switch (n) {
    case 1: return output.DSFEducational;
    case 2: return output.DSFBusiness;
    case 3: return output.DSFSeasonal;
    default: return output.DSFLACS;
  }
}

void CopyIndicators(const CDPVResultBlock& block, bool useDsf2, CMatchingOutput& output) {
  // Each table maps a position in the block to an indicator number of the functions above, as the
  // block uses another order. For example indicators1to6[1] goes to number 7, throwback, and
  // indicators7to10[3] to number 3, no-stat. In kDsf2 the last two are swapped: dsf2Indicators[2]
  // is LACS and [3] is seasonal.
  constexpr int kFirstSix[] = {1, 7, 2, 6, 4, 5};
  constexpr int kLastFour[] = {8, 9, 10, 3};
  constexpr int kDsf2[] = {1, 2, 4, 3};
  output.SetDPVEnhancedIndicator(block.enhancedIndicator);
  for (std::size_t i = 0; i < 6; ++i) OutputIndicator(output, kFirstSix[i]) = block.indicators1to6[i];
  for (std::size_t i = 0; i < 4; ++i) OutputIndicator(output, kLastFour[i]) = block.indicators7to10[i];
  output.SetNonDeliveryDays(block.nonDeliveryDays);
  output.SetNoStatReason(block.noStatReason);
  for (std::size_t i = 0; i < 4; ++i) {
    // Without DSF2 the fields are still written, as blanks and zeros, so that no earlier values
    // remain.
    OutputDsf2Indicator(output, kDsf2[i]) = useDsf2 ? block.dsf2Indicators[i] : ' ';
  }
  output.DSFDeliveryType = useDsf2 ? block.dsf2Value : 0;
  output.DSFDropCount = useDsf2 ? block.dsf2Number : 0;
}

bool IsConfirmedLetter(char c) { return c == 'Y' || c == 'D' || c == 'S' || c == 'X'; }

// This set differs from the confirmed letters: P, R and T may keep the ZIP+4 although they do not
// count as coded.
bool KeepsZipPlus4Letter(char c) { return c == 'D' || c == 'P' || c == 'R' || c == 'S' || c == 'T' || c == 'Y'; }

// The secondary the confirmation asks about: the unit of the answer built
// without the secondary, and the output's PMB or, for a high-rise answer
// without one, a single '#' of the leftover secondary with what follows it.
CDPVQuerySecondary QuerySecondary(const CMatchingOutput& plain, const CMatchingOutput& output,
                                  const std::string& leftover, bool twoPoundSigns) {
  CDPVQuerySecondary secondary{plain.UnitDesignator, plain.UnitNumber, output.PMBDesignator, output.PMBNumber};
  const std::size_t at = leftover.find('#');
  // A PMB already in the output wins; the leftover text is looked at just when both PMB parts are
  // empty. With two number signs it is not used, since it is unclear which one would be the PMB.
  if (secondary.pmbDesignator.empty() && secondary.pmbNumber.empty() &&
      output.GetRecordType() == kHighRiseRecordType && !twoPoundSigns && at != std::string::npos) {
    secondary.pmbDesignator = "#";
    secondary.pmbNumber = Parsing::TrimmedCopy(leftover.substr(at));
  }
  return secondary;
}

// "# 3 # 4" is true and "# 3" is false; the search for the second sign starts one position after
// the first.
bool HasTwoPoundSigns(const std::string& leftover) {
  const std::size_t first = leftover.find('#');
  return first != std::string::npos && leftover.find('#', first + 1) != std::string::npos;
}

bool FallsBack(const CMatchingPrefs& prefs, const CAnswerCandidate& answer, const Parsing::CAddressBlockParser& parser,
               const DataFiles::CLastLineInterface& lastLine, const CMatchingOutput& output) {
  const CLocationMatch& match = answer.LocationMatch;
  // A good grade without mismatches skips the letter rule below, so even a D or N leaves the
  // decision to ShouldReturnInput.
  if (match.HasGoodGrade() && match.GetMismatchCount() == 0) {
    return CZip4CandidateMatcher::ShouldReturnInput(prefs, output, answer, lastLine, parser);
  }
  const char c = output.DPVConfirmation;
  // With the preference on, D and N return the input for any record type, but S does so just for
  // high-rise records.
  if (prefs.ReturnInputAddressOnUnconfirmedDPV &&
      (c == 'D' || c == 'N' || (c == 'S' && output.GetRecordType() == kHighRiseRecordType))) {
    return true;
  }
  return CZip4CandidateMatcher::ShouldReturnInput(prefs, output, answer, lastLine, parser);
}

void StoreResult(const CMatchingPrefs& prefs, const CAnswerCandidate& answer, const Parsing::CAddressBlockParser& parser,
                 const DataFiles::CLastLineInterface& lastLine, const CDPVResultBlock& block, CMatchingOutput& output) {
  output.SetDPVConfirmation(block.confirmation);
  output.SetDPVFootnotes(block.footnotes);
  const char c = output.DPVConfirmation;
  // For X the letter and the footnotes are stored, and the coded flag, indicators, fallback flag
  // and ZIP+4 stay as they were.
  if (c == 'X') return;
  output.DPVCoded = output.AddOnSuppressed == 0 && IsConfirmedLetter(c) ? 1 : 0;
  CopyIndicators(block, prefs.dsf2Enabled, output);
  // Cleared before the fallback decision, which is handed this output and so sees the new value.
  if (block.footnotes.find("F1") != std::string::npos) output.MatchedToDefault = 0;
  const bool fallback = FallsBack(prefs, answer, parser, lastLine, output);
  output.DPVFallback = fallback ? 1 : 0;
  // A fallback withdraws the ZIP+4 whatever the letter. With DPVFailurePref on, a high-rise record
  // needs Y: an S there loses its ZIP+4, while an S on another record type keeps it.
  const bool keep = KeepsZipPlus4Letter(c) && !fallback &&
                    (!prefs.DPVFailurePref || c == 'Y' || output.GetRecordType() != kHighRiseRecordType);
  if (!keep) {
    output.ZipPlus4Withdrawn = 1;
    output.WithdrawZipPlus4();
  }
}

}  // namespace

void CZip4CandidateMatcher::ConfirmDPVWithSecondary(const CMatchingInput& input, const CMatchingPrefs& prefs,
                                                    const CAnswerCandidate& answer,
                                                    const Parsing::CAddressBlockParser& parser,
                                                    const DataFiles::CLastLineInterface& lastLine,
                                                    const CMatchingOutput& plain, CMatchingOutput& output,
                                                    bool secondaryLineFlag, const CDPVLookups& lookups,
                                                    const std::string& leftoverSecondary) {
  const bool twoPoundSigns = HasTwoPoundSigns(leftoverSecondary);
  output.TwoPoundSigns = twoPoundSigns ? 1 : 0;
  if (!prefs.dpvEnabled && !prefs.dsf2Enabled) return;
  IDPVConfirmationLookup* lookup = prefs.dsf2Enabled ? lookups.dsf2 : lookups.dpv;
  if (lookup == nullptr) return;
  // The calling thread's query, its texts' storage kept from answer to answer.
  thread_local CDPVQuery query;
  BuildDPVQuery(output, QuerySecondary(plain, output, leftoverSecondary, twoPoundSigns), lastLine, secondaryLineFlag,
                query);
  CDPVResultBlock block;
  lookup->LookupDPV(input, query, block);
  StoreResult(prefs, answer, parser, lastLine, block, output);
}

}  // namespace AddressMatching::MatchingLogic
