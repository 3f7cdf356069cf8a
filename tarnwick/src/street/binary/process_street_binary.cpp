// The walk of the binary street match over one street name's records: up
// to three rounds (the later ones with another reading of the house number,
// or an exact round after a single candidate), each of up to six passes
// over at most 1,264 records in file order.
#include "street/binary/process_street_binary.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "database/access/street_data_records.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/zip5.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/street_pool_entries.h"
#include "street/candidates/street_match_workspace.h"
#include "street/numbers/unknown_digits.h"
#include "support/mail_processing_timeout.h"

namespace {

// Set in flag byte 10 of a record whose street stands under another, base record. AssignRecord
// follows it with GetStreetRecord and marks a good result as resolvedThroughBase.
constexpr std::uint8_t kWalkBaseRecord = 0x80;
constexpr std::uint8_t kWalkTwoSlotRecord = 0x10;
constexpr std::uint8_t kWalkOption25Flag = 0x20;
constexpr std::size_t kWalkFlagByte = 10;
// The result that counts as strong: a strict record needs at least this much, and in the exact
// round a result equal to it replaces the candidates kept so far.
constexpr std::int32_t kWalkRoomResult = 49;
constexpr std::int32_t kWalkDefaultRoomResult = 34;
constexpr std::int32_t kWalkRangeResult = 17;
// A result with this bit ends the whole walk once its candidate has been stored.
constexpr std::int32_t kWalkStopBit = 0x80;
constexpr std::int32_t kWalkLenientThreshold = 12;
constexpr std::int32_t kWalkSouthPredirectional = 2;
// The suffix code whose record resets the unit fields.
constexpr std::int32_t kWalkUnitSuffixCode = 6;
constexpr std::size_t kWalkZipDigits = 5;
constexpr std::size_t kWalkCrossReferenceText = 11;
constexpr std::uint8_t kWalkFillerByte = 0x1C;

std::uint8_t WalkFlags(const std::uint8_t* record) { return record[kWalkFlagByte]; }

// The first 16-bit big-endian word of a detail record, and the 24-bit
// big-endian number of its bytes 6 to 8 (0 when bytes 6 to 9 are all
// filler).
std::uint32_t DetailKeyWord(const std::uint8_t* detail) {
  return static_cast<std::uint32_t>(detail[0]) << 8 | detail[1];
}
// For bytes 01 23 45 the number is 0x012345. The filler test includes byte 9 although that byte is
// not part of the number, so three filler bytes followed by something else still give 0x1C1C1C.
std::uint32_t DetailNumber(const std::uint8_t* detail) {
  if (detail[6] == kWalkFillerByte && detail[7] == kWalkFillerByte && detail[8] == kWalkFillerByte &&
      detail[9] == kWalkFillerByte)
    return 0;
  return static_cast<std::uint32_t>(detail[6]) << 16 | static_cast<std::uint32_t>(detail[7]) << 8 | detail[8];
}

// The cursor group of a record type: numeric ranges (types 0 and 3), grid
// numbers, text ranges.
int CursorGroupOf(const std::uint8_t* record) {
  // The type is the high half of byte 1: 0x2x gives group 2, while 0x0x and 0x3x share group 0.
  // The result indexes cursors_, so each group moves through the readings of the number on its
  // own.
  const int type = record[1] >> 4;
  return type == 1 || type == 2 ? type : 0;
}

}  // namespace

// Sets up the collaborators and the engine's walk state and starts that state afresh, without
// walking. The other constructor delegates here and then runs the walk.
ProcessStreetBinary::ProcessStreetBinary(ZIP5& engine, StreetSearchInput& input, BinaryMatchWorkspace& workspace,
                                         StreetCandidatePool& pool, AmsDatabase& database, BindOnly)
    : engine_(engine),
      input_(input),
      workspace_(workspace),
      pool_(pool),
      database_(database),
      textTable_(engine.TextTable()),
      streetWorkspace_(engine.StreetWorkspace()),
      state_(engine.BinaryWalk()),
      bestEffort_(state_.bestEffort),
      bestGraded_(state_.bestGraded),
      leading_(state_.leading),
      working_(state_.working),
      workingDetail_(state_.workingDetail),
      blankDetail_(state_.blankDetail),
      examined_(state_.examined),
      examinedMark_(state_.examinedMark),
      listedZipText_(state_.listedZipText) {
  state_.StartWalk();
}

