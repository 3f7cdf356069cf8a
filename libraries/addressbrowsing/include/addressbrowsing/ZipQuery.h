#pragma once
// The browse query: the address the user typed (a matching input with the
// word ids and numbers derived from it), the name index trees the data-file
// walks fill, the result list, and the steps that prepare the typed fields
// before a search: the street re-parse, the full match, the last-line
// resolution and the description text.
//
// The walks that read streets, aliases and the ZIP+4 records of a location
// belong to the browse search; a location item asks for its ZIP+4 records
// through the expansion hook, which reads nothing until one is set.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>

#include "addressbrowsing/ItemInfo.h"
#include "addressbrowsing/StateCityItems.h"
#include "datafiles/CityStateFile.h"
#include "datafiles/DataKeys.h"
#include "datafiles/LastLineInfo.h"
#include "datafiles/NormStringKey.h"
#include "datatypes/AddressNumber.h"
#include "matchinglogic/MatchingInput.h"

namespace AddressMatching::MatchingLogic {
class CMatchingModule;
class CMatchingOutput;
class CMatchingPrefs;
}  // namespace AddressMatching::MatchingLogic

namespace AddressMatching::Parsing {
class CSemanticStringTable;
}

namespace AddressBrowsing {

class CMinusInfo;
class CZipQueryResults;

// The typed input with the values the searches compare.
class CZipQuerySource : public AddressMatching::MatchingLogic::CMatchingInput {
 public:
  CZipQuerySource() = default;
  CZipQuerySource(const CZipQuerySource&) = default;
  CZipQuerySource& operator=(const CZipQuerySource&) = default;
  ~CZipQuerySource() override = default;

  // The input emptied, the four ids -1, both numbers cleared and the state
  // name emptied; the two input flags stay.
  void Clear() override;

  bool m_hasStreetInput = false;
  bool m_hasLastLineInput = false;
  int m_preDirId = -1;
  int m_postDirId = -1;
  int m_suffixId = -1;
  int m_unitDesignatorId = -1;
  AddressMatching::DataTypes::CAddressNumber m_primaryNumber;
  AddressMatching::DataTypes::CAddressNumber m_unitNumber;
  CString m_stateFullName;
};

// Counts the city-state records a walk hands it.
class CQueryCounter final : public AddressMatching::DataFiles::CCityStKeyFilterInterface {
 public:
  void Filter(const AddressMatching::DataFiles::CNormStringKeyList&, std::int32_t, std::uint8_t,
              std::int32_t) override {
    ++m_count;
  }
  int m_count = 0;
};

class CZipQuery : public CZipQuerySource {
 public:
  using ModulePtr = std::shared_ptr<AddressMatching::MatchingLogic::CMatchingModule>;
  using PrefsPtr = std::shared_ptr<AddressMatching::MatchingLogic::CMatchingPrefs>;
  // Fills a location item with its ZIP+4 records.
  using ExpandHook = std::function<void(CMinusInfo&)>;

  explicit CZipQuery(ModulePtr module);
  ~CZipQuery() override;
  CZipQuery(const CZipQuery&) = delete;
  CZipQuery& operator=(const CZipQuery&) = delete;

  // Entry steps of the browser task.
  void ResetResults();
  // PrepareQuery, then a list of the one parsed-input item.
  void PrepareAndParse();
  void ClearInput();
  void SetSoundsLike(int value) { m_soundsLike = value; }
  void SetKeepInput(bool value) { m_keepInput = value; }
  void SetSecondTest(bool value) { m_secondTest = value; }
  const CString& GetDescription() const { return m_description; }

  // Preparation of the typed fields before a search or parse step.
  void PrepareQuery();
  void ComposeLines();
  // Copies the output's non-empty components into empty input fields (or
  // over every field with overwrite).
  void TakeComponents(const AddressMatching::MatchingLogic::CMatchingOutput& output, bool overwrite);
  // Empties the output's street part when the user typed a street, its last
  // line when the user typed a last line.
  void ClearGivenOutputFields(AddressMatching::MatchingLogic::CMatchingOutput& output) const;
  void NormalizeInput() { Normalize(); }
  void ResolveComponentIds(const AddressMatching::Parsing::CSemanticStringTable* table);
  // Twelve lines, "%10s%s\r\n" of label and field.
  CString Describe() const;

  // The last-line resolution: a ZIP Code of one city fills an empty City
  // (and State) before the last line is parsed again.
  void ResolveLastLine(AddressMatching::MatchingLogic::CMatchingPrefs& prefs);
  // Moves parts the full match put in the wrong field.
  void NormalizeParsedInput(AddressMatching::MatchingLogic::CMatchingOutput& output) const;
  CString GetCityNameOfKey(int key) const;
  int GetCountyCode(int index) const;
  void GetCityStateOfZip(int zip, CString& city, CString& state) const;
  CString GetKeyListText(const AddressMatching::DataFiles::CNormStringKeyList& keys) const;

  // Drops the trees and the result list's trees and selection.
  void ResetIndexes();
  // Fills the location item through the hook; errors are swallowed.
  void ExpandMinusItem(CMinusInfo& item);
  void SetExpandHook(ExpandHook hook) { m_expandHook = std::move(hook); }

  const ModulePtr& GetModule() const { return m_module; }
  const PrefsPtr& GetPrefs() const { return m_prefs; }
  void SetPrefs(PrefsPtr prefs) { m_prefs = std::move(prefs); }
  const std::shared_ptr<CZipQueryResults>& GetResults() const { return m_results; }

  std::shared_ptr<CZipQuerySource> m_lastSearchSource;
  std::shared_ptr<CZipQueryResults> m_results;
  PrefsPtr m_prefs;
  CString m_description;
  bool m_matchIndicator1 = false;
  bool m_matchIndicator2 = false;
  AddressMatching::DataFiles::CLastLineKeys m_matchCityState;
  int m_soundsLike = 0;
  CStreetInfo* m_currentAliasStreet = nullptr;
  bool m_keepInput = false;
  bool m_secondTest = false;
  ModulePtr m_module;
  AddressMatching::DataFiles::CLastLineInfo m_lastLine;
  std::shared_ptr<WalkNode<CStateInfo>> m_stateIndex;
  std::shared_ptr<WalkNode<CStateInfo>> m_currentStateNode;
  std::shared_ptr<CStateInfo> m_currentState;
  std::shared_ptr<WalkNode<CCityInfo>> m_zipIndex;
  std::list<CString> m_loadedPrefixes;
  std::list<CString> m_loadedNames;

 private:
  AddressMatching::DataFiles::CCityStateFileInterface* CityStateReader() const;
  void ReparseStreet();
  void RunFullMatch(AddressMatching::MatchingLogic::CMatchingPrefs& prefs);

  ExpandHook m_expandHook;
};

}  // namespace AddressBrowsing

namespace AddressBrowsing {

// The query's matching preferences; the defaults while it has none.
const AddressMatching::MatchingLogic::CMatchingPrefs& PrefsOf(const QueryPtr& query);

}  // namespace AddressBrowsing
