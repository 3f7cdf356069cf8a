#pragma once
// The base-to-alias table of a finance area: for a base location record, the
// location records that are its aliases.
//
// Block layout (little-endian): a signed 32-bit element count N, then N
// elements one after another, each a signed 32-bit base id, an unsigned
// 16-bit alias count n and n signed 32-bit alias ids. Ids are offsets of
// location records relative to the finance area's location area.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "datafiles/DataKeys.h"

namespace AddressMatching::DataFiles {

class CBaseToAliasData : public CFinanceDataKey {
 public:
  CBaseToAliasData() = default;
  CBaseToAliasData(const CBaseToAliasData&) = default;
  CBaseToAliasData& operator=(const CBaseToAliasData&) = default;

  // Base id -1 and no alias ids; the finance key stays.
  void Clear() override;

  std::int32_t baseId = -1;
  std::vector<std::int32_t> aliasIds;
};

class CBaseLocationToAliasLocationTable {
 public:
  CBaseLocationToAliasLocationTable() = default;
  virtual ~CBaseLocationToAliasLocationTable() = default;
  CBaseLocationToAliasLocationTable(const CBaseLocationToAliasLocationTable&) = default;
  CBaseLocationToAliasLocationTable& operator=(const CBaseLocationToAliasLocationTable&) = default;

  // Fills the table from a block read from the file; every element gets the
  // finance key. A block whose count or elements do not fit it raises the
  // corrupt-file error (type 8, code 0x8004040E) and leaves the table empty.
  void Decode(const std::uint8_t* block, std::size_t size, const CFinanceKeyEntry& financeKey);

  // Appends the alias ids stored for the base id to out, in stored order;
  // nothing when no element has that base id. Base id 56934 is looked up as
  // 56916.
  void GetAliases(std::int32_t baseId, std::vector<std::int32_t>& out) const;

  bool IsEmpty() const { return elements_.empty(); }
  const std::vector<CBaseToAliasData>& GetElements() const { return elements_; }

 private:
  std::vector<CBaseToAliasData> elements_;  // ascending base ids
};

}  // namespace AddressMatching::DataFiles