// Constructing the object performs the match; the caller finds the result in
// workspace_.resultCode. The timing is stopped on both ways out, and an exception is passed on
// without line-by-line cleanup here, so whoever throws must have set the codes first, as TimeIsUp
// does.
ProcessStreetBinary::ProcessStreetBinary(ZIP5& engine, StreetSearchInput& input, BinaryMatchWorkspace& workspace,
                                         StreetCandidatePool& pool, AmsDatabase& database)
    : ProcessStreetBinary(engine, input, workspace, pool, database, BindOnly{}) {
  engine_.StartTiming("ProcessStreetBinary");
  std::int32_t result = 0;
  try {
    result = Run();
  } catch (...) {
    engine_.StopTiming("ProcessStreetBinary");
    throw;
  }
  workspace_.resultCode = result;
  engine_.StopTiming("ProcessStreetBinary");
}

// Opens a round. From the second round on, each cursor group moves to the reading that the
// assignments of the last round left in next. With next values 0, 2, 0 the sum is 2 and the round
// goes ahead; with all three 0 there is nothing further to read and Run stops. An exact round has
// to pass the same test.
bool ProcessStreetBinary::StartRound() {
  if (round_ >= 1) {
    std::int32_t sum = 0;
    for (NumberFormCursor& group : cursors_) {
      group.current = group.next;
      group.round = round_;
      sum += group.next;
    }
    if (sum == 0) return false;
  }
  workspace_.BestEffortCandidate().Reset();
  workspace_.SecondaryCandidate().Reset();
  workspace_.walkActive = 1;
  workspace_.ChosenCandidate().detail.defaultFlag = 0;
  database_.GetZipStreetNames(workspace_.zip, false, false);
  return true;
}

std::int32_t ProcessStreetBinary::Run() {
  cursors_ = {};
  savedNumberText_ = {};
  exactRound_ = false;
  stop_ = false;
  noFurtherRound_ = false;
  count_ = 0;
  // The reference candidate's grade is the floor for the whole walk; WalkPasses may replace it
  // with the lenient value between passes.
  threshold_ = workspace_.ReferenceCandidate().grade;
  kind_ = InputKind();
  width_ = database_.StreetRecordWidth();
  for (round_ = 0; round_ < kRounds; ++round_) {
    if (!StartRound()) break;
    StreetRecordCandidate& chosen = workspace_.ChosenCandidate();
    outOfSpan_ = false;
    // The span check applies to plain numeric streets, so any grid or text record seen for the
    // name turns it off. A number outside the span does not end the round: the pass still grades
    // the records to find which one to report, but WalkRecord then assigns nothing.
    if (input_.hasHouseNumberSpans != 0 && input_.statistics.gridSeen == 0 && input_.statistics.textSeen == 0 &&
        HouseNumberWithinStreet(input_, pool_.header) == 0) {
      workspace_.status = kBinaryOutsideSpan;
      chosen.detail.addOn = 0;
      chosen.assignmentResult = 0;
      workspace_.walkActive = 0;
      outOfSpan_ = true;
    }
    zipListMode_ = width_ == static_cast<std::size_t>(recordLayoutConstants.wideRecordWidth) &&
                   !workspace_.zipList.empty();
    if (pool_.header.recordCount < 1) {
      chosen.detail.addOn = 0;
      chosen.assignmentResult = 0;
      workspace_.status = kBinaryNoRecords;
      workspace_.walkActive = 0;
      return kBinaryNoRecords;
    }
    bestEffort_.Reset();
    ClearExamined();
    // An exact round keeps the leading candidate, the count and the highest level of the round
    // before it, because it looks for something to replace that one candidate. Clearing them here
    // would lose the candidate when the exact round finds nothing.
    if (!exactRound_) {
      highestLevel_ = 0;
      leading_.Reset();
      count_ = 0;
    }
    stop_ = passesStopped_ = false;
    exactWanted_ = 0;
    pool_.spareByte = 0;
    bool finished = false;
    const std::int32_t status = WalkPasses(finished);
    if (finished) return status;
    if (noFurtherRound_) break;
    // A single candidate whose assignment asked for exactness gets one more round, restricted to
    // records of exact grade. The number text is saved first because the assignment writes the
    // matched number into it.
    if (count_ == 1 && exactWanted_ != 0 && !exactRound_) {
      savedNumberText_ = input_.numberText;
      exactRound_ = true;
      continue;
    }
    // An exact round that ended on the range result leaves the earlier candidate standing, so the
    // number text belonging to it is put back.
    if (exactRound_ && lastResult_ == kWalkRangeResult) input_.numberText = savedNumberText_;
    if (count_ >= 1) break;
  }
  pool_.header.lastWord = 0;
  return SelectResult(count_, bestEffort_, stop_);
}

