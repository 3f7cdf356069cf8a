#pragma once
// The street-name variants the matching module tries when the words of a
// street find no good candidate: the words joined, another written form of a
// word, singular and plural, a spelled ordinal made numeric and back, route
// abbreviations expanded into the road-type phrases of the data, letter
// endings, number words, swapped words. Each variant is searched through the
// drill-down as a key list and phonetic key that replace the parser's street
// keys for one search; the parser's keys are emptied again afterwards.
//
// Also here: the answer built straight from the ZIP+4 record that the input's
// ZIP Code and add-on name, and the Early Warning System check of a street.
// The matching module owns one of these and forwards to it.

#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/EWSFile.h"
#include "datafiles/LastLineInfo.h"
#include "datafiles/NormStringKey.h"
#include "datafiles/ZipPlus4DataInterface.h"
#include "datatypes/PhoneticKey.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/DrillDownLogic.h"
#include "matchinglogic/StackEntries.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/ParsedAddressInterface.h"

namespace AddressMatching::Parsing {
class CSemanticStringTable;
}

namespace AddressMatching::MatchingLogic {

class CStreetVariants {
 public:
  // The semantic string table the variants are spelled with (null: the
  // process-wide one, looked up at each call).
  explicit CStreetVariants(const Parsing::CSemanticStringTable* table = nullptr);
  virtual ~CStreetVariants() = default;

  // Runs the generators over every street alternative of the delivery line
  // that the options (may be null) do not leave out, and records in the
  // stack's secondary-line flag whether a variant's answer names another
  // street.
  void TryStreetVariants(CDrillDownLogic& drill, CParsedAddressInterface& parser, const CStreetSearchKey* options,
                         const DataFiles::CLastLineInterface& lastLine, CAnswerStackInterface& stack);

  // One answer from the ZIP+4 record of the input's ZIP Code and add-on
  // (read from data; a placeholder with carrier route "C000" when none is
  // found), offered to the emptied stack.
  void BuildZipPlus4Answer(InputPosition cursor, const std::string& primaryText, CParsedAddressInterface& parser,
                           const DataFiles::CLastLineInterface& lastLine, CAnswerStackInterface& stack,
                           DataFiles::CZipPlus4DataInterface* data);
  // 3 for a box reading; 5 without a unit; 2 when the first unit has a
  // number, else 5.
  static int GetUnitKind(CParsedAddressInterface& parser);

  // Records in the stack the parser's cursor of the first alternative whose
  // street the EWS file lists for the ZIP Code (nothing without a file).
  void CheckEWSStreet(CParsedAddressInterface& parser, const DataFiles::CLastLineInterface& lastLine,
                      CAnswerStackInterface& stack, const DataFiles::CEWSFileInterface* ews);

  // The collaborators of the generators and searches called one by one
  // (TryStreetVariants sets them itself); drill may be null when
  // SearchStreet is replaced.
  void SetContext(CDrillDownLogic* drill, CParsedAddressInterface& parser,
                  const DataFiles::CLastLineInterface& lastLine, CAnswerStackInterface& stack);

  // Every generator and search answers true when nothing was found (go on)
  // and false when answers were added (stop). They work on the call's
  // drill-down, parser, last line and stack.
  bool TryStreetKeys(const DataTypes::CPhoneticKey& key, const DataFiles::CNormStringKeyList& keys);
  bool TryWordAsStreet(const std::string& word);

  virtual bool TryJoinedForms(const Parsing::CAvailableTokenList& words);
  virtual bool TryJoinedAllForms(const Parsing::CAvailableTokenList& words);
  virtual bool TryStreetWord(const Parsing::CAvailableTokenList& words);
  virtual bool TrySingularPlural(const Parsing::CAvailableTokenList& words);
  virtual bool TrySuffixWord(const Parsing::CAvailableTokenList& words);
  virtual bool TryPuertoRicoPrefixes(const Parsing::CAvailableTokenList& words);
  virtual bool TryLooseStreet(const Parsing::CAvailableTokenList& words);
  virtual bool TryRouteForms(const Parsing::CAvailableTokenList& words);
  virtual bool TryOrdinalForms(Parsing::CAvailableTokenList& words);
  virtual bool TryLetterEndings(const Parsing::CAvailableTokenList& words);
  virtual bool TryNumberWords(const Parsing::CAvailableTokenList& words);
  virtual bool TryOrdinalLastWord(const Parsing::CAvailableTokenList& words);
  virtual bool TrySwappedWords(const Parsing::CAvailableTokenList& words);

  // The plural of a singular of the street-word pairs, or the singular of a
  // plural; empty for a word of fewer than three characters or none.
  static std::string StreetWordCounterpart(const std::string& word);

  // The phonetic keys of the road-type phrases.
  const DataTypes::CPhoneticKey& UsKey() const { return usKey_; }
  const DataTypes::CPhoneticKey& StateKey() const { return stateKey_; }
  const DataTypes::CPhoneticKey& CountKey() const { return countKey_; }
  const DataTypes::CPhoneticKey& InterstateKey() const { return interstateKey_; }

 protected:
  // Runs the drill-down's search of the parser's current street keys.
  virtual void SearchStreet();

  const Parsing::CSemanticStringTable* Table() const;
  CParsedAddressInterface& Parser() { return *parser_; }
  const DataFiles::CLastLineInterface& LastLine() const { return *lastLine_; }
  CAnswerStackInterface& Stack() { return *stack_; }

 private:
  struct RouteCandidate {
    DataFiles::CNormStringKeyList keys;
    DataTypes::CPhoneticKey key;
  };

  // The generators in their order; false when one found answers. ordinal
  // tells whether the ordinal generator found the last answers.
  bool RunGenerators(Parsing::CAvailableTokenList& words, bool& ordinal);
  void SetVariantFlag(const Parsing::CAvailableTokenList& words, bool ordinal);
  // The key of one word (number, ordinal or a word of the table).
  bool WordKey(const std::string& word, DataFiles::CNormStringKey& key) const;
  // The keys of a text's words; an unknown word tries nothing.
  bool TryTextKeys(const std::string& text, const DataTypes::CPhoneticKey& key);
  // The key list of a converted first word followed by the keys of words
  // 1 .. n-1.
  bool TryConvertedFirstWord(const std::string& text, const Parsing::CAvailableTokenList& words);
  std::vector<RouteCandidate> TwoWordRouteCandidates(const Parsing::CAvailableTokenList& words) const;
  std::vector<RouteCandidate> ThreeWordRouteCandidates(const Parsing::CAvailableTokenList& words) const;
  void AddPhrase(std::vector<RouteCandidate>& out, const DataFiles::CNormStringKeyList& phrase,
                 const DataTypes::CPhoneticKey& key) const;
  void AddStatePhrase(std::vector<RouteCandidate>& out, const std::string& state, const std::string& word) const;
  std::string StateWord() const;

  const Parsing::CSemanticStringTable* table_;
  DataTypes::CPhoneticKey usKey_;
  DataTypes::CPhoneticKey stateKey_;
  DataTypes::CPhoneticKey countKey_;
  DataTypes::CPhoneticKey interstateKey_;
  DataTypes::CPhoneticKey hwyKey_;

  CDrillDownLogic* drill_ = nullptr;
  CParsedAddressInterface* parser_ = nullptr;
  const DataFiles::CLastLineInterface* lastLine_ = nullptr;
  CAnswerStackInterface* stack_ = nullptr;
};

}  // namespace AddressMatching::MatchingLogic
