#pragma once
// The result code of a processed address (what was changed, or why no ZIP+4
// code could be assigned), its texts, and the three table-driven choosers
// that set it.
//
// Code ranges: below 21 a match with a note; 21 to 86 a match with changed
// elements; 92 to 96 a match that failed DPV on the secondary; 111 to 114 and
// 211 to 220 last-line problems; 311 to 313 parse failures; 411 to 423, 491
// to 494 and 496 no ZIP+4 code; 500 undetermined.

#include <string>

namespace AddressMatching::Parsing {

// The short text of a code, or its long text when asked for and it has one;
// empty for a code not in the table.
std::string GetResultCodeText(int code, bool wantLong);

// Status of a last-line element.
namespace LastLineStatus {
constexpr int Missing = 0;
constexpr int Valid = 1;
constexpr int Invalid = 2;
}  // namespace LastLineStatus

struct LastLineStatuses {
  int city = LastLineStatus::Missing;
  int state = LastLineStatus::Missing;
  int zip = LastLineStatus::Missing;
  int code = -1;  // out
};

struct ElementChanges {
  bool streetName = false;
  bool suffix = false;
  bool directional = false;
  bool city = false;
  bool state = false;
  bool zip = false;
  int code = -1;  // out
};

// Holder of an address's result code (-1 for none) with the choosers.
class CResultCodeHolder {
 public:
  // On a row of the status table: code and statuses.code take the row's code
  // and the answer is true. Otherwise nothing changes and the answer is
  // whether a code was set before.
  bool SetCodeFromLastLineStatus(LastLineStatuses& statuses);
  // Every combination of changes has a code (0 when nothing changed); always true.
  bool SetCodeFromChanges(ElementChanges& changes);
  // Alias kind 1: 13, 2: 12, 3 to 6: 11; any other kind changes nothing (false).
  bool SetCodeFromAliasKind(int kind);

  int ResultCode = -1;
};

}  // namespace AddressMatching::Parsing