// Repeats the record walk until a pass yields a candidate; an exact round goes on although count_
// is already 1. GradeRecord receives the pass number. When finished is set, the returned status is
// Run's result as it stands; otherwise Run goes on to choose among the pool's candidates.
std::int32_t ProcessStreetBinary::WalkPasses(bool& finished) {
  for (int pass = 0; pass < kPasses && (count_ == 0 || exactRound_); ++pass) {
    previous_ = nullptr;
    const std::uint8_t* record = pool_.header.firstRecord;
    // The pointer is checked against the loaded street data before anything is read through it. A
    // null record skips the loop, so the pass simply finds nothing.
    if (width_ < kStreetRecordBytes || !database_.HoldsStreetData(record, width_)) record = nullptr;
    // The step number n also serves as the record's number in the examined marks, so its bound
    // protects that table; count_ is bounded because it is the index of the next pool entry. A
    // two-slot record counts as one step.
    for (std::int32_t n = 0; n < pool_.header.recordCount && n < kMostWalkedRecords && count_ < kMostWalkedRecords &&
                             !stop_ && record != nullptr;
         ++n) {
      std::int32_t status = 0;
      const RecordStep step = WalkRecord(record, n, pass, status);
      if (step == RecordStep::kReturn) {
        finished = true;
        return status;
      }
      if (step == RecordStep::kEndRecords) break;
      record = NextRecord(record);
    }
    // One pass is enough outside the span, since only the best graded record is wanted for the
    // report.
    if (outOfSpan_) {
      if (workspace_.ChosenCandidate().grade == kLevelExact) workspace_.level18Settled = 1;
      finished = true;
      return kBinaryOutsideSpan;
    }
    if (passesStopped_) break;
    // An exact threshold gets a single pass. If the number is missing, nothing was found, the name
    // has several records and the first predirectional alternative is code 2, the following passes
    // use the threshold 12. In the other cases the loop condition decides whether to go on.
    if (count_ > 0 || NumberMissing() || threshold_ == kLevelExact) {
      if (threshold_ == kLevelExact) break;
      if (count_ == 0 && NumberMissing() && pool_.header.recordCount > 1 && input_.preDirectionalAlternativeCount > 0 &&
          input_.preDirectionalAlternatives[0] == kWalkSouthPredirectional)
        threshold_ = kWalkLenientThreshold;
    }
  }
  return 0;
}

// Under cycle 7 a two-slot record occupies two widths, so the next one starts at record + 2 *
// width_; stepping by one would read its second slot as a record. Null means the data ends here,
// which also ends the pass.
const std::uint8_t* ProcessStreetBinary::NextRecord(const std::uint8_t* record) const {
  const std::size_t slots = (WalkFlags(record) & kWalkTwoSlotRecord) != 0 && directoryData.cycle7 ? 2 : 1;
  const std::uint8_t* next = record + width_ * slots;
  return database_.HoldsStreetData(next, width_) ? next : nullptr;
}

// A timeout callback, when there is one, decides alone and timeExpired is not looked at. Its
// expiry is thrown after the codes are set, while the flag's expiry comes back through status for
// the caller to return.
bool ProcessStreetBinary::TimeIsUp(std::int32_t& status) {
  if (engine_.lookupContext.timeoutCheck != nullptr) {
    if (engine_.lookupContext.timeoutCheck() == 0) return false;
    workspace_.resultCode = kBinaryTimedOut;
    workspace_.status = kBinaryTimedOut;
    workspace_.walkActive = 0;
    throw MailProcessingTimeoutException(0, 0);
  }
  if (engine_.lookupContext.timeExpired == 0) return false;
  workspace_.resultCode = kBinaryTimedOut;
  status = workspace_.SetStatus(kBinaryTimedOut);
  return true;
}

// The candidate's detail is only written by an assignment that is handed
// the candidate; until then clearing the fields and ranges resets it.
void ProcessStreetBinary::FillWorking(const std::uint8_t* record) {
  // GradeRecord has already written the grade and these three flags into working_, and the reset
  // would wipe them, so they are carried across it.
  const std::int32_t grade = working_.grade;
  const std::uint8_t extraSuffix = working_.extraSuffix;
  const std::uint8_t extraPredirectional = working_.extraPredirectional;
  const std::uint8_t suffixEquivalence = working_.suffixEquivalence;
  ResetWorking();
  working_.grade = grade;
  working_.extraSuffix = extraSuffix;
  working_.extraPredirectional = extraPredirectional;
  working_.suffixEquivalence = suffixEquivalence;
  working_.zip = workspace_.zip;
  LocateRecord(working_.primaryRange, record, workspace_.streetIndex);
}

