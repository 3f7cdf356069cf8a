// The browse search: keeps or drops the trees read so far, fills the result
// list's criteria and positions the state, ZIP Code, city and street levels
// on the prepared input; and the hand-back of a chosen answer.

#include "addressbrowsing/BrowsingOutput.h"
#include "addressbrowsing/FilterCriteria.h"
#include "addressbrowsing/ZipQuery.h"
#include "addressbrowsing/ZipQueryResults.h"
#include "generalcode/StringUtilities.h"
#include "matchinglogic/MatchingModule.h"
#include "parsing/SemanticStringTable.h"

namespace AddressBrowsing {

namespace DF = AddressMatching::DataFiles;

namespace {

CString UpperCase(const std::string& text) {
  CString upper(text);
  upper.MakeUpper();
  return upper;
}

}  // namespace

void CZipQuery::PrepareAndSearch() {
  PrepareQuery();
  Search();
}

int CZipQuery::LastLineStateId() const { return m_lastLine.GetParsedStateId(); }

bool CZipQuery::TreesFitInput() const {
  // A last line without a well-matched city gives no reliable state id, so the typed State text is
  // compared with that of the previous search; a first search has nothing to compare and fits.
  // Otherwise the selected state's id must equal the parsed one.
  const bool unresolved = !m_lastLine.IsCityFound() || m_lastLine.IsBestScoreBelow4();
  if (unresolved) return !m_lastSearchSource || m_lastSearchSource->State == State;
  return !m_currentState || m_currentState->m_stateId == LastLineStateId();
}

void CZipQuery::FillCriteria() {
  // The criteria object is made once and outlives a Clear of the results, so the fields below are
  // written anew on each search.
  if (!m_results->m_criteria) m_results->m_criteria = std::make_shared<CFilterCriteria>();
  CFilterCriteria& criteria = *m_results->m_criteria;
  criteria.m_module = m_module;
  criteria.m_cityText = UpperCase(City);
  criteria.UpdateCityCode();
  criteria.m_streetText = UpperCase(StreetName);
  criteria.UpdateStreetCode();
  criteria.m_zipText = CString(ZipCode);
  criteria.m_soundsLike = m_soundsLike != 0 ? 1 : 0;
  criteria.m_takeFirstExact = m_keepInput ? 1 : 0;
  criteria.m_useSecondTest = m_secondTest ? 1 : 0;
}

void CZipQuery::Search() {
  ResolveComponentIds(AddressMatching::Parsing::GetSemanticStringTable());
  m_results->m_filledBySearch = true;
  m_results->ReleaseSelection();
  m_results->EmptyItems();
  // Must run before the levels are positioned, since they fill the trees, and before
  // m_lastSearchSource is replaced below, since the test needs the previous input.
  if (!TreesFitInput()) ResetIndexes();
  FillCriteria();
  const bool unresolved = !m_lastLine.IsCityFound() || m_lastLine.IsBestScoreBelow4();
  if (unresolved) {
    SelectStateFromInput();
    if (!ZipCode.empty()) {
      SearchZip();
    } else {
      // Without a typed ZIP Code, the ZIP node of an earlier search must not feed the result list.
      m_results->m_cityTree.reset();
    }
    if (m_currentState) SearchCity();
  } else {
    SearchByLastLine();
  }
  // Copies just the typed-input part of the query. The next TreesFitInput compares its State, and
  // FillAnswerCodes reads its ZipCode.
  m_lastSearchSource = std::make_shared<CZipQuerySource>(static_cast<const CZipQuerySource&>(*this));
}

void CZipQuery::SearchByLastLine() {
  SelectStateFromInput();
  const CString cityText(m_lastLine.GetCityText());
  if (!FindCity(cityText)) {
    DF::CCityStateFileInterface* cityState = CityStateReader();
    const std::int32_t key = m_lastLine.GetKeyId();
    // Without a reader, a state or a key the search ends with the state level alone positioned.
    if (cityState == nullptr || !m_currentState || key == -1) return;
    DF::CNormStringKeyList name;
    std::int32_t stateId = -1;
    cityState->GetCityName(key, name, stateId);
    // Files the resolved city by its key through the same filter a data-file walk uses, so that
    // the second FindCity can meet it.
    Filter(name, stateId, 0, key);
    // One city filed by hand does not make the state's list complete, so the state must not count
    // as loaded.
    m_currentState->m_citiesLoaded = 0;
    if (!FindCity(cityText)) return;
  }
  LoadStreets();
}

void CZipQuery::FillAnswerCodes(CBrowsingOutput& answer) const {
  answer.InputLastLineFlag1 = m_matchIndicator1 ? 1 : 0;
  answer.InputLastLineFlag2 = m_matchIndicator2 ? 1 : 0;
  answer.FoundLastLineKeys = m_matchCityState;
  if (!m_lastSearchSource) return;
  // Takes the ZIP Code that was searched, not the one now in the input, which may have changed
  // since.
  const int zip = GeneralCode::CStringToInt(CString(m_lastSearchSource->ZipCode));
  answer.m_zipAgreement = ZipAgreement::NotCompared;
  if (zip <= 0 || answer.m_lastLineId == -1) return;
  DF::CCityStateFileInterface* cityState = CityStateReader();
  const int key = cityState != nullptr ? DF::PreferredCityOfZip(*cityState, zip) : -1;
  // If 44101 has preferred city key 7, an answer with last line id 7 agrees and one with 8
  // differs. A ZIP Code without a key, or no reader, also gives Differs.
  answer.m_zipAgreement = key != -1 && key == answer.m_lastLineId ? ZipAgreement::Agrees : ZipAgreement::Differs;
}

void CZipQuery::ResetFromAnswer(const CBrowsingOutput& answer) {
  // Emptied first because only non-empty fields are taken: an old suffix would otherwise survive
  // an answer that has none.
  ClearInput();
  TakeComponents(answer, true);
}

}  // namespace AddressBrowsing
