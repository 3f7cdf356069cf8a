/*
 * Hands each call with its arguments to another parsed input, held by reference, and returns what
 * that one answers. It has no state of its own: the selected line, the alternative, the unit and
 * the preferred line live in the wrapped object, so a move made through either of the two is seen
 * through both. A subclass changes single answers by overriding them, and the other calls still
 * reach the wrapped object. That object knows nothing of the overrides, so whatever it works out
 * by itself rests on its own reading.
 */
#pragma once
// A parsed input that answers as the parser it wraps, except for what a test
// overrides: it lets a test show the answer fill a reading the sample
// dictionary cannot produce.

#include <string>
#include <utility>

#include "parsing/ParsedAddressInterface.h"

namespace component_fixtures {

// A virtual added to the interface needs its own line here. Without one, this class would either
// become abstract or answer from the base class instead of from the wrapped parser.
class ForwardingParser : public AddressMatching::MatchingLogic::CParsedAddressInterface {
 public:
  // Takes a non-const reference because several forwarded calls change the parser. The wrapped
  // object is not owned and has to live longer than this one.
  explicit ForwardingParser(AddressMatching::MatchingLogic::CParsedAddressInterface& inner) : inner_(inner) {}

  int GetSelectedLine() const override { return inner_.GetSelectedLine(); }
  bool HasAlternateLine() const override { return inner_.HasAlternateLine(); }
  int GetAlternateLine() const override { return inner_.GetAlternateLine(); }
  int GetUnitLine() const override { return inner_.GetUnitLine(); }
  int GetUrbanizationLine() const override { return inner_.GetUrbanizationLine(); }
  int GetMailboxLine() const override { return inner_.GetMailboxLine(); }
  int GetPreferredLine() const override { return inner_.GetPreferredLine(); }
  // Changes the wrapped parser itself, as the clearing calls below do. Code that holds that parser
  // directly sees the new state as well.
  void SetPreferredLine(int line) override { inner_.SetPreferredLine(line); }
  void ClearAlternateLine() override { inner_.ClearAlternateLine(); }
  void ClearSecondaryLines() override { inner_.ClearSecondaryLines(); }
  void ClearUrbanizationLine() override { inner_.ClearUrbanizationLine(); }
  bool IsLineTaken(int line) const override { return inner_.IsLineTaken(line); }
  int GetLineCount() const override { return inner_.GetLineCount(); }
  void GetLineText(std::string& text, int line) const override { inner_.GetLineText(text, line); }
  // Returns a reference to tokens that this class does not hold. An override must likewise return
  // something that outlives the call, such as a member, and not a local group.
  const AddressMatching::Parsing::CPhoneticTokenGroup& GetLineTokens(int line) override { return inner_.GetLineTokens(line); }
  int GetLineOfKind(int kind) const override { return inner_.GetLineOfKind(kind); }
  int GetKindOfLine(int line) const override { return inner_.GetKindOfLine(line); }
  char GetLayoutFlag() const override { return inner_.GetLayoutFlag(); }
  std::pair<int, int> GetCursor() const override { return inner_.GetCursor(); }
  // Moves the cursor of the wrapped parser, so GetCursor gives the same pair whether it is asked
  // here or there.
  bool SetCursor(int line, int alternative) override { return inner_.SetCursor(line, alternative); }
  bool SelectFirstAlternativeAgain() override { return inner_.SelectFirstAlternativeAgain(); }
  bool SelectFirstAlternative() override { return inner_.SelectFirstAlternative(); }
  // Steps the wrapped parser to another reading. An override that returns a fixed value stays the
  // same across these steps unless it looks at the cursor itself.
  bool SelectNextAlternative() override { return inner_.SelectNextAlternative(); }
  bool HasSelectedAlternative() const override { return inner_.HasSelectedAlternative(); }
  bool HasNoDeliveryLine() const override { return inner_.HasNoDeliveryLine(); }
  bool SelectFirstUnit() override { return inner_.SelectFirstUnit(); }
  // The units are walked inside the wrapped parser. Overriding GetUnitCount alone would not change
  // how many steps this walk takes.
  bool SelectNextUnit() override { return inner_.SelectNextUnit(); }
  bool SelectLastUnit() override { return inner_.SelectLastUnit(); }
  int GetUnitCount() const override { return inner_.GetUnitCount(); }
  int GetTotalUnitCount() const override { return inner_.GetTotalUnitCount(); }
  bool HasUnitWithDesignatorId() const override { return inner_.HasUnitWithDesignatorId(); }
  bool HasUnitWithDesignatorWords() const override { return inner_.HasUnitWithDesignatorWords(); }
  std::pair<int, int> GetUnitCursor() const override { return inner_.GetUnitCursor(); }
  // The designator's id and its text are separate calls. A subclass that changes one has to change
  // the other too if the caller is to see a consistent unit.
  int GetUnitDesignatorId() const override { return inner_.GetUnitDesignatorId(); }
  void GetUnitDesignatorText(std::string& text) const override { inner_.GetUnitDesignatorText(text); }
  bool IsEarlyUnitLine() const override { return inner_.IsEarlyUnitLine(); }
  void GetUnitNumber(AddressMatching::DataTypes::CAddressNumber& number) const override { inner_.GetUnitNumber(number); }
  bool IsUnitOnSelectedLine() const override { return inner_.IsUnitOnSelectedLine(); }
  bool IsFirmLine(int line) const override { return inner_.IsFirmLine(line); }
  bool IsSingleWordUnitLine(int line) override { return inner_.IsSingleWordUnitLine(line); }
  bool IsUnitLine(int line, bool allowReversed) override { return inner_.IsUnitLine(line, allowReversed); }
  bool IsDesignatorCodeLine(int line) override { return inner_.IsDesignatorCodeLine(line); }
  bool IsUnitInsideSelectedLine(int line) override { return inner_.IsUnitInsideSelectedLine(line); }
  bool IsSelectedLineComplete() const override { return inner_.IsSelectedLineComplete(); }
  bool IsSelectedLineBoxLine() const override { return inner_.IsSelectedLineBoxLine(); }
  bool GetFormFound() const override { return inner_.GetFormFound(); }
  bool HasJoinedLine() const override { return inner_.HasJoinedLine(); }
  bool IsSelectedLineStreetComplete() const override { return inner_.IsSelectedLineStreetComplete(); }
  int GetCandidateKind() const override { return inner_.GetCandidateKind(); }
  bool IsDerivedCandidate() const override { return inner_.IsDerivedCandidate(); }
  bool IsFirstFormCandidate() const override { return inner_.IsFirstFormCandidate(); }
  // The marks are passed on one by one under the same number; the one numbered 0 stands between 7
  // and 8.
  bool GetMark1() const override { return inner_.GetMark1(); }
  bool GetMark2() const override { return inner_.GetMark2(); }
  bool GetMark3() const override { return inner_.GetMark3(); }
  bool GetMark4() const override { return inner_.GetMark4(); }
  bool GetMark5() const override { return inner_.GetMark5(); }
  bool GetMark6() const override { return inner_.GetMark6(); }
  bool GetMark7() const override { return inner_.GetMark7(); }
  bool GetMark0() const override { return inner_.GetMark0(); }
  bool GetMark8() const override { return inner_.GetMark8(); }
  bool GetMark9() const override { return inner_.GetMark9(); }
  // Fills the caller's object instead of returning a value, as many of the getters below do, so an
  // override has to write to the argument to have an effect.
  void GetPrimaryNumber(AddressMatching::DataTypes::CAddressNumber& number) const override { inner_.GetPrimaryNumber(number); }
  int GetPreDirectionalId() const override { return inner_.GetPreDirectionalId(); }
  void GetPreDirectionalText(std::string& text) const override { inner_.GetPreDirectionalText(text); }
  // The street can be read as keys, word count, tokens, text and phonetic key, and each is
  // forwarded separately. If a subclass returns two keys here and overrides nothing else, the word
  // count and the text still describe the wrapped parser's street.
  void GetStreetKeys(AddressMatching::DataFiles::CNormStringKeyList& keys) const override { inner_.GetStreetKeys(keys); }
  int GetStreetWordCount() const override { return inner_.GetStreetWordCount(); }
  void GetStreetTokens(AddressMatching::Parsing::CAvailableTokenList& tokens) const override { inner_.GetStreetTokens(tokens); }
  void GetStreetText(std::string& text) const override { inner_.GetStreetText(text); }
  void GetStreetPhoneticKey(AddressMatching::DataTypes::CPhoneticKey& key) const override { inner_.GetStreetPhoneticKey(key); }
  // As with the street, the suffix id, text and tokens are independent answers and do not follow
  // one another when only one is overridden.
  int GetSuffixId() const override { return inner_.GetSuffixId(); }
  void GetSuffixText(std::string& text) const override { inner_.GetSuffixText(text); }
  void GetSuffixTokens(AddressMatching::Parsing::CAvailableTokenList& tokens) const override { inner_.GetSuffixTokens(tokens); }
  int GetPostDirectionalId() const override { return inner_.GetPostDirectionalId(); }
  void GetPostDirectionalText(std::string& text) const override { inner_.GetPostDirectionalText(text); }
  bool IsPostDirectionalO() const override { return inner_.IsPostDirectionalO(); }
  void GetRouteNumber(std::string& text) const override { inner_.GetRouteNumber(text); }
  int GetMailboxDesignatorId() const override { return inner_.GetMailboxDesignatorId(); }
  void GetMailboxNumber(std::string& text) const override { inner_.GetMailboxNumber(text); }
  bool HasMailbox() const override { return inner_.HasMailbox(); }
  void GetPoundUnit(std::pair<std::string, std::string>& unit) const override { inner_.GetPoundUnit(unit); }
  void GetExtraText(std::string& text) const override { inner_.GetExtraText(text); }
  int GetDroppedTextPart() const override { return inner_.GetDroppedTextPart(); }
  void GetSecondaryExtraText(std::string& text) const override { inner_.GetSecondaryExtraText(text); }
  // Not const in the interface, unlike most of the getters, so it cannot be called through a const
  // reference.
  void GetUrbanization(std::string& text) override { inner_.GetUrbanization(text); }
  // The new keys go to the wrapped parser. A subclass that overrides GetStreetKeys goes on
  // returning its own keys after this call.
  void SetStreetKeys(const AddressMatching::DataFiles::CNormStringKeyList& keys, const AddressMatching::DataTypes::CPhoneticKey& key) override { inner_.SetStreetKeys(keys, key); }
  // The comparison runs inside the wrapped parser and uses the street held there, not what an
  // overridden GetStreetKeys returns. A subclass that replaces the street therefore has to
  // override the scoring calls as well if its scores are to follow.
  void ScoreStreet(const AddressMatching::DataFiles::CNormStringKeyList& candidate, AddressMatching::DataTypes::CStreetMatchScore& score, int compareType) override { inner_.ScoreStreet(candidate, score, compareType); }
  bool ScoreStreetForSearch(const AddressMatching::DataFiles::CNormStringKeyList& candidate, AddressMatching::DataTypes::CStreetMatchScore& score, int compareType) override { return inner_.ScoreStreetForSearch(candidate, score, compareType); }
  // Sifting a group and scoring one street of it by index both go to the same parser. A subclass
  // that overrides one of the two should look at the other as well, so that marks and scores come
  // from the same street.
  void SiftStreetGroup(const AddressMatching::DataFiles::CStreetGroup& group, int compareType, std::vector<std::uint8_t>& marks) override { inner_.SiftStreetGroup(group, compareType, marks); }
  bool ScoreSiftedStreet(const AddressMatching::DataFiles::CStreetGroup& group, std::size_t index, AddressMatching::DataTypes::CStreetMatchScore& score, int compareType) override { return inner_.ScoreSiftedStreet(group, index, score, compareType); }
  void ScoreAlternateLine(const AddressMatching::DataFiles::CNormStringKeyList& candidate, AddressMatching::DataTypes::CStreetMatchScore& score, int compareType) override { inner_.ScoreAlternateLine(candidate, score, compareType); }
  void ScoreUrbanization(const AddressMatching::DataFiles::CNormStringKeyList& candidate, AddressMatching::DataTypes::CStreetMatchScore& score) override { inner_.ScoreUrbanization(candidate, score); }

 protected:
  // Protected so that an override can ask the wrapped parser first and alter only part of its
  // answer. As a reference it stays bound to one parser for life, which also rules out assigning
  // one wrapper to another.
  AddressMatching::MatchingLogic::CParsedAddressInterface& inner_;
};

}  // namespace component_fixtures
