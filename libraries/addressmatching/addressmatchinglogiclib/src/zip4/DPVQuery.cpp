#include "matchinglogic/DPVConfirmation.h"

#include <utility>

#include "datafiles/LastLineInfo.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/ParsedInputTerms.h"
#include "matchinglogic/RecordTypeCodes.h"

namespace AddressMatching::MatchingLogic {

CDPVQuerySecondary CDPVQuerySecondary::Of(const CMatchingOutput& answer) {
  return {answer.UnitDesignator, answer.UnitNumber, answer.PMBDesignator, answer.PMBNumber};
}

CDPVQuery BuildDPVQuery(const CMatchingOutput& answer, CDPVQuerySecondary secondary,
                        const DataFiles::CLastLineInterface& lastLine, bool secondaryLineTest) {
  CDPVQuery query;
  BuildDPVQuery(answer, std::move(secondary), lastLine, secondaryLineTest, query);
  return query;
}

void BuildDPVQuery(const CMatchingOutput& answer, CDPVQuerySecondary secondary,
                   const DataFiles::CLastLineInterface& lastLine, bool secondaryLineTest, CDPVQuery& q) {
  q.zip = answer.ZipCode;
  q.addOn = answer.AddOn;
  q.primary = answer.PrimaryNumber;
  q.predirectional = answer.PreDirectional;
  q.street = answer.StreetName;
  q.suffix = answer.Suffix;
  q.postdirectional = answer.PostDirectional;
  q.unitNumber = std::move(secondary.unitNumber);
  q.unitDesignator = std::move(secondary.unitDesignator);
  q.pmbDesignator = std::move(secondary.pmbDesignator);
  q.pmbNumber = std::move(secondary.pmbNumber);
  q.recordLetter = RecordTypeToLetter(answer.GetRecordType());
  q.hasCarrierRoute = !answer.CarrierRoute.empty();
  q.twoPoundSigns = answer.TwoPoundSigns != 0;
  q.uniqueZip = answer.LastLineFlag != 0;
  q.military = LastLineTerms::IsMilitary(lastLine);
  q.addOnSuppressed = answer.AddOnSuppressed != 0;
  q.secondaryLineTest = secondaryLineTest;
  q.passThrough = answer.MatchedToDefault != 0;
}

}  // namespace AddressMatching::MatchingLogic
