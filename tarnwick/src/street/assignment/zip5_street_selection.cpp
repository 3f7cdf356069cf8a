// The selection of the street record whose ZIP+4 code the current street
// step assigns, and the record-type flags of the number kept between
// candidates.
#include <array>
#include <cstdint>

#include "database/access/packed_decimal.h"
#include "database/access/street_data_records.h"
#include "database/open/ams_database.h"
#include "street/assignment/street_selection.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_match_workspace.h"

namespace {

// Turns the workspace's street index into the street record that the assignment works on, and
// raises one of three type flags from the record's second byte. SelectStreetRecord clears the old
// flags, selects the ZIP Code's street header, then fetches and checks the record; a failure code
// goes both to workspace.status and to the return value. SaveRecordTypeFlags and
// RecordTypeFlagsChanged keep and compare those flags between candidates. DetailRecordAddOn stands
// apart and reads the add-on of one detail record.
constexpr std::int32_t kSelectionNoStreetData = -2;
constexpr std::int32_t kSelectionRecordCount = -3;
constexpr std::int32_t kSelectionNoRecord = -4;
constexpr std::int32_t kSelectionInvalidType = -7;
constexpr std::int32_t kSelectionMostRecords = 1264;
constexpr std::uint8_t kSelectionFirstInvalidByte = 64;
constexpr std::uint8_t kHeaderInlineForm = 0, kHeaderSharedForm = 1;

void ClearSelectionTypeFlags(StreetSearchInput& input) {
  input.streetHighriseFlag = 0;
  RangeStatistics& s = input.statistics;
  s.gridSeen = s.textSeen = 0;
  // Least starts high and most starts low, so that lengths noted later can replace both.
  s.gridLeastDigits = s.textLeastLength = 10;
  s.gridMostDigits = s.textMostLength = 1;
}

}  // namespace

// Form 0 has the packed add-on in its first two bytes. Form 1 has only the high byte, at
// detail[4], and takes the low byte from byte 4 of the shared slot: 0x12 and 0x34 give 1234. Other
// forms and data not held give 0.
std::int32_t DetailRecordAddOn(const StreetDataRecords& data, const std::uint8_t* detail) {
  if (detail == nullptr || !data.HoldsStreetData(detail, 5)) return 0;
  if (detail[2] == kHeaderInlineForm) return BcdToInt(static_cast<std::uint16_t>(detail[0] << 8 | detail[1]));
  if (detail[2] != kHeaderSharedForm) return 0;
  std::int32_t count = 0;
  const std::uint8_t* shared = data.GetStreetRecordSlot(detail, count);
  if (shared == nullptr || !data.HoldsStreetData(shared, 5)) return 0;
  return BcdToInt(static_cast<std::uint16_t>(detail[4] << 8 | shared[4]));
}

std::int32_t Zip4AssignmentStage::SelectStreetRecord(StreetSearchInput& input) {
  ClearSelectionTypeFlags(input);
  streetSelection.key = StreetSelection::kNoKey;
  streetSelection.secondWord = 0;
  BinaryMatchWorkspace& workspace = BinaryWorkspace();
  workspace.status = 0;
  const auto fail = [&](std::int32_t code) {
    workspace.status = code;
    return code;
  };
  if (Database().SelectZipStreetHeader(workspace.zip) == nullptr) return fail(kSelectionNoStreetData);
  std::int32_t count = 0;
  const bool listed = workspace.streetIndex >= 0 && workspace.streetIndex < Database().StreetCount();
  const std::uint8_t* record = listed ? Database().GetStreetListRecord(workspace.streetIndex, count, 0) : nullptr;
  if (record == nullptr) return fail(kSelectionNoRecord);
  if (count < 1 || count > kSelectionMostRecords) return fail(kSelectionRecordCount);
  streetSelection.record = record;
  streetSelection.recordCount = count;
  if (record[1] >= kSelectionFirstInvalidByte) return fail(kSelectionInvalidType);
  switch (record[1] >> 4) {
    case 1: input.statistics.gridSeen = 1; break;
    case 2: input.statistics.textSeen = 1; break;
    default: input.streetHighriseFlag = 1; break;
  }
  return 0;
}

std::int32_t Zip4AssignmentStage::SaveRecordTypeFlags(const StreetSearchInput& input) {
  StreetWorkspace().savedRecordTypeFlags = {input.streetHighriseFlag, input.statistics.textSeen,
                                            input.statistics.gridSeen};
  return input.statistics.gridSeen;
}

std::int32_t Zip4AssignmentStage::RecordTypeFlagsChanged(const StreetSearchInput& input) {
  const std::array<std::int32_t, 3> now = {input.streetHighriseFlag, input.statistics.textSeen,
                                           input.statistics.gridSeen};
  return now != StreetWorkspace().savedRecordTypeFlags ? 1 : 0;
}
