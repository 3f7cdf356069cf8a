// The city and ZIP levels of the browse query: the cities of the current
// state read once, a typed city's phonetic group read once per loaded name,
// a ZIP prefix's ZIP Codes read once, and the descents of the city and ZIP
// indexes.

#include "BrowseErrors.h"
#include "addressbrowsing/FilterCriteria.h"
#include "addressbrowsing/ZipQuery.h"
#include "addressbrowsing/ZipQueryResults.h"
#include "datatypes/PhoneticKey.h"
#include "parsing/PhoneticCodes.h"
#include "platform/ascii.h"

namespace AddressBrowsing {

namespace DF = AddressMatching::DataFiles;

namespace {

// Every vowel sound written as the code A.
constexpr int kCityCodeMode = 1;
constexpr int kZipDigits = 5;

}  // namespace

// The loaded entry must be a prefix of the text, not the other way round: "SAN" covers "SAN
// DIEGO", but "SAN DIEGO" does not cover "SAN".
bool HasLoadedPrefix(const std::list<CString>& list, const CString& text) {
  for (const CString& entry : list) {
    if (BeginsWith(text, entry)) return true;
  }
  return false;
}

// Text already covered by a shorter entry is not added, which keeps the list small.
void CZipQuery::RememberLoaded(std::list<CString>& list, const CString& text) {
  if (!HasLoadedPrefix(list, text)) list.push_back(text);
}

// An empty key, or a walk that leaves the path empty, gives a fresh node instead of one from the
// index. Otherwise the caller gets the node the walk returned, and exact tells whether the whole
// key was found.
CityNodePtr CZipQuery::FindCityNode(const CityNodePtr& root, const CString& key, bool& exact) {
  exact = false;
  if (key.IsEmpty()) return std::make_shared<WalkNode<CCityInfo>>(CString());
  CString path;
  CityNodePtr node = root->Find(key, path, exact);
  if (path.IsEmpty()) return WalkNode<CCityInfo>::MakeRoot();
  return node;
}

// Works only on cities already in memory. False tells SearchCity that it may have to read more.
bool CZipQuery::FindCity(const CString& city) {
  if (!m_currentState) return false;
  CStateInfo& state = *m_currentState;
  // With no city typed the whole name index is shown, which counts as found only once the state's
  // cities were read.
  if (city.IsEmpty()) {
    state.ClearSelection();
    state.SetCityNode(state.m_cityNameIndex);
    return state.m_citiesLoaded != 0;
  }
  const bool soundsLike = m_soundsLike != 0;
  const CityNodePtr& index = soundsLike ? state.m_cityCodeIndex : state.m_cityNameIndex;
  const CString key = soundsLike ? CString(AddressMatching::Parsing::BuildPhoneticCode(city.str(), kCityCodeMode)) : city;
  bool exact = false;
  CityNodePtr node = FindCityNode(index, key, exact);
  // Set before the exactness test, so the state's node follows the typed text on a partial hit
  // too.
  state.SetCityNode(node);
  if (!exact) return false;
  CCityInfo probe;
  probe.keyId = m_lastLine.GetKeyId();
  // Looked up first because FindOrMakeItem would add an item for a key the node does not hold.
  if (node->FindItem(probe) == node->GetItems().end()) {
    state.ClearSelection();
    return false;
  }
  state.m_selectedCity = node->FindOrMakeItem(probe);
  return true;
}

// Tries memory first, then reads what is needed and tries again. With no state in the last line
// only the typed name's phonetic group is read; with a state, all its cities are read, once.
void CZipQuery::SearchCity() {
  if (!m_currentState) return;
  const CString city = GetCityText();
  if (FindCity(city)) return;
  DF::CCityStateFileInterface* cityState = CityStateReader();
  CStateInfo& state = *m_currentState;
  if (m_lastLine.IsStateEmpty()) {
    if (!city.IsEmpty()) {
      const bool covered = state.m_cityNode && state.m_cityNode->HasContent() && HasLoadedPrefix(m_loadedNames, city);
      if (!covered) {
        // Remembered once read: a read that failed is tried again.
        if (cityState != nullptr) cityState->VisitCitiesByLetter(AddressMatching::DataTypes::CPhoneticKey(city.str()), *this);
        RememberLoaded(m_loadedNames, city);
      }
    }
  } else if (state.m_citiesLoaded == 0) {
    if (cityState != nullptr) cityState->VisitStateCities(LastLineStateId(), *this);
    state.m_citiesLoaded = 1;
  }
  FindCity(city);
}

bool CZipQuery::FindZip(const CString& zip) {
  if (!m_currentState) return false;
  bool exact = false;
  // The results get the node on a miss as well; only the return value tells the two apart.
  m_results->SetCityTree(FindCityNode(m_zipIndex, zip, exact));
  return exact;
}

void CZipQuery::SearchZip() {
  const CString zip(ZipCode);
  if (HasLoadedPrefix(m_loadedPrefixes, zip) && FindZip(zip)) return;
  RememberLoaded(m_loadedPrefixes, zip);
  int digits = 0;
  int value = 0;
  for (const char ch : zip.str()) {
    // Other characters are skipped and reading stops at five digits, so "89501-1234" counts as
    // 89501.
    if (digits == kZipDigits) break;
    if (!platform::ascii::IsDigit(ch)) continue;
    value = value * 10 + (ch - '0');
    ++digits;
  }
  DF::CCityStateFileInterface* cityState = CityStateReader();
  if (digits > 0 && cityState != nullptr) {
    // Each missing digit widens the span tenfold: prefix 895 gives count 100 and the codes 89500
    // to 89599.
    int count = 1;
    for (int i = digits; i < kZipDigits; ++i) count *= 10;
    const int first = value * count;
    try {
      for (int code = first; code < first + count; ++code) {
        const std::int32_t index = cityState->GetZipValue(code);
        if (index != -1) cityState->VisitZipCities(index, *this);
      }
    } catch (...) {
      // A read error ends the sweep but not the search: the descent below still runs on what the
      // index holds.
      LogDroppedReadError("the cities of a ZIP prefix");
    }
  }
  FindZip(zip);
}

}  // namespace AddressBrowsing
