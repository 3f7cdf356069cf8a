#pragma once
// The drill-down visitor of one address: it walks the ZIP+4 data in three
// levels (streets whose names resemble the parsed street within the last
// line's finance areas, their locations, each location's ZIP+4 records),
// judges every record the walks hand it against the parsed input, and
// pushes what it accepts onto the street, location and answer stacks.
// Aliases are followed from their locations to the base locations; after a
// match, related aliases and the street's USPS short form are added to an
// answer as further location forms.
//
// The collaborators are borrowed: the matching module sets them before each
// attempt (parser, last line, stacks, semantic table, level, input) and
// once per address (data interface, DPV lookup). Nothing survives the
// address: a drill-down the module keeps for its records is reset before
// each one.

#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/DataKeys.h"
#include "datafiles/NormStringKey.h"
#include "datafiles/Plus4Data.h"
#include "datafiles/ZipPlus4DataInterface.h"
#include "datatypes/AddressNumber.h"
#include "datatypes/AddressRange.h"
#include "datatypes/PhoneticKey.h"
#include "errorhandling/GenericError.h"
#include "matchinglogic/AnswerCandidate.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/CandidateStacks.h"
#include "matchinglogic/DPVLookupInterface.h"
#include "matchinglogic/LocationMatch.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/ReferenceTables.h"
#include "matchinglogic/StackEntries.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/ParsedAddressInterface.h"

namespace AddressMatching::Parsing {
class CParseToken;
class CSemanticStringTable;
}  // namespace AddressMatching::Parsing

namespace AddressMatching::MatchingLogic {

// Which parse alternatives a street pass covers: eight options (1 first
// pass, 2 second pass, 3 line-2 preference, 4 line-1 preference, 5
// fallback, 6 broad search, 7 first sub-pass, 8 second sub-pass) and the
// step of the relaxed passes.
class CStreetSearchKey {
 public:
  CStreetSearchKey() { Reset(); }

  // Every option cleared, step 4.
  void Reset();
  // Step 0, options 3 and 4 cleared, option 5 set.
  void ResetForRelaxedPasses();
  bool AnyOption() const;
  // Advances to the options of the next relaxed pass; false when there is
  // none.
  bool NextPass();
  // Whether the pass leaves out the parser's current alternative.
  bool SkipsAlternative(const CParsedAddressInterface& parsed) const;

  bool Option(int n) const { return options_[static_cast<std::size_t>(n - 1)] != 0; }
  void SetOption(int n, bool set) { options_[static_cast<std::size_t>(n - 1)] = set ? 1 : 0; }
  int GetStep() const { return step_; }
  void SetStep(int step) { step_ = step; }

 private:
  std::uint8_t options_[8] = {};
  int step_ = 4;
};

// Collects every alias record a walk delivers.
class GathererOfAliasesForBase : public DataFiles::CAliasFilterInterface {
 public:
  void Filter(const DataFiles::CAliasData& alias) override { aliases.push_back(alias); }

  std::vector<DataFiles::CAliasData> aliases;
};

// Collects the related alias locations a walk delivers, except those of
// kind 3.
class RelatedAliasGatherer : public DataFiles::CAliasLocationFilterInterface {
 public:
  void Filter(const DataFiles::CLocationMinusData& location) override {
    if (location.locationType != 3) locations.push_back(location);
  }

