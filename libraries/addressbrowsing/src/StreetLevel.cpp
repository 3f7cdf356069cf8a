// The street level of the browse query: the selected city's streets read
// by the phonetic codes the typed street can begin with, the alias streets
// of a range, and the ZIP+4 records of a location item.

#include "BrowseErrors.h"
#include "BrowseWords.h"
#include "addressbrowsing/LocationAliasProcessor.h"
#include "addressbrowsing/LocationItems.h"
#include "addressbrowsing/StreetInfo.h"
#include "addressbrowsing/ZipQuery.h"
#include "addressbrowsing/ZipQueryResults.h"
#include "datatypes/PhoneticKey.h"
#include "matchinglogic/MatchingModule.h"
#include "parsing/PhoneticCodes.h"

namespace AddressBrowsing {

namespace DF = AddressMatching::DataFiles;

namespace {

// Every first code a street name can have in the street index.
constexpr const char kStreetCodes[] = "0123456789ABCcDEFGHIJKLMNOPQRSTtUVWXYZ";
// Every vowel sound written as the code A.
constexpr int kStreetCodeMode = 1;

// Clears the query's current alias street on every way out.
class AliasStreetScope {
 public:
  explicit AliasStreetScope(CStreetInfo*& current) : current_(current) {}
  ~AliasStreetScope() { current_ = nullptr; }
  AliasStreetScope(const AliasStreetScope&) = delete;
  AliasStreetScope& operator=(const AliasStreetScope&) = delete;

 private:
  CStreetInfo*& current_;
};

}  // namespace

DF::CZipPlus4DataInterface* CZipQuery::ZipPlus4Reader() const {
  return m_module ? m_module->GetDataFiles().GetZipPlus4Reader() : nullptr;
}

CString CZipQuery::MakePhoneticKeyText(const CString& name) {
  CString code(AddressMatching::Parsing::BuildPhoneticCode(name.str(), kStreetCodeMode));
  code.MakeUpper();
  return code;
}

void CZipQuery::LoadStreets() {
  if (!m_currentState || !m_currentState->m_selectedCity) return;
  CCityInfo& city = *m_currentState->m_selectedCity;
  DF::CZipPlus4DataInterface* reader = ZipPlus4Reader();
  if (city.m_streetsLoaded == 0 && reader != nullptr) {
    const bool wholeCity = StreetName.empty();
    std::string codes;
    if (!wholeCity) {
      codes += StreetName.front();
      const char first = AddressMatching::DataTypes::CPhoneticKey(StreetName).GetKeyChar();
      if (first != codes.front() && first != '\0') codes += first;
    } else {
      codes = kStreetCodes;
    }
    for (const char code : codes) {
      for (int i = 0; i < m_lastLine.GetFinanceKeyCount(); ++i) {
        AddressMatching::DataTypes::CPhoneticKey key;
        key.SetKeyChar(code);
        reader->VisitStreetsByPhonetic(key, m_lastLine.GetFinanceKeyAt(i), *this, true);
      }
    }
    // Complete only once every code was read: a read that failed part way
    // is tried again by the next search.
    if (wholeCity) city.m_streetsLoaded = 1;
  }
  if (m_currentState->HasSelection())
    m_currentState->m_selectedCity->SelectFromInput(*this, m_results->m_criteria);
}

void CZipQuery::AddAliasStreets(CMinusInfo& range) {
  if (range.GetKind() != LocationKind::AliasNames) return;
  DF::CZipPlus4DataInterface* reader = ZipPlus4Reader();
  if (reader == nullptr || !m_currentState || !m_currentState->m_selectedCity) return;
  CCityInfo& city = *m_currentState->m_selectedCity;
  reader->VisitAliases(range, range);
  AliasStreetScope scope(m_currentAliasStreet);
  for (const DF::CAliasData& alias : range.m_aliases) {
    m_currentAliasStreet = nullptr;
    const CString name = KeyListText(alias.words);
    std::shared_ptr<CStreetInfo> street = city.FindStreet(name);
    if (street->m_streetKey.IsUnset() && street->m_isAlias == 0) {
      auto made = std::make_shared<CStreetInfo>(alias.words, DF::CFinPlusStreetKey(), &city);
      made->m_isAlias = 1;
      street = city.m_streetNameIndex->Insert(name, made)->FindOrMakeItem(*made);
      city.AddStreetByPhoneticKey(MakePhoneticKeyText(name), street);
    }
    if (street->m_isAlias == 0) continue;
    m_currentAliasStreet = street.get();
    reader->VisitLocationsByKey(alias.locationKey, *this);
  }
}

void CZipQuery::ExpandMinusItem(CMinusInfo& item) {
  try {
    const int kind = item.GetKind();
    if (kind == LocationKind::AliasNames || kind == LocationKind::AnyZip) return;
    if (kind != LocationKind::Plain) {
      CLocationAliasProcessor(m_module).Process(&item, *this);
      return;
    }
    if (DF::CZipPlus4DataInterface* reader = ZipPlus4Reader(); reader != nullptr)
      reader->VisitZipPlus4Records(item.locationKey, item);
  } catch (...) {
    LogDroppedReadError("the ZIP+4 records of a location");
  }
}

}  // namespace AddressBrowsing
