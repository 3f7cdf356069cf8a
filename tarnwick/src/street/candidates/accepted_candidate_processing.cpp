// The accepted street-name candidates in order: each one looked up in the
// directory with the profile of its street, its house number read for the
// street's record types, checked against them and matched by the binary
// street match over each reading; what the match found is recorded in the
// candidate, and the outcome decides whether the next one follows.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "database/open/ams_database.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "result/inquiry/address_record.h"
#include "street/assignment/street_selection.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/process_street_binary.h"
#include "street/binary/street_candidate_pool.h"
#include "street/binary/street_profile_scan.h"
#include "street/binary/street_record_facts.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/accepted_candidate_run.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/directory_name_text.h"
#include "street/search/street_name_evaluation.h"

namespace {

constexpr std::int32_t kAcceptedNoStreetData = -1;
constexpr std::int32_t kAcceptedPoolOutOfRoom = -3;
constexpr std::int32_t kAcceptedLevel18 = 18;
constexpr std::int32_t kAcceptedLevel12 = 12;
constexpr std::int32_t kAcceptedLowLevels = 11;
constexpr std::int32_t kAcceptedRememberedMargin = 21;
constexpr std::int32_t kAcceptedAmbiguous = 124;
constexpr std::int32_t kAcceptedFoundNothing = 104;
constexpr std::int32_t kAcceptedStatusCodes = 100;
constexpr std::int32_t kAcceptedAmbiguityCount = 33;
constexpr std::int32_t kAcceptedWeakPenalty = 11;
constexpr std::int32_t kAcceptedWeakestPenalty = 24;
constexpr std::int32_t kAcceptedWeakestAreaPenalty = 14;
// Tested on an answer code, whereas kAcceptedExactFlag, with the same value, is tested on the
// flags of a directory match; the two words are unrelated.
constexpr std::int32_t kAcceptedConfirmedBit = 0x80;
// Tested as a whole: code 57 (0x39) holds all four bits, while 49 (0x31) and 33 (0x21) lack 0x08
// and do not pass.
constexpr std::int32_t kAcceptedRecordBits = 0x39;
constexpr std::int32_t kAcceptedUnitRecord = 49;
constexpr std::int32_t kAcceptedStreetRecord = 33;
constexpr std::int32_t kAcceptedExactFlag = 0x80;
constexpr int kAcceptedUnreadableClass = 14;
constexpr std::uint32_t kAcceptedHighestAddOn = 9999;

// Notes the candidate index in the street-name entry's chosen list at the
// processed count.
void NoteChosenCandidate(StreetNameCandidate& name, std::int32_t processed, std::int32_t index) {
  // A negative count would turn into a huge index, so it is taken as slot 0.
  const auto at = static_cast<std::size_t>(std::max(processed, 0));
  // The list grows just far enough: with one entry and a count of 2 it gets three slots, and the
  // skipped slot 1 reads 0.
  if (name.chosenList.size() <= at) name.chosenList.resize(at + 1, 0);
  name.chosenList[at] = index;
}

// The line's range block into the workspace: its flag word, and with the
// flag set its value word and its entries (only those the line holds
// whole).
void CopyLineRangeBlock(const AFBUF& afbuf, BinaryMatchWorkspace& binary) {
  binary.rangeFlag = afbuf.range_flag;
  // With the flag clear, the value, count and entries keep what an earlier line left, so they mean
  // something only while rangeFlag is set.
  if (binary.rangeFlag == 0) return;
  binary.rangeValue = afbuf.range_value;
  // An entry is four values: ten values hold two whole entries, so a stated count of 3 becomes 2,
  // and a negative one 0.
  const std::int32_t held = static_cast<std::int32_t>(afbuf.range_entries.size() / 4);
  binary.rangeCount = std::clamp(afbuf.range_count, 0, held);
  binary.rangeEntries.assign(afbuf.range_entries.begin(), afbuf.range_entries.begin() + 4 * binary.rangeCount);
}

}  // namespace

