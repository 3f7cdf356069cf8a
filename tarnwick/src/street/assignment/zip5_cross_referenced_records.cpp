// Street records without ZIP+4 data of their own: a record of a
// cross-referenced street, or the second slot of a two-slot record, has one
// detail record naming a primary number; the detail of its base record
// that names the same number carries the ZIP+4 code, taken directly or
// through the room step.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "database/access/bcd_number.h"
#include "database/access/packed_decimal.h"
#include "database/open/ams_database.h"
#include "database/open/word_lists.h"
#include "lookup/lookup_result.h"
#include "street/assignment/detail_primary_numbers.h"
#include "street/assignment/zip4_assignment.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_candidate_pool.h"
#include "street/binary/street_pool_entries.h"
#include "street/binary/street_search_input.h"
#include "street/ranges/range_entries.h"

namespace {

constexpr std::int32_t kBaseNotMatched = -1;
// The positive results also serve as ranks: a result lower than the one the chosen candidate
// already holds is refused, so the order 33 < 34 < 49 matters.
constexpr std::int32_t kBaseAddOnTaken = 33;
constexpr std::int32_t kBaseRoomDefault = 34;
constexpr std::int32_t kBaseRoomAddOn = 49;
constexpr std::uint8_t kBaseRangeInformation = 66;
constexpr std::uint8_t kBaseFirstInvalidType = 64;
constexpr std::uint8_t kBaseTwoSlot = 0x10;
constexpr std::size_t kBaseZipCharacters = 5;

template <std::size_t N>
void CopyCut(std::array<char, N>& out, const std::string& text) {
  // Clearing the whole field first removes the rest of a longer earlier text, and copying at most
  // N - 1 characters keeps a terminating zero.
  out.fill('\0');
  std::memcpy(out.data(), text.data(), std::min(text.size(), N - 1));
}

// The length search stops at the field's size, so a field filled to its last character is not read
// past its end.
std::string TextOfField(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace

std::int32_t Zip4AssignmentStage::TakeBaseRecordDetail(std::span<const std::uint8_t> detail, int baseType,
                                                       const std::uint8_t* record, std::int32_t zip,
                                                       const std::string& numberText, StreetRecordDetail& working,
                                                       StreetSearchInput& input) {
  AmsDatabase& database = Database();
  BinaryMatchWorkspace& workspace = BinaryWorkspace();
  const auto word = static_cast<std::uint16_t>(detail[0] << 8 | detail[1]);
  std::int32_t rooms = 0;
  const std::uint8_t* list = database.GetStreetRecordSlot(detail.data(), rooms);
  std::int32_t result = kBaseAddOnTaken;
  if (list == nullptr || rooms <= 0) {
    working.addOn = static_cast<std::uint32_t>(BcdToInt(word));
    working.addOnLow = static_cast<std::int32_t>(working.addOn);
    RecordRangeInformation(kBaseRangeInformation, working, "", numberText);
  } else {
    workspace.roomRecordKey = word;
    const bool filled = input.numberText[0] == '\0';
    if (filled) {
      CopyCut(input.numberText, numberText);
      if (in_.lookup.currentResult != nullptr) CopyCut(in_.lookup.currentResult->primaryNumber, numberText);
    }
    RecordRangeInformation(kBaseRangeInformation, working, "",
                           TextOfField(input.numberText.data(), input.numberText.size()));
    std::int32_t low = -1, high = -1;
    const bool extension = (detail[5] & kDetailLongForm) != 0;
    if (extension) AmsDatabase::GetRecordRange(detail.data(), baseType, &low, &high);
    std::uint8_t confirmed = 0;
    const std::int32_t r = AssignZip4FromRoomList(list, rooms, zip, confirmed, working, input, extension, low, high);
    if (filled) input.numberText.fill('\0');
    workspace.ChosenCandidate().copyToSecondary = 0;
    if (r == 0) return TakeBaseRoomDefault(record, list, numberText, working);
    working.addOn = static_cast<std::uint32_t>(r);
    if (working.defaultFlag != 0) {
      if ((record[kRecordFlags] & kBaseTwoSlot) == 0) return kBaseNotMatched;
      workspace.ChosenCandidate().detail.deliveryPoint = 99;
      if (in_.lookup.currentResult != nullptr) in_.lookup.currentResult->AddRoomList(list, rooms, zip);
      return kBaseAddOnTaken;
    }
    result = kBaseRoomAddOn;
    CopyCut(workspace.matchedLow, numberText);
    CopyCut(workspace.matchedHigh, numberText);
  }
  workspace.ChosenCandidate().detail.deliveryPoint = PrimaryTextDeliveryPoint(numberText);
  return result;
}

std::int32_t Zip4AssignmentStage::TakeBaseRoomDefault(const std::uint8_t* record, const std::uint8_t* list,
                                                      const std::string& numberText, StreetRecordDetail& working) {
  AmsDatabase& database = Database();
  BinaryMatchWorkspace& workspace = BinaryWorkspace();
  std::int32_t count = 0;
  const std::uint8_t* own = database.GetDetailRecord(record, count);
  if (own == nullptr) return kBaseNotMatched;
  const std::span<const std::uint8_t> entry = database.StreetDataFrom(own);
  if (entry.size() < 5) return kBaseNotMatched;
  const std::uint32_t bcd = BcdNumber::DecimalToBcd(std::atoi(numberText.c_str()));
  const RangeAddon addOn = ComputeRangeAddon(entry, database.StreetDataFrom(list), static_cast<std::uint16_t>(bcd & 0xFFF),
                                             RangeEntryKind::kNumericEntry, entry[4]);
  working.addOn = static_cast<std::uint32_t>(addOn.addOn);
  working.defaultFlag = 1;
  working.roomDeliveryPoint = 99;
  RecordRangeInformation(addOn.parity, working, TextOfField(workspace.matchedHigh.data(), workspace.matchedHigh.size()),
                         TextOfField(workspace.matchedLow.data(), workspace.matchedLow.size()));
  return kBaseRoomDefault;
}

std::int32_t Zip4AssignmentStage::MatchBaseRecordDetail(const std::uint8_t* record, std::int32_t zip,
                                                        std::string& numberText, StreetRecordDetail& working,
                                                        StreetSearchInput& input) {
  AmsDatabase& database = Database();
  const std::uint8_t* base = database.GetStreetRecord(record);
  if (base == nullptr) return kBaseNotMatched;
  std::int32_t count = 0;
  const std::uint8_t* own = database.GetDetailRecord(record, count);
  if (own == nullptr || count != 1 || record[1] >= kBaseFirstInvalidType) return kBaseNotMatched;
  const std::optional<std::string> text = DetailPrimaryNumberText(database.StreetDataFrom(own), record[1] >> 4);
  if (!text) return kBaseNotMatched;
  numberText = text->substr(0, kPrimaryNumberCharacters);
  std::int32_t baseCount = 0;
  const std::uint8_t* detail = database.GetDetailRecord(base, baseCount);
  if (detail == nullptr) return kBaseNotMatched;
  const int baseType = base[1] >> 4;
  for (std::int32_t k = 0; k < baseCount; ++k) {
    const std::span<const std::uint8_t> d = database.StreetDataFrom(detail);
    if (d.size() < 6) return kBaseNotMatched;
    const std::size_t width = DetailEntrySize(baseType, d.data());
    if (width == 0 || d.size() < width) return kBaseNotMatched;
    if ((d[5] & kDetailNamesPrimary) != 0) {
      if (base[1] >= kBaseFirstInvalidType) return kBaseNotMatched;
      const std::optional<std::string> baseText = DetailPrimaryNumberText(d, baseType);
      if (!baseText) return kBaseNotMatched;
      if (*baseText == numberText) return TakeBaseRecordDetail(d, baseType, record, zip, numberText, working, input);
    }
    detail += width;
  }
  return kBaseNotMatched;
}

std::int32_t Zip4AssignmentStage::ResolveCrossReferencedRecord(const std::uint8_t* record, std::int32_t zip,
                                                               std::string& numberText, StreetRecordDetail& working,
                                                               StreetSearchInput& input) {
  StreetRecordCandidate& chosen = BinaryWorkspace().ChosenCandidate();
  const std::int32_t before = chosen.assignmentResult;
  chosen.detail.defaultFlag = 0;
  const std::int32_t result = MatchBaseRecordDetail(record, zip, numberText, working, input);
  if (result == kBaseNotMatched || result < before) return 1;
  chosen.detail.addOn = working.addOn;
  chosen.assignmentResult = result;
  BinaryWorkspace().assignmentTaken = 1;
  return 0;
}

namespace {

// Whether the record's ZIP text names a ZIP Code of the run's list.
bool SlotZipListed(const StreetDataRecords& database, const std::uint8_t* slot, std::int32_t zip,
                   const BinaryMatchWorkspace& workspace) {
  // A ZIP text shorter than five characters cannot be compared and counts as not listed.
  const std::span<const std::uint8_t> own = database.GetRecordZipText(slot, zip);
  if (own.size() < kBaseZipCharacters) return false;
  const std::string text(own.begin(), own.begin() + kBaseZipCharacters);
  for (const BinaryMatchWorkspace::ZipEntry& entry : workspace.zipList) {
    // Five characters are compared, so a longer list entry matches by its start and a shorter one
    // does not match.
    if (entry.text.compare(0, kBaseZipCharacters, text) == 0) return true;
  }
  return false;
}

}  // namespace

std::int32_t Zip4AssignmentStage::ResolveSecondSlot(const std::uint8_t* record, StreetRecordDetail& working,
                                                    StreetSearchInput& input, std::int32_t* candidateCount,
                                                    StreetRecordCandidate* candidate, std::uint32_t number) {
  AmsDatabase& database = Database();
  BinaryMatchWorkspace& workspace = BinaryWorkspace();
  const std::int32_t zip = database.CurrentZip();
  const std::uint8_t* slot = database.GetRecordSecondaryArea(zip, record, false);
  if (slot == nullptr) return 1;
  const bool listMode = database.StreetRecordWidth() > static_cast<std::size_t>(recordLayoutConstants.streetRecordWidth) &&
                        !workspace.zipList.empty();
  StreetRecordCandidate& chosen = workspace.ChosenCandidate();
  const std::int32_t before = chosen.assignmentResult;
  chosen.detail.defaultFlag = 0;
  std::string text;
  const std::int32_t result = MatchBaseRecordDetail(slot, zip, text, working, input);
  if (result == kBaseNotMatched || result < before) return 1;
  chosen.detail.addOn = working.addOn;
  chosen.assignmentResult = result;
  workspace.assignmentTaken = 1;
  if (candidate != nullptr)
    candidate->recordZipListed = listMode ? SlotZipListed(database, slot, zip, workspace) : !workspace.zipList.empty();
  StreetCandidatePool& pool = CandidatePool();
  std::int32_t n = candidateCount != nullptr ? *candidateCount : 0;
  if (n > 0 && IsSameAsFirstEntry(slot, zip, working, pool.candidates[0], workspace)) n = 0;
  input.crossReferencedStreet = 1;
  working.numberText = working.secondNumberText = text;
  if (candidate != nullptr) n = AddSecondSlotEntry(slot, text, listMode, n, *candidate, working, number);
  if (candidateCount != nullptr) *candidateCount = n;
  return 0;
}

std::int32_t Zip4AssignmentStage::AddSecondSlotEntry(const std::uint8_t* slot, const std::string& text, bool listMode,
                                                     std::int32_t n, StreetRecordCandidate& candidate,
                                                     const StreetRecordDetail& working, std::uint32_t number) {
  AmsDatabase& database = Database();
  BinaryMatchWorkspace& workspace = BinaryWorkspace();
  StreetCandidatePool& pool = CandidatePool();
  StreetRecordCandidate& chosen = workspace.ChosenCandidate();
  const std::int32_t zip = database.CurrentZip();
  const std::span<const std::uint8_t> ownZip = database.GetRecordZipText(slot, zip);
  const std::string slotZip(ownZip.begin(), ownZip.end());
  const auto fill = [&](StreetRecordCandidate& entry, std::uint32_t hex, const char* kindText) {
    CopyCandidateToEntry(candidate, working, entry, workspace, database, hex);
    SetEntryRecord(slot, kindText, entry, database);
    AddEntryRanges(entry.secondaryRange.number, entry.secondaryRange.recordPointer, entry, database, text.c_str(),
                   number);
    SetEntryZipText(listMode, entry, slotZip.c_str(), zip, slot, database, workspace);
  };
  if (n > 0 && pool.candidates[0].assignmentResult >= chosen.assignmentResult) {
    if (pool.candidates[0].assignmentResult == chosen.assignmentResult && n < StreetCandidatePool::kCandidates) {
      chosen.copyToSecondary = 0;
      fill(pool.candidates[static_cast<std::size_t>(n)], 0, nullptr);
      ++n;
    }
    return n;
  }
  fill(pool.candidates[0], number, text.c_str());
  if (chosen.copyToSecondary == 1) {
    StreetRecordCandidate& secondary = workspace.SecondaryCandidate();
    secondary = candidate;
    secondary.detail.deliveryPoint = chosen.detail.deliveryPoint;
    secondary.detail.roomDeliveryPoint = chosen.detail.roomDeliveryPoint;
  }
  return 1;
}
