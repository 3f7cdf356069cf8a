#pragma once
// The keys by which the drill-down over the ZIP+4 data moves from a finance
// area to a street and a location, the location record, the alias record, and
// what the City-State data says about one resolved last line.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "datafiles/NormStringKey.h"
#include "datatypes/AddressRange.h"

namespace AddressMatching::DataFiles {

// A finance key as the data stores it: the finance area's code and a
// position.
struct CFinanceKeyEntry {
  std::int16_t code = -1;
  std::int32_t position = 0;

  bool operator==(const CFinanceKeyEntry&) const = default;
};

// The finance part shared by every key and record of the ZIP+4 data.
class CFinanceDataKey {
 public:
  CFinanceDataKey() = default;
  virtual ~CFinanceDataKey() = default;
  CFinanceDataKey(const CFinanceDataKey&) = default;
  CFinanceDataKey& operator=(const CFinanceDataKey&) = default;

  // Code -1, position 0, flag 0.
  virtual void Clear();
  // Code and position from the entry; the flag is left alone.
  virtual void SetFinanceKey(const CFinanceKeyEntry& entry);

  void CopyFrom(const CFinanceDataKey& other) { CFinanceDataKey::operator=(other); }
  std::int16_t GetFinanceCode() const { return financeCode; }
  CFinanceKeyEntry GetFinanceKey() const { return {financeCode, financePosition}; }

  std::int16_t financeCode = -1;
  std::int32_t financePosition = 0;
  std::uint8_t flag = 0;
};

// A run of location records: first id (an offset, or a ZIP directory
// reference when the flag is set) and second id (a count or a length).
class CLocationMinusKey : public CFinanceDataKey {
 public:
  CLocationMinusKey() = default;
  CLocationMinusKey(const CLocationMinusKey&) = default;
  CLocationMinusKey& operator=(const CLocationMinusKey&) = default;

  // Both ids -1; the finance part stays.
  void Clear() override;

  void CopyFrom(const CLocationMinusKey& other) { *this = other; }
  void SetIds(std::int32_t first, std::int32_t second) {
    firstId = first;
    secondId = second;
  }
  bool IsUnset() const { return firstId == -1 && secondId == -1; }

  std::int32_t firstId = -1;
  std::int32_t secondId = -1;
};

// A street of a finance area: its id (the offset of its location records)
// and a one-byte value (its number of location records).
class CFinPlusStreetKey : public CFinanceDataKey {
 public:
  CFinPlusStreetKey() = default;
  CFinPlusStreetKey(const CFinPlusStreetKey&) = default;
  CFinPlusStreetKey& operator=(const CFinPlusStreetKey&) = default;

  // Street id -1, value 0, and the finance part cleared.
  void Clear() override;

  // The value keeps only the low 8 bits.
  void Set(std::int32_t street, std::int32_t value) {
    streetId = street;
    this->value = static_cast<std::uint8_t>(value & 0xFF);
  }
  bool IsUnset() const { return streetId == -1 && value == 0; }
  // Street id, value and the 16-bit finance code.
  bool operator==(const CFinPlusStreetKey& other) const {
    return streetId == other.streetId && value == other.value && financeCode == other.financeCode;
  }

  std::int32_t streetId = -1;
  std::uint8_t value = 0;
};

// Word ids of the one-byte word codes of a location record; -1 for another
// code, and the code 0xFF for another id.
std::int32_t WordIdFromCode(std::uint8_t code);
std::uint8_t CodeFromWordId(std::int32_t id);

// One location record of the drill-down, decoded from its 18 bytes.
class CLocationMinusData : public CFinanceDataKey {
 public:
  static constexpr std::size_t RecordSize = 18;

  CLocationMinusData() = default;
  CLocationMinusData(const CLocationMinusData&) = default;
  CLocationMinusData& operator=(const CLocationMinusData&) = default;

