#include <string>

#include "matchinglogic/ElementList.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"

namespace AddressMatching::MatchingLogic {

void CZip4CandidateMatcher::BuildVanityAddressBlock(const CParsedAddressInterface& /*parser*/, bool /*matched*/,
                                                    const CMatchingPrefs& prefs,
                                                    const DataFiles::CLastLineInterface& /*lastLine*/,
                                                    const CMatchingInput& /*input*/, CMatchingOutput& output) {
  if (!prefs.addressBlockOption || prefs.inputLinesOption) return;
  output.VanityAddressBlock = output.AddressBlock;
  output.VanityBlockEntries = output.BlockEntries;
  output.VanityAddressBlockElements = FormatElementList(output.VanityBlockEntries);
}

}  // namespace AddressMatching::MatchingLogic