// As StreetRecordDetail::Reset, from a detail reset once instead of a new
// one per record.
void ProcessStreetBinary::ResetWorkingDetail() {
  // These two values outlive the record: they are held aside while the blank detail is copied over
  // the rest.
  const std::int32_t keptScore = workingDetail_.finalRemainderScore;
  const std::uint8_t keptDirect = workingDetail_.directAddOn;
  workingDetail_ = blankDetail_;
  workingDetail_.finalRemainderScore = keptScore;
  workingDetail_.directAddOn = keptDirect;
}

void ProcessStreetBinary::ResetWorking() {
  // The full reset is needed once Assign has handed working_ to the assignment, which may have
  // written its detail. Otherwise the cheaper clearing below does the same job.
  if (workingDetailUsed_) {
    working_.Reset();
    workingDetailUsed_ = false;
    return;
  }
  working_.ClearFields();
  working_.primaryRange.Init();
  working_.secondaryRange.Init();
}

// Compares a record with the last one that was not itself a repeat. Suffix and both directionals
// must agree, and both records must be two-slot unless the street is cross-referenced. Then their
// first details must share the key word and the low 12 bits of the number.
bool ProcessStreetBinary::IsRepeatOfPrevious(const std::uint8_t* record) const {
  const std::uint8_t* before = previous_;
  if (before == nullptr || RecordSuffixCode(before) != RecordSuffixCode(record) ||
      RecordPreDirectional(before) != RecordPreDirectional(record) ||
      RecordPostDirectional(before) != RecordPostDirectional(record))
    return false;
  const bool bothTwoSlot =
      (WalkFlags(before) & kWalkTwoSlotRecord) != 0 && (WalkFlags(record) & kWalkTwoSlotRecord) != 0;
  if (!bothTwoSlot && input_.crossReferencedStreet == 0) return false;
  std::int32_t count = 0;
  const std::uint8_t* a = database_.GetDetailRecord(before, count);
  const std::uint8_t* b = database_.GetDetailRecord(record, count);
  // Ten bytes are required because DetailNumber reads up to byte 9.
  if (a == nullptr || b == nullptr || !database_.HoldsStreetData(a, 10) || !database_.HoldsStreetData(b, 10))
    return false;
  const std::uint32_t key = DetailKeyWord(a);
  // For a number of 0x012345 this keeps 0x345. A zero here or in the key word identifies nothing,
  // so two such records are not taken as repeats.
  const std::uint32_t low = DetailNumber(a) & 0xFFF;
  return key != 0 && key == DetailKeyWord(b) && low != 0 && low == (DetailNumber(b) & 0xFFF);
}

