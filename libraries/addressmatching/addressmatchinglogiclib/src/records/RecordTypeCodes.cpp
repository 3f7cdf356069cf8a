#include "matchinglogic/RecordTypeCodes.h"

namespace AddressMatching::MatchingLogic {

namespace {
constexpr char kRecordTypeLetters[] = "FGHPRS";
}  // namespace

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
  return recordType >= 0 && recordType <= 5 ? kRecordTypeLetters[recordType] : ' ';
}

std::int32_t RecordTypeFromLetter(std::string_view text) {
  if (text.size() != 1) return 6;
  char c = text[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (std::int32_t type = 0; type < 6; ++type) {
    if (kRecordTypeLetters[type] == c) return type;
  }
  return 6;
}

bool IsValidRecordType(std::int32_t recordType) { return recordType >= 0 && recordType <= 6; }

bool IsBoxOrRouteResultType(std::int32_t matchType) {
  return (matchType >= 4 && matchType <= 9) || (matchType >= 12 && matchType <= 16);
}

bool IsRouteResultType(std::int32_t matchType) { return matchType >= 6 && matchType <= 9; }

bool IsStreetOrRouteResultType(std::int32_t matchType) {
  return matchType == 5 || (matchType >= 11 && matchType <= 16);
}

bool IsBoxResultType(std::int32_t matchType) { return matchType == 4 || matchType == 5; }

bool IsHighRiseResultType(std::int32_t matchType) { return matchType == 2 || matchType == 3; }

int HighRiseOrBoxFlag(std::int32_t matchType) {
  return matchType == 2 || matchType == 3 || matchType == 5 || matchType == 6 ? 1 : 0;
}

std::int32_t ResultGroupToRecordType(std::int32_t group) {
  switch (group) {
    case 1:
    case 4:
      return 5;
    case 2:
    case 3:
      return 4;
    case 5:
      return 3;
    case 6:
      return 1;
    default:
      return 6;
  }
}

int AliasKindRank(std::int32_t kind) {
  switch (kind) {
    case 0:
    case 1:
      return 0;
    case 4:
      return 1;
    case 5:
    case 6:
      return 3;
    case 3:
      return 4;
    case 2:
      return 5;
    default:
      return 6;
  }
}

}  // namespace AddressMatching::MatchingLogic