  std::vector<DataFiles::CLocationMinusData> locations;
};

// The location that stands for a candidate: the selected location form when
// one of a kind other than 0 is present; with preferAlias, or for a
// candidate that did not come through an alias, the alias location when it
// came through one, else its own; without preferAlias, through an alias of
// kind 4, its own location when neither key list holds an ordinal (by the
// table) and the suffixes agree, else the alias location; through any other
// alias kind its own location.
const DataFiles::CLocationMinusData& GetEffectiveLocation(const CAnswerCandidate& candidate, bool preferAlias,
                                                          const Parsing::CSemanticStringTable* table);
// The entry holds an alias location with a clean match, the same name keys
// as its own, and the same ZIP Code, suffix and directionals as its own
// location.
bool IsSelfAlias(const CLocationStackEntry& entry);
// -1 for an alias entry (class bit 21), else the token's semantic id.
int GetTokenSemanticId(const Parsing::CParseToken& token);
bool IsFirmOrHighRise(const DataFiles::CPlus4Data& record);

class CDrillDownLogic : public DataFiles::CFinPlusStreetFilterInterface,
                        public DataFiles::CLocationFilterInterface,
                        public DataFiles::CPlus4FilterInterface,
                        public DataFiles::CAliasFilterInterface,
                        public DataFiles::CBaseLocationFilterInterface {
 public:
  CDrillDownLogic();
  ~CDrillDownLogic() override;
  CDrillDownLogic(const CDrillDownLogic&) = delete;

  // Every field back to a new drill-down's value (collaborators, data,
  // tables, work entries), the work records' storage kept: a drill-down
  // reused from address to address starts each as a new one.
  void Reset();

  // Once per address: the ZIP+4 data the searches walk and the DPV lookup of
  // the candidate submission (either may be null). Returns no error.
  ErrorHandling::CGenericError Attach(DataFiles::CZipPlus4DataInterface* data, DataFiles::IDPVLookupInterface* dpv);
  // The reference tables of the alternates and short-form lookups (the
  // library's own unless set).
  void SetReferenceTables(const CReferenceTables& tables) { tables_ = tables; }

  // The collaborators of one attempt.
  CParsedAddressInterface* parsed = nullptr;
  CAnswerStackInterface* answerStack = nullptr;
  CAnswerStackInterface* suggestionStack = nullptr;
  DataFiles::CLastLineInterface* lastLine = nullptr;
  const Parsing::CSemanticStringTable* stringTable = nullptr;
  std::uint8_t multiLineBlock = 0;
  int level = 0;
  CMatchingInput input;

  // The walk callbacks.
  void Filter(const DataFiles::CNormStringKeyList& words, DataFiles::CFinPlusStreetKey key, bool flag) override {
    FilterStreet(words, key, flag);
  }
  void FilterGroup(const DataFiles::CStreetGroup& group, bool flag) override { FilterStreetGroup(group, flag); }
  void Filter(const DataFiles::CPlus4Data& record) override { FilterZipPlus4Record(record); }
  void Filter(const DataFiles::CAliasData& alias) override { FilterAlias(alias); }
  // The location callback and the base-location callback share the argument
  // type; they are told apart by the interface the walk was handed.
  void FilterStreet(const DataFiles::CNormStringKeyList& words, const DataFiles::CFinPlusStreetKey& key, bool flag);
  // FilterStreetGroup's walk over a group with heads, by the marks the
  // parser just gave it.
  void FilterMarkedStreets(const DataFiles::CStreetGroup& group, const DataFiles::CNormStringKeyList& inputKeys,
                           bool flag);
  // FilterStreet for the street at index of a group the parser just sifted
  // and marked.
  void FilterSiftedStreet(const DataFiles::CStreetGroup& group, std::size_t index, bool flag);
  // Stacks a street that scored kind 2 or above.
  void StackStreet(const DataFiles::CNormStringKeyList& words, const DataFiles::CFinPlusStreetKey& key,
                   const DataTypes::CStreetMatchScore& score);
  // FilterStreet for the streets of a group the parser's sieve keeps, and
  // for those with the input's word ids, in the group's order.
  void FilterStreetGroup(const DataFiles::CStreetGroup& group, bool flag);
  void FilterLocation(const DataFiles::CLocationMinusData& location);
  void FilterZipPlus4Record(const DataFiles::CPlus4Data& record);
  void FilterAlias(const DataFiles::CAliasData& alias);
  void FilterBaseLocation(const DataFiles::CLocationMinusData& location);

  DataFiles::CLocationFilterInterface& LocationFilter() { return locationFilter_; }
  DataFiles::CBaseLocationFilterInterface& BaseLocationFilter() { return baseLocationFilter_; }

  // Candidate submission: the DPV pre-check, the suggestion stack, the
  // last-line rules and admission; true when the answer stack admitted it.
  bool SubmitCandidate(CAnswerCandidate& candidate, bool suggest, bool recordRules);
  bool CheckCandidateUnit(CAnswerCandidate& candidate, const DataFiles::CPlus4Data& record);
  bool CheckCandidateRecord(CAnswerCandidate& candidate, const DataFiles::CPlus4Data& record);

  // The searches.
  void SearchByAlternatives(const CStreetSearchKey& searchKey);
  void SearchBySingleLetterAlternatives(const CStreetSearchKey& searchKey);
  void SearchByFinanceAreas(const CStreetSearchKey& searchKey);
  void SearchAlternativeByFinanceAreas();
  // The street search of the parser's current street keys and phonetic key
  // in every finance area of the last line, offered to the answer stack.
  void SearchCurrentStreet() { SearchAlternativeByFinanceAreas(); }
  void ProcessStreetStack(CCASSStreetStack& streets);
  void ProcessLocationStack(CCASSLocationStack& locations);
  void VisitLocation(const CLocationStackEntry& entry);
  void SearchStreetsForAlternative(CCASSStreetStack& streets);
  void SearchStreetsInFinance(const DataFiles::CFinanceKeyEntry& area, CCASSStreetStack& streets);
  std::vector<DataTypes::CPhoneticKey> BuildInitialVariants() const;
  bool AcceptAliasBase(const DataFiles::CAliasData& alias, DataTypes::CNumberMatch& match) const;
  void MatchAliasBases(const CLocationStackEntry& entry, CAnswerCandidate& candidate);
  void AddAliasForms(CAnswerCandidate& candidate, bool skipRelated);
  // The location rules of the level, judged with the street work entry.
  bool IsRejectedLocation(const CLocationMatch& match) const;
  bool IsRejectedByLevel2Rules(const CLocationMatch& match) const;
  bool AcceptsLocation(const DataFiles::CLocationMinusData& location, CLocationMatch& match) const;
  bool IsLevelZeroOrTwo() const { return level == 0 || level == 2; }

  // The state of the running walk, for tests.
  const CStreetStackEntry& GetStreetWorkEntry() const { return streetEntry_; }
  const CLocationStackEntry& GetLocationWorkEntry() const { return locationEntry_; }
  void SetStreetWorkEntry(const CStreetStackEntry& entry) { streetEntry_ = entry; }
  void SetLocationWorkEntry(const CLocationStackEntry& entry) { locationEntry_ = entry; }
  void SetStreetStack(CStreetStackInterface* stack) { streetStack_ = stack; }
  void SetLocationStack(CLocationStackInterface* stack) { locationStack_ = stack; }
  void SetAliasLocationStack(CLocationStackInterface* stack) { aliasLocationStack_ = stack; }

 private:
  // Hands the location walk's records to FilterLocation and the alias-key
  // walk's to FilterBaseLocation.
  class LocationAdapter : public DataFiles::CLocationFilterInterface {
   public:
    explicit LocationAdapter(CDrillDownLogic& owner) : owner_(owner) {}
    LocationAdapter(const LocationAdapter&) = delete;
    // An adapter keeps its owner when the owner's fields are assigned.
    LocationAdapter& operator=(const LocationAdapter&) { return *this; }
    void Filter(const DataFiles::CLocationMinusData& location) override { owner_.FilterLocation(location); }

   private:
    CDrillDownLogic& owner_;
  };
  class BaseLocationAdapter : public DataFiles::CBaseLocationFilterInterface {
   public:
    explicit BaseLocationAdapter(CDrillDownLogic& owner) : owner_(owner) {}
    BaseLocationAdapter(const BaseLocationAdapter&) = delete;
    BaseLocationAdapter& operator=(const BaseLocationAdapter&) { return *this; }
    void Filter(const DataFiles::CLocationMinusData& location) override { owner_.FilterBaseLocation(location); }

   private:
    CDrillDownLogic& owner_;
  };

  // Reset's assignment of every field of a new drill-down (the adapters
  // keep their owner); no one else copies a drill-down.
  CDrillDownLogic& operator=(const CDrillDownLogic&) = default;

  // CLocationFilterInterface and CBaseLocationFilterInterface take the same
  // argument: one override serves both bases, so the walks are handed the
  // adapters instead.
  void Filter(const DataFiles::CLocationMinusData& location) override { FilterLocation(location); }

  // The record visit's steps.
  bool TryDirectAnswer(const DataFiles::CPlus4Data& record, const DataTypes::CAddressNumber& aliasNumber,
                       const DataTypes::CAddressNumber& inputNumber);
  bool AllowsHighRiseSplit() const;
  void TryUnits(CAnswerCandidate& candidate, const DataFiles::CPlus4Data& record, bool inputNumberFlag, bool exactOnly);
  bool MatchUnitCandidate(CAnswerCandidate& candidate, const DataFiles::CPlus4Data& record, bool exactOnly);
  bool PassesLastLineRules(const CAnswerCandidate& candidate, bool recordRules);
  void AddDPAlternate(const CAnswerCandidate& candidate);
  void ScoreFirmRecord(CAnswerCandidate& candidate, const DataFiles::CPlus4Data& record, bool& fail);
  bool FailsTrailingWordTest() const;
  void ProcessLocationEntry(const CLocationStackEntry& entry);
  bool EndsLocationWalk(const CLocationStackEntry& entry, bool outsideFinance) const;
  std::string KeyText(const DataFiles::CNormStringKey& key) const;
  // The full word of a directional or suffix id; empty for -1.
  std::string WordText(std::int32_t semanticId) const;
  void AddShortForm(CAnswerCandidate& candidate, const CStreetAbbreviationRow& row,
                    const DataTypes::CNumberMatch& match);

  DataFiles::CZipPlus4DataInterface* data_ = nullptr;
  DataFiles::IDPVLookupInterface* dpv_ = nullptr;
  CReferenceTables tables_;
  const CStreetSearchKey* searchKey_ = nullptr;
  CStreetStackInterface* streetStack_ = nullptr;
  CLocationStackInterface* locationStack_ = nullptr;
  CLocationStackInterface* aliasLocationStack_ = nullptr;
  CStreetStackEntry streetEntry_;
  CLocationStackEntry locationEntry_;
  CLocationMatch referenceMatch_;
  LocationAdapter locationFilter_{*this};
  BaseLocationAdapter baseLocationFilter_{*this};
  // The parser's street keys while a street walk runs (the reading stays
  // as it is for the whole walk); null outside the walks.
  const DataFiles::CNormStringKeyList* walkKeys_ = nullptr;
  // The keys the street filter compares ids with: the walk's, or else the
  // reading's (kept in inputKeys_).
  const DataFiles::CNormStringKeyList& WalkInputKeys();
  // Work records reused record by record.
  CAnswerCandidate candidate_;
  DataFiles::CNormStringKeyList inputKeys_;
  // The parser's street keys for the walk of one finance area (the walks
  // do not nest), reused area by area.
  DataFiles::CNormStringKeyList areaWalkKeys_;
  // The marks of the group the street filter sifts, reused group by group.
  std::vector<std::uint8_t> siftMarks_;
  // The entries the street and location filters build before they push them
  // (a push copies an entry over one the stack keeps), reused candidate by
  // candidate, so that their lists keep their storage.
  CStreetStackEntry stackedStreet_;
  CLocationStackEntry stackedLocation_;
  // The parser's street tokens, read afresh by the rules that ask for them
  // (the location rules of each location, the initial variants, the
  // trailing-word test) into storage reused from call to call.
  mutable Parsing::CAvailableTokenList streetTokens_;
  // The stacks of the searches, lent to one search at a time and emptied
  // when it ends, so that their storage serves search after search: the
  // streets of a street search, the locations of a finance-area search and
  // of one street, the base locations of an alias location.
  CCASSStreetStack searchStreets_;
  CCASSLocationStack areaLocations_;
  CCASSLocationStack streetLocations_;
  CCASSLocationStack aliasBases_;
  std::uint8_t searchStreetsLent_ = 0;
  std::uint8_t areaLocationsLent_ = 0;
  std::uint8_t streetLocationsLent_ = 0;
  std::uint8_t aliasBasesLent_ = 0;
};

}  // namespace AddressMatching::MatchingLogic
