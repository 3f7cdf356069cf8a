/*
 * Maps a match type to a record type from 0 to 6, then to a letter: 12 gives 5 and 'S', while 6
 * has no letter and gives a blank.
 */
#include "matchinglogic/RecordTypeCodes.h"

namespace AddressMatching::MatchingLogic {

std::int32_t MatchTypeToRecordType(std::int32_t matchType) {
  if (matchType == 0) return 0;
  if (matchType == 1) return 1;
  if (matchType == 2 || matchType == 3) return 2;
  if (matchType == 4 || matchType == 5) return 3;
  if (matchType >= 6 && matchType <= 9) return 4;
  if (matchType >= 10 && matchType <= 16) return 5;
  return 6;
}

char RecordTypeToLetter(std::int32_t recordType) {
  static constexpr char kLetters[] = "FGHPRS";
  return recordType >= 0 && recordType <= 5 ? kLetters[recordType] : ' ';
}

}  // namespace AddressMatching::MatchingLogic
