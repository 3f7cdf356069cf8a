// Small operations around a finished match that the LACSLink and SuiteLink
// steps and the single-address task use.

#include <cstdio>
#include <string>

#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "platform/text.h"

namespace AddressMatching::MatchingLogic {

namespace {

constexpr std::int32_t kPostMatchStreetRecordType = 5;

}  // namespace

// Searches an upper-case copy of text, so word must be given in upper case, and it may match
// inside a longer word. For "STE" and "12 Main Ste 4" out becomes "12 MAIN  4", with both spaces
// left. When word is empty or not found, out is not touched.
bool RemoveFirstOccurrence(const std::string& word, const std::string& text, std::string& out) {
  std::string upper = platform::ToUpperAscii(text);
  const std::size_t at = upper.find(word);
  if (word.empty() || at == std::string::npos) return false;
  upper.erase(at, word.size());
  out = std::move(upper);
  return true;
}

ErrorHandling::CGenericError CMatchingModule::RunCandidateMatch(const CMatchingInput& input,
                                                                const CMatchingPrefs& prefs,
                                                                CMatchingOutput& output) const {
  int lineType = 0;
  // The candidate matcher needs the line type of the street name, so a failed classification ends
  // the call before output is passed on.
  const ErrorHandling::CGenericError error = tokens_.ClassifyLine(input.StreetName, lineType);
  if (error.IsError()) return error;
  CZip4CandidateMatcher::Run(input, lineType, prefs, output);
  return ErrorHandling::CGenericError::NoError();
}

// Turns a finished answer into the input of another match. In block mode the text is a layout
// header, the element list, a line break and the block, and the header gets a trailing 'A' when
// marker is 'A'. Otherwise the five line fields are copied, and the other fields of input keep
// their values.
void CMatchingModule::OutputToInput(const CMatchingPrefs& prefs, const CMatchingOutput& output, char marker,
                                    CMatchingInput& input) {
  if (prefs.addressBlock) {
    input.AddressBlock =
        std::string(marker == 'A' ? "X-X-X-XA" : "X-X-X-X") + output.AddressBlockElements + "\n" + output.AddressBlock;
    return;
  }
  input.Urbanization = output.Urbanization;
  input.Business = output.Business;
  input.AddressLine1 = output.AddressLine1;
  input.AddressLine2 = output.AddressLine2;
  input.LastLine = output.LastLine;
}

// The order of the tests decides. With designator "#", code -1, no '#' in either input line and
// record type 5, footnotes "AABB" give false and others give true; a record type other than 5
// gives true without looking at the footnotes.
bool CMatchingModule::CheckPoundUnit(const CMatchingInput& input, const CMatchingPrefs& prefs,
                                     const CMatchingOutput& output) {
  if (prefs.addressBlock) return true;
  if (output.UnitDesignatorCode != -1) return false;
  if (output.UnitDesignator != "#") return true;
  if (input.AddressLine1.find('#') != std::string::npos || input.AddressLine2.find('#') != std::string::npos) {
    return false;
  }
  if (output.GetRecordType() == kPostMatchStreetRecordType) return output.FormatDPVFootnotes() != "AABB";
  return true;
}

}  // namespace AddressMatching::MatchingLogic
