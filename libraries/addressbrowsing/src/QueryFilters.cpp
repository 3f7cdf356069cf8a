// The browse query as the filter of its own data-file walks: city-state
// records become city items in the current state's two city indexes and in
// the ZIP index, street records street items in the current city's two
// street indexes, and base locations go to the current alias street.

#include "BrowseWords.h"
#include "addressbrowsing/LocationItems.h"
#include "addressbrowsing/StreetInfo.h"
#include "addressbrowsing/ZipQuery.h"
#include "parsing/PhoneticCodes.h"

namespace AddressBrowsing {

namespace DF = AddressMatching::DataFiles;

namespace {

// City codes are used as built: the lower-case codes c and t stay.
constexpr int kCityFilterCodeMode = 1;

}  // namespace

CityNodePtr CStateInfo::AddCityByName(const CString& text, const std::shared_ptr<CCityInfo>& city) {
  return m_cityNameIndex->Insert(text, city);
}

CityNodePtr CStateInfo::AddCityByPhoneticKey(const CString& text, const std::shared_ptr<CCityInfo>& city) {
  return m_cityCodeIndex->Insert(text, city);
}

StreetNodePtr CCityInfo::AddStreetByPhoneticKey(const CString& text, const std::shared_ptr<CStreetInfo>& street) {
  return m_streetCodeIndex->Insert(text, street);
}

void CZipQuery::Filter(const DF::CNormStringKeyList& cityName, std::int32_t stateId, std::uint8_t,
                       std::int32_t cityStKey) {
  if (!m_currentState) return;
  const CString name = KeyListText(cityName);
  // Keyed before it is filed: a city read again (under its second name, or
  // by another walk) finds itself and is filed once.
  auto made = std::make_shared<CCityInfo>();
  made->m_cityKeys = cityName;
  made->m_stateId = stateId;
  made->keyId = cityStKey;
  std::shared_ptr<CCityInfo> city = m_currentState->AddCityByName(name, made)->FindOrMakeItem(*made);
  const CString code(AddressMatching::Parsing::BuildPhoneticCode(name.str(), kCityFilterCodeMode));
  m_currentState->AddCityByPhoneticKey(code, city);
  // A city filed before is read once more only when its data failed to read.
  if (city != made && city->IsLoaded()) return;
  // Read aside and taken whole: a read that fails leaves the filed city
  // with its key, so a later read finds it instead of filing it again.
  if (DF::CCityStateFileInterface* cityState = CityStateReader(); cityState != nullptr) {
    DF::CLastLineKeys keys;
    cityState->GetCityKeys(cityStKey, keys);
    static_cast<DF::CLastLineKeys&>(*city) = keys;
  }
  city->keyId = cityStKey;
  for (const std::int32_t zip : city->zips) m_zipIndex->Insert(ZipCodeText(zip), city);
}

void CZipQuery::Filter(const DF::CNormStringKeyList& streetName, DF::CFinPlusStreetKey key, bool) {
  if (!m_currentState || !m_currentState->m_selectedCity) return;
  CCityInfo& city = *m_currentState->m_selectedCity;
  const CString name = KeyListText(streetName);
  std::shared_ptr<CStreetInfo> street = city.FindStreet(name);
  if (street->m_streetKey.IsUnset() && street->m_isAlias == 0) {
    auto made = std::make_shared<CStreetInfo>(streetName, key, &city);
    street = city.m_streetNameIndex->Insert(name, made)->FindOrMakeItem(*made);
    city.AddStreetByPhoneticKey(MakePhoneticKeyText(name), street);
  }
  if (street->m_streetKey.IsUnset() && street->m_isAlias == 0) return;
  if (DF::CZipPlus4DataInterface* reader = ZipPlus4Reader(); reader != nullptr) reader->VisitStreetLocations(key, *street);
  std::list<std::shared_ptr<CMinusInfo>> pending;
  pending.swap(street->m_pendingAliases);
  for (const auto& range : pending) AddAliasStreets(*range);
}

void CZipQuery::Filter(const DF::CLocationMinusData& record) {
  if (m_currentAliasStreet != nullptr) m_currentAliasStreet->Filter(record);
}

}  // namespace AddressBrowsing
