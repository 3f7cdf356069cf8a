// The module's DPV question about one candidate answer.

#include <string>

#include "datafiles/LastLineInfo.h"
#include "matchinglogic/DPVConfirmation.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/AddressBlockParser.h"

namespace AddressMatching::MatchingLogic {

namespace {

// No unit parsed, yet a letter of the primary number that the answer did
// not take in (read against the pre-directional the parser holds).
bool ModuleLookupHasSecondary(Parsing::CAddressBlockParser& parser, CMatchingOutput& output) {
  // A parsed unit already answers the question, so the leftover letter matters just when the
  // parser counted none.
  if (parser.GetTotalUnitCount() != 0) return false;
  std::string predirectional;
  parser.GetPreDirectionalText(predirectional);
  return output.HasUnabsorbedPrimaryLetter(predirectional);
}

}  // namespace

DataFiles::CDPVQuickCheck CMatchingModule::LookupDPV(const CMatchingInput& input, CParsedAddressInterface& parsed,
                                                     const CAnswerCandidate& candidate, bool secondaryAsIs) {
  DataFiles::CDPVQuickCheck check;
  DataFiles::CDPVFileInterface* reader = dataFiles_.GetDPVReader();
  DataFiles::CCityStateFileInterface* cityState = dataFiles_.GetCityStateReader();
  auto* parser = dynamic_cast<Parsing::CAddressBlockParser*>(&parsed);
  if (reader == nullptr || cityState == nullptr || parser == nullptr) return check;

  const DataFiles::CLastLineInfo& lastLine = parser->GetLastLineInfo();
  // The reader reads the query's key alone: ZIP Code, add-on, primary
  // number, unit, PMB number, record type and flags.
  CMatchingOutput output =
      CZip4CandidateMatcher::BuildDPVKeyAnswer(*parser, lastLine, candidate, !secondaryAsIs, *cityState);
  const bool secondaryPresent = ModuleLookupHasSecondary(*parser, output);

  // The calling thread's query, its texts' storage kept from candidate to
  // candidate.
  thread_local CDPVQuery query;
  BuildDPVQuery(output, CDPVQuerySecondary::Of(output), lastLine, secondaryPresent, query);
  CDPVResultBlock reply;
  CDPVReaderAdapter(*reader).LookupDPV(input, query, reply);

  const char confirmation = reply.confirmation;
  check.indicatorY = confirmation == 'Y';
  check.hasTA = reply.footnotes.find("TA", 1) != std::string::npos;
  check.confirmed =
      secondaryAsIs ? (confirmation == 'D' || confirmation == 'S' || confirmation == 'Y') : confirmation == 'Y';
  return check;
}

}  // namespace AddressMatching::MatchingLogic
