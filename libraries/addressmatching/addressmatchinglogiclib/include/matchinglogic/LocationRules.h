#pragma once
// The rules that decide whether a location found under a street becomes a
// location candidate: the rejection rules of the three matching-logic
// levels (MATCHING_LOGIC_LEVEL 0, 1, 2) and the acceptance rule. They judge a
// location match against the street entry whose locations are walked, the
// parsed input on its current reading and the resolved last line.

#include <cstdint>

#include "datafiles/DataKeys.h"
#include "datafiles/LastLineInfo.h"
#include "matchinglogic/LocationMatch.h"
#include "matchinglogic/StackEntries.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/ParsedAddressInterface.h"

namespace AddressMatching::Parsing {
class CSemanticStringTable;
}

namespace AddressMatching::MatchingLogic {

class CLocationRules {
 public:
  // table gives the texts of the street's data keys; null: they read as
  // empty texts. streetTokens, where given, is the list the rules read the
  // parser's street tokens into, kept by the caller so that its storage
  // serves call after call; else they use one of their own.
  CLocationRules(const CParsedAddressInterface& parsed, const DataFiles::CLastLineInterface& lastLine,
                 const CStreetStackEntry& street, int level, const Parsing::CSemanticStringTable* table,
                 Parsing::CAvailableTokenList* streetTokens = nullptr)
      : parsed_(parsed),
        lastLine_(lastLine),
        street_(street),
        level_(level),
        table_(table),
        streetTokens_(streetTokens != nullptr ? *streetTokens : ownTokens_) {}
  CLocationRules(const CLocationRules&) = delete;
  CLocationRules& operator=(const CLocationRules&) = delete;

  // The rejection of the level: 0 IsRejectedLocation, 2
  // IsRejectedByLevel2Rules, 1 IsRejectedLocation and then the name-length
  // rules of level 1; any other level rejects nothing.
  bool IsRejectedAtLevel(const CLocationMatch& match) const;
  bool IsRejectedLocation(const CLocationMatch& match) const;
  bool IsRejectedByLevel2Rules(const CLocationMatch& match) const;
  // Whether the location is taken; may set the match's
  // AcceptedByLastLineRule.
  bool AcceptsLocation(const DataFiles::CLocationMinusData& location, CLocationMatch& match) const;

 private:
  bool IsRejectedByLevel1Names(const CLocationMatch& match) const;
  bool IsRejectedByGrade(const CLocationMatch& match) const;
  bool IsRejectedAtGrade4(const CLocationMatch& match) const;
  bool IsRejectedAtLowGrade(const CLocationMatch& match) const;
  bool IsCompassLetterJoinedIntoName(const Parsing::CAvailableTokenList& tokens, int distance) const;
  bool PassesConflictThreshold(const CLocationMatch& match) const;
  bool PassesLastLineRules(const DataFiles::CLocationMinusData& location, CLocationMatch& match) const;
  // The text of the street's data key i; empty when none.
  std::string DataKeyText(int i) const;
  // The parser's street tokens on its current reading, read on the first
  // request: the reading does not change while the rules of one location
  // run.
  const Parsing::CAvailableTokenList& StreetTokens() const;

  const CParsedAddressInterface& parsed_;
  const DataFiles::CLastLineInterface& lastLine_;
  const CStreetStackEntry& street_;
  int level_;
  const Parsing::CSemanticStringTable* table_;
  mutable Parsing::CAvailableTokenList ownTokens_;
  Parsing::CAvailableTokenList& streetTokens_;
  mutable bool streetTokensRead_ = false;
};

}  // namespace AddressMatching::MatchingLogic
