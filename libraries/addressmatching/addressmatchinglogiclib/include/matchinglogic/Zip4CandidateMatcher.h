#pragma once
// The ZIP+4 candidate matcher: the steps that turn the chosen answer into
// the finished output record. Its operations keep no state between records;
// each takes what it works on.

#include <cstdint>

namespace AddressMatching::Parsing {
class CAddressBlockParser;
}  // namespace AddressMatching::Parsing

namespace AddressMatching::MatchingLogic {

class CAnswerStackInterface;
class CMatchingOutput;
class CMatchingPrefs;

class CZip4CandidateMatcher {
 public:
  // Only for a withdrawn ZIP+4: the error code of the DPV failure that the
  // output's footnotes name (491-494, 496), else -1, stored as the output's
  // result code. True when a code was set.
  static bool AssignDPVFailureCode(const CMatchingPrefs& prefs, CMatchingOutput& output);

  // The error code of several, ambiguous or invalid answers by the output's
  // match status (311, 313, 411-413, 423, an ambiguity code 413-421), else
  // -1, stored as the output's result code. True when a code was set.
  static bool AssignMultipleMatchCode(const CAnswerStackInterface& stack, const Parsing::CAddressBlockParser& parser,
                                      CMatchingOutput& output);
};

}  // namespace AddressMatching::MatchingLogic
