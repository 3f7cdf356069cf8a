#pragma once
// The two upper levels of the browse tree. A state item (or the nation item
// above all states, state id 1794) owns two index trees of its cities, by
// name and by phonetic code; a city item is its own city-state record and
// owns two index trees of its streets, by name and by phonetic code, and
// knows which street the typed street text selects.

#include <cstdint>
#include <memory>

#include "addressbrowsing/ItemInfo.h"
#include "addressbrowsing/WalkNode.h"
#include "datafiles/DataKeys.h"
#include "datafiles/NormStringKey.h"

namespace AddressBrowsing {

class CCityInfo;
class CStreetInfo;

// The state id of the nation item, which stands for all states.
constexpr int kNationStateId = 1794;
// Word forms of a state word: its abbreviation and its full name.
constexpr int kStateAbbreviationForm = 1;
constexpr int kStateFullNameForm = 6;

using CityNodePtr = std::shared_ptr<WalkNode<CCityInfo>>;
using StreetNodePtr = std::shared_ptr<WalkNode<CStreetInfo>>;

class CStateInfo : public CItemInfo {
 public:
  // A null text counts as empty.
  CStateInfo(const char* fullName, const char* abbreviation, int stateId);

  CString GetText(CZipQuery&) override { return m_abbreviation; }
  bool HasSelection() const override { return m_selectedCity != nullptr; }
  ItemPtr GetSelection() override;
  void ClearSelection() override;
  void Reset() override;
  void CollectChildren(ItemList& list, CriteriaPtr criteria) override;
  void FillOutput(CBrowsingOutput& output, QueryPtr query) override;
  void FillInput(AddressMatching::MatchingLogic::CMatchingInput& input, QueryPtr query) override;

  // Two state items are the same state when their ids are equal.
  bool IsSameItem(const CStateInfo& other) const { return m_stateId == other.m_stateId; }
  static std::shared_ptr<CStateInfo> MakeEmptyItem() { return std::make_shared<CStateInfo>(nullptr, nullptr, -1); }
  // File the city under the text in the name or phonetic-code index; the
  // node where it lies.
  CityNodePtr AddCityByName(const CString& text, const std::shared_ptr<CCityInfo>& city);
  CityNodePtr AddCityByPhoneticKey(const CString& text, const std::shared_ptr<CCityInfo>& city);
  void SetCityNode(CityNodePtr node) { m_cityNode = std::move(node); }

  CityNodePtr m_cityNameIndex;
  CityNodePtr m_cityCodeIndex;
  unsigned char m_citiesLoaded = 0;
  CityNodePtr m_cityNode;
  std::shared_ptr<CCityInfo> m_selectedCity;
  CString m_fullName;
  CString m_abbreviation;
  int m_stateId;
};

class CCityInfo : public CItemInfo, public AddressMatching::DataFiles::CLastLineKeys {
 public:
  CCityInfo();

  // The city-state key.
  int GetKey() const override { return keyId; }
  // The city name, then the state abbreviation after '|'.
  CString GetText(CZipQuery& query) override;
  bool HasSelection() const override { return m_selectedStreet != nullptr; }
  ItemPtr GetSelection() override;
  bool Matches(CriteriaPtr criteria) override;
  void ClearSelection() override;
  void Reset() override;
  bool SelectFromInput(CZipQuery& query, CriteriaPtr criteria) override;
  // The variants of every street under the street node that has variants.
  void CollectChildren(ItemList& list, CriteriaPtr criteria) override;
  void FillOutput(CBrowsingOutput& output, QueryPtr query) override;
  void FillInput(AddressMatching::MatchingLogic::CMatchingInput& input, QueryPtr query) override;

  // The street stored under exactly that name, or a new empty street item
  // stored nowhere.
  std::shared_ptr<CStreetInfo> FindStreet(const CString& name);
  // The city name without the state.
  CString GetCityName() const;

  bool IsSameItem(const CCityInfo& other) const { return keyId == other.keyId; }
  static std::shared_ptr<CCityInfo> MakeEmptyItem() { return std::make_shared<CCityInfo>(); }
  // Files the street under the text in the phonetic-code index.
  StreetNodePtr AddStreetByPhoneticKey(const CString& text, const std::shared_ptr<CStreetInfo>& street);

  StreetNodePtr m_streetNameIndex;
  StreetNodePtr m_streetCodeIndex;
  StreetNodePtr m_streetNode;
  std::shared_ptr<CStreetInfo> m_selectedStreet;
  unsigned char m_streetsLoaded = 0;
  // Which index m_streetNode belongs to: 0 the name index, 1 the code index.
  unsigned char m_useCodeIndex = 0;
  int m_stateId = -1;
  AddressMatching::DataFiles::CNormStringKeyList m_cityKeys;
};

}  // namespace AddressBrowsing