// Runs the candidates, then turns the run's outcome into the two summaries. When the run has to
// end at once, its code is returned and neither summary is filled here.
int ZIP5::MatchAcceptedCandidates(StreetNameEvaluation& ev, StreetSearchInput& input, StreetMatchSummary& summary,
                                  StreetMatchSummary& chosen) {
  AcceptedCandidateRun& run = *acceptedRun_;
  run.Restart();
  if (ProcessAcceptedCandidates(ev, input, run)) return run.code;
  BinaryMatchWorkspace& binary = *binaryWorkspace_;
  // Copied once the loop is over, because each walk may leave another alternate in the workspace.
  run.outcome.alternateRecord = StreetRecordFacts(binary.SecondaryCandidate());
  const int result = FinishStreetMatchSummaries(ev, run.outcome, summary, chosen);
  // Comes after the summaries; they read the copy in the outcome, which keeps its grade when the
  // workspace's alternate loses it.
  if (streetWorkspace_->processedCount == 0) binary.SecondaryCandidate().grade = 0;
  return result;
}

// Returns true when the whole match must end with run.code (time-out, pool out of room, or the
// finishing step says so). False covers both the natural end of the list and an early stop, after
// which the summaries are still made.
bool ZIP5::ProcessAcceptedCandidates(StreetNameEvaluation& ev, StreetSearchInput& input, AcceptedCandidateRun& run) {
  StreetMatchWorkspace& ws = *streetWorkspace_;
  run.j = static_cast<int>(ws.orderList.size());
  for (run.pos = 0; run.pos < run.j; ++run.pos) {
    const std::int32_t index = ws.orderList[static_cast<std::size_t>(run.pos)];
    ZipCandidate& z = ws.zipCandidates[static_cast<std::size_t>(index)];
    // A remembered candidate brings its record and detail along, so it passes over the screening,
    // the lookup and the walk.
    if (z.remembered != 0) {
      if (TakeRememberedCandidate(ev, run, index)) return false;
      continue;
    }
    // The screening weighs the candidate against the grade of the last one processed; 0 stands for
    // none yet.
    const int last = run.outcome.lastProcessed;
    const int lastStatus = last >= 0 ? ws.zipCandidates[static_cast<std::size_t>(last)].bestRecord.grade : 0;
    z.matchDetail.weakerAlternative = 0;
    const CandidateScreen screen = ScreenAcceptedCandidate(ev, run.pos, run.previousShortened, input, lastStatus, run.copy);
    if (screen == CandidateScreen::kNext) continue;
    // Asked before the stop verdict, so a time-out wins over it and returns its code; a candidate
    // screened out with kNext does not reach this test.
    if (AcceptedCandidateTimedOut(run.code)) return true;
    if (screen == CandidateScreen::kStop) return false;
    run.spanStart = run.copy.start;
    run.spanLength = run.copy.firstMatch.length;
    // A failed lookup still goes to the finishing step with run.result, while a failed preparation
    // or a record type verdict other than kGoOn goes past it.
    if (LookUpCandidateStreet(z, input, run)) {
      if (!PrepareRecordInputs(z, input, run)) continue;
      const RecordTypeVerdict verdict = RecordTypeGate(z, input, run);
      if (verdict == RecordTypeVerdict::kStop) return false;
      // Together with the loop's own step this moves two places: from position 2 to position 4.
      if (verdict == RecordTypeVerdict::kPassOverNext) ++run.pos;
      if (verdict != RecordTypeVerdict::kGoOn) continue;
      if (MatchRecordInputs(ev, z, index, run) == RecordInputsEnd::kReturn) return true;
    }
    if (FinishAcceptedCandidate(run.result, *ev.e, run.code)) return true;
  }
  return false;
}

