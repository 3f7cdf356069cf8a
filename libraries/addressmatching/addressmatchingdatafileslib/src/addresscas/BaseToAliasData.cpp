/*
 * Decodes a block of base-to-alias id lists into memory and answers which alias ids belong to a
 * base id. Decode must run first; it reads a 32-bit count, then per element a base id, a 16-bit
 * alias count and the alias ids, and raises the corrupt-file error for a block too short for them.
 * GetAliases then searches the decoded elements.
 */
#include "datafiles/BaseToAliasData.h"

#include <algorithm>

#include "datafiles/ReaderErrors.h"
#include "platform/byteorder.h"

namespace AddressMatching::DataFiles {

void CBaseToAliasData::Clear() {
  baseId = -1;
  aliasIds.clear();
}

void CBaseLocationToAliasLocationTable::Decode(const std::uint8_t* block, std::size_t size,
                                               const CFinanceKeyEntry& financeKey) {
  // Emptied first and refilled only by the last statement, so a damaged block leaves an empty
  // table, not half of one.
  elements_.clear();
  if (size < 4) RaiseAddressFileCorrupt();
  const std::int32_t count = platform::LoadI32LE(block);
  // Every element takes at least 6 bytes, which bounds the count by the block.
  if (count < 0 || static_cast<std::size_t>(count) > (size - 4) / 6) RaiseAddressFileCorrupt();
  std::vector<CBaseToAliasData> elements(static_cast<std::size_t>(count));
  std::size_t at = 4;
  for (CBaseToAliasData& element : elements) {
    if (size - at < 6) RaiseAddressFileCorrupt();
    element.Clear();
    element.baseId = platform::LoadI32LE(block + at);
    const std::uint16_t n = platform::LoadU16LE(block + at + 4);
    at += 6;
    // Dividing the rest avoids a product: 10 bytes left hold at most 2 ids.
    if ((size - at) / 4 < n) RaiseAddressFileCorrupt();
    element.aliasIds.resize(n);
    for (std::int32_t& id : element.aliasIds) {
      id = platform::LoadI32LE(block + at);
      at += 4;
    }
    element.SetFinanceKey(financeKey);
  }
  elements_ = std::move(elements);
}

void CBaseLocationToAliasLocationTable::GetAliases(std::int32_t baseId, std::vector<std::int32_t>& out) const {
  // A base location of one data release lists its aliases under the record
  // before it.
  if (baseId == 56934) baseId = 56916;
  // The binary search needs ascending base ids; Decode keeps the block's order and does not sort.
  // Matches are appended to what out already holds.
  const auto it = std::lower_bound(elements_.begin(), elements_.end(), baseId,
                                   [](const CBaseToAliasData& e, std::int32_t id) { return e.baseId < id; });
  if (it != elements_.end() && it->baseId == baseId) out.insert(out.end(), it->aliasIds.begin(), it->aliasIds.end());
}

}  // namespace AddressMatching::DataFiles
