// The ZIP+4 assignment for the street selected in the current ZIP Code:
// the street's detail records are checked and scanned by record type, the
// assignment dispatcher runs over the selected record, and the add-on of
// the street's header detail record answers when no range does.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "database/access/detail_numbers.h"
#include "database/open/ams_database.h"
#include "lookup/lookup_result.h"
#include "street/assignment/street_selection.h"
#include "street/assignment/zip4_assignment.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_search_input.h"
#include "street/ranges/range_statistics.h"

namespace {

constexpr std::int32_t kCurrentNoStreetData = -5;
constexpr std::int32_t kCurrentOutsideData = -7;
constexpr std::int32_t kCurrentNoDetails = -8;
constexpr std::int32_t kCurrentNothingFound = 104;
constexpr std::int32_t kCurrentMostDetails = 512;
constexpr std::int32_t kCurrentStartStatus = 17;
constexpr std::int32_t kCurrentStartLevel = 18;
// Added to a header's add-on while it is just provisional: 1234 is held as 21234, beyond any
// four-digit code.
constexpr std::int32_t kHeaderAddOnMark = 20000;
constexpr std::int32_t kNoNumberDeliveryPoint = 99;

// The detail records of the record, each wholly in the street data, in
// order; empty when one reaches outside it.
std::vector<std::span<const std::uint8_t>> DetailRecordsOf(const StreetDataRecords& data, const std::uint8_t* first,
                                                           std::int32_t count, int type) {
  std::vector<std::span<const std::uint8_t>> details;
  const std::uint8_t* at = first;
  for (std::int32_t k = 0; k < count; ++k) {
    const std::span<const std::uint8_t> rest = data.StreetDataFrom(at);
    // Byte 5 is needed to size the record, so six bytes must be left before the width is asked
    // for.
    if (rest.size() < 6) return {};
    const std::size_t width = DetailEntrySize(type, rest.data());
    if (width == 0 || rest.size() < width) return {};
    // The spans are views into the street data, not copies, and hold just as long as that data
    // stays in place.
    details.push_back(rest.first(width));
    at += width;
  }
  return details;
}

// A street's first detail record is its header when it names no numbers.
bool IsHeaderDetail(std::span<const std::uint8_t> detail) {
  return ReadDetailLowNumber(detail) == 0 && ReadDetailHighNumber(detail) == 0;
}

}  // namespace

std::int32_t Zip4AssignmentStage::AssignZip4ForCurrentStreet(StreetSearchInput& input) {
  BinaryMatchWorkspace& workspace = BinaryWorkspace();
  StreetRecordCandidate& candidate = workspace.ChosenCandidate();
  workspace.status = 0;
  candidate.assignmentResult = kCurrentStartStatus;
  candidate.grade = kCurrentStartLevel;
  const auto finish = [&](std::int32_t code) {
    workspace.status = code;
    return code;
  };
  if (Database().SelectZipStreetHeader(workspace.zip) == nullptr) {
    candidate.detail.addOn = 0;
    candidate.assignmentResult = 0;
    return finish(kCurrentNoStreetData);
  }
  const std::uint8_t* record = streetSelection.record;
  std::int32_t count = 0;
  const std::uint8_t* first = record != nullptr ? Database().GetDetailRecord(record, count) : nullptr;
  if (first == nullptr) return finish(kCurrentNoDetails);
  if (count < 1 || count > kCurrentMostDetails) return finish(kCurrentOutsideData);
  const int type = RecordRangeType(record);
  const std::vector<std::span<const std::uint8_t>> details = DetailRecordsOf(Database(), first, count, type);
  if (details.empty()) return finish(kCurrentOutsideData);
  const std::span<const std::uint8_t> head = details.front();
  const bool isHeader = IsHeaderDetail(head);
  const std::int32_t headerAddOn = isHeader ? DetailRecordAddOn(Database(), head.data()) : 0;
  if (isHeader) {
    candidate.detail.deliveryPoint = kNoNumberDeliveryPoint;
    candidate.detail.addOn = static_cast<std::uint32_t>(headerAddOn + kHeaderAddOnMark);
  }
  if (!HasHouseNumber(input)) {
    if (count != 1 && !isHeader) return 0;
    candidate.detail.addOn = static_cast<std::uint32_t>(DetailRecordAddOn(Database(), head.data()));
    return 0;
  }
  for (const std::span<const std::uint8_t> detail : details) {
    if (type == 1) NoteGridRangeStatistics(detail.data(), input.gridSMask, input.statistics);
    if (type == 2) NoteTextRangeStatistics(detail.data(), input.statistics);
  }
  input.savedLength = input.numberLength;
  StreetRecordDetail result;
  std::uint8_t moreForms = 0;
  const int d = AssignZip4(record, result, input, moreForms, nullptr, nullptr, &candidate);
  if (d > 0) {
    candidate.assignmentResult = d;
    candidate.detail.addOn = result.addOn;
    candidate.detail.deliveryPoint = result.deliveryPoint;
    return finish(0);
  }
  if (headerAddOn == 0) return finish(kCurrentNothingFound);
  candidate.detail.addOn = static_cast<std::uint32_t>(headerAddOn);
  candidate.detail.deliveryPoint = HouseNumberLength(input) <= 0 ? kNoNumberDeliveryPoint : HouseNumberDeliveryPoint(input);
  if (in_.lookup.currentResult != nullptr) in_.lookup.currentResult->SetStreetDefaultFlag();
  return finish(0);
}

bool Zip4AssignmentStage::CurrentStreetOpensWithHeader() {
  const std::uint8_t* record = streetSelection.record;
  std::int32_t count = 0;
  const std::uint8_t* first = record != nullptr ? Database().GetDetailRecord(record, count) : nullptr;
  if (first == nullptr || count < 1 || count > kCurrentMostDetails) return false;
  const std::vector<std::span<const std::uint8_t>> head = DetailRecordsOf(Database(), first, 1, RecordRangeType(record));
  return !head.empty() && IsHeaderDetail(head.front());
}
