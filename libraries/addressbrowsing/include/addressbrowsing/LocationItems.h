#pragma once
// The two levels below a street: the street variant (the location records
// of a street that share one predirectional, suffix and postdirectional) and
// the location item (one location record, whose children are the ZIP+4
// items of the location, read the first time it is asked to select).

#include <list>
#include <memory>

#include "addressbrowsing/ItemInfo.h"
#include "datafiles/DataKeys.h"
#include "datafiles/Plus4Data.h"
#include "datafiles/ZipPlus4DataInterface.h"
#include "datatypes/AddressNumber.h"

namespace AddressBrowsing {

class CMinusInfo;
class CPlus4Info;
class CStreetInfo;
class CZipQuerySource;

// The word ids of a location record: predirectional, suffix,
// postdirectional (-1 none).
int PreDirectionalIdOf(const AddressMatching::DataFiles::CLocationMinusData& location);
int SuffixIdOf(const AddressMatching::DataFiles::CLocationMinusData& location);
int PostDirectionalIdOf(const AddressMatching::DataFiles::CLocationMinusData& location);
// A ZIP Code as text: five digits, leading zeros kept.
CString ZipCodeText(int zip);

class CMinusCollection : public CItemInfo {
 public:
  // Keyed by the item's three word ids; the item is not added.
  explicit CMinusCollection(const std::shared_ptr<CMinusInfo>& item);

  // Appends the item when its three ids are the variant's.
  bool AddItem(const std::shared_ptr<CMinusInfo>& item);
  bool HoldsRecord(const AddressMatching::DataFiles::CLocationMinusData& record) const;
  bool MatchesZipText(const CriteriaPtr& criteria) const;
  bool MatchesQueryIds(const CZipQuerySource* source) const;
  bool MatchesIds(int preDirId, int suffixId, int postDirId) const;
  bool EqualsQueryIds(const CZipQuerySource* source) const;

  CString GetText(CZipQuery& query) override;
  bool HasSelection() const override { return m_selectedItem != nullptr; }
  ItemPtr GetSelection() override;
  bool FilterContents(CriteriaPtr criteria) override;
  void ClearSelection() override;
  bool SelectFromInput(CZipQuery& query, CriteriaPtr criteria) override;
  void CollectChildren(ItemList& list, CriteriaPtr criteria) override;
  void FillInput(AddressMatching::MatchingLogic::CMatchingInput& input, QueryPtr query) override;

  int m_preDirId;
  int m_suffixId;
  int m_postDirId;
  std::list<std::shared_ptr<CMinusInfo>> m_items;
  std::shared_ptr<CMinusInfo> m_selectedItem;
};

class CMinusInfo : public CItemInfo,
                   public AddressMatching::DataFiles::CLocationMinusData,
                   public AddressMatching::DataFiles::CPlus4FilterInterface,
                   public AddressMatching::DataFiles::CAliasFilterInterface {
 public:
  explicit CMinusInfo(const AddressMatching::DataFiles::CLocationMinusData& record);

  void SetStreet(CStreetInfo* street) { m_street = street; }
  // Keeps a copy of an alias record of the location.
  void Filter(const AddressMatching::DataFiles::CAliasData& alias) override;
  // Adds a ZIP+4 item for the record unless an equal record is held.
  void Filter(const AddressMatching::DataFiles::CPlus4Data& record) override;

  CString GetText(CZipQuery& query) override;
  bool HasSelection() const override { return m_selectedZipPlus4 != nullptr; }
  ItemPtr GetSelection() override;
  bool Matches(CriteriaPtr criteria) override;
  void ClearSelection() override;
  void Reset() override;
  bool SelectFromInput(CZipQuery& query, CriteriaPtr criteria) override;
  void CollectChildren(ItemList& list, CriteriaPtr criteria) override;
  void FillInput(AddressMatching::MatchingLogic::CMatchingInput& input, QueryPtr query) override;

  int GetZip() const { return number24; }
  int GetKind() const { return locationType; }

  std::list<AddressMatching::DataFiles::CAliasData> m_aliases;
  std::list<std::shared_ptr<CPlus4Info>> m_zipPlus4Items;
  std::shared_ptr<CPlus4Info> m_selectedZipPlus4;
  CStreetInfo* m_street = nullptr;
  AddressMatching::DataTypes::CAddressNumber m_typedPrimary;
  AddressMatching::DataTypes::CAddressNumber m_typedUnitNumber;
  int m_typedUnitDesignatorId = -1;
};

}  // namespace AddressBrowsing
