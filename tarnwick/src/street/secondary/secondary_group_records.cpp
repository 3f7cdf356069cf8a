// The scans of a group of secondary records that come before and after the
// secondary walk: does the group carry ranges at all, and which record
// stands for a designator without a range or for the building as a whole.

#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "street/secondary/secondary_stage.h"

namespace {

constexpr std::uint8_t kGroupFlag01 = 0x01;
constexpr std::uint8_t kGroupRangeFlag = 0x02;
constexpr std::uint8_t kGroupDesignatorFlag = 0x10;

// Walks the records of a group that lie in the current street data; the
// visitor answers true to stop at a record.
template <typename Visit>
std::int32_t FindGroupRecord(const AmsDatabase& database, const std::uint8_t* group, std::int32_t count,
                             Visit visit) {
  if (group == nullptr) return -1;
  const HoldoutEntryLayout layout = MakeHoldoutEntryLayout(directoryData.newFormat);
  for (std::int32_t k = 0; k < count; ++k) {
    const std::uint8_t* entry = group + static_cast<std::ptrdiff_t>(k) * layout.stride;
    if (!database.HoldsStreetData(entry, static_cast<std::size_t>(layout.stride))) return -1;
    if (visit(k, entry[layout.flagPosition])) return k;
  }
  return -1;
}

std::uint16_t GroupRawAddOn(const std::uint8_t* group, std::int32_t k) {
  const HoldoutEntryLayout layout = MakeHoldoutEntryLayout(directoryData.newFormat);
  const std::uint8_t* at = group + static_cast<std::ptrdiff_t>(k) * layout.stride + layout.addOnPosition;
  return static_cast<std::uint16_t>(at[0] << 8 | at[1]);
}

}  // namespace

std::int32_t SecondaryStage::HasSecondaryRecords(const std::uint8_t* group, std::int32_t count) {
  const std::int32_t k = FindGroupRecord(Database(), group, count,
                                         [](std::int32_t, std::uint8_t flags) { return (flags & kGroupRangeFlag) != 0; });
  return k >= 0 ? 1 : 0;
}

std::uint16_t SecondaryStage::FindDesignatorOnlyRecord(const std::uint8_t* group, std::int32_t count, std::int32_t code,
                                                       std::int32_t& index) {
  AmsDatabase& database = Database();
  const std::int32_t k = FindGroupRecord(database, group, count, [&](std::int32_t at, std::uint8_t flags) {
    return (flags & (kGroupFlag01 | kGroupRangeFlag)) == 0 && (flags & kGroupDesignatorFlag) != 0 &&
           database.GetHoldoutDesignator(group, at) == code;
  });
  if (k < 0) return 0;
  index = k;
  return GroupRawAddOn(group, k);
}

std::uint16_t SecondaryStage::FindPlainRecord(const std::uint8_t* group, std::int32_t count, std::int32_t& index) {
  const std::int32_t k = FindGroupRecord(Database(), group, count, [](std::int32_t, std::uint8_t flags) {
    return (flags & (kGroupFlag01 | kGroupRangeFlag | kGroupDesignatorFlag)) == 0;
  });
  if (k < 0) return 0;
  index = k;
  return GroupRawAddOn(group, k);
}
