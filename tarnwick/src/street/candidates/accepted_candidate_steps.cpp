// Steps of processing an accepted street-name candidate after its binary
// street match: the pool entries the match kept without choosing one
// become candidate ZIPs of their own, and the match's outcome decides
// whether the processing goes on.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "lookup/bfbuf.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_candidate_pool.h"
#include "street/binary/street_record_candidate.h"
#include "street/binary/street_record_facts.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/street_name_evaluation.h"
#include "street/search/word_span_match_table.h"
#include "street/street_stage.h"
#include "support/mail_processing_timeout.h"

namespace {

// The match flags of a room the input's add-on confirmed: the only
// candidates the word-span table is evaluated for.
constexpr std::uint32_t kSpanEntryFlags = 0x39;

// The highest used count the pool may report. At 128 or more, TakePoolEntries takes no entry at
// all rather than the first 127.
constexpr std::int32_t kPoolMostEntries = 127;
constexpr std::int32_t kPoolOutOfRoom = -3;
constexpr std::int32_t kPoolAmbiguous = 124;
// Assignment results whose entries may go out with the level in their second word instead of their
// grade.
constexpr std::int32_t kPoolSecondLevelCodes[] = {33, 34, 49};
constexpr std::int32_t kPoolLevelByte = 0xFF;
constexpr std::int32_t kFinishTimedOut = -6;
constexpr std::int32_t kFinishLookupFailed = -12;
constexpr std::int32_t kFinishLevel18 = 105;
constexpr std::int32_t kFinishLowestFailure = -9;
constexpr std::int32_t kFinishExactLevel = 18;
constexpr std::int32_t kTimedOutLineCode = 120;

// The level an entry goes out with: the level its match settled on for a
// unit or street record, else its grade.
std::uint8_t PoolEntryLevel(const StreetRecordCandidate& entry) {
  const bool second = std::find(std::begin(kPoolSecondLevelCodes), std::end(kPoolSecondLevelCodes),
                                entry.assignmentResult) != std::end(kPoolSecondLevelCodes);
  // A negative second word means that no level was settled, so even these codes then fall back to
  // the grade. Code 33 with second word 18 gives 18; code 33 with second word -1 and grade 12
  // gives 12.
  const std::int32_t level = second && entry.detail.secondWord >= 0 ? entry.detail.secondWord : entry.grade;
  return static_cast<std::uint8_t>(level & kPoolLevelByte);
}

// Notes the candidate index in the street-name entry's chosen list at the
// processed count.
void NotePoolChoice(StreetNameCandidate& name, std::int32_t processed, std::int32_t index) {
  // A negative count is taken as slot 0. The list grows with zeros up to the slot, so noting at
  // count 2 in an empty list leaves slots 0 and 1 at 0.
  const auto at = static_cast<std::size_t>(std::max(processed, 0));
  if (name.chosenList.size() <= at) name.chosenList.resize(at + 1, 0);
  name.chosenList[at] = index;
}

}  // namespace

// The first pool entry overwrites the candidate ZIP at zipIndex, and each further one gets a copy
// placed after the accepted candidates. Answers 0 when the entries were taken or there were none,
// otherwise a code; entries stored before a failure inside the loop stay stored.
std::int32_t StreetCandidateStage::TakePoolEntries(StreetNameCandidate& name, std::int32_t zipIndex, StreetSearchInput& input,
                                   std::int32_t& copies, StreetMatchOutcome& outcome) {
  StreetMatchWorkspace& ws = StreetWorkspace();
  StreetCandidatePool& pool = CandidatePool();
  BinaryMatchWorkspace& binary = BinaryWorkspace();
  if (zipIndex < 0 || zipIndex >= static_cast<std::int32_t>(ws.zipCandidates.size())) return kPoolOutOfRoom;
  if (pool.usedCount > kPoolMostEntries) return ws.processedCount == 1 ? kPoolEndOfRecords : kPoolOutOfRoom;
  // The used count is capped to the array's size, so the loop below cannot index past the pool's
  // candidates.
  const std::int32_t used = std::min<std::int32_t>(pool.usedCount, StreetCandidatePool::kCandidates);
  if (used <= 0) {
    // With nothing kept, the candidate is emptied only if the match ended ambiguous and its
    // secondary candidate does not order before the leading record. Otherwise it stays as it was.
    if (CompareRecordOrder(binary.SecondaryCandidate(), outcome.leadingRecord) >= 0 &&
        binary.resultCode == kPoolAmbiguous) {
      ZipCandidate& z = ws.zipCandidates[static_cast<std::size_t>(zipIndex)];
      ws.processedCount = 0;
      z.recordCode = 0;
      z.addOn = 0;
      z.bestRecord.Reset();
    }
    return 0;
  }
  for (std::int32_t g = 0; g < used; ++g) {
    std::int32_t index = zipIndex;
    if (g > 0) {
      // The copies count belongs to the caller and runs on over several candidates, so a later
      // call appends behind earlier copies. With 3 candidates, no copies yet and 3 entries, the
      // second and third entries go to indexes 3 and 4.
      index = ws.candidateCount + copies;
      if (index < 0 || index >= static_cast<std::int32_t>(ws.zipCandidates.size())) return kPoolOutOfRoom;
      // The source already carries the first entry's results by now; the steps below overwrite the
      // fields that differ by entry.
      ws.zipCandidates[static_cast<std::size_t>(index)] = ws.zipCandidates[static_cast<std::size_t>(zipIndex)];
      ++copies;
    }
    ZipCandidate& c = ws.zipCandidates[static_cast<std::size_t>(index)];
    const StreetRecordCandidate& entry = pool.candidates[static_cast<std::size_t>(g)];
    c.recordCode = static_cast<std::int8_t>(entry.assignmentResult);
    // The flags must be set before TakeSpanEntry, which tests them, just as the record code above
    // must be set before RecordCandidateOutcome reads it.
    c.matchFlags = MatchFlagsOfCode(entry.assignmentResult);
    TakeSpanEntry(name, c);
    c.addOn = static_cast<std::int32_t>(entry.detail.addOn);
    c.bestRecord = entry;
    RecordCandidateOutcome(c, input, PoolEntryLevel(entry));
    outcome.lastProcessed = index;
    // Only a result of exactly 1 replaces the leading record, so on a tie the earlier one stays.
    if (CompareRecordOrder(entry, outcome.leadingRecord) == 1) outcome.leadingRecord = StreetRecordFacts(entry);
    NotePoolChoice(name, ws.processedCount, index);
    outcome.processed.push_back(index);
    FillStreetMatchDetail(c.matchDetail, input, entry, 0, 0);
    ++ws.processedCount;
  }
  return 0;
}

