// The steps after the binary street match of one candidate ZIP Code: the
// chosen street record's outcome settled (the firm record after the street,
// the default add-on of a ZIP Code other than the input's, the special
// add-ons 10000 and 10002, the record level that goes out) and stored in
// the candidate ZIP.
#include <cstdint>

#include "database/access/packed_decimal.h"
#include "database/open/ams_database.h"
#include "lookup/afbuf.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street/assignment/firm_name_search.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_record_candidate.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"

namespace {

// Every one of these bits must be set in the firm search's answer: 0x3F passes, 0x38 does not.
constexpr std::int32_t kFirmFoundBits = 0x3a;
constexpr std::int32_t kSettledCode = 57;
constexpr std::int32_t kDroppedAddOn = 10000;
constexpr std::int32_t kConflictAddOn = 10002;
constexpr std::int32_t kHighRiseLevel = 18;
constexpr std::int32_t kUnsetSecondWord = -1;
constexpr std::uint8_t kLevelWithoutSecondWord = 99;
constexpr int kClearedRangeWord = 3;

bool IsStreetRecordCode(std::int32_t code) { return code == 17 || code == 33 || code == 49; }

// H takes over the secondary candidate S: S keeps H's add-on when it has
// none; H takes S's delivery point (when S has one), level, ranges and
// shared parts.
void TakeSecondaryCandidate(StreetRecordCandidate& h, StreetRecordCandidate& s) {
  // The add-on goes only from H to S here; H keeps its own, even when S has a different one.
  if (s.detail.addOn == 0) s.detail.addOn = h.detail.addOn;
  if (s.detail.deliveryPoint != 0) h.detail.deliveryPoint = s.detail.deliveryPoint;
  h.grade = s.grade;
  h.primaryRange = s.primaryRange;
  h.secondaryRange = s.secondaryRange;
  for (int slot = 0; slot < StreetRecordCandidate::kHeaderSlots; ++slot) {
    const auto kind = static_cast<StreetRecordCandidate::HeaderSlot>(slot);
    h.SetHeaderInfo(kind, s.Header(kind));
  }
}

}  // namespace

// Code and level are both read and written. The level keeps the caller's value when the code does
// not end as 57 and the record has no second word.
void ZIP5::EvaluateRecordResult(StreetSearchInput& input, BinaryMatchWorkspace& workspace, std::int32_t& code,
                                std::uint8_t& level, std::int32_t zip) {
  StreetRecordCandidate& h = workspace.ChosenCandidate();
  StreetRecordDetail& detail = h.detail;
  if (h.copyToSecondary != 0) {
    const std::int32_t firm = FirmNameSearch(StreetWorkspace().wordGroup, *this, input, Database()).Run();
    // The result code is read after the firm search has run. Zero or less leads to the default
    // add-on, a positive one to the test of the firm bits.
    if (workspace.resultCode <= 0) {
      // An input without a ZIP Code counts as elsewhere too.
      const bool inputZipElsewhere = Afbuf().zip_present == 0 || Afbuf().zip != zip;
      const bool option =
          lookupOptions.Get(Option::kInputAddOnRules) != 0 || lookupOptions.Get(Option::kCycleNRules) != 0;
      // The add-on code is packed decimal in 16 bits, so 0x1234 becomes add-on 1234 below. Zero
      // means there is no default to take.
      const auto word = static_cast<std::uint16_t>(detail.candidate.addOnCode);
      if (option && inputZipElsewhere && AmsDatabase::IsZipOnFile(zip) != 0 && word != 0) {
        code = kSettledCode;
        h.copyToSecondary = 0;
        detail.defaultFlag = 0;
        detail.addOn = static_cast<std::uint32_t>(BcdToInt(word));
        detail.recordFlag = detail.candidate.recordFlags;
        if (lookupContext.currentResult != nullptr) lookupContext.currentResult->zipDefaultFlag = 1;
      }
    } else if ((firm & kFirmFoundBits) == kFirmFoundBits) {
      // This has to look at the code before the next step overwrites it with 57.
      if (IsStreetRecordCode(code) && lookupContext.currentResult != nullptr)
        lookupContext.currentResult->firmReplacementFlag = 1;
      code = kSettledCode;
      h.copyToSecondary = 0;
      detail.defaultFlag = 0;
      // Clearing the positive result code lets FinishAcceptedCandidate see a zero outcome instead
      // of a code to report.
      workspace.resultCode = 0;
      // A grade of 0 means that the chosen record has no level of its own, so level and ranges
      // come from the secondary candidate.
      if (h.grade == 0) TakeSecondaryCandidate(h, workspace.SecondaryCandidate());
      detail.addOnAlternatives.clear();
    }
  }
  if (detail.addOn == kDroppedAddOn) {
    detail.addOn = 0;
    // The code survives the dropped add-on only with grade 18 or higher and a second word that is
    // set. Grade 18 with second word 3 keeps it; grade 17 loses it.
    if (h.grade < kHighRiseLevel || detail.secondWord == kUnsetSecondWord) {
      code = 0;
    }
  }
  if (detail.addOn == kConflictAddOn) {
    detail.addOn = 0;
    StreetWorkspace().addOnConflict = 0;
    // Here the grade alone decides, and the second word plays no part.
    if (h.grade < kHighRiseLevel) code = 0;
  }
  // This tests the code as the add-on steps left it: a 57 set back to 0 above takes its level from
  // the second word, not from the delivery point.
  if (code != kSettledCode) {
    if (detail.secondWord != kUnsetSecondWord) level = static_cast<std::uint8_t>(detail.secondWord & 0xFF);
    return;
  }
  if (lookupOptions.Get(Option::kPartialProfileRules) != 0) {
    level = detail.secondWord == kUnsetSecondWord ? kLevelWithoutSecondWord
                                                  : static_cast<std::uint8_t>(detail.secondWord & 0xFF);
  } else {
    level = static_cast<std::uint8_t>(detail.deliveryPoint & 0xFF);
  }
}

// The record code must already be stored in the candidate, since the last step reads it. The walk
// state and the search entry come from the shared workspaces as they stand at the call.
void ZIP5::RecordCandidateOutcome(ZipCandidate& zip, const StreetSearchInput& input, std::uint8_t level) {
  zip.rangeBlock = {};
  // The default block is all zeros except for word 3, which holds -1; code 57 replaces the whole
  // block at the end.
  zip.rangeBlock[kClearedRangeWord] = -1;
  zip.keepOutCopy = input.preDirectionalKeepOut;
  zip.numberMissingCopy = input.numberAbsent;
  zip.recordLevel = level;
  const BinaryMatchWorkspace& binary = BinaryWorkspace();
  zip.walkActiveCopy = binary.walkActive;
  zip.walkWordCopy = binary.walkWord;
  IndexList& list = StreetWorkspace().nameSearch;
  // The cursor is shared state: it is rewound here and left behind the first match. An empty
  // selection leaves the search entry's caller value and threshold as they were.
  list.cursor = list.selection.begin();
  if (list.cursor != list.selection.end()) {
    const DirectoryMatch* first = *list.cursor;
    ++list.cursor;
    zip.searchEntry.callerValue = first->callerValue;
    zip.searchEntry.threshold = first->threshold;
  }
  if (zip.recordCode == kSettledCode) zip.rangeBlock = firmRangeBlock;
}
