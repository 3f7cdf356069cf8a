/*
 * Implements the state and city levels of the browse tree. A state files its cities in two trees,
 * one keyed by name and one by phonetic code, and a city files its streets the same way. Choosing
 * from the input leaves a current node in one of those trees, and collecting children then lists
 * what lies below that node, so the choice has to be made first. The fill methods write the fields
 * of their own level and hand the rest to CItemInfo.
 */
#include "addressbrowsing/StateCityItems.h"

#include "BrowseWords.h"
#include "addressbrowsing/BrowsingOutput.h"
#include "addressbrowsing/FilterCriteria.h"
#include "addressbrowsing/LocationItems.h"
#include "addressbrowsing/StreetInfo.h"
#include "addressbrowsing/ZipQuery.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/OutputCasing.h"
#include "parsing/MatchingPrefs.h"

namespace AddressBrowsing {

namespace {

// Sounds-like street selection looks at the first code characters only.
constexpr int kSoundsLikeKeyLength = 2;

CString Trimmed(CString text) {
  text.Trim();
  return text;
}

}  // namespace

CStateInfo::CStateInfo(const char* fullName, const char* abbreviation, int stateId)
    : m_cityNameIndex(WalkNode<CCityInfo>::MakeRoot()),
      m_cityCodeIndex(WalkNode<CCityInfo>::MakeRoot()),
      m_fullName(fullName),
      m_abbreviation(abbreviation),
      m_stateId(stateId) {}

ItemPtr CStateInfo::GetSelection() { return m_selectedCity; }

void CStateInfo::ClearSelection() { m_selectedCity.reset(); }

// Swaps in new roots instead of emptying the old ones. The current node is dropped with them,
// since it would otherwise keep listing cities from the old tree.
void CStateInfo::Reset() {
  m_cityNameIndex = WalkNode<CCityInfo>::MakeRoot();
  m_cityCodeIndex = WalkNode<CCityInfo>::MakeRoot();
  m_cityNode.reset();
  m_citiesLoaded = 0;
}

void CStateInfo::CollectChildren(ItemList& list, CriteriaPtr) {
  if (!m_cityNode || m_cityNode->IsEmptyNode()) return;
  m_cityNode->VisitSubtree([&list](const std::shared_ptr<CCityInfo>& city) { list.push_back(city); });
}

void CStateInfo::FillOutput(CBrowsingOutput& output, QueryPtr query) {
  try {
    std::string name = m_fullName.str();
    // Without a query or its preferences, the name goes out as it was stored.
    if (query && query->GetPrefs())
      AddressMatching::MatchingLogic::ApplyFieldCasing(*query->GetPrefs(), kStateNameCasing, name);
    output.m_stateName = name;
    CItemInfo::FillOutput(output, std::move(query));
  } catch (...) {
    // The state name is all a state adds; what was written stays.
  }
}

void CStateInfo::FillInput(AddressMatching::MatchingLogic::CMatchingInput& input, QueryPtr query) {
  input.State = Trimmed(m_abbreviation).str();
  CItemInfo::FillInput(input, std::move(query));
}

// The indexes are dereferenced without a null test, so a new city needs its two roots from the
// start.
CCityInfo::CCityInfo() { Reset(); }

CString CCityInfo::GetCityName() const { return KeyListText(m_cityKeys); }

CString CCityInfo::GetText(CZipQuery&) {
  CString text;
  try {
    text = GetCityName();
    // A state id of -1 means no state is known; the text is then the city name alone.
    if (m_stateId != -1) AppendField(text, WordForm(m_stateId, kStateAbbreviationForm));
  } catch (...) {
    // The text as far as it got.
  }
  return text;
}

ItemPtr CCityInfo::GetSelection() { return m_selectedStreet; }

// The name test runs only when there is city text and the criteria hold a module. With ZIP text,
// one matching ZIP is enough, and a city without ZIPs fails.
bool CCityInfo::Matches(CriteriaPtr criteria) {
  if (!criteria->m_cityText.IsEmpty() && criteria->m_module) {
    if (!criteria->MatchesCityName(GetCityName())) return false;
  }
  if (criteria->m_zipText.IsEmpty()) return true;
  for (const std::int32_t zip : zips) {
    if (criteria->MatchesZip(ZipCodeText(zip))) return true;
  }
  return false;
}

void CCityInfo::ClearSelection() { m_selectedStreet.reset(); }

// Clearing the loaded mark together with the trees makes CZipQuery::LoadStreets read the streets
// again.
void CCityInfo::Reset() {
  m_streetNode.reset();
  m_streetNameIndex = WalkNode<CStreetInfo>::MakeRoot();
  m_streetCodeIndex = WalkNode<CStreetInfo>::MakeRoot();
  m_streetsLoaded = 0;
}

// Returns true when the choice is settled: either no street was typed, or the named street settled
// it among its variants. On false, the current node still tells CollectChildren what to list.
bool CCityInfo::SelectFromInput(CZipQuery& query, CriteriaPtr criteria) {
  const bool soundsLike = criteria->m_soundsLike != 0;
  CString key = soundsLike ? criteria->m_streetPhoneticCode : criteria->m_streetText;
  m_useCodeIndex = soundsLike ? 1 : 0;
  const StreetNodePtr& index = soundsLike ? m_streetCodeIndex : m_streetNameIndex;
  // A sounds-like key is cut to two characters, so a code ABCD is looked up as AB and the list
  // takes in each street filed below that node.
  if (soundsLike) key = key.Left(kSoundsLikeKeyLength);
  if (key.IsEmpty()) {
    m_streetNode = index;
    ClearSelection();
    return true;
  }
  if (!index->HasContent()) return false;
  CString path;
  bool exact = false;
  // The node is kept even when the match is not exact, because the list is built from it.
  m_streetNode = index->Find(key, path, exact);
  if (exact && !soundsLike && !m_streetNode->GetItems().empty()) {
    m_selectedStreet = m_streetNode->GetItems().front();
    // A street without variants has nothing to choose from, so it falls through and its selection
    // is cleared again.
    if (!m_selectedStreet->m_variants.empty()) return m_selectedStreet->SelectFromInput(query, criteria);
  }
  ClearSelection();
  return false;
}

// Lists the variants of the streets, not the streets themselves. Each street applies its own
// directional and suffix filters as it adds them.
void CCityInfo::CollectChildren(ItemList& list, CriteriaPtr criteria) {
  if (!m_streetNode || m_streetNode->IsEmptyNode()) return;
  m_streetNode->VisitSubtree([&list, &criteria](const std::shared_ptr<CStreetInfo>& street) {
    if (!street->m_variants.empty()) street->CollectChildren(list, criteria);
  });
}

void CCityInfo::FillOutput(CBrowsingOutput& output, QueryPtr query) {
  output.m_lastLineId = keyId;
  output.m_cityCode = headerValue;
  output.m_cityFlag = headerFlag6 != 0;
  CItemInfo::FillOutput(output, std::move(query));
}

void CCityInfo::FillInput(AddressMatching::MatchingLogic::CMatchingInput& input, QueryPtr query) {
  try {
    input.City = Trimmed(GetCityName()).str();
    if (m_stateId != -1) input.State = Trimmed(WordForm(m_stateId, kStateAbbreviationForm)).str();
    CItemInfo::FillInput(input, std::move(query));
  } catch (...) {
    // What was written stays.
  }
}

// Returns a street even on a miss: a new one that is not filed in any index. Callers recognise it
// by its unset key and zero alias mark, and then file one of their own.
std::shared_ptr<CStreetInfo> CCityInfo::FindStreet(const CString& name) {
  m_useCodeIndex = 0;
  if (!name.IsEmpty() && m_streetNameIndex->HasContent()) {
    CString path;
    bool exact = false;
    const StreetNodePtr node = m_streetNameIndex->Find(name, path, exact);
    if (exact && !node->GetItems().empty()) return node->GetItems().front();
  }
  return std::make_shared<CStreetInfo>();
}

}  // namespace AddressBrowsing