// Takes over a candidate whose answer was found earlier, without a new walk. It either becomes
// just the chosen index or is entered among the processed ones; true tells the caller to stop.
bool ZIP5::TakeRememberedCandidate(const StreetNameEvaluation& ev, AcceptedCandidateRun& run, std::int32_t index) {
  StreetMatchWorkspace& ws = *streetWorkspace_;
  StreetNameCandidate& e = *ev.e;
  StreetMatchOutcome& outcome = run.outcome;
  ZipCandidate& z = ws.zipCandidates[static_cast<std::size_t>(index)];
  const DirectoryMatch& m = z.searchEntry;
  if (run.pos == 0) run.rememberedFirst = true;
  z.matchDetail = ws.remembered.detail;
  const ZipCandidate* best =
      outcome.bestCandidate >= 0 ? &ws.zipCandidates[static_cast<std::size_t>(outcome.bestCandidate)] : nullptr;
  // Needs a strictly higher grade, so among equals the earlier candidate stays best.
  if (best == nullptr || z.bestRecord.grade > best->bestRecord.grade) outcome.bestCandidate = index;
  // Set without a comparison, unlike in TakeCandidateAnswer, where a record has to rank above the
  // leading one.
  outcome.leadingRecord = StreetRecordFacts(z.bestRecord);
  ws.bestLength = MatchLength(m);
  ws.bestExact = MatchIsExact(m) ? 1 : 0;
  const int percent = m.callerValue;
  // A low-graded candidate (11 or less) that scores well enough is only noted as chosen and not
  // counted as processed. With a first match of 100 percent, 79 is still near enough (79 + 21 =
  // 100) and 78 is not.
  if (percent + kAcceptedRememberedMargin >= e.firstMatch.percent && percent >= StreetScoreThreshold(MatchLength(m)) &&
      z.bestRecord.grade <= kAcceptedLowLevels && index != 0) {
    run.chosenIndex = index;
    return false;
  }
  // The slot is the count before its increment, so the list and the processed count stay in step.
  NoteChosenCandidate(e, ws.processedCount, index);
  outcome.lastProcessed = index;
  outcome.processed.push_back(index);
  ++ws.processedCount;
  e.entryResult = ws.remembered.resultCode;
  return ws.severalZips == 0 && z.bestRecord.grade > kAcceptedLowLevels && run.pos + 1 >= run.j;
}

// Points the workspace at the candidate's street and scans its records into the profile and the
// pool. True means the scan left result code 0 and the number can be matched; on false the caller
// finishes the candidate with run.result.
bool ZIP5::LookUpCandidateStreet(ZipCandidate& z, StreetSearchInput& input, AcceptedCandidateRun& run) {
  BinaryMatchWorkspace& binary = *binaryWorkspace_;
  std::int32_t streetId = MatchStreetId(z.searchEntry);
  const std::int32_t zip = MatchZip(z.searchEntry);
  // A candidate without a street is finished with the previous result.
  if (streetId < 0) return false;
  if (database_->SelectZipStreetHeader(zip) == nullptr) {
    run.result = kAcceptedNoStreetData;
    return false;
  }
  // Cleared first, so that a redirection from an earlier lookup does not cling to a street that
  // has none.
  z.redirectFlag = 0;
  std::int32_t redirected = 0;
  if (database_->GetRedirectedStreet(streetId, redirected)) {
    z.redirectFlag = 1;
    // The old number is saved before it is overwritten, because TakeCandidateAnswer later hands it
    // to the workspace. One redirection is followed, not a chain.
    z.previousStreetId = streetId;
    streetId = redirected;
    z.searchEntry.groupNumber = redirected;
  }
  binary.zip = zip;
  binary.streetIndex = streetId;
  // The pool is shared by all candidates, so the previous street's entries must go before the scan
  // starts.
  candidatePool_->Clear();
  StreetProfileScan scan;
  scan.Init(input, *database_, *candidatePool_, binary.resultCode);
  scan.Run(zip, streetId);
  input.directionalPrefix = static_cast<std::uint8_t>(z.fillOptions[3] != 0 ? 1 : 0);
  // Reset even when the scan fails: the finishing step then sees 0, whereas a ZIP without street
  // data gives it -1.
  run.result = 0;
  return binary.resultCode == 0;
}

