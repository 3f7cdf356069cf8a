#pragma once
// The ZIP+4 records of an alias location: a location record that carries no
// location key of its own stands for ranges of other (base) locations. The
// processor reads the location's alias records, the location records of
// each alias's base location and the ZIP+4 records of each plain one, and
// hands the location item those whose primary range lies inside the alias's
// range.

#include <list>
#include <memory>

#include "datafiles/ZipPlus4DataInterface.h"

namespace AddressMatching::MatchingLogic {
class CMatchingModule;
}

namespace AddressBrowsing {

class CMinusInfo;
class CZipQuery;

class CLocationAliasProcessor : public AddressMatching::DataFiles::CAliasFilterInterface,
                                public AddressMatching::DataFiles::CPlus4FilterInterface,
                                public AddressMatching::DataFiles::CBaseLocationFilterInterface {
 public:
  explicit CLocationAliasProcessor(std::shared_ptr<AddressMatching::MatchingLogic::CMatchingModule> module);
  ~CLocationAliasProcessor() override;
  CLocationAliasProcessor(const CLocationAliasProcessor&) = delete;
  CLocationAliasProcessor& operator=(const CLocationAliasProcessor&) = delete;

  // Fills the item with the ZIP+4 records its aliases cover. A read error
  // ends the reading; the item keeps what it received and the error is
  // logged.
  void Process(CMinusInfo* item, CZipQuery& query);

  // Keeps a copy of an alias record of the item.
  void Filter(const AddressMatching::DataFiles::CAliasData& record) override;
  // Hands the item the record when the current alias covers its range.
  void Filter(const AddressMatching::DataFiles::CPlus4Data& record) override;
  // Reads the ZIP+4 records of a plain base location record.
  void Filter(const AddressMatching::DataFiles::CLocationMinusData& record) override;

  // Whether the record's primary range lies inside the current alias's
  // range (any record when the alias has no range).
  bool IsInAliasRange(const AddressMatching::DataFiles::CPlus4Data& record) const;

  AddressMatching::DataFiles::CAliasData m_currentAlias;
  std::list<AddressMatching::DataFiles::CAliasData> m_aliases;
  std::shared_ptr<AddressMatching::MatchingLogic::CMatchingModule> m_module;
  CMinusInfo* m_target = nullptr;
};

}  // namespace AddressBrowsing
