/*
 * Turns a ZIP+4, a packed house number and a secondary into text keys of fixed width, and finds
 * the first alias record whose ranges hold them. The fixed width lets plain string comparison
 * order digits as numbers. AliasCheckKeyOf builds the key, and RoomRangeHolds passes the record's
 * room ends through the same function so that both sides compare alike.
 */
#include "street/assignment/alias_check_key.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "support/text_services.h"

AliasCheckKey AliasCheckKeyOf(std::int32_t zip, std::int32_t addOn, std::uint32_t number,
                              const std::string& secondary) {
  AliasCheckKey out;
  char key[24] = {};
  std::snprintf(key, sizeof key, "%5.5u%4.4u", static_cast<unsigned>(zip), static_cast<unsigned>(addOn));
  out.key = key;
  char printed[16] = {};
  // Hexadecimal printing shows the packed digits as they are: 0x1234 becomes "0000001234".
  std::snprintf(printed, sizeof printed, "%010x", number);
  out.numberText = printed;
  const std::string cut = secondary.substr(0, kAliasSecondaryLength);
  if (HasNonDigit(cut.c_str(), static_cast<int>(cut.size())))
    out.secondaryText = cut;
  else
    out.secondaryText = std::string(kAliasSecondaryLength - cut.size(), '0') + cut;
  return out;
}

namespace {

constexpr char kAliasKind = 'A';

// Whether the record's room range holds the secondary text; both sides in
// the key's form, so that a record without a room range holds the empty
// secondary only.
bool RoomRangeHolds(const Zip4DetailRecord& record, const std::string& secondary) {
  const std::string low = AliasCheckKeyOf(0, 0, 0, record.RoomLow).secondaryText;
  const std::string high = record.RoomHigh.empty() ? low : AliasCheckKeyOf(0, 0, 0, record.RoomHigh).secondaryText;
  return low <= secondary && secondary <= high;
}

bool PrimaryRangeHolds(const Zip4DetailRecord& record, const std::string& number) {
  // An empty low end rejects the record, and an empty high end makes the range a single number.
  // The ends are compared unpadded, so they must already have the ten places of the number text.
  const std::string& low = record.PrimaryLow;
  const std::string& high = record.PrimaryHigh.empty() ? low : record.PrimaryHigh;
  return !low.empty() && low <= number && number <= high;
}

}  // namespace

std::optional<std::int32_t> FindAliasRecord(const std::vector<Zip4DetailRecord>& records, const AliasCheckKey& key,
                                            std::int32_t nameIndex) {
  for (const Zip4DetailRecord& record : records) {
    if (record.GetTypeLetter() != kAliasKind || record.HeaderGroup != nameIndex) continue;
    if (PrimaryRangeHolds(record, key.numberText) && RoomRangeHolds(record, key.secondaryText))
      return record.HeaderOrdinal + 1;
  }
  return std::nullopt;
}