// Reads the house number for this candidate's street and brings the matcher's choices up to date
// with it. False drops the candidate without finishing it.
bool ZIP5::PrepareRecordInputs(ZipCandidate& z, StreetSearchInput& input, AcceptedCandidateRun& run) {
  StreetMatchWorkspace& ws = *streetWorkspace_;
  StreetCandidateMatcher& matcher = CandidateMatcher();
  const std::int32_t length = MatchLength(z.searchEntry);
  const std::int32_t exact = z.searchEntry.flags & kAcceptedExactFlag;
  run.compared = false;
  run.rebuilt = false;
  // The first candidate to be looked up, also when a remembered one stood before it, has no
  // predecessor to compare with and gets the full preparation.
  if (run.pos == 0 || (run.pos == 1 && run.rememberedFirst)) {
    std::uint8_t crossReferenced = 0;
    std::uint8_t rejected = 0;
    PrepareFirstCandidate(input, run.copy, z, crossReferenced, rejected);
    run.rejection = rejected != 0;
    run.compared = true;
  } else {
    // Compares with the length the previous candidate left, so it must come before bestLength is
    // overwritten. With another length the flags are not asked and count as unchanged.
    run.flagsChanged = length == ws.bestLength && Zip4Assignment().RecordTypeFlagsChanged(input) != 0;
    // Whether the evaluations below empty the matcher's choices (the
    // number forms hand it the number's span alone): the choices are then
    // compared again, so that a unit after the street keeps its choice.
    const std::uint32_t clearsBefore = matcher.clearCount;
    ws.bestLength = length;
    if (input.formCount > 1) {
      z.processingMark = 1;
      const StreetRecordCandidate& alternate = binaryWorkspace_->SecondaryCandidate();
      // With an ambiguous alternate at level 18, a last word of 34 or more in the pool header
      // gives the candidate up; 33 does not.
      if (alternate.grade == kAcceptedLevel18 && alternate.detail.ambiguous != 0 &&
          static_cast<std::int32_t>(candidatePool_->header.lastWord) > kAcceptedAmbiguityCount) {
        return false;
      }
      // The forms are read again for this candidate's street: handing the
      // matcher its span alone empties them, and the walk would then find
      // no record for the number.
      ReadNumberFormsForCandidate(z, run.copy, input);
    } else {
      if (z.processingMark != 0 && input.matcherDone != 0) matcher.ClearCandidates();
      EvaluateRecordTypes(z, run.copy, input);
      Zip4Assignment().SaveRecordTypeFlags(input);
      if (z.processingMark != 0 && input.matcherDone == 0) {
        matcher.ClearCandidates();
        matcher.CompareCandidates(ws.wordGroup, run.spanStart, run.spanLength);
        // Keeps the block below from clearing and comparing the same span a second time.
        run.compared = true;
      }
      z.processingMark = 0;
    }
    run.rebuilt = matcher.clearCount != clearsBefore;
  }
  // A negative value means that no candidate has been prepared yet, so there is nothing to have
  // changed from.
  const bool matcherChanged = run.lastMatcherDone >= 0 && run.lastMatcherDone != input.matcherDone;
  if (matcherChanged || run.flagsChanged || run.rebuilt) {
    if (!run.compared) {
      matcher.ClearCandidates();
      matcher.CompareCandidates(ws.wordGroup, run.spanStart, run.spanLength);
    }
    // Must follow the comparison, so that the drop acts on the fresh choices; the rejection is
    // then judged on what remains. If nothing changed, the earlier rejection stands.
    matcher.DropChoicesInSpan(run.copy.start, length);
    run.rejection = ChoiceRejects(exact, input, length);
  }
  run.lastMatcherDone = input.matcherDone;
  // Into the input the previous candidate left, which keeps its room.
  run.recordInputs.assign(1, input);
  return true;
}

