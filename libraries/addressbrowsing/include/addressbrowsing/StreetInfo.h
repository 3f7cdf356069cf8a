#pragma once
// The street level of the browse tree: one street name of one city as a
// finance-plus-street key names it. The ZIP+4 reader hands the street its
// location records; the street files them into variants, one for each
// combination of predirectional, suffix and postdirectional.

#include <list>
#include <memory>

#include "addressbrowsing/ItemInfo.h"
#include "datafiles/DataKeys.h"
#include "datafiles/NormStringKey.h"
#include "datafiles/ZipPlus4DataInterface.h"

namespace AddressBrowsing {

class CCityInfo;
class CMinusCollection;
class CMinusInfo;

// Location record kinds the street treats apart.
namespace LocationKind {
constexpr int Plain = 0;
// A record that carries alias names: kept for the alias step.
constexpr int AliasNames = 1;
// A record taken whatever its ZIP Code.
constexpr int AnyZip = 2;
}  // namespace LocationKind

class CStreetInfo : public CItemInfo, public AddressMatching::DataFiles::CLocationFilterInterface {
 public:
  CStreetInfo(const AddressMatching::DataFiles::CNormStringKeyList& streetKeys,
              const AddressMatching::DataFiles::CFinPlusStreetKey& streetKey, CCityInfo* city);
  // The empty street: no name, no key, no city.
  CStreetInfo();

  // Files one location record into a variant.
  void Filter(const AddressMatching::DataFiles::CLocationMinusData& location) override;

  CString GetText(CZipQuery&) override { return GetStreetName(); }
  bool HasSelection() const override { return m_selectedVariant != nullptr; }
  ItemPtr GetSelection() override;
  bool Matches(CriteriaPtr criteria) override;
  void ClearSelection() override;
  void Reset() override;
  bool SelectFromInput(CZipQuery& query, CriteriaPtr criteria) override;
  // The variants that pass the three filters.
  void CollectChildren(ItemList& list, CriteriaPtr criteria) override;
  void FillInput(AddressMatching::MatchingLogic::CMatchingInput& input, QueryPtr query) override;

  CString GetStreetName() const;

  bool IsSameItem(const CStreetInfo& other) const { return m_streetKey == other.m_streetKey; }
  static std::shared_ptr<CStreetInfo> MakeEmptyItem() { return std::make_shared<CStreetInfo>(); }

  int m_preDirFilter = -1;
  int m_postDirFilter = -1;
  int m_suffixFilter = -1;
  // Set while FillInput runs: the chain comes back to this street.
  unsigned char m_busy = 0;
  unsigned char m_isAlias = 0;
  CCityInfo* m_city = nullptr;
  AddressMatching::DataFiles::CNormStringKeyList m_streetKeys;
  AddressMatching::DataFiles::CFinPlusStreetKey m_streetKey;
  std::list<std::shared_ptr<CMinusCollection>> m_variants;
  std::list<std::shared_ptr<CMinusInfo>> m_pendingAliases;
  std::shared_ptr<CMinusCollection> m_selectedVariant;
};

}  // namespace AddressBrowsing
