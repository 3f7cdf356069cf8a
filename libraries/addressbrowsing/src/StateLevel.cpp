// The state level of the browse query: the state index, built once from
// the states the City-State data numbers, and the state the input names.

#include "BrowseWords.h"
#include "addressbrowsing/ZipQuery.h"
#include "addressbrowsing/ZipQueryResults.h"
#include "datafiles/CityStateFile.h"

namespace AddressBrowsing {

namespace {

// The nation item's names.
constexpr const char* kNationName = "nation";

}  // namespace

// Does its work once: a root that already has children is left alone. The nation item is filed
// under the empty text, which is where SelectState looks when it has no name.
void CZipQuery::BuildStateIndex() {
  if (!m_stateIndex->GetChildren().empty()) return;
  m_stateIndex->Insert(CString(), std::make_shared<CStateInfo>(kNationName, kNationName, kNationStateId));
  for (std::int32_t index = 0;; ++index) {
    const std::int32_t id = AddressMatching::DataFiles::StateIdFromIndex(index);
    if (id == -1) break;
    const CString abbreviation = WordForm(id, kStateAbbreviationForm);
    const CString fullName = WordForm(id, kStateFullNameForm);
    m_stateIndex->Insert(abbreviation, std::make_shared<CStateInfo>(fullName.GetString(), abbreviation.GetString(), id));
  }
}

// Picks the current state by id, and falls back to the nation when only a city or ZIP was given.
// Returns false when no state could be set.
bool CZipQuery::SelectState(const CString& stateText, int stateId, bool haveCityOrZip) {
  BuildStateIndex();
  CString name;
  if (stateId != -1) {
    name = WordForm(stateId, kStateAbbreviationForm);
  } else if (haveCityOrZip) {
    stateId = kNationStateId;
  }
  if (m_currentState && m_currentState->m_stateId == stateId) return true;
  if (name.IsEmpty()) name = stateText;
  CString path;
  bool exact = false;
  m_currentStateNode = m_stateIndex->Find(name, path, exact);
  // An unknown name is looked up again as the empty text. With a state id of -1 this selects no
  // state, but the node still goes to the results, which can then list the states below it.
  if (!exact && !name.IsEmpty()) {
    name.Empty();
    path.Empty();
    m_currentStateNode = m_stateIndex->Find(name, path, exact);
  }
  m_currentState.reset();
  if (exact && stateId != -1) m_currentState = m_currentStateNode->FindOrMakeItem(CStateInfo(nullptr, nullptr, stateId));
  m_results->SetStateTree(m_currentStateNode);
  m_results->m_topItem = m_currentState;
  return m_currentState != nullptr;
}

void CZipQuery::SelectStateFromInput() {
  const bool haveCityOrZip = !City.empty() || !ZipCode.empty();
  SelectState(CString(State), LastLineStateId(), haveCityOrZip);
}

}  // namespace AddressBrowsing