// Walks the street for each reading and sorts the result: an answer good enough goes into the
// candidate, otherwise the pool's entries are taken. Failures are kept in run.pending, so that a
// much weaker later candidate cannot replace them with its success. kReturn ends the whole match,
// kFinish just this candidate.
RecordInputsEnd ZIP5::MatchRecordInputs(StreetNameEvaluation& ev, ZipCandidate& z, std::int32_t index,
                                        AcceptedCandidateRun& run) {
  StreetMatchWorkspace& ws = *streetWorkspace_;
  BinaryMatchWorkspace& binary = *binaryWorkspace_;
  StreetMatchOutcome& outcome = run.outcome;
  StreetNameCandidate& e = *ev.e;
  const DirectoryMatch& m = z.searchEntry;
  const std::int32_t length = MatchLength(m);
  const std::int32_t percent = m.callerValue;
  const std::int32_t penalty = MatchPenalty(m);
  const bool area = afbuf_->area_flag != 0;
  binary.rangeWord = 0;
  // The line's range is used when the candidate stands alone; among several it is not copied.
  if (run.j == 1) CopyLineRangeBlock(*afbuf_, binary);
  CopySecondaryNumberList(binary, *afbuf_);
  binary.ReferenceCandidate().grade = z.level;
  binary.ChosenCandidate().Reset();
  binary.ClearFirmMode();
  run.recordLevel = AcceptedCandidateRun::kNoRecordLevel;
  const bool cityZipEntry = afbuf_->zip_present != 0 && afbuf_->city_only == 0 && afbuf_->city_found != 0;
  const bool widened = (ev.orderingMark && z.onFile == 0) || ws.secondPass != 0 ||
                       (ws.severalZips == 1 && afbuf_->zip_present != 0 && afbuf_->city_only != 0 && !MatchIsExact(m));
  // Two cases raise the reference grade to 18: a widened search although the line has its own city
  // and ZIP, and an earlier hit at level 18 that is at least as long as this match.
  if ((widened && cityZipEntry) || (ev.earlierHit == 1 && ev.databaseFlag == 0 && ev.earlierLength >= length &&
                                    ev.earlierLevel == kAcceptedLevel18)) {
    binary.ReferenceCandidate().grade = kAcceptedLevel18;
  }
  const WordAlternative& a = *run.copy.word;
  const WordAlternative& before = WordBeside(a, -1);
  ws.currentMatchedLength = length;
  ws.currentExactFlag = m.flags & kAcceptedExactFlag;
  for (StreetSearchInput& r : run.recordInputs) {
    { ProcessStreetBinary walk(*this, r, binary, *candidatePool_, *database_); }
    // The return value is not needed: success shows as result code 0 in the workspace.
    AssignCurrentStreetAfterWalk(r);
    // In a marked copy, a second word after a kind 0 word of two or more characters counts only if
    // the alternate reached level 18; otherwise the reading is passed over.
    if (run.copy.marked != 0 && a.index == 1 && before.kind == 0 && before.length >= 2 &&
        binary.SecondaryCandidate().grade != kAcceptedLevel18) {
      continue;
    }
    // A reference into the chosen candidate: restoring the pending count word below changes the
    // record itself. It is bound after the assignment above, which may have replaced that record's
    // contents.
    std::int32_t& countWord = binary.ChosenCandidate().assignmentResult;
    if (binary.status == 0) {
      if (binary.resultCode > kAcceptedStatusCodes && outcome.bestPercent == 0) {
        run.pending = {percent, binary.resultCode, countWord, length, 0};
        outcome.bestPercent = percent;
      } else if (binary.resultCode == 0 && outcome.bestPercent > 0 && penalty > kAcceptedWeakPenalty &&
                 percent + 2 < outcome.bestPercent) {
        // At the second position with nothing processed, a moderate penalty lets the success
        // stand, marked as the weaker alternative. Otherwise the earlier failure is put back.
        if (run.pos == 1 && ws.processedCount == 0 &&
            penalty <= (area ? kAcceptedWeakestAreaPenalty : kAcceptedWeakestPenalty)) {
          z.matchDetail.weakerAlternative = 1;
        } else {
          ws.bestLength = run.pending.length;
          binary.status = run.pending.status;
          // The pending code is non-zero wherever this method stores it, so the answer code below
          // becomes 0 and the success is not taken.
          binary.resultCode = run.pending.resultCode;
          countWord = run.pending.countWord;
        }
      }
    }
    run.result = 0;
    // Strictly greater, so of two failures with equal percent the first is kept. A failure just
    // restored does not enter again, as its percent lies below the best.
    if (binary.status != 0 && binary.resultCode != 0 && outcome.bestPercent < percent) {
      outcome.bestPercent = percent;
      outcome.bestLength = length;
      run.pending = {percent, binary.resultCode, countWord, length, binary.status};
      outcome.bestRecord = StreetRecordFacts(binary.ChosenCandidate());
    }
    if (afbuf_->city_only != 0 && penalty > kAcceptedWeakPenalty && !area) z.matchDetail.weakerAlternative = 1;
    // The count word is an answer code only with result code 0; a code of 0 leads on to the pool
    // entries.
    std::int32_t code = run.result != 0 || binary.resultCode != 0 ? 0 : countWord;
    // The entry's first match rises to the best percent met, in the name and in the working copy
    // alike, and the span takes that match's length.
    if (e.firstMatch.percent < percent) {
      e.firstMatch.percent = run.copy.firstMatch.percent = percent;
      e.firstMatch.length = run.copy.firstMatch.length = length;
      run.spanLength = length;
    }
    EvaluateRecordResult(r, binary, code, run.recordLevel, MatchZip(m));
    const StreetRecordCandidate& current = binary.ChosenCandidate();
    const int last = outcome.lastProcessed;
    // If the last processed candidate is also the chosen one and its record does not rank before
    // the current one, it is not displaced.
    const bool lastKept = last >= 0 && last == run.chosenIndex &&
                          !ws.zipCandidates[static_cast<std::size_t>(last)].bestRecord.IsBefore(current);
    if (code > 0 && run.result == 0 && current.RanksAtLeast(ws.keptBest) && !lastKept) {
      TakeCandidateAnswer(e, z, index, code, r, run);
      // Going on needs bit 0x80 clear. With one ZIP it also needs a grade below 12 or further
      // candidates, and not all bits of 0x39: code 49 goes on while candidates remain, code 57
      // ends here.
      const bool goOn = (code & kAcceptedConfirmedBit) == 0 &&
                        (ws.severalZips == 1 || ((z.bestRecord.grade < kAcceptedLevel12 || run.pos + 1 < run.j) &&
                                                 (code & kAcceptedRecordBits) != kAcceptedRecordBits));
      // The answer just taken is already counted. From the second one on, an unreadable position
      // in the word's span ends the candidate. Going on means the next reading, not the next
      // candidate.
      if (goOn && (ws.processedCount < 2 ||
                   CountPositionsOfClass(run.spanStart, a.length, kAcceptedUnreadableClass) == 0)) {
        continue;
      }
      return RecordInputsEnd::kFinish;
    }
    // Remembers where the pool's additions begin, so that the marking leaves earlier processed
    // candidates alone.
    const std::size_t before = outcome.processed.size();
    const std::int32_t pooled = TakePoolEntries(e, index, r, run.copies, outcome);
    MarkPooledCandidates(z, before, run);
    if (pooled == kAcceptedPoolOutOfRoom) {
      run.code = kAcceptedPoolOutOfRoom;
      return RecordInputsEnd::kReturn;
    }
    if (pooled == kPoolEndOfRecords) return RecordInputsEnd::kFinish;
    StreetRecordCandidate& alternate = binary.SecondaryCandidate();
    // The alternate is copied before the reset below can empty it.
    if (alternate.IsAfter(ws.keptBest) && binary.resultCode == kAcceptedAmbiguous && !ev.neighbourWordMark) {
      ws.keptBest = alternate;
    }
    if (alternate.IsExactWithLevelBytes() && ws.severalZips == 0 && !ev.neighbourWordMark &&
        binary.status != kAcceptedFoundNothing) {
      binary.resetWord = 1;
      alternate.Reset();
    }
  }
  return RecordInputsEnd::kFinish;
}

