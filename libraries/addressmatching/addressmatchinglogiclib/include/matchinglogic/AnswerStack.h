#pragma once
// The answer stack of one match attempt: it admits the ZIP+4 candidates that
// are at least as good as its front answer (a better one empties it first),
// records the best location found without a ZIP+4 hit, keeps flags telling
// in which components all its answers agree, and reduces several answers to
// one where its rules allow.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <utility>

#include "datafiles/LastLineInfo.h"
#include "matchinglogic/AnswerCandidate.h"
#include "matchinglogic/DPAlternates.h"
#include "matchinglogic/DPVLookupInterface.h"
#include "matchinglogic/RetainedEntries.h"
#include "matchinglogic/StackEntries.h"
#include "parsing/ParsedAddressInterface.h"

namespace AddressMatching::DataFiles {
class CCityStateDataInterface;
}
namespace AddressMatching::Parsing {
class CSemanticStringTable;
}

namespace AddressMatching::MatchingLogic {

// In which components all admitted answers agree: 19 flags, 1 meaning they
// agree.
class CAnswerAgreement {
 public:
  static constexpr int kCount = 19;
  enum Flag {
    PrimaryNumber = 0,
    SameLocation = 1,      // 7, 10, 14, 8, 5: all but the suffix
    SameButPredir = 2,     // 10, 9, 14, 8, 5
    SameButZip = 3,        // 7, 10, 14, 9, 8
    SameStreetAndZip = 4,  // 7, 10, 9, 8, 5
    Zip = 5,
    AddOnLow = 6,
    Predirectional = 7,
    Postdirectional = 8,
    Suffix = 9,
    StreetName = 10,
    SecondaryCode = 11,
    SecondaryNumber = 12,
    RecordName = 13,
    Urbanization = 14,
    CarrierRoute = 15,
    City = 16,
    ZipInCity = 17,
    SameStreet = 18,  // 7, 10, 14, 9, 8, 5
  };

  CAnswerAgreement() { Reset(); }
  // Every flag 1 but flag 4, which is only computed.
  void Reset();
  // Clears the flags of the components in which stored and newcomer differ,
  // then sets the composite flags.
  void Compare(const CAnswerCandidate& stored, const CAnswerCandidate& newcomer);
  bool Get(int flag) const { return flags_[static_cast<std::size_t>(flag)] != 0; }
  // All of the flags are on.
  bool All(std::initializer_list<int> flags) const;
  // Flags 0 and 5 to 18.
  bool AllComponents() const;

 private:
  void Clear(int flag) { flags_[static_cast<std::size_t>(flag)] = 0; }
  std::uint8_t flags_[kCount] = {};
};

// 413 to 421: why two answers could not be told apart.
int GetAmbiguityCode(const CAnswerCandidate& stored, const CAnswerCandidate& newcomer);

class CAnswerStackInterface {
 public:
  virtual ~CAnswerStackInterface() = default;
  virtual void Clear() = 0;
  virtual int Count() const = 0;
  virtual bool IsEmpty() const = 0;
  virtual int GetAdmittedCount() const = 0;
  virtual bool HasResult() const = 0;
  virtual bool HasLocationOnlyResult() const = 0;
  virtual bool IsTopStreetMatchClean() const = 0;
  virtual bool GetSingleAnswerRecordFlag() const = 0;
  virtual bool GetHighRiseDefaultRecordFlag() const = 0;
  virtual bool IsSingleHighRiseDefault() const = 0;
  virtual bool IsBaseLocationClose() const = 0;
  // A base location is recorded whose street name passes the grade test.
  virtual bool IsBaseLocationNameMatched() const = 0;
  virtual bool HasDPVConfirmedAnswer() const = 0;
  virtual const CAnswerCandidate& GetAt(int index) const = 0;
  virtual void GetAnswerCopy(int index, CAnswerCandidate& out) const = 0;
  virtual void RecordLocation(const DataFiles::CLastLineInterface& lastLine, const CLocationStackEntry& entry) = 0;
  virtual void SetLocationHint(InputPosition hint) = 0;
  virtual bool Push(const DataFiles::CLastLineInterface& lastLine, const CAnswerCandidate& candidate) = 0;
  virtual void AddIfNewStreet(const CAnswerCandidate& candidate) = 0;
  virtual bool IsSameStreet(const CAnswerCandidate& a, const CAnswerCandidate& b) const = 0;
  virtual CLocationMatch GetTopLocationMatch() const = 0;
  virtual void AddDPAlternate(const DPAlternates::DPAltEntry& entry) = 0;
  virtual void SetSecondaryLineFlag(bool set) = 0;
  virtual bool GetSecondaryLineFlag() const = 0;
  virtual void MarkHighRise(bool set) = 0;
  virtual bool HasHighRiseMark() const = 0;
};

// The answers of a stack, each kept in place while the stack grows.
using CAnswerList = CRetainedEntries<CAnswerCandidate, std::deque<CAnswerCandidate>>;

class CCASSAnswerStack : public CAnswerStackInterface {
 public:
  // Outcomes of GetMatchStatus.
  enum MatchStatus {
    Matched = 0,
    NoAddOn = 1,
    NothingFound = 2,
    AliasZipMove = 4,
    LocationHint = 5,
    BaseLocationClose = 6,
    BaseLocationOnly = 7,
    SeveralAnswers = 9,
    DirectionalChanged = 10,
  };