// Takes one record through the stages: grade, repeat test, grade gate, ranking, assignment, and
// keeping or failure handling. kNext moves on to the next record, kEndRecords ends the pass, and
// kReturn ends the match with status.
ProcessStreetBinary::RecordStep ProcessStreetBinary::WalkRecord(const std::uint8_t* record,
                                                                std::int32_t recordNumber, int pass,
                                                                std::int32_t& status) {
  if (TimeIsUp(status)) return RecordStep::kReturn;
  // The grade and the flags the record tests set come first; the rest of
  // the working candidate is reset and filled for a record past the gate.
  working_.grade = 0;
  working_.extraSuffix = working_.extraPredirectional = working_.suffixEquivalence = 0;
  workspace_.ChosenCandidate().detail.addOn = 0;
  bool stopped = false;
  GradeRecord(stopped, working_, pass, round_, record);
  // A stop with grade 0 ends the records at once. With a grade, this record is still worked
  // through, and stop_ ends the loop before the next one.
  if (stopped) {
    stop_ = passesStopped_ = true;
    if (working_.grade == 0) return RecordStep::kEndRecords;
  }
  if (IsRepeatOfPrevious(record)) return RecordStep::kNext;
  previous_ = record;
  if (exactRound_ && working_.grade != kLevelExact) return RecordStep::kNext;
  // The second test drops a record only when it is below both marks. With threshold 12, highest
  // level 16 and best grade 15, a grade of 15 goes on and 14 is dropped.
  if (working_.grade < threshold_ || (working_.grade < highestLevel_ && working_.grade < bestGraded_.grade))
    return RecordStep::kNext;
  FillWorking(record);
  // Once an exact grade has been seen, a record graded under 6 must reach the room result to be
  // accepted.
  strict_ = bestGraded_.grade == kLevelExact && working_.grade < 6;
  ResetWorkingDetail();
  StreetRecordCandidate& chosen = workspace_.ChosenCandidate();
  chosen.detail.deliveryPoint = -1;
  chosen.detail.roomDeliveryPoint = -1;
  chosen.detail.defaultFlag = 0;
  if (lookupOptions.Get(Option::kZipMove) != 0) working_.option25Bit = (WalkFlags(record) & kWalkOption25Flag) != 0;
  if (lookupOptions.Get(Option::kStreetMatchRules) != 0)
    working_.option26Bit = (WalkFlags(record) & kWalkTwoSlotRecord) != 0;
  // Cross-referenced streets take their own path and leave here before the ranking and the
  // examined marks.
  if (input_.crossReferencedStreet != 0) {
    working_.crossReferencedStreet = 1;
    WalkCrossReferenced(record);
    return RecordStep::kNext;
  }
  // Must come before the mark test below: a new best graded record clears the marks, which opens
  // earlier records to assignment again in a later pass.
  KeepBestGraded(record);
  NoteSuffixSix(record);
  // Marks last from pass to pass within a round, so a record already assigned is not assigned, and
  // counted, a second time.
  if (examinedMark_[static_cast<std::size_t>(recordNumber)] != 0) return RecordStep::kNext;
  if (!EntersExamined(recordNumber)) return RecordStep::kNext;
  if (outOfSpan_) {
    chosen = bestGraded_;
    if ((WalkFlags(record) & kWalkBaseRecord) != 0) chosen.resolvedThroughBase = 1;
    return RecordStep::kNext;
  }
  std::int32_t nameIndex = workspace_.streetIndex;
  bool skip = false;
  const std::int32_t result = AssignRecord(record, nameIndex);
  // In the exact round a record without the base flag that falls short of the room result is
  // passed over, leaving the earlier candidate alone. Its result is still noted in lastResult_,
  // which Run tests when it decides about the number text.
  if ((WalkFlags(record) & kWalkBaseRecord) == 0 && exactRound_ && result < kWalkRoomResult) skip = true;
  lastResult_ = result;
  if (skip) return RecordStep::kNext;
  const bool accepted = result >= 1 && (!strict_ || result >= kWalkRoomResult);
  if (!accepted) return HandleFailure(nameIndex, result, status);
  if (chosen.copyToSecondary == 1) RefreshSecondary();
  // With several street names in play, a lower grade is not enough to choose between them. An
  // exact record on the ZIP list ends the match; another exact record is entered without its
  // record data and rules out a further round, unless it is a base or two-slot record.
  if (AnyNameWeighedStrictly()) {
    if (working_.grade != kLevelExact) return RecordStep::kNext;
    if (working_.recordZipListed != 0) {
      status = EndWith105(nameIndex, record, false);
      return RecordStep::kReturn;
    }
    if (working_.notContinuationRecord == 0) return RecordStep::kNext;
    highestLevel_ = std::max(highestLevel_, working_.grade);
    if (working_.IsAfter(leading_)) {
      leading_ = working_;
      count_ = 0;
    }
    chosen.assignmentResult = result;
    workspace_.status = kBinaryLevel18Stands;
    noFurtherRound_ = true;
    working_.settledWith105 = 1;
    FillEntry(pool_.candidates[static_cast<std::size_t>(count_)], record, nullptr, nameIndex, false);
    ++count_;
    return RecordStep::kNext;
  }
  return KeepCandidate(record, nameIndex, result);
}

// Updates two leaders. bestGraded_ is copied before the ZIP listing and the continuation mark are
// worked out, bestEffort_ after them, so only the latter carries this record's values for those
// fields. Run resets bestEffort_ at each round but leaves bestGraded_ alone.
void ProcessStreetBinary::KeepBestGraded(const std::uint8_t* record) {
  if (working_.IsAfter(bestGraded_)) {
    bestGraded_ = working_;
    ClearExamined();
  }
  WorkOutZipListed(record);
  working_.notContinuationRecord = (WalkFlags(record) & (kWalkBaseRecord | kWalkTwoSlotRecord)) == 0 ? 1 : 0;
  if (working_.IsAfter(bestEffort_)) bestEffort_ = working_;
}

// Outside ZIP list mode any non-empty list marks the record as listed. In the mode, the first five
// characters must match an entry, and a base record also needs that entry's flag or a list of one.
// With two entries flagged 0 and 1, a base record matching the first stays unlisted and one
// matching the second is listed.
void ProcessStreetBinary::WorkOutZipListed(const std::uint8_t* record) {
  listedZipText_.clear();
  if (!zipListMode_) {
    working_.recordZipListed = workspace_.zipList.empty() ? 0 : 1;
    return;
  }
  const auto text = database_.GetRecordZipText(record, workspace_.zip);
  if (text.size() < kWalkZipDigits || lookupOptions.Get(Option::kSuffixAndUnitRules) == 0) return;
  const std::string zip(reinterpret_cast<const char*>(text.data()), kWalkZipDigits);
  for (const BinaryMatchWorkspace::ZipEntry& entry : workspace_.zipList) {
    if (entry.text.compare(0, kWalkZipDigits, zip) != 0) continue;
    if ((WalkFlags(record) & kWalkBaseRecord) == 0 || entry.flag != 0 || workspace_.zipList.size() == 1) {
      working_.recordZipListed = 1;
      working_.listFlag = entry.flag;
      listedZipText_ = entry.text;
      return;
    }
  }
}

