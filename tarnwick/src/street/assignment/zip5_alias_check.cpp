// Whether an add-on taken through the second slot of a two-slot record is
// confirmed by an alias record of its ZIP+4.
#include <cstdint>
#include <optional>
#include <vector>

#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/reverse/zip4_detail_record.h"
#include "street/assignment/alias_check_key.h"
#include "street/assignment/street_record_detail.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"

namespace {

constexpr int kFirstAliasCheckedVersion = 6;
constexpr std::uint8_t kConfirmed = 0;
// Confirmation is the zero value, so the result must not be tested as if it were a truth value.
constexpr std::uint8_t kUnconfirmed = 1;
constexpr std::uint32_t kAddonsPerZip = 10000;

}  // namespace

std::uint8_t Zip4AssignmentStage::HighRiseConfirmation(std::int32_t zip, const StreetRecordDetail& detail,
                                                       std::uint32_t number, std::int32_t nameIndex) {
  if (directoryData.formatVersion < kFirstAliasCheckedVersion) return kUnconfirmed;
  if (zip <= 0 || detail.addOn >= kAddonsPerZip) return kUnconfirmed;
  const AliasCheckKey key = AliasCheckKeyOf(zip, static_cast<std::int32_t>(detail.addOn), number, detail.lowText);
  const std::uint32_t zip4 = static_cast<std::uint32_t>(zip) * kAddonsPerZip + detail.addOn;
  const std::optional<std::int32_t> value = FindAliasRecord(Database().BuildZip4DetailRecords(zip4), key, nameIndex);
  if (!value) return kUnconfirmed;
  if (*value > 0) BinaryWorkspace().aliasRecordNumber = *value;
  return kConfirmed;
}
