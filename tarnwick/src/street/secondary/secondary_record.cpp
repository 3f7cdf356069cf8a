/*
 * Decodes one entry of a block of secondary records into a SecondaryRecord. The entry's bounds are
 * checked before its fields are read and the packed values are checked on their own, so a bad
 * value costs just that value and not the record.
 */
#include "street/secondary/secondary_record.h"

#include <algorithm>
#include <cstddef>

#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "street/ranges/street_candidate.h"
#include "street/secondary/secondary_number_format.h"

namespace {

constexpr std::int32_t kShortRecordNumber = 0xFFFF;
constexpr std::int32_t kLongRecordNumber = 0x7FFFFF;

// The packed value when its count is one a value may have and all its
// bytes lie in the street data.
const std::uint8_t* CheckedValue(const AmsDatabase& database, const std::uint8_t* packed) {
  if (packed == nullptr || PackedCharacterCount(packed) > kPackedFieldCharacters) return nullptr;
  // At least one byte is checked, even where the computed size is 0.
  const std::int32_t bytes = std::max(PackedSecondaryBytes(PackedCharacterCount(packed)), 1);
  return database.HoldsStreetData(packed, static_cast<std::size_t>(bytes)) ? packed : nullptr;
}

}  // namespace

bool ReadSecondaryRecord(const AmsDatabase& database, const std::uint8_t* block, std::int32_t k,
                         SecondaryRecord& record) {
  if (block == nullptr || k < 0) return false;
  const HoldoutEntryLayout layout = MakeHoldoutEntryLayout(directoryData.newFormat);
  const std::uint8_t* entry = block + static_cast<std::ptrdiff_t>(k) * layout.stride;
  // The record is still untouched here, so a false result leaves the caller's values as they were.
  if (!database.HoldsStreetData(entry, static_cast<std::size_t>(layout.stride))) return false;
  record.flags = entry[layout.flagPosition];
  record.firstByteFlag = entry[0] >> 7;
  // The digits stay packed: bytes 0x12 and 0x34 give 0x1234, not decimal 1234.
  record.addOn = static_cast<std::uint16_t>(entry[layout.addOnPosition] << 8 | entry[layout.addOnPosition + 1]);
  std::int32_t number = 0;
  for (std::int32_t i = 0; i < layout.offsetWidth; ++i) number = number << 8 | entry[i];
  // In the wider form the top bit is the first-byte flag and is masked off: bytes 80 01 02 give
  // 0x000102, or 258. The two-byte form keeps its sixteen bits.
  record.number = number & (layout.offsetWidth > 2 ? kLongRecordNumber : kShortRecordNumber);
  // Flag 0x02 is not tested here.
  record.low = CheckedValue(database, database.GetHoldoutSecondaryLow(block, k));
  record.high = (record.flags & kSecondaryHighFlag) != 0
                    ? CheckedValue(database, database.GetHoldoutSecondaryHigh(block, k))
                    : nullptr;
  record.designator = database.GetHoldoutDesignator(block, k);
  record.altAddOn =
      (record.flags & kSecondaryAltAddOnFlag) != 0 ? database.GetHoldoutAddonHigh(block, k) : record.addOn;
  return true;
}
