// The module's DPV question about one candidate answer.

#include <string>

#include "datafiles/LastLineInfo.h"
#include "matchinglogic/DPVConfirmation.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/ParsedInputTerms.h"
#include "matchinglogic/RecordTypeCodes.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/AddressBlockParser.h"

namespace AddressMatching::MatchingLogic {

namespace {

// No unit parsed, yet a letter of the primary number that the answer did
// not take in (read against the pre-directional the parser holds).
bool ModuleLookupHasSecondary(Parsing::CAddressBlockParser& parser, CMatchingOutput& output) {
  if (parser.GetTotalUnitCount() != 0) return false;
  std::string predirectional;
  parser.GetPreDirectionalText(predirectional);
  return output.HasUnabsorbedPrimaryLetter(predirectional);
}

CDPVQuery ModuleLookupQuery(const CMatchingOutput& output, const DataFiles::CLastLineInterface& lastLine,
                            bool secondaryPresent) {
  CDPVQuery q;
  q.zip = output.ZipCode;
  q.addOn = output.AddOn;
  q.primary = output.PrimaryNumber;
  q.predirectional = output.PreDirectional;
  q.street = output.StreetName;
  q.suffix = output.Suffix;
  q.postdirectional = output.PostDirectional;
  q.unitNumber = output.UnitNumber;
  q.unitDesignator = output.UnitDesignator;
  q.pmbDesignator = output.PMBDesignator;
  q.pmbNumber = output.PMBNumber;
  q.recordLetter = RecordTypeToLetter(output.GetRecordType());
  q.hasCarrierRoute = !output.CarrierRoute.empty();
  q.twoPoundSigns = output.TwoPoundSigns != 0;
  q.uniqueZip = output.LastLineFlag != 0;
  q.military = LastLineTerms::IsMilitary(lastLine);
  q.addOnSuppressed = output.AddOnSuppressed != 0;
  q.secondaryLineTest = secondaryPresent;
  q.passThrough = output.MatchedToDefault != 0;
  return q;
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
  CMatchingOutput output =
      CZip4CandidateMatcher::BuildDPVQueryAnswer(*parser, lastLine, candidate, !secondaryAsIs, *cityState);
  const bool secondaryPresent = ModuleLookupHasSecondary(*parser, output);

  CDPVResultBlock reply;
  CDPVReaderAdapter(*reader).LookupDPV(input, ModuleLookupQuery(output, lastLine, secondaryPresent), reply);

  const char confirmation = reply.confirmation;
  check.indicatorY = confirmation == 'Y';
  check.hasTA = reply.footnotes.find("TA", 1) != std::string::npos;
  check.confirmed =
      secondaryAsIs ? (confirmation == 'D' || confirmation == 'S' || confirmation == 'Y') : confirmation == 'Y';
  return check;
}

}  // namespace AddressMatching::MatchingLogic
