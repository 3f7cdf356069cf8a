#pragma once
// The engine of the address-block parser: turns the text of one address line
// into classified tokens, and the tokens of a line into its readings (parse
// candidates) through the form rules (route, box, military and Puerto Rico
// forms, general delivery, private mailboxes and units) and the street
// rules; splits a last line into city, state and ZIP Code; reads a line of
// secondary parts; classifies a line for the candidate matcher.
//
// The processor keeps no per-line state: everything a call needs comes in
// its arguments. The only shared state is its pair of phonetic-code caches,
// which are locked, so one processor serves every parser of a matching
// module on any thread. Parse operations return the no-error value; range
// errors of the token and candidate lists pass through as exceptions.

#include <string>

#include "datafiles/NormStringKey.h"
#include "errorhandling/GenericError.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/LastLineParts.h"
#include "parsing/ParseCandidate.h"
#include "parsing/PhoneticCodes.h"
#include "parsing/PhoneticTokenGroup.h"
#include "parsing/TokenRuleOptions.h"

namespace AddressMatching::Parsing {

// Line types of ClassifyLine.
namespace LineType {
constexpr int PoBox = 4;
constexpr int RuralRoute = 6;
constexpr int HighwayContract = 8;
constexpr int Plain = 10;
constexpr int Military = 11;
constexpr int MilitaryUnit = 12;
constexpr int MilitaryCmr = 13;
constexpr int MilitaryPsc = 14;
constexpr int MilitaryUmr = 15;
constexpr int MilitaryOmc = 16;
constexpr int Empty = 17;
}  // namespace LineType

// The normalised-string keys of a text's words; empty when a word is unknown
// or no table is loaded.
DataFiles::CNormStringKeyList TextToKeyList(const std::string& text);

class CTokenListProcessor {
 public:
  CTokenListProcessor() = default;
  CTokenListProcessor(const CTokenListProcessor&) = delete;
  CTokenListProcessor& operator=(const CTokenListProcessor&) = delete;

  // Lines.
  void Tokenize(const std::string& lineText, CPhoneticTokenGroup& group) const;
  bool SplitLetterDigitRuns(const CPhoneticTokenGroup& source, CPhoneticTokenGroup& target) const;
  ErrorHandling::CGenericError ParseDeliveryLine(const CTokenRuleOptions& options, const CPhoneticTokenGroup& group,
                                                 CParseCandidateList& list) const;
  ErrorHandling::CGenericError ParseLine(const CTokenRuleOptions& options, const CPhoneticTokenGroup& group,
                                         CParseCandidateList& list) const;
  ErrorHandling::CGenericError ParseLastLine(const CPhoneticTokenGroup& group, CLastLineParts& parts) const;
  ErrorHandling::CGenericError ParseUnitLine(const CTokenRuleOptions& options, const CPhoneticTokenGroup& group,
                                             CParseCandidate& candidate, bool deliveryHasUnit) const;
  ErrorHandling::CGenericError ClassifyLine(const std::string& text, int& lineType) const;
  bool RunFormRules(const CTokenRuleOptions& options, const CPhoneticTokenGroup& group,
                    CParseCandidateList& list) const;

  // Route, box and military forms.
  void FinishCandidate(int kind, const CTokenRuleOptions& options, CParseCandidate& candidate,
                       CParseCandidateList& list) const;
  bool ParseBoxNumber(const CTokenRuleOptions& options, CAvailableTokenList& tokens, int start,
                      CParseCandidate& candidate) const;
  bool ParseRouteOrBoxForm(const CTokenRuleOptions& options, CAvailableTokenList& tokens, int start,
                           CParseCandidateList& list) const;
  bool ParseRouteOrBoxWithRest(const CTokenRuleOptions& options, CAvailableTokenList& tokens, int start,
                               CParseCandidateList& list) const;
  static bool IsThreeWordShortPoBox(const CAvailableTokenList& tokens);
  static bool IsPoBoxLine(const CAvailableTokenList& tokens);
  bool ParseMilitaryForm(const CTokenRuleOptions& options, CAvailableTokenList& tokens,
                         CParseCandidateList& list) const;
  static bool IsMilitaryOrBoxWord(const CParseToken& token);