// Second try for a street whose walk found no record: puts the street as a whole to the ZIP+4
// assignment. On success the chosen record holds the answer and the result code is 0; on failure
// the state saved here is put back and false returned.
bool ZIP5::AssignCurrentStreetAfterWalk(StreetSearchInput& input) {
  BinaryMatchWorkspace& binary = *binaryWorkspace_;
  if (lookupContext.currentResult == nullptr) return false;
  if (binary.resultCode != kBinaryNoCandidate && binary.resultCode != kBinaryOutsideSpan) return false;
  // The assignment works directly on the input, the chosen record, the status and the lookup
  // result, so they are saved before the first of its calls.
  const StreetSearchInput walked = input;
  const StreetRecordCandidate chosen = binary.ChosenCandidate();
  const std::int32_t status = binary.status;
  const std::uint8_t streetDefault = lookupContext.currentResult->streetDefault;
  // The length is enough to undo additions at the end of the list; the records themselves need no
  // copy.
  const std::size_t rangeRecordCount = lookupContext.rangeRecords ? lookupContext.rangeRecords->size() : 0;
  // Cleared so that a non-zero value further down can only have been set during this attempt.
  lookupContext.currentResult->streetDefault = 0;
  binary.ChosenCandidate().Reset();
  // The walk has put every record of the street to the assignment under
  // its grading; what the street adds as a whole is its header's default,
  // and to an address without a house number the add-on of its one detail
  // record (or of its header).
  const bool numberless = !HasHouseNumber(input);
  // The order matters: the record is selected, the header checked, and only then the add-on
  // assigned, each step running if the one before succeeded. An address without a house number
  // needs neither the header check nor the street default.
  if (Zip4Assignment().SelectStreetRecord(input) == 0 &&
      (numberless || Zip4Assignment().CurrentStreetOpensWithHeader()) &&
      Zip4Assignment().AssignZip4ForCurrentStreet(input) == 0 &&
      (numberless || lookupContext.currentResult->streetDefault != 0)) {
    const StreetRecordCandidate& assigned = binary.ChosenCandidate();
    // An add-on of 0 or 10000 is refused even if the assignment reported success; 1 and 9999 are
    // the ends of the accepted range.
    if (assigned.assignmentResult > 0 && assigned.detail.addOn >= 1 && assigned.detail.addOn <= kAcceptedHighestAddOn) {
      binary.resultCode = 0;
      return true;
    }
  }
  input = walked;
  binary.ChosenCandidate() = chosen;
  binary.status = status;
  lookupContext.currentResult->streetDefault = streetDefault;
  std::shared_ptr<vqm::AddressRecordList>& rangeList = lookupContext.rangeRecords;
  // Cuts off what the attempt appended: five records before and seven after go back to five. A
  // list created during the attempt is emptied, since the saved length is then 0.
  if (rangeList && rangeList->size() > rangeRecordCount) rangeList->resize(rangeRecordCount);
  return false;
}

