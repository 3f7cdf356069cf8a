#pragma once
// The options of one line parse and the street rules that run over a line's
// readings. The repair mode fixes typing (a decimal fraction, a letter typed
// for a zero, a suffix glued to a direction, an abbreviation, a repeated
// city name); the alternatives mode offers other readings of the words at
// the edges of the street name. Every rule works on a copy of a reading and
// offers the copy to the list; readings added while the rules run are not
// visited again.

#include <string>

#include "parsing/ParseCandidate.h"

namespace AddressMatching::Parsing {

class CTokenRuleOptions {
 public:
  CTokenRuleOptions() = default;

  // Every field back to its default.
  void Reset() { *this = CTokenRuleOptions(); }

  // Takes the fields of source, then runs the repair or the alternatives
  // rules over the street readings present in the list when it starts.
  void RunStreetRules(bool repairMode, const CTokenRuleOptions& source, CParseCandidateList& list);
  void RunRepairRules(const CParseCandidate& candidate, CParseCandidateList& list);
  void RunAlternativeRules(const CParseCandidate& candidate, bool withTrailingRules, CParseCandidateList& list);

  // Repair rules.
  void RepairPrimaryNumber(const CParseCandidate& candidate, CParseCandidateList& list);
  void PrimaryFromNumberWord(const CParseCandidate& candidate, CParseCandidateList& list);
  void PrimaryDecimalFraction(const CParseCandidate& candidate, CParseCandidateList& list);
  void PrimaryFromNumberInStreet(const CParseCandidate& candidate, CParseCandidateList& list);
  void DropTrailingCityWord(const CParseCandidate& candidate, CParseCandidateList& list);
  void ExpandSingleWordStreet(const CParseCandidate& candidate, CParseCandidateList& list);
  void ExpandStreetAbbreviation(const CParseCandidate& candidate, CParseCandidateList& list);
  void AbbreviateParkWord(const CParseCandidate& candidate, CParseCandidateList& list);
  void NumberedRoadWord(const CParseCandidate& candidate, CParseCandidateList& list);
  void LetterAfterPrimary(const CParseCandidate& candidate, CParseCandidateList& list);
  void TrailingNumberAsUnit(const CParseCandidate& candidate, CParseCandidateList& list);
  void HyphenLetterPrimary(const CParseCandidate& candidate, CParseCandidateList& list);
  void JoinHyphenatedRouteNumber(const CParseCandidate& candidate, CParseCandidateList& list);
  void JoinRouteNumberLetter(const CParseCandidate& candidate, CParseCandidateList& list);
  void SplitSuffixPostDirectional(const CParseCandidate& candidate, CParseCandidateList& list);
  void JoinDecimalRouteNumber(const CParseCandidate& candidate, CParseCandidateList& list);
  void PeelGluedLastWord(const CParseCandidate& candidate, CParseCandidateList& list);
  void RepairOrdinalZero(const CParseCandidate& candidate, CParseCandidateList& list);

  // Alternative rules.
  bool TrailingWordToExtras(const CParseCandidate& candidate, CParseCandidateList& list);
  void GluedUnitDesignator(const CParseCandidate& candidate, CParseCandidateList& list);
  void SlashDesignatorWord(const CParseCandidate& candidate, CParseCandidateList& list);
  void SuffixFromLastWord(const CParseCandidate& candidate, CParseCandidateList& list);
  void PostDirectionalFromLastWord(const CParseCandidate& candidate, CParseCandidateList& list);
  void PreDirectionalFromFirstWord(const CParseCandidate& candidate, CParseCandidateList& list);
  // The pre-directional rule without adding the reading's underived split
  // variants first (for a reading whose variants were just added).
  void PreDirectionalFromSimilarFirstWord(const CParseCandidate& candidate, CParseCandidateList& list);
  void ExtendSuffix(const CParseCandidate& candidate, CParseCandidateList& list);
  void JoinWordIntoSuffix(const CParseCandidate& candidate, CParseCandidateList& list);
  void LeadingNumberlessDesignator(const CParseCandidate& candidate, CParseCandidateList& list);
  bool StripUnknownStreetTail(const CParseCandidate& candidate, CParseCandidateList& list);
  bool WordAfterSuffix(const CParseCandidate& candidate, CParseCandidateList& list);

  // Shared tests.
  bool IsCityWord(const CParseToken& token) const { return token.GetText() == cityText; }
  bool IsPlainStreetWord(const CParseToken& token) const;
  static bool IsSuffixLike(const std::string& text);
  static bool IsUnitLike(const CParseToken& token);
  static bool HasDesignatorAroundSlash(const CParseToken& token);
  static bool IsNumberedRouteName(const CPhoneticTokenGroup& group);
  // Appends the longest class word at the front of the text to the group
  // (the text loses it); whether one was found.
  static bool AppendClassPrefix(CPhoneticTokenGroup& group, std::string& text, int type);
  // The reading with its first street word cut after position characters.
  void SplitFirstStreetWord(const CParseCandidate& candidate, int position, CParseCandidateList& list);

  // Characters before the first and after the last letter or digit removed;
  // whether the text changed.
  static bool StripNonAlnumEnds(std::string& text);
  static int ReplaceChar(std::string& text, char from, char to);

  bool militaryForms = false;
  bool alternativeForms = false;
  bool keepHyphenatedPrimary = false;
  bool noTrailingPairTest = false;
  int lineMode = 0;
  bool formFound = false;
  bool clearDerived = false;
  int secondForm = 0;
  bool derivedOnEmit = true;
  int joinedLine = -1;
  // The resolved last line's city, state and ZIP Code texts, in capitals.
  std::string cityText;
  std::string stateText;
  std::string zipText;
};

}  // namespace AddressMatching::Parsing
