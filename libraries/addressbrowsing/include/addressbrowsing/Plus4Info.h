#pragma once
// The lowest level of the browse tree: one ZIP+4 record below a location
// item, with the texts of a browse answer, the fields of a matching input and
// the sort text it makes of the record, and the number tests by which its
// location item selects or lists it.

#include "addressbrowsing/ItemInfo.h"
#include "datafiles/Plus4Data.h"
#include "datatypes/AddressNumber.h"

namespace AddressBrowsing {

class CPlus4Info : public CItemInfo, public AddressMatching::DataFiles::CPlus4Data {
 public:
  explicit CPlus4Info(const AddressMatching::DataFiles::CPlus4Data& record);

  // Primary low, unit designator, secondary low and firm.
  CString GetText(CZipQuery& query) override;
  void FillOutput(CBrowsingOutput& output, QueryPtr query) override;
  void FillInput(AddressMatching::MatchingLogic::CMatchingInput& input, QueryPtr query) override;

  // The primary range holds the query's primary number.
  bool MatchesPrimary(const CZipQuery& query) const;
  // Every record passes when nothing is typed; else the primary decides,
  // else the unit number; a designator alone passes none.
  bool MatchesTypedNumbers(const AddressMatching::DataTypes::CAddressNumber& primary,
                           const AddressMatching::DataTypes::CAddressNumber& unitNumber, int unitDesignatorId) const;

  // The ZIP Code of the location the item belongs to.
  int m_zip = 0;
};

}  // namespace AddressBrowsing
