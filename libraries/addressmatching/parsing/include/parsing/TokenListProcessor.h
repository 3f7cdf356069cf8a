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

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/NormStringKey.h"
#include "errorhandling/GenericError.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/LastLineParts.h"
#include "parsing/NameComparison.h"
#include "parsing/ParseCandidate.h"
#include "parsing/PhoneticCodes.h"
#include "parsing/PhoneticTokenGroup.h"
#include "parsing/PreparedName.h"
#include "parsing/StreetGroupNames.h"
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
  // The general form from an empty reading.
  bool ParseGeneralFormFromNew(const CTokenRuleOptions& options, CAvailableTokenList& tokens,
                               CParseCandidateList& list) const;

  // Route, box and military forms.
  void FinishCandidate(int kind, const CTokenRuleOptions& options, CParseCandidate& candidate,
                       CParseCandidateList& list) const;
  // FinishCandidate without the offer to a list: the reading's kind, line
  // and form flags as the options give them.
  static void MarkFinished(int kind, const CTokenRuleOptions& options, CParseCandidate& candidate);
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

  // Street and city name comparison. A candidate name (from the data files)
  // is compared with the name the parser read (the input), word by word and
  // as whole names joined into one text; the result is a street match score.
  // textCache and codeCache hold the joined variants of the input name and
  // their phonetic codes; they are filled on first use and emptied only by
  // their owner.
  //
  // out becomes the shared tokens of the keys that accept passes (every key
  // without a predicate); empty without a loaded semantic string table.
  static void KeyListToTokens(const DataFiles::CNormStringKeyList& keyList, CAvailableTokenList& out,
                              const TokenPredicate& accept);
  // Word by word, then joined names when the kind stays below the options'
  // threshold and the word counts differ by 1 or 2.
  void CompareNames(const CNameCompareOptions& options, const CAvailableTokenList& candidate,
                    const CAvailableTokenList& input, std::vector<std::string>& textCache,
                    std::vector<std::string>& codeCache, DataTypes::CStreetMatchScore& score);
  // CompareNames with the rules for the last words, run-together and
  // dropped words; leaves the score untouched when the last words rule the
  // names out.
  void CompareNamesExtended(const CNameCompareOptions& options, const CAvailableTokenList& candidate,
                            const CAvailableTokenList& input, std::vector<std::string>& textCache,
                            std::vector<std::string>& codeCache, DataTypes::CStreetMatchScore& score);
  // The same for a prepared candidate name.
  void CompareNamesExtended(const CNameCompareOptions& options, const CPreparedName& candidate,
                            const CAvailableTokenList& input, std::vector<std::string>& textCache,
                            std::vector<std::string>& codeCache, DataTypes::CStreetMatchScore& score);
  // The same with HasDigitOrFinalLetter(input) given, for an input compared
  // with many candidates.
  void CompareNamesExtended(const CNameCompareOptions& options, const CPreparedName& candidate,
                            const CAvailableTokenList& input, bool inputDigitOrFinalLetter,
                            std::vector<std::string>& textCache, std::vector<std::string>& codeCache,
                            DataTypes::CStreetMatchScore& score);
  // Whether CompareNamesExtended of the prepared candidate may give kind 2
  // or above. False only where that is ruled out without the comparison:
  // the last words differ; names of equally many words compared without
  // alignment stay below kind 2 by the bounds of their word pairs; names of
  // other counts are neither written alike run together nor one word apart
  // with the other words equal, and the joined comparison counts no joined
  // variant of the input (within its length and distance limits).
  bool MayReachKind2(const CNameCompareOptions& options, const CPreparedName& candidate,
                     const CAvailableTokenList& input);
  // The same with the input prepared once (CPreparedInput::Prepare of
  // input), for an input compared with many candidates.
  bool MayReachKind2(const CNameCompareOptions& options, const CPreparedName& candidate,
                     const CAvailableTokenList& input, const CPreparedInput& prepared);
  // MayReachKind2 of every name of a group into marks (1 where it may):
  // the same answers, with each word pair of the group bounded once.
  void SiftGroup(const CNameCompareOptions& options, const CPreparedGroup& group, const CAvailableTokenList& input,
                 const CPreparedInput& prepared, std::vector<std::uint8_t>& marks);
  // Two or more words, the last a number or letter, a letter and digits or
  // digits and a letter: a list whose last word may tell it apart from a
  // list of as many words.
  static bool EndsInNumberedWord(const CAvailableTokenList& list);
  // The letters of each word of the list, in order, written over letters.
  static void WordLetters(const CAvailableTokenList& list, std::vector<DataTypes::CLetterSet>& letters);
  void CompareKeyList(const CNameCompareOptions& options, const DataFiles::CNormStringKeyList& keyList,
                      const CAvailableTokenList& input, std::vector<std::string>& textCache,
                      std::vector<std::string>& codeCache, DataTypes::CStreetMatchScore& score);
  // Resets the score and adds the scores of the word pairs in order.
  void CompareWordByWord(const CNameCompareOptions& options, const CAvailableTokenList& candidate,
                         const CAvailableTokenList& input, DataTypes::CStreetMatchScore& score);
  // Keeps the better of the score and the best joined variant's score.
  void CompareJoinedNames(int codeMode, const CAvailableTokenList& candidate, const CAvailableTokenList& input,
                          std::vector<std::string>& textCache, std::vector<std::string>& codeCache,
                          DataTypes::CStreetMatchScore& score);
  // The same with the candidate's joined text given, whether either name
  // holds a digit or ends in a one-letter word, and the candidate's letter
  // counts where known (null otherwise).
  void CompareJoinedTexts(int codeMode, const CAvailableTokenList& candidate, const std::string& joined,
                          const DataTypes::CLetterCounts* joinedCounts, bool digitOrFinalLetter,
                          const CAvailableTokenList& input,
                          std::vector<std::string>& textCache, std::vector<std::string>& codeCache,
                          DataTypes::CStreetMatchScore& score);
  // One word pair: its letter order goes into total, its score into word.
  // The word counts are those of the two names.
  void CompareTokens(const CNameCompareOptions& options, bool shortWord, const CParseToken& candidateToken,
                     const CParseToken& inputToken, int candidateCount, int inputCount, DataTypes::CStreetMatchScore& total,
                     DataTypes::CStreetMatchScore& word);
  // CompareTokens after the alignment (aligned: whether it changed the input).
  void CompareTokenTexts(const CNameCompareOptions& options, bool shortWord, const CParseToken& candidate,
                         const CParseToken& input, bool aligned, DataTypes::CStreetMatchScore& total,
                         DataTypes::CStreetMatchScore& word);
  // Makes the input word the candidate's where the options allow; whether
  // the input word changed.
  static bool AlignTokens(CParseToken& input, CParseToken& candidate, const CNameCompareOptions& options,
                          int candidateCount, int inputCount);
  static void CompareWords(bool shortWord, const std::string& inputText, const std::string& inputCode,
                           const std::string& candidateText, const std::string& candidateCode,
                           DataTypes::CStreetMatchScore& word);
  static bool AreWordsIncomparable(std::string_view a, std::string_view b, bool shortWord);
  // The input name joined by blanks, and its standard-form variant when that
  // differs, with their codes, appended to the caches.
  void BuildJoinedVariants(int codeMode, const CAvailableTokenList& input, std::vector<std::string>& textCache,
                           std::vector<std::string>& codeCache);
  // The texts BuildJoinedVariants appends, appended to texts; the count
  // appended (1 or 2). standardWords, when given, receives the words of the
  // standard-form variant where there is one.
  // Whether joined texts of these lengths are compared at all: no more than
  // half the shorter apart.
  static bool JoinedLengthsInReach(int a, int b);
  // The joined lengths a text may have for the joined comparison to count
  // it against a text of this length, first and last: lengths in reach
  // whose difference alone (an edit distance is never below it) stays
  // within the comparison's distance limit. Every length between the two
  // qualifies; none does when the first is above the last.
  static std::pair<int, int> JoinedLengthsCounted(int length);
  static std::size_t AppendJoinedVariantTexts(const CAvailableTokenList& input, std::vector<std::string>& texts,
                                              std::vector<std::string>* standardWords = nullptr);
  static bool IsNameUsable(const CNameCompareOptions& options, const CAvailableTokenList& list);
  static bool HasDigitOrFinalLetter(const CAvailableTokenList& list);
  static bool IsPluralPair(std::string_view a, std::string_view b);
  static bool IsNumberOrLetter(const CParseToken& token);
  static bool IsLetterO(const CParseToken& token);
  // A token that begins with a digit becomes its leading number ("007" 7,
  // "12TH" 12), looked up again; whether it began with a digit.
  static bool NormalizeNumberToken(CParseToken& token);

  // Phonetic codes of words (mode 0: vowel codes only at the start; 1: all).
  std::string GetTokenCode(const CParseToken& token, int mode) { return codes_.GetTokenCode(token, mode); }
  std::string GetListCode(const CAvailableTokenList& tokens, int mode) { return codes_.GetListCode(tokens, mode); }
  void ClearCodeCaches() { codes_.ClearCodeCaches(); }
  CPhoneticCodeCache& GetCodeCache() { return codes_; }
  // The prepared names of the street groups the searches through this
  // processor have met, shared by all their threads.
  CStreetGroupNames& GetStreetGroupNames() { return groupNames_; }

 private:
  // CompareNamesExtended for either form of candidate (prepared is null for
  // a plain list).
  void CompareNamesExtendedImpl(const CNameCompareOptions& options, const CAvailableTokenList& candidate,
                                const CPreparedName* prepared, const CAvailableTokenList& input,
                                bool inputDigitOrFinalLetter, std::vector<std::string>& textCache, std::vector<std::string>& codeCache,
                                DataTypes::CStreetMatchScore& score);

  // MayReachKind2 for names of equally many words, and of other counts.
  bool WordByWordMayReachKind2(const CNameCompareOptions& options, const CPreparedName& candidate,
                               const CAvailableTokenList& input, const CPreparedInput& prepared);
  static bool OtherCountMayReachKind2(const CPreparedName& candidate, const CAvailableTokenList& input,
                                      const CPreparedInput& prepared);

  CPhoneticCodeCache codes_;
  CStreetGroupNames groupNames_;
};

}  // namespace AddressMatching::Parsing