  CCASSAnswerStack();

  // Every field back to a new stack's value, the answers' storage kept: a
  // stack reused from address to address starts each as a new one.
  void Reset();
  // Empties the answers and the per-attempt state; keeps the admitted count,
  // the high-rise mark, lettered-primary-unseen, street-offered, the two
  // working candidates with their flags and the streets-only option.
  void Clear() override;
  int Count() const override { return static_cast<int>(answers_.Count()); }
  bool IsEmpty() const override { return answers_.IsEmpty(); }
  int GetAdmittedCount() const override { return admittedCount_; }
  bool HasResult() const override { return !IsEmpty() || HasLocationOnlyResult(); }
  bool HasLocationOnlyResult() const override;
  bool IsTopStreetMatchClean() const override;
  bool GetSingleAnswerRecordFlag() const override;
  bool GetHighRiseDefaultRecordFlag() const override;
  bool IsSingleHighRiseDefault() const override;
  bool IsBaseLocationClose() const override;
  bool IsBaseLocationNameMatched() const override { return baseRecorded_ && baseLocation_.Match.HasGoodGrade(); }
  bool HasDPVConfirmedAnswer() const override;
  // Raises std::runtime_error for an index outside the answers.
  const CAnswerCandidate& GetAt(int index) const override;
  // The front answer for the alias forms the drill-down adds to it; raises
  // std::runtime_error when the stack is empty.
  CAnswerCandidate& GetFrontForUpdate();
  // Outside the answers out is reset.
  void GetAnswerCopy(int index, CAnswerCandidate& out) const override;
  void RecordLocation(const DataFiles::CLastLineInterface& lastLine, const CLocationStackEntry& entry) override;
  void SetLocationHint(InputPosition hint) override { hint_ = hint; }
  // Offers a candidate; true when it was admitted.
  bool Push(const DataFiles::CLastLineInterface& lastLine, const CAnswerCandidate& candidate) override;
  void AddIfNewStreet(const CAnswerCandidate& candidate) override;
  bool IsSameStreet(const CAnswerCandidate& a, const CAnswerCandidate& b) const override;
  CLocationMatch GetTopLocationMatch() const override;
  void AddDPAlternate(const DPAlternates::DPAltEntry& entry) override;
  void SetSecondaryLineFlag(bool set) override { secondaryLine_ = set ? 1 : 0; }
  bool GetSecondaryLineFlag() const override { return secondaryLine_ != 0; }
  void MarkHighRise(bool set) override { highRiseMark_ = set ? 1 : 0; }
  bool HasHighRiseMark() const override { return highRiseMark_ != 0; }

  // Settings the matching module copies in after each Clear.
  void SetSearchMode(int mode) { searchMode_ = mode; }
  int GetSearchMode() const { return searchMode_; }
  void SetStreetsOnly(bool set) { streetsOnly_ = set ? 1 : 0; }
  bool IsStreetsOnly() const { return streetsOnly_ != 0; }
  void SetKeepAliasAddress(bool set) { keepAlias_ = set ? 1 : 0; }
  bool GetKeepAliasAddress() const { return keepAlias_ != 0; }

  const CAnswerAgreement& GetAgreement() const { return agreement_; }
  std::shared_ptr<const DPAlternates::DPAltEntry> GetDPAlternate() const { return dpAlternate_; }
  InputPosition GetLocationHint() const { return hint_; }
  bool HasRecordedAliasLocation() const { return aliasRecorded_ != 0; }
  bool HasRecordedBaseLocation() const { return baseRecorded_ != 0; }
  const CLocationStackEntry& GetRecordedAliasLocation() const { return aliasLocation_; }
  const CLocationStackEntry& GetRecordedBaseLocation() const { return baseLocation_; }
  bool WasPOBoxAdmitted() const { return poBoxAdmitted_ != 0; }
  bool HasHighRiseDefaultCandidate() const { return highRiseDefaultRecorded_ != 0; }
  const CAnswerCandidate& GetHighRiseDefaultCandidate() const { return highRiseDefault_; }
  bool HasAlternateDPVCandidate() const { return alternateDPVStored_ != 0; }
  const CAnswerCandidate& GetAlternateDPVCandidate() const { return alternateDPV_; }
  bool IsLetteredPrimaryUnseen() const { return letteredPrimaryUnseen_ != 0; }
  bool WasStreetOffered() const { return streetOffered_ != 0; }
  bool WasHighRiseExactAdmitted() const { return highRiseExactAdmitted_ != 0; }
  bool AreAllHighRise() const { return allHighRise_ != 0; }

