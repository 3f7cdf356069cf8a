/*
 * Gives the record letter for a summary's match type, or a blank when no carrier route is flagged.
 */
#include "matchinglogic/MatchResultSummary.h"

#include "matchinglogic/RecordTypeCodes.h"

namespace AddressMatching::MatchingLogic {

char CMatchResultSummary::GetRecordTypeLetter() const {
  if (hasCarrierRoute_ != 1) return ' ';
  return RecordTypeToLetter(MatchTypeToRecordType(matchType_));
}

}  // namespace AddressMatching::MatchingLogic