  // Puerto Rico forms.
  bool ParsePuertoRicoForms(const CTokenRuleOptions& options, CAvailableTokenList& tokens,
                            CParseCandidateList& list) const;
  void ParsePuertoRicoLine(const CTokenRuleOptions& options, CAvailableTokenList& tokens, CParseCandidate& candidate,
                           CParseCandidateList& list) const;
  bool ParseCalleForm(CParseCandidate& candidate, CAvailableTokenList& tokens, CParseCandidateList& list,
                      const CTokenRuleOptions& options) const;
  static bool IsUrbanizationNameWithSanta(const DataFiles::CNormStringKeyList& keys);

  // Private mailboxes and units.
  bool ParsePmbForm(CTokenRuleOptions& options, CAvailableTokenList& tokens, CParseCandidate& candidate,
                    CParseCandidateList& list) const;
  static bool ParseUnit(CAvailableTokenList& tokens, int at, CParsedUnit& unit, bool skipPairRule,
                        bool strictNumber);
  static bool ParseUnitNumber(CAvailableTokenList& tokens, int at, CParsedUnit& unit);
  bool ParsePrimaryThenRest(const CTokenRuleOptions& options, const CAvailableTokenList& tokens, int first, int last,
                            CParseCandidate& candidate, CParseCandidateList& list) const;

  // The general form and unit tails.
  bool ParseGeneralForm(const CTokenRuleOptions& options, CAvailableTokenList& tokens, CParseCandidate& candidate,
                        CParseCandidateList& list) const;
  bool AddStreetAndEmit(const CTokenRuleOptions& options, const CAvailableTokenList& tokens, int first, int last,
                        CParseCandidate& candidate, CParseCandidateList& list) const;
  static bool IsTrailingPairWord(const CTokenRuleOptions& options, const std::string& secondLast,
                                 const std::string& last);
  bool ParseUnitTail(CTokenRuleOptions& options, CAvailableTokenList& tokens, CParseCandidate& candidate,
                     CParseCandidateList& list) const;
  bool TrailingUnitNumber(CTokenRuleOptions& options, CAvailableTokenList& tokens, CParseCandidate& candidate,
                          CParseCandidateList& list) const;
  bool UnitsFromDesignators(CTokenRuleOptions& options, CAvailableTokenList& tokens, CParseCandidate& candidate,
                            CParseCandidateList& list) const;
  bool ParseLeadingUnit(CTokenRuleOptions& options, CAvailableTokenList& tokens, CParseCandidate& candidate,
                        CParseCandidateList& list) const;

  // Unit lines and the last line.
  void ParseUnitLineTokens(const CTokenRuleOptions& options, const CPhoneticTokenGroup& group,
                           CParseCandidate& candidate, bool deliveryHasUnit) const;
  static bool SplitZipToken(const CAvailableTokenList& tokens, int index, CLastLineParts& parts);
  void SplitLastLine(const CPhoneticTokenGroup& group, CLastLineParts& parts) const;

  // Phonetic codes of words (mode 0: vowel codes only at the start; 1: all).
  std::string GetTokenCode(const CParseToken& token, int mode) { return codes_.GetTokenCode(token, mode); }
  std::string GetListCode(const CAvailableTokenList& tokens, int mode) { return codes_.GetListCode(tokens, mode); }
  void ClearCodeCaches() { codes_.ClearCodeCaches(); }
  CPhoneticCodeCache& GetCodeCache() { return codes_; }

 private:
  CPhoneticCodeCache codes_;
};

}  // namespace AddressMatching::Parsing
