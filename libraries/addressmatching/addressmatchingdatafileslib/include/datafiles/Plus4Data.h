#pragma once
// One ZIP+4 record as the matching core, the address browser and the
// diagnostic dump see it, decoded from the bit-packed records of the ZIP+4
// data.

#include <cstdint>
#include <string>

#include "datafiles/DataKeys.h"
#include "datafiles/DataSourceBuffer.h"
#include "datafiles/NormStringKey.h"
#include "datatypes/AddressRange.h"

namespace AddressMatching::DataFiles {

class CPlus4Data : public CFinanceDataKey {
 public:
  // Record types, in the order of the letters "FGHPRS"; EndOfData marks the
  // end of a block's records.
  enum RecordType : std::int32_t { TypeF = 0, TypeG = 1, TypeH = 2, TypeP = 3, TypeR = 4, TypeS = 5, EndOfData = 6 };

  CPlus4Data() = default;
  CPlus4Data(const CPlus4Data&) = default;
  CPlus4Data& operator=(const CPlus4Data&) = default;
  // A moved-from record holds no name keys, carrier route or key lists.
  CPlus4Data(CPlus4Data&&) = default;
  CPlus4Data& operator=(CPlus4Data&&) = default;

  // Every field back to its initial value; the finance key stays.
  void Clear() override;
  void CopyAssign(const CPlus4Data& other) { *this = other; }

  // Decodes the next record of the buffer; false, and the record cleared, at
  // the end mark. The buffer's errors pass on (the record is then partly
  // filled).
  bool ReadFromBuffer(CDataSourceBuffer& buffer);

  // County and second key number are not compared.
  bool operator==(const CPlus4Data& other) const;

  // "" for 0, "AL" for 127 and 255, else two digits.
  std::string GetCongressionalDistrictText() const;
  // Six digits.
  std::string GetFinanceNumberText() const;
  bool HasSecondaryRange() const;
  bool IsHighRiseDefault() const;
  bool IsHighRiseExact() const;
  // The secondary range: its low and high numbers and odd/even code.
  void SetSecondaryRange(const DataTypes::CAddressNumber& low, const DataTypes::CAddressNumber& high,
                         int oddEvenCode) {
    secondaryRange.low = low;
    secondaryRange.high = high;
    secondaryRange.oddEvenCode = oddEvenCode;
  }
  // At most the first 4 characters of the text.
  void SetCarrierRoute(const std::string& text) { carrierRoute = text.substr(0, 4); }

  std::int32_t recordType = EndOfData;
  std::uint8_t flag8 = 0;
  DataTypes::CAddressRange primaryRange;
  std::int32_t secondaryCode = -1;
  DataTypes::CAddressRange secondaryRange;
  CNormStringKeyList nameKeys;
  std::int32_t addOnLow = -2;
  std::int32_t addOnHigh = -2;
  std::string carrierRoute;
  std::int32_t firstKeyNumber = -1;
  std::int32_t secondKeyNumber = -1;
  std::uint8_t lacsStatus = 0;
  std::int32_t county = 4095;
  std::int32_t congressionalDistrict = 0;
  CNormStringKeyList firstKeyKeys;
  CNormStringKeyList secondKeyKeys;
  std::int32_t financeNumber = 0;
};

// Reads one key in the packed form of the ZIP+4 records: a 24-bit id with no
// form, a 24-bit id with form 0, or 32 bits of id and form.
CNormStringKey ReadPackedKey(CDataSourceBuffer& buffer);

}  // namespace AddressMatching::DataFiles