void StreetCandidateStage::TakeSpanEntry(const StreetNameCandidate& name, ZipCandidate& zip) {
  ZipCandidateSpanScore& span = zip.spanScore;
  // Starting from an empty score keeps a copied candidate from inheriting the first entry's
  // pending evaluation.
  span = ZipCandidateSpanScore();
  // The flags must equal the value exactly; one further bit set, as in 0x3B, rules the candidate
  // out.
  if (zip.matchFlags != kSpanEntryFlags) return;
  span.input = WordSpanTable().TakeInput(TextTable(), Lexicon(), name.start);
  span.zip = zip.Zip();
  span.pending = true;
}

// Does the evaluation that TakeSpanEntry only prepared. Clearing the pending mark makes a second
// call do nothing, and a table without a match scores 0.
void StreetCandidateStage::SettleSpanScore(ZipCandidate& zip) {
  ZipCandidateSpanScore& span = zip.spanScore;
  if (!span.pending) return;
  const WordSpanMatch* best = WordSpanTable().Evaluate(span.input, SearchStep(), span.zip);
  span.score = best != nullptr ? best->score : 0;
  span.pending = false;
}

bool StreetCandidateStage::FinishAcceptedCandidate(std::int32_t result, StreetNameCandidate& name, std::int32_t& code) {
  BinaryMatchWorkspace& binary = BinaryWorkspace();
  if (result != 0) {
    // A time-out keeps its -6, while every other nonzero lookup result, such as -1, becomes -12
    // both in the workspace and in the code.
    binary.resultCode = result == kFinishTimedOut ? kFinishTimedOut : kFinishLookupFailed;
    code = binary.resultCode;
    return true;
  }
  const std::int32_t outcome = binary.resultCode;
  // A zero outcome leaves the caller's code and the name's entry result untouched.
  if (outcome == 0) return false;
  name.entryResult = outcome;
  code = outcome;
  if (outcome == kFinishLevel18) return true;
  if (outcome == kPoolAmbiguous) {
    // An ambiguous match with one processed candidate answers false; otherwise it answers true
    // only if the secondary candidate has grade 18 and is itself marked ambiguous.
    if (StreetWorkspace().processedCount == 1) return false;
    const StreetRecordCandidate& alternate = binary.SecondaryCandidate();
    return alternate.grade == kFinishExactLevel && alternate.detail.ambiguous != 0;
  }
  // True for -9 to -1 only. An outcome of -10 or 57 answers false, though the code has already
  // been set to it.
  return outcome >= kFinishLowestFailure && outcome < 0;
}

bool StreetCandidateStage::AcceptedCandidateTimedOut(std::int32_t& code) {
  // An installed check decides alone, and the engine's expired mark is then not read. Its time-out
  // leaves by exception, the mark's by returning true with the match's result code; both set the
  // line code first.
  if (Lookup().timeoutCheck != nullptr) {
    if (Lookup().timeoutCheck() == 0) return false;
    Bfbuf().result_code = kTimedOutLineCode;
    throw MailProcessingTimeoutException(0, 0);
  }
  if (Engine().Street().timeExpired == 0) return false;
  Bfbuf().result_code = kTimedOutLineCode;
  code = BinaryWorkspace().resultCode;
  return true;
}