  // 0 the newcomer is better than the front answer, 1 as good, 2 worse;
  // agreement is updated with the comparison.
  int CompareWithTop(const DataFiles::CLastLineInterface& lastLine, const CAnswerCandidate& newcomer,
                     CAnswerAgreement& agreement);

  // Reducing several answers to one (nothing for fewer than two).
  void ResolveSeveralAnswers(const Parsing::CSemanticStringTable* table, const DataFiles::CLastLineInterface& lastLine,
                             CParsedAddressInterface& parsed, DataFiles::CCityStateDataInterface* cityState,
                             const DataFiles::IDPVLookupInterface* module);
  int GetMatchStatus(CParsedAddressInterface& parsed) const;
  // Empties the stack and offers the candidate again; the secondary-line
  // flag survives.
  void KeepOnly(const DataFiles::CLastLineInterface& lastLine, CAnswerCandidate candidate);
  bool ApplyMilitaryRule(const DataFiles::CLastLineInterface& lastLine, const Parsing::CSemanticStringTable* table);
  void ApplyInputAddonRule(const DataFiles::CLastLineInterface& lastLine);
  // True when one answer remains.
  bool ResolveWithDPV(const DataFiles::CLastLineInterface& lastLine, const DataFiles::IDPVLookupInterface* module);
  bool ApplyTwoUnitDesignatorRule(const DataFiles::CLastLineInterface& lastLine, const CParsedAddressInterface& parsed);

 private:
  bool AdmitStreet(const DataFiles::CLastLineInterface& lastLine, const CAnswerCandidate& candidate);
  bool AdmitPOBox(const DataFiles::CLastLineInterface& lastLine, const CAnswerCandidate& candidate);
  int CompareEqualMatches(const CAnswerCandidate& top, const CAnswerCandidate& newcomer,
                          const CAnswerAgreement& agreement);
  // Offers the candidates again after emptying the stack.
  void Reoffer(const DataFiles::CLastLineInterface& lastLine, CAnswerList candidates);
  bool ApplyUrbanizationRule(const DataFiles::CLastLineInterface& lastLine, CParsedAddressInterface& parsed,
                             DataFiles::CCityStateDataInterface* cityState);
  bool ApplyUniqueFeatureRule(const DataFiles::CLastLineInterface& lastLine);
  void ApplyAliasRule(const DataFiles::CLastLineInterface& lastLine);
  bool DiffersOnlyInAddOn() const;
  bool KeepSmallestAddOn(const DataFiles::CLastLineInterface& lastLine);
  bool ApplyHighRiseRule(const DataFiles::CLastLineInterface& lastLine, const CParsedAddressInterface& parsed);
  void ApplySuffixRule(const DataFiles::CLastLineInterface& lastLine, CParsedAddressInterface& parsed,
                       const Parsing::CSemanticStringTable* table);
  void ApplyPredirectionalRule(const DataFiles::CLastLineInterface& lastLine);
  void ApplyAlternateRecordRule();
  void ApplyHighRiseExactRule(const DataFiles::CLastLineInterface& lastLine);
  void ApplyHighRiseDefaultRule(const DataFiles::CLastLineInterface& lastLine);
  void ApplySameHighRiseRule(const DataFiles::CLastLineInterface& lastLine);
  // Keeps only the answers the predicate holds for (without offering them
  // again).
  template <typename Predicate>
  void RemoveUnless(Predicate keep);

  CAnswerList answers_;
  std::shared_ptr<DPAlternates::DPAltEntry> dpAlternate_;
  CAnswerAgreement agreement_;
  CLocationStackEntry aliasLocation_;
  CLocationStackEntry baseLocation_;
  std::uint8_t aliasRecorded_ = 0;
  std::uint8_t baseRecorded_ = 0;
  InputPosition hint_ = kNoPosition;
  CAnswerCandidate highRiseDefault_;
  CAnswerCandidate alternateDPV_;
  std::uint8_t poBoxAdmitted_ = 0;
  std::uint8_t highRiseDefaultRecorded_ = 0;
  std::uint8_t alternateDPVStored_ = 0;
  std::uint8_t highRiseExactAdmitted_ = 0;
  std::uint8_t allHighRise_ = 0;
  std::uint8_t streetOffered_ = 0;
  std::uint8_t letteredPrimaryUnseen_ = 1;
  std::uint8_t secondaryLine_ = 0;
  std::uint8_t highRiseMark_ = 0;
  int searchMode_ = 0;
  std::uint8_t streetsOnly_ = 0;
  std::uint8_t keepAlias_ = 1;
  int admittedCount_ = 0;
};

}  // namespace AddressMatching::MatchingLogic
