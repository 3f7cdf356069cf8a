// The firms of a building met by the ZIP+4 assignment: the room list of
// the range that holds the house number names firms, so the firm-name
// search after the street may pick one of them by the firm line.
#include <cstdint>

#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_record_candidate.h"

namespace {

constexpr std::uint8_t kFirmHoldoutFlag = 0x01;

}  // namespace

bool Zip4AssignmentStage::MarkFirmHoldouts(const std::uint8_t* list, std::int32_t count) {
  if (list == nullptr || count <= 0) return false;
  const HoldoutEntryLayout layout = MakeHoldoutEntryLayout(directoryData.newFormat);
  const auto stride = static_cast<std::size_t>(layout.stride);
  AmsDatabase& database = Database();
  if (!database.HoldsStreetData(list, stride * static_cast<std::size_t>(count))) return false;
  bool firm = false;
  for (std::int32_t i = 0; i < count && !firm; ++i)
    firm = (list[static_cast<std::size_t>(i) * stride + static_cast<std::size_t>(layout.flagPosition)] &
            kFirmHoldoutFlag) != 0;
  if (!firm) return false;
  const std::uint8_t* end = list + stride * static_cast<std::size_t>(count);
  std::int32_t first = -1, last = -1;
  const std::int32_t firms = database.FirmCount();
  for (std::int32_t k = 0; k < firms; ++k) {
    const std::uint8_t* slot = database.GetFirmSlot(k);
    if (slot == nullptr || slot < list || slot >= end) continue;
    if (first < 0) first = k;
    last = k;
  }
  if (first < 0) return false;
  BinaryMatchWorkspace& workspace = BinaryWorkspace();
  workspace.ChosenCandidate().copyToSecondary = 1;
  workspace.firmMode = 1;
  workspace.firstFirmRecord = first;
  workspace.lastFirmRecord = last;
  workspace.firmRecordsBounded = 1;
  return true;
}
