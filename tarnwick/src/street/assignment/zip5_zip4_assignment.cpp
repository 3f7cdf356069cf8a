// The ZIP+4 assignment of one street record, dispatched by the record's
// type after its detail entries and lists are known to lie in the street
// data.
#include <cstdint>

#include "database/open/ams_database.h"
#include "street/assignment/street_record_detail.h"
#include "street/assignment/zip4_assignment.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_record_candidate.h"
#include "street/binary/street_search_input.h"

namespace {

constexpr int kNumericRangeType = 0;
constexpr int kGridRangeType = 1;
constexpr int kTextRangeType = 2;

}  // namespace

int Zip4AssignmentStage::AssignZip4(const std::uint8_t* record, StreetRecordDetail& detail, StreetSearchInput& input,
                                    std::uint8_t& moreForms, std::int32_t* candidateIndex, NumberFormCursor* cursor,
                                    StreetRecordCandidate* candidate) {
  // Cleared ahead of every check, so a refused record cannot leave the flag of an earlier
  // assignment in detail.
  detail.defaultFlag = 0;
  // Stands before the checks, so the candidate and record are handed on even when the record is
  // then refused with kNoZip4.
  if (candidate != nullptr) RecordStreetForRangeInfo(CandidatePool().header.zip, *candidate, record);
  // The bounds check must come before record[1] is read below; the null test short-circuits it.
  if (record == nullptr || !Database().HoldsStreetData(record, kStreetRecordBytes)) {
    // Status is written directly, not through SetStatus, so the chosen candidate's add-on,
    // delivery point and result stay as they were.
    BinaryWorkspace().status = kOutsideStreetData;
    return kNoZip4;
  }
  if (record[1] >= kFirstInvalidTypeByte) {
    BinaryWorkspace().status = kInvalidRecordType;
    return kNoZip4;
  }
  // The range assignments below rely on this check having passed, so it has to stay ahead of the
  // switch.
  if (!DetailEntriesInside(Database(), record)) {
    BinaryWorkspace().status = kOutsideStreetData;
    return kNoZip4;
  }
  switch (RecordRangeType(record)) {
    case kNumericRangeType:
      return AssignZip4FromNumericRanges(record, false, detail, input, moreForms, candidateIndex, cursor, candidate);
    case kGridRangeType:
      return AssignZip4FromGridRanges(record, detail, input, candidateIndex, candidate);
    case kTextRangeType:
      return AssignZip4FromTextRanges(record, detail, input, candidateIndex, cursor, candidate);
    // A range type other than 0, 1 or 2 also takes the numeric path, but with true as the second
    // argument where type 0 passes false.
    default:
      return AssignZip4FromNumericRanges(record, true, detail, input, moreForms, candidateIndex, cursor, candidate);
  }
}

void Zip4AssignmentStage::AdvanceNumberForm(NumberFormCursor* cursor, std::int32_t formCount) {
  // A zero form count leaves the cursor where it is, and a null cursor means the caller tracks no
  // forms.
  if (cursor == nullptr || formCount == 0) return;
  cursor->Advance();
}