// Carries the walk's processing mark to the candidates from position first on, and confirms the
// suffix of those at level 12 whose primary range begins with a byte that fits the word.
void ZIP5::MarkPooledCandidates(const ZipCandidate& z, std::size_t first, AcceptedCandidateRun& run) {
  const WordAlternative& a = *run.copy.word;
  for (std::size_t i = first; i < run.outcome.processed.size(); ++i) {
    ZipCandidate& c = streetWorkspace_->zipCandidates[static_cast<std::size_t>(run.outcome.processed[i])];
    c.matchDetail.processingMark = z.processingMark;
    if (c.bestRecord.grade == kAcceptedLevel12 &&
        RecordConfirmsSuffix(a, static_cast<int>(c.bestRecord.primaryRange.firstByte))) {
      c.matchDetail.suffixConfirmed = 1;
    }
  }
}

// Enters the workspace's chosen record as the candidate's answer and brings the best candidate,
// the leading record and the processed list up to date. The caller has checked that the code is
// positive and the record ranks high enough.
void ZIP5::TakeCandidateAnswer(StreetNameCandidate& name, ZipCandidate& z, std::int32_t index, std::int32_t code,
                               StreetSearchInput& r, AcceptedCandidateRun& run) {
  StreetMatchWorkspace& ws = *streetWorkspace_;
  BinaryMatchWorkspace& binary = *binaryWorkspace_;
  StreetMatchOutcome& outcome = run.outcome;
  const StreetRecordCandidate& current = binary.ChosenCandidate();
  z.recordCode = static_cast<std::int8_t>(code);
  // Derived from the full code, because recordCode holds just eight signed bits.
  z.matchFlags = MatchFlagsOfCode(code);
  TakeSpanEntry(name, z);
  z.addOn = static_cast<std::int32_t>(current.detail.addOn);
  z.bestRecord = current;
  if (z.redirectFlag != 0) {
    binary.redirectByte = 1;
    binary.previousStreetId = z.previousStreetId;
  }
  // Read, like the confirmation below, before the calls that receive the candidate and fill its
  // detail; both are written back afterwards.
  const std::uint8_t processingMark = z.processingMark;
  const WordAlternative& a = *run.copy.word;
  const bool confirmed = z.bestRecord.grade == kAcceptedLevel12 &&
                         RecordConfirmsSuffix(a, static_cast<int>(current.primaryRange.firstByte));
  RecordCandidateOutcome(z, r, run.recordLevel);
  const ZipCandidate* best =
      outcome.bestCandidate >= 0 ? &ws.zipCandidates[static_cast<std::size_t>(outcome.bestCandidate)] : nullptr;
  // A higher grade wins, and so does code 49 over a best candidate with code 33, whatever their
  // grades.
  if (best == nullptr || z.bestRecord.grade > best->bestRecord.grade ||
      (z.recordCode == kAcceptedUnitRecord && best->recordCode == kAcceptedStreetRecord)) {
    outcome.bestCandidate = index;
  }
  outcome.lastProcessed = index;
  // At equal grade and range key, a record with flag 0 set replaces one without it; a tie leaves
  // the leading record in place.
  if (CompareRecordOrder(current, outcome.leadingRecord) == 1) outcome.leadingRecord = StreetRecordFacts(current);
  NoteChosenCandidate(name, ws.processedCount, index);
  outcome.processed.push_back(index);
  FillStreetMatchDetail(z.matchDetail, r, current, run.spanStart, run.spanLength);
  // Must follow the filling of the detail, which would otherwise have the last word on these two
  // marks.
  z.matchDetail.processingMark = processingMark;
  if (confirmed) z.matchDetail.suffixConfirmed = 1;
  if (lookupContext.currentResult != nullptr)
    lookupContext.currentResult->fractionPosition = r.fractionWord > 0 ? r.fractionWord : -1;
  // Raised last, since NoteChosenCandidate above uses the old count as its slot.
  ++ws.processedCount;
}