// The record of suffix code 6 under the watch resets (named after the
// records that own them):
// - street-match workspace: unitRangeLow = -1, unitRangeHigh = -1,
//   unitRangeCount = 0, suffixSixSeen = 1;
// - binary-match workspace: unitWordPosition = -1, walkWord = 0.
void ProcessStreetBinary::NoteSuffixSix(const std::uint8_t* record) {
  if (streetWorkspace_.suffixSixWatch == 0 || working_.extraSuffix == 0 ||
      RecordSuffixCode(record) != kWalkUnitSuffixCode)
    return;
  streetWorkspace_.unitRangeLow = -1;
  streetWorkspace_.unitRangeHigh = -1;
  streetWorkspace_.unitRangeCount = 0;
  streetWorkspace_.suffixSixSeen = 1;
  workspace_.unitWordPosition = -1;
  workspace_.walkWord = 0;
}

// Besides records ranking at least with the leader, this admits a lower one when the leader
// carries the two-slot mark and the record does not, so an ordinary record can still be tried
// after a two-slot one. The mark and the list entry are made together, since ClearExamined finds
// the marks through the list.
bool ProcessStreetBinary::EntersExamined(std::int32_t recordNumber) {
  const bool enters = working_.RanksAtLeast(leading_) ||
                      (recordNumber >= 1 && leading_.option26Bit != 0 && working_.option26Bit == 0);
  if (enters && examinedMark_[static_cast<std::size_t>(recordNumber)] == 0) {
    examinedMark_[static_cast<std::size_t>(recordNumber)] = 1;
    examined_.push_back(recordNumber);
  }
  return enters;
}

void ProcessStreetBinary::ClearExamined() {
  for (const std::int32_t n : examined_) examinedMark_[static_cast<std::size_t>(n)] = 0;
  examined_.clear();
}

// The assignment receives the candidate count through index and may change it, so count_ is taken
// back afterwards and clamped: -1 becomes 0, and a value above kMostWalkedRecords becomes that
// limit.
std::int32_t ProcessStreetBinary::Assign(const std::uint8_t* record, StreetRecordCandidate* candidate) {
  std::int32_t index = count_;
  NumberFormCursor& cursor = cursors_[static_cast<std::size_t>(CursorGroupOf(record))];
  // Recorded before the call, so that the next ResetWorking does the full reset.
  if (candidate != nullptr) workingDetailUsed_ = true;
  const std::int32_t result =
      engine_.Zip4Assignment().AssignZip4(record, workingDetail_, input_, exactWanted_, &index, &cursor, candidate);
  count_ = std::clamp<std::int32_t>(index, 0, kMostWalkedRecords);
  return result;
}

// A record without the base flag is assigned directly. For a base-flagged one, its own details, if
// it has any, must succeed first, and their failure is returned without trying the base. The
// result that counts is then the base record's, or 0 when that record cannot be reached. nameIndex
// changes to the base street only on this second path.
std::int32_t ProcessStreetBinary::AssignRecord(const std::uint8_t* record, std::int32_t& nameIndex) {
  if ((WalkFlags(record) & kWalkBaseRecord) == 0) return Assign(record, nullptr);
  nameIndex = database_.GetBaseStreetIndex(record);
  if (DetailEntryCount(record) > 0) {
    const std::int32_t own = Assign(record, nullptr);
    if (own < 1) return own;
  }
  const std::uint8_t* base = database_.GetStreetRecord(record);
  if (base == nullptr || !database_.HoldsStreetData(base, kStreetRecordBytes)) return 0;
  const std::int32_t result = Assign(base, &working_);
  if (result >= 1) working_.resolvedThroughBase = 1;
  return result;
}

// Tells whether competing names call for the strict handling in WalkRecord. One name never does;
// with several, delivery point validation that accepts alternatives, or a record with the option
// 25 bit under the street match rules, lifts it.
bool ProcessStreetBinary::AnyNameWeighedStrictly() const {
  if (pool_.namesWeighed <= 1) return false;
  if (lookupOptions.Get(Option::kDpv) != 0 && engine_.lookupContext.acceptAlternatives != 0) return false;
  if (lookupOptions.Get(Option::kStreetMatchRules) != 0 && working_.option25Bit != 0) return false;
  return true;
}