  // Every field back to its none value; the source stays.
  void Clear() override;
  // The record's own finance key and, unless it is unset, that of its
  // location key.
  void SetFinanceKey(const CFinanceKeyEntry& entry) override;

  // Clears, keeps the source, and decodes the record.
  void ReadFromRecord(const std::uint8_t* record, std::int32_t sourceId);

  // 24-bit number, 16-bit number, both word ids, location type, record
  // number and form byte.
  bool operator==(const CLocationMinusData& other) const;
  bool operator<(const CLocationMinusData& other) const;
  // 24-bit number, 16-bit number and both word ids.
  bool SameStreet(const CLocationMinusData& other) const;

  std::int32_t firstWordId = -1;
  std::int32_t number16 = -1;
  std::int32_t secondWordId = -1;
  std::int32_t number24 = 0;  // the five-digit ZIP Code of the location
  std::uint8_t highBit = 0;
  std::int32_t recordNumber = -1;
  std::int32_t locationType = 0;
  CLocationMinusKey locationKey;  // type 0: its ZIP+4 block
  std::int32_t idPair[2] = {-1, -1};  // types 1 to 6: its alias block
  std::uint8_t formByte = 255;
  // The record's offset relative to the location area; -1 for none.
  std::int32_t source = -1;
};

// One alias record: the range and number of the alias, its street words, the
// location records it names and a second word list.
class CAliasData : public CFinanceDataKey {
 public:
  CAliasData() = default;
  CAliasData(const CAliasData&) = default;
  CAliasData& operator=(const CAliasData&) = default;

  // Range, words, number, location key and second words emptied; the
  // finance part and the source stay.
  void Reset();

  DataTypes::CAddressRange range;
  CNormStringKeyList words;
  DataTypes::CAddressNumber number;
  CLocationMinusKey locationKey;
  CNormStringKeyList secondWords;
  // The alias-block offset of the location that owns the alias; -1 none.
  std::int32_t source = -1;
};

// What the City-State data says about one resolved last line.
class CLastLineKeys {
 public:
  struct FinanceKeyOrder {
    bool operator()(const CFinanceKeyEntry& a, const CFinanceKeyEntry& b) const {
      return static_cast<std::uint16_t>(a.code) < static_cast<std::uint16_t>(b.code);
    }
  };

  // Empties the keys; the lists keep their room for the next city.
  void Clear();
  // A key whose code is already held is not entered again.
  void InsertFinanceKey(const CFinanceKeyEntry& key);
  void InsertMarkedZip(std::int32_t zip) { InsertOnce(markedZips, zip); }
  void InsertZip(std::int32_t zip) { InsertOnce(zips, zip); }
  bool ContainsMarkedZip(std::int32_t zip) const { return std::binary_search(markedZips.begin(), markedZips.end(), zip); }
  bool ContainsZip(std::int32_t zip) const { return std::binary_search(zips.begin(), zips.end(), zip); }
  // The n-th key in set order; {-1, 0} outside the set.
  CFinanceKeyEntry GetFinanceKeyAt(int n) const;
  // The n-th ZIP Code in set order; 0 outside the set.
  std::int32_t GetZipAt(int n) const;
  int GetFinanceKeyCount() const { return static_cast<int>(financeKeys.size()); }
  int GetZipCount() const { return static_cast<int>(zips.size()); }
  bool IsLoaded() const { return loaded != 0; }

  std::int32_t keyId = -1;
  // Each list is sorted (finance keys by code) and holds no repeats.
  std::vector<CFinanceKeyEntry> financeKeys;
  std::vector<std::int32_t> markedZips;
  std::vector<std::int32_t> zips;
  std::uint8_t loaded = 0;
  std::uint8_t headerFlag7 = 0;
  std::uint8_t headerFlag6 = 0;
  std::uint8_t hasMarkedZip = 0;
  std::int32_t headerValue = 0;

 private:
  static void InsertOnce(std::vector<std::int32_t>& list, std::int32_t zip);
};

}  // namespace AddressMatching::DataFiles
