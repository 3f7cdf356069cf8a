// The pool entries of a binary street match taken as processed candidate
// ZIPs: one per entry, copies after the accepted candidates, at most 128
// candidate ZIPs.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "last_line_fixture.h"
#include "lookup/bfbuf.h"
#include "support/mail_processing_timeout.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_candidate_pool.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/street_name_evaluation.h"

namespace {

// Engine with the binary workspace, the pool and the processed count all emptied at construction,
// so the counts a test reads come from its own setup and the call it makes.
class PoolEngine : public tarnwicktest::LastLineEngine {
 public:
  PoolEngine() : LastLineEngine({"123 MAIN ST"}) {
    BinaryWorkspace().Clear();
    CandidatePool().Clear();
    StreetWorkspace().processedCount = 0;
  }
  // Pool entries with these statuses and add-ons 1001, 1002, ...
  void FillPool(const std::vector<std::int32_t>& statuses) {
    StreetCandidatePool& pool = CandidatePool();
    pool.usedCount = static_cast<std::int32_t>(statuses.size());
    // Each entry is reset first, so nothing but the values set here differs from an empty entry.
    // The grade 12 and the second word 18 differ on purpose: the level a candidate ends with then
    // tells which of the two it was taken from.
    for (std::size_t g = 0; g < statuses.size(); ++g) {
      StreetRecordCandidate& entry = pool.candidates[g];
      entry.Reset();
      entry.assignmentResult = statuses[g];
      entry.grade = 12;
      entry.detail.secondWord = 18;
      entry.detail.addOn = static_cast<std::uint32_t>(1001 + g);
    }
  }
};

// Candidate 2 is the one being matched. The first entry goes into that candidate itself, the
// others into new slots, so three entries need two copies.
TEST(AcceptedCandidateStepsTest, EachEntryBecomesAProcessedCandidate) {
  PoolEngine engine;
  StreetMatchWorkspace& ws = engine.StreetWorkspace();
  // Five accepted candidates hold the indexes 0 to 4, so the copies land at 5 and 6.
  ws.candidateCount = 5;
  // This level is set on candidate 2 alone. Finding 6 at the indexes 5 and 6 later proves that
  // those slots were copied from it and not built anew.
  ws.zipCandidates[2].level = 6;
  // The statuses 33 and 49 take the second word as their level, while 17 takes the grade.
  engine.FillPool({33, 17, 49});
  StreetNameCandidate name;
  StreetSearchInput input;
  input.numberText = {'1', '2', '3'};
  input.numberLength = 3;
  std::int32_t copies = 0;
  StreetMatchOutcome outcome;
  // An assertion that stops the test, because the indexes and records read below mean nothing
  // after a failed call.
  ASSERT_EQ(engine.TakePoolEntries(name, 2, input, copies, outcome), 0);
  EXPECT_EQ(copies, 2);
  EXPECT_EQ(ws.processedCount, 3);
  // The indexes stand in pool order, the candidate's own first. The outcome and the name candidate
  // both receive the same list, and the last index is also kept by itself.
  EXPECT_EQ(outcome.processed, (std::vector<std::int32_t>{2, 5, 6}));
  EXPECT_EQ(name.chosenList, (std::vector<std::int32_t>{2, 5, 6}));
  EXPECT_EQ(outcome.lastProcessed, 6);
  const struct {
    int index;
    std::int32_t status;
    std::int32_t addOn;
    std::uint8_t level;
  } rows[] = {{2, 33, 1001, 18}, {5, 17, 1002, 12}, {6, 49, 1003, 18}};
  for (const auto& r : rows) {
    const ZipCandidate& c = ws.zipCandidates[static_cast<std::size_t>(r.index)];
    EXPECT_EQ(c.recordCode, r.status) << r.index;
    EXPECT_EQ(c.addOn, r.addOn) << r.index;
    EXPECT_EQ(c.bestRecord.assignmentResult, r.status) << r.index;
    // With the pool's values this is 18 for the statuses 33 and 49, and 12 for 17.
    EXPECT_EQ(c.recordLevel, r.level) << "the settled level for 33, 34 and 49, else the grade";
    EXPECT_EQ(c.level, 6) << "copies keep the candidate's own fields";
    EXPECT_EQ(c.matchDetail.record.assignmentResult, r.status) << "the detail is recorded";
    EXPECT_STREQ(c.matchDetail.NumberAsEntered(), "123");
  }
}

// The valid indexes are 0 to 127. The first entry reuses the candidate, so the last index needed
// is accepted + entries - 2: 126 + 3 - 2 = 127 fits, but 127 + 3 - 2 = 128 does not.
TEST(AcceptedCandidateStepsTest, NoCopyGoesPastThe128thCandidate) {
  const struct {
    std::int32_t accepted;
    std::int32_t entries;
    // A count from before the call changes the answer for too many entries: -3 while nothing has
    // been processed, the end-of-records code once something has.
    std::int32_t processedBefore;
    std::int32_t result;
    std::int32_t processedAfter;
  } cases[] = {
      {126, 3, 0, 0, 3},     // copies at 126 and 127
      {127, 3, 0, -3, 2},    // the third entry would need index 128
      {128, 2, 0, -3, 1},
      {10, 128, 0, -3, 0},   // more than 127 entries
      {10, 128, 1, ZIP5::kPoolEndOfRecords, 1},
      {1, 127, 0, 0, 127},    // copies at 1 to 126
  };
  for (const auto& c : cases) {
    // A new engine for each case, since a call changes both the candidates and the processed
    // count.
    PoolEngine engine;
    StreetMatchWorkspace& ws = engine.StreetWorkspace();
    ws.candidateCount = c.accepted;
    ws.processedCount = c.processedBefore;
    engine.FillPool(std::vector<std::int32_t>(static_cast<std::size_t>(c.entries), 33));
    StreetNameCandidate name;
    StreetSearchInput input;
    std::int32_t copies = 0;
    StreetMatchOutcome outcome;
    EXPECT_EQ(engine.TakePoolEntries(name, 0, input, copies, outcome), c.result) << c.accepted << " " << c.entries;
    // The count shows how far a failed call got. With 127 accepted, the candidate and the copy at
    // 127 stay counted although the result is -3; with 128 entries the call stops before the first
    // one and the count is unchanged.
    EXPECT_EQ(ws.processedCount, c.processedAfter) << c.accepted << " " << c.entries;
  }
}

// The pool stays empty here. The candidate is undone when the result is 124 and the alternate's
// grade is at least the leading record's: 12 against 12 undoes it, 6 against 12 does not, and with
// result 104 even 18 against 12 changes nothing.
TEST(AcceptedCandidateStepsTest, AnAmbiguousMatchWithoutEntriesUndoesTheCandidate) {
  const struct {
    std::int32_t resultCode;
    std::int32_t alternateGrade, leadingGrade;
    bool undone;
  } cases[] = {
      {124, 18, 12, true}, {124, 12, 12, true}, {124, 6, 12, false}, {104, 18, 12, false},
  };
  for (const auto& c : cases) {
    PoolEngine engine;
    StreetMatchWorkspace& ws = engine.StreetWorkspace();
    // Two processed candidates, so that undoing shows as a drop to 0 and not as a count lowered by
    // one.
    ws.processedCount = 2;
    ZipCandidate& z = ws.zipCandidates[0];
    z.recordCode = 33;
    z.addOn = 55;
    z.bestRecord.assignmentResult = 33;
    engine.BinaryWorkspace().resultCode = c.resultCode;
    // The two grades compared come from different places: the alternate's from the workspace's
    // secondary candidate, the leading one from the outcome passed in.
    engine.BinaryWorkspace().SecondaryCandidate().grade = c.alternateGrade;
    StreetMatchOutcome outcome;
    outcome.leadingRecord.grade = c.leadingGrade;
    StreetNameCandidate name;
    StreetSearchInput input;
    std::int32_t copies = 0;
    // The call returns 0 whether or not the candidate is undone, so a caller can tell the cases
    // apart by the processed count or the cleared record code.
    EXPECT_EQ(engine.TakePoolEntries(name, 0, input, copies, outcome), 0);
    EXPECT_EQ(ws.processedCount, c.undone ? 0 : 2) << c.resultCode << " " << c.alternateGrade;
    EXPECT_EQ(z.recordCode, c.undone ? 0 : 33);
    EXPECT_EQ(z.addOn, c.undone ? 0 : 55);
    EXPECT_EQ(z.bestRecord.assignmentResult, c.undone ? 0 : 33);
  }
}

// A non-zero lookup result ends the processing and decides the code: -6 stays, while -1 and 5 both
// become -12. With a zero result the workspace's result code decides: 105 ends, -3 and -9 end but
// -10 does not, and 124 ends with two processed candidates, an alternate of grade 18 and the
// ambiguous mark together.
TEST(AcceptedCandidateStepsTest, TheBinaryMatchOutcomeEndsOrContinuesTheProcessing) {
  const struct {
    const char* name;
    std::int32_t result;
    std::int32_t resultCode;
    std::int32_t processed;
    std::int32_t alternateGrade;
    std::uint8_t ambiguous;
    bool ends;
    std::int32_t code;
    std::int32_t entryResult;
  } cases[] = {
      {"a time-out", -6, 0, 0, 0, 0, true, -6, 0},
      {"a failed lookup", -1, 0, 0, 0, 0, true, -12, 0},
      {"a failed lookup over a result", 5, 104, 0, 0, 0, true, -12, 0},
      {"nothing left", 0, 0, 0, 0, 0, false, 0, 0},
      {"a level-18 record stands out", 0, 105, 0, 0, 0, true, 105, 105},
      {"ambiguous with one processed", 0, 124, 1, 18, 1, false, 124, 124},
      {"ambiguous at level 18", 0, 124, 2, 18, 1, true, 124, 124},
      {"ambiguous below level 18", 0, 124, 2, 12, 1, false, 124, 124},
      {"ambiguous but not marked", 0, 124, 2, 18, 0, false, 124, 124},
      {"no candidate kept", 0, 104, 2, 0, 0, false, 104, 104},
      {"outside the span", 0, 123, 0, 0, 0, false, 123, 123},
      {"no records", 0, -3, 0, 0, 0, true, -3, -3},
      {"the lowest failure", 0, -9, 0, 0, 0, true, -9, -9},
      {"below the failures", 0, -10, 0, 0, 0, false, -10, -10},
  };
  for (const auto& c : cases) {
    PoolEngine engine;
    BinaryMatchWorkspace& bw = engine.BinaryWorkspace();
    bw.resultCode = c.resultCode;
    bw.SecondaryCandidate().grade = c.alternateGrade;
    bw.SecondaryCandidate().detail.ambiguous = c.ambiguous;
    engine.StreetWorkspace().processedCount = c.processed;
    StreetNameCandidate name;
    std::int32_t code = 0;
    // The return value says whether to stop; the code comes back through the last argument. The
    // name candidate's entry result follows the code for a zero lookup result and stays 0 when the
    // lookup itself failed.
    EXPECT_EQ(engine.FinishAcceptedCandidate(c.result, name, code), c.ends) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(name.entryResult, c.entryResult) << c.name;
    // A failed lookup also overwrites the workspace's result code, so an earlier 104 is replaced
    // by -12 and cannot be taken for the outcome later.
    if (c.result != 0) {
      EXPECT_EQ(bw.resultCode, c.code) << c.name;
    }
  }
}

// The check answers 0 while time remains and non-zero once it has run out.
std::int32_t NeverTimedOut() { return 0; }
std::int32_t AlwaysTimedOut() { return 1; }

// A time-out is reported in two ways: an installed check that fires makes the call throw, while
// without a check the expired flag makes it return true. Callers have to be ready for both.
TEST(AcceptedCandidateStepsTest, ATimeOutBeforeACandidateEndsTheLine) {
  const struct {
    std::int32_t (*check)();
    std::uint8_t expired;
    bool throws;
    bool timedOut;
  } cases[] = {
      {nullptr, 0, false, false},
      {nullptr, 1, false, true},
      {NeverTimedOut, 1, false, false},  // the check is asked, not the flag
      {AlwaysTimedOut, 0, true, false},
  };
  for (const auto& c : cases) {
    PoolEngine engine;
    engine.lookupContext.timeoutCheck = c.check;
    engine.lookupContext.timeExpired = c.expired;
    // Both values are planted to be recognised afterwards: 104 is what the returning path copies
    // into the code, and -1 is what stays in the BFBUF when no time-out is found.
    engine.BinaryWorkspace().resultCode = 104;
    engine.Bfbuf().result_code = -1;
    std::int32_t code = 0;
    if (c.throws) {
      EXPECT_THROW(engine.AcceptedCandidateTimedOut(code), MailProcessingTimeoutException);
    } else {
      EXPECT_EQ(engine.AcceptedCandidateTimedOut(code), c.timedOut);
    }
    const bool ends = c.throws || c.timedOut;
    // The 120 is in the BFBUF on the throwing path too, so it is written before the exception
    // leaves the call.
    EXPECT_EQ(engine.Bfbuf().result_code, ends ? 120 : -1) << int{c.expired};
    // The workspace's code is handed back on the returning path alone; after a throw the caller's
    // variable still holds 0.
    EXPECT_EQ(code, c.timedOut ? 104 : 0) << int{c.expired};
  }
}

}  // namespace