std::string ProcessStreetBinary::NumberWithSuffix() const {
  // The length is bounded because a 16-character number fills the array with no terminator. "123"
  // with suffix "A" gives "123A".
  std::string text(input_.numberText.data(), strnlen(input_.numberText.data(), input_.numberText.size()));
  return text + input_.suffixText;
}

void ProcessStreetBinary::FillEntry(StreetRecordCandidate& entry, const std::uint8_t* record,
                                    const std::uint8_t* rangeRecord, std::int32_t nameIndex, bool withRecordData) {
  CopyCandidateToEntry(working_, workingDetail_, entry, workspace_, database_, 0);
  if (!withRecordData) return;
  const std::string number = NumberWithSuffix();
  if (lookupOptions.Get(Option::kInputAddOnRules) != 0 || lookupOptions.Get(Option::kCycleNRules) != 0)
    AddEntryRanges(nameIndex, rangeRecord != nullptr ? rangeRecord : record, entry, database_, number.c_str(), 0);
  // Reads the chosen candidate's assignmentResult, so callers must set that before filling an
  // entry. A negative name index takes the offset path, except for a two-slot record standing at
  // the default room result.
  if (nameIndex >= 0 || (working_.option26Bit != 0 && workspace_.ChosenCandidate().assignmentResult ==
                                                          kWalkDefaultRoomResult)) {
    SetEntryRecord(record, number.c_str(), entry, database_);
  } else {
    SetEntryRecordOffset(entry, database_, number.c_str(), input_.suffixToken != 0);
  }
  SetEntryZipText(zipListMode_, entry, listedZipText_.empty() ? nullptr : listedZipText_.c_str(), workspace_.zip,
                  record, database_, workspace_);
}

void ProcessStreetBinary::RefreshSecondary() {
  if (workspace_.ChosenCandidate().copyToSecondary != 1) return;
  StreetRecordCandidate& secondary = workspace_.SecondaryCandidate();
  secondary = working_;
  // The assignment's add-on and delivery points are in workingDetail_, not in working_, so the
  // copy above does not bring them along.
  secondary.detail.addOn = workingDetail_.addOn;
  secondary.detail.deliveryPoint = workingDetail_.deliveryPoint;
  secondary.detail.roomDeliveryPoint = workingDetail_.roomDeliveryPoint;
  secondary.detail.addOnLow = workingDetail_.addOnLow;
  secondary.detail.addOnHigh = workingDetail_.addOnHigh;
}

// Stores an accepted record. A record that ranks after the leader takes the lead and empties the
// pool, and one that does not is added beside the entries already there.
ProcessStreetBinary::RecordStep ProcessStreetBinary::KeepCandidate(const std::uint8_t* record,
                                                                   std::int32_t nameIndex, std::int32_t result) {
  StreetRecordCandidate& chosen = workspace_.ChosenCandidate();
  highestLevel_ = std::max(highestLevel_, working_.grade);
  if ((WalkFlags(record) & kWalkTwoSlotRecord) != 0 && working_.IsAfter(leading_)) {
    if (count_ == 0) {
      leading_ = working_;
      // The first two-slot candidate is held to one of two results: 49 stays 49, and anything
      // else, say 20, becomes 34. This also drops the stop bit, so such a record does not end the
      // walk below.
      result = result == kWalkRoomResult ? kWalkRoomResult : kWalkDefaultRoomResult;
      chosen.assignmentResult = result;
      workspace_.assignmentTaken = 1;
      working_.option26Bit = 1;
    } else if (count_ == 1) {
      leading_ = working_;
      chosen.assignmentResult = result;
      // With one candidate already kept, the two-slot record takes the lead and its result but
      // gets no entry of its own, and the pass ends.
      return RecordStep::kEndRecords;
    }
  }
  if (working_.IsAfter(leading_) || (exactRound_ && result == kWalkRoomResult)) {
    leading_ = working_;
    count_ = 0;
  }
  chosen.assignmentResult = result;
  FillEntry(pool_.candidates[static_cast<std::size_t>(count_)], record, nullptr, nameIndex, true);
  RefreshSecondary();
  ++count_;
  if ((result & kWalkStopBit) != 0) {
    stop_ = true;
    return RecordStep::kEndRecords;
  }
  return RecordStep::kNext;
}

