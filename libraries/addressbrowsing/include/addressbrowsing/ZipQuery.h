#pragma once
// The browse query: the address the user typed (a matching input with the
// word ids and numbers derived from it), the name index trees the data-file
// walks fill, the result list, and the steps that prepare the typed fields
// before a search: the street re-parse, the full match, the last-line
// resolution and the description text.
//
// The search positions the state, ZIP Code, city and street levels on the
// prepared input. The query is the filter of its own data-file walks: each
// city, street and alias base location read is filed into the name index
// trees, and a state's cities, a ZIP prefix, a typed city's phonetic code and
// a city's street codes are read once until the trees are reset.

#include <cstdint>
#include <list>
#include <memory>

#include "addressbrowsing/ItemInfo.h"
#include "addressbrowsing/StateCityItems.h"
#include "datafiles/CityStateFile.h"
#include "datafiles/DataKeys.h"
#include "datafiles/LastLineInfo.h"
#include "datafiles/NormStringKey.h"
#include "datafiles/ZipPlus4DataInterface.h"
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

class CBrowsingOutput;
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

// Whether some entry of the list begins text.
bool HasLoadedPrefix(const std::list<CString>& list, const CString& text);

class CZipQuery : public CZipQuerySource,
                  public AddressMatching::DataFiles::CCityStKeyFilterInterface,
                  public AddressMatching::DataFiles::CFinPlusStreetFilterInterface,
                  public AddressMatching::DataFiles::CBaseLocationFilterInterface {
 public:
  using ModulePtr = std::shared_ptr<AddressMatching::MatchingLogic::CMatchingModule>;
  using PrefsPtr = std::shared_ptr<AddressMatching::MatchingLogic::CMatchingPrefs>;

  explicit CZipQuery(ModulePtr module);
  ~CZipQuery() override;
  CZipQuery(const CZipQuery&) = delete;
  CZipQuery& operator=(const CZipQuery&) = delete;

  // Entry steps of the browser task.
  void ResetResults();
  // PrepareQuery, then a list of the one parsed-input item.
  void PrepareAndParse();
  // PrepareQuery, then Search.
  void PrepareAndSearch();
  // Positions every browse level on the prepared input, reading only what
  // the trees do not hold yet; trees of another state are dropped first.
  void Search();
  // The search of a last line resolved to one city.
  void SearchByLastLine();
  // Copies the full match's indicators and city-state data into the answer
  // and tells whether its last line agrees with the searched ZIP Code.
  void FillAnswerCodes(CBrowsingOutput& answer) const;
  // The input emptied, then every non-empty field of the answer taken.
  void ResetFromAnswer(const CBrowsingOutput& answer);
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
  // Fills the location item with its ZIP+4 records (through its aliases for
  // an alias location); a read error leaves it with what it received.
  void ExpandMinusItem(CMinusInfo& item);

  // The state level: the state index, built once, and the state the input
  // names (the nation item when only a city or ZIP Code is typed).
  void BuildStateIndex();
  bool SelectState(const CString& stateText, int stateId, bool haveCityOrZip);
  void SelectStateFromInput();

  // The city and ZIP levels.
  void SearchCity();
  // Whether a city with the last line's city-state key is selected.
  bool FindCity(const CString& city);
  void SearchZip();
  // Whether the ZIP text ends exactly on a node of the ZIP index.
  bool FindZip(const CString& zip);
  static std::shared_ptr<WalkNode<CCityInfo>> FindCityNode(const std::shared_ptr<WalkNode<CCityInfo>>& root,
                                                          const CString& key, bool& exact);
  // Appends text unless an entry already begins it.
  static void RememberLoaded(std::list<CString>& list, const CString& text);
  CString GetCityText() const { return CString(City); }

  // The street level: the selected city's streets of the codes the typed
  // street can begin with (all codes once when none is typed).
  void LoadStreets();
  // Files the alias streets a range's alias records name, with the base
  // locations they stand for.
  void AddAliasStreets(CMinusInfo& range);
  // The name's phonetic code in capitals.
  static CString MakePhoneticKeyText(const CString& name);

  // Walk filters: a city-state record, a street record, a base location.
  void Filter(const AddressMatching::DataFiles::CNormStringKeyList& cityName, std::int32_t stateId,
              std::uint8_t flag, std::int32_t cityStKey) override;
  void Filter(const AddressMatching::DataFiles::CNormStringKeyList& streetName,
              AddressMatching::DataFiles::CFinPlusStreetKey key, bool flag) override;
  void Filter(const AddressMatching::DataFiles::CLocationMinusData& record) override;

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
  AddressMatching::DataFiles::CZipPlus4DataInterface* ZipPlus4Reader() const;
  // Whether the trees read so far still serve the prepared input.
  bool TreesFitInput() const;
  void FillCriteria();
  // The state id the parsed last line names, -1 for none.
  int LastLineStateId() const;
};

}  // namespace AddressBrowsing

namespace AddressBrowsing {

// The query's matching preferences; the defaults while it has none.
const AddressMatching::MatchingLogic::CMatchingPrefs& PrefsOf(const QueryPtr& query);

}  // namespace AddressBrowsing