// Decides what a record without an accepted assignment still means for the match. It may take the
// lead, end the match, block further rounds or be remembered as the best effort; it adds no pool
// entry unless EndWith105 fills the first one.
ProcessStreetBinary::RecordStep ProcessStreetBinary::HandleFailure(std::int32_t nameIndex, std::int32_t result,
                                                                   std::int32_t& status) {
  StreetRecordCandidate& chosen = workspace_.ChosenCandidate();
  RefreshSecondary();
  const std::uint8_t* record = working_.primaryRange.recordPointer;
  if (count_ == 1 && record != nullptr && (WalkFlags(record) & kWalkTwoSlotRecord) != 0 &&
      working_.IsAfter(leading_)) {
    leading_ = working_;
    chosen.assignmentResult = result;
    return RecordStep::kNext;
  }
  if (pool_.namesWeighed > 1 && working_.grade == kLevelExact) {
    if (working_.recordZipListed != 0) {
      status = EndWith105(nameIndex, record, true);
      return RecordStep::kReturn;
    }
    if (working_.notContinuationRecord != 0) {
      workspace_.status = kBinaryLevel18Stands;
      noFurtherRound_ = true;
      return RecordStep::kNext;
    }
  }
  if (workspace_.status == kBinaryAssignmentFailed) {
    status = kBinaryAssignmentFailed;
    return RecordStep::kReturn;
  }
  // An exact, listed, ordinary record settles the street although its number found no assignment.
  // It is kept as the best effort and the walk goes on.
  if (working_.grade == kLevelExact && working_.recordZipListed != 0 && working_.notContinuationRecord != 0) {
    workspace_.status = kBinaryNoCandidate;
    workspace_.BestEffortCandidate() = working_;
    workspace_.level18Settled = 1;
  }
  return RecordStep::kNext;
}

// Ends the match when several names stand at exact grade. If a secondary candidate exists, the
// record goes through pool entry 0 to become the chosen one, with its grade and result cleared
// first so that the entry carries none. After a failed assignment the delivery points are copied
// back to the secondary candidate.
std::int32_t ProcessStreetBinary::EndWith105(std::int32_t nameIndex, const std::uint8_t* record, bool failed) {
  StreetRecordCandidate& chosen = workspace_.ChosenCandidate();
  if (workspace_.SecondaryCandidate().grade != 0) {
    chosen.assignmentResult = 0;
    working_.grade = 0;
    FillEntry(pool_.candidates[0], record, nullptr, nameIndex, true);
    TakePoolEntry(0);
    if (failed) {
      workspace_.SecondaryCandidate().detail.deliveryPoint = workspace_.ChosenCandidate().detail.deliveryPoint;
      workspace_.SecondaryCandidate().detail.roomDeliveryPoint =
          workspace_.ChosenCandidate().detail.roomDeliveryPoint;
    }
  }
  workspace_.BestEffortCandidate() = working_;
  return workspace_.SetStatus(kBinaryLevel18Stands);
}

// Handles a record of a cross-referenced street, where the pool keeps the entries sharing the best
// assignment result. It does its own ranking by that result instead of going through
// KeepCandidate.
void ProcessStreetBinary::WalkCrossReferenced(const std::uint8_t* record) {
  if (working_.IsAfter(bestEffort_)) bestEffort_ = working_;
  if (count_ < kMostWalkedRecords) pool_.candidates[static_cast<std::size_t>(count_)].secondaryRange.number = -1;
  const std::uint8_t* base = database_.GetStreetRecord(record);
  std::string text;
  text.reserve(kWalkCrossReferenceText);
  const std::int32_t taken =
      engine_.Zip4Assignment().ResolveCrossReferencedRecord(record, workspace_.zip, text, workingDetail_, input_);
  // A nonzero return means the record yields no entry. If the detail is a default one, the entries
  // gathered so far are dropped as well.
  if (taken != 0) {
    if (workingDetail_.defaultFlag != 0) {
      streetWorkspace_.crossReferenceCount = 0;
      count_ = 0;
    }
    workspace_.status = kBinaryNoCandidate;
    return;
  }
  WorkOutZipListed(record);
  StreetRecordCandidate& first = pool_.candidates[0];
  // A record equal to the first entry restarts the count and is written over it, which avoids two
  // entries for the same thing.
  if (count_ > 0 && IsSameAsFirstEntry(record, workspace_.zip, workingDetail_, first, workspace_)) count_ = 0;
  const StreetRecordCandidate& chosen = workspace_.ChosenCandidate();
  const std::int32_t nameIndex = database_.GetBaseStreetIndex(record);
  // With a first entry of 34, a new 20 is ignored, a new 34 is added after it, and a new 49 falls
  // through to replace the first entry and set the count back to 1.
  if (count_ > 0 && first.assignmentResult >= chosen.assignmentResult) {
    if (first.assignmentResult != chosen.assignmentResult || count_ >= kMostWalkedRecords) return;
    workspace_.ChosenCandidate().copyToSecondary = 0;
    FillEntry(pool_.candidates[static_cast<std::size_t>(count_)], record, base, nameIndex, true);
    ++count_;
    return;
  }
  FillEntry(first, record, base, nameIndex, true);
  RefreshSecondary();
  count_ = 1;
}
