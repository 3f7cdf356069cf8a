// The accepted street-name candidates of a search processed end to end over
// written streets with records: the street's lookup and profile, the
// record-type gate, the binary street match over the house number, and
// what the candidates, the summaries and the answer of the evaluation hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "binary_walk_streets.h"
#include "lookup/bfbuf.h"
#include "support/mail_processing_timeout.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/accepted_candidate_run.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/directory_name_text.h"
#include "street/search/street_name_evaluation.h"
#include "street_data_fixture.h"
#include "street_start_fixture.h"

namespace {

using tarnwicktest::StreetStartEngine;
using tarnwicktest::WalkRecord;
using tarnwicktest::WrittenStreetData;
using tarnwicktest::kWalkSt;

// A street of the written ZIP Code: its name and records.
struct WrittenStreet {
  std::string name;
  std::vector<testkit::StreetRecord> records;
};

// `count` records of suffix ST, each of one numeric range of 100 house
// numbers from `low` on (packed BCD), add-ons from `addOn` on.
std::vector<testkit::StreetRecord> StRecords(int count, std::uint32_t low, std::uint16_t addOn) {
  std::vector<testkit::StreetRecord> records;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t from = low + static_cast<std::uint32_t>(i) * 0x100;
    records.push_back(WalkRecord(kWalkSt, 0, 0, from, from + 0x98, static_cast<std::uint16_t>(addOn + i)));
  }
  return records;
}

// The streets in the written ZIP Code 15201 in name order (a street's id is
// its place in that order), and an empty ZIP Code 15213.
testkit::DirectoryDescription ProcessingDirectory(std::vector<WrittenStreet> streets) {
  std::stable_sort(streets.begin(), streets.end(),
                   [](const WrittenStreet& a, const WrittenStreet& b) { return a.name < b.name; });
  testkit::DirectoryStreetBlock block;
  block.characterIndex = true;
  for (const WrittenStreet& s : streets) block.streets.push_back({{{s.name}}, s.records});
  testkit::DirectoryDescription d;
  d.zips = {
      {.zip = 15201, .streets = testkit::DirectoryStreetData{.block = block}},
      {.zip = 15213},
  };
  return d;
}

// A street line under "PITTSBURGH PA 15201", its name search for the word
// `word` (counted from the line's end) and the evaluation of the matches.
struct Processing {
  Processing(const std::string& line, const std::vector<WrittenStreet>& streets, int word,
             const std::vector<tarnwicktest::StartEntry>& entries = {})
      : data(ProcessingDirectory(streets), false), engine({"PITTSBURGH PA 15201", line}, 1, entries) {
    ZIP5& z = Engine();
    z.Bfbuf().match.zip = 15201;
    z.Afbuf().zip = 15201;
    z.Afbuf().zip_present = 1;
    began = engine.Begin();
    const WordAlternative& w = z.TextTable().groups[1].words[static_cast<std::size_t>(word)];
    Workspace().AddStreetNameCandidate(z.Lexicon(), w, 0, 0, false);
    searched = z.search_for_street_name(0, nullptr, true, 0, false);
  }
  ZIP5& Engine() { return *engine.engine; }
  StreetMatchWorkspace& Workspace() { return Engine().StreetWorkspace(); }
  BinaryMatchWorkspace& Binary() { return Engine().BinaryWorkspace(); }
  int Evaluate() { return Engine().process_street_name_matches(0, 0, 0, 0, summary, chosen, input, 0); }
  const ZipCandidate& Candidate(int i) { return Workspace().zipCandidates[static_cast<std::size_t>(i)]; }

  WrittenStreetData data;
  StreetStartEngine engine;
  StreetMatchSummary summary, chosen;
  StreetSearchInput input;
  std::int32_t began = -1;
  std::int32_t searched = -1;
};

TEST(AcceptedCandidateProcessingTest, AStreetFoundGetsTheAddOnOfTheRangeHoldingTheNumber) {
  Processing p("150 MAIN ST", {{"MAIN", StRecords(1, 0x100, 0x1001)}}, 1);
  ASSERT_EQ(p.began, 0);
  ASSERT_EQ(p.searched, 0);
  EXPECT_EQ(p.Evaluate(), 0);
  EXPECT_EQ(p.Workspace().processedCount, 1);
  ASSERT_EQ(p.Workspace().orderList.size(), 1u);
  const ZipCandidate& z = p.Candidate(p.Workspace().orderList[0]);
  EXPECT_EQ(z.addOn, 1001);
  EXPECT_GT(z.recordCode, 0);
  // Graded as a street range: the match flags the choice of the candidate
  // ZIPs scores are the range's (0x11).
  EXPECT_EQ(z.matchFlags, 0x11u);
  EXPECT_EQ(z.matchDetail.record.detail.addOn, 1001u);
  EXPECT_EQ(p.chosen.streetId, 0);
  EXPECT_EQ(p.chosen.recordCode, z.recordCode);
  EXPECT_EQ(p.Workspace().entries[0].chosenList.front(), p.Workspace().orderList[0]);
}

// What the evaluation of one line answers, and what the processing leaves.
struct Outcome {
  int answer;
  int processed;
  int status;
  int entryResult;
};

Outcome EvaluateLine(const std::string& line, const std::vector<WrittenStreet>& streets, int word) {
  Processing p(line, streets, word);
  EXPECT_EQ(p.searched, 0) << line;
  const int answer = p.Evaluate();
  return {answer, p.Workspace().processedCount, p.Binary().status, p.Workspace().entries[0].entryResult};
}

// A text-range street of 100-199 (add-on 2001), suffix ST.
testkit::StreetRecord TextStreetRecord() {
  testkit::StreetRecord record{.suffix = kWalkSt};
  record.grossType = 2;
  record.ranges = {{.numbers = testkit::TextRangeNumbers("100", "199", ' '), .addOn = 0x2001, .flags = 0x30}};
  return record;
}

TEST(AcceptedCandidateProcessingTest, TheBinaryMatchOutcomeDecidesTheAnswer) {
  const struct {
    const char* row;
    const char* line;
    std::vector<WrittenStreet> streets;
    Outcome outcome;
  } cases[] = {
      {"the number in a range", "150 MAIN ST", {{"MAIN", StRecords(1, 0x100, 0x1001)}}, {0, 1, 0, 0}},
      {"the number outside the street's span", "250 MAIN ST", {{"MAIN", StRecords(1, 0x100, 0x1001)}}, {123, 0, 123, 123}},
      {"no text range holds the number", "250 MAIN ST", {{"MAIN", {TextStreetRecord()}}}, {104, 0, 104, 104}},
      {"a street without records", "150 MAIN ST", {{"MAIN", {}}}, {-3, 0, 0, -3}},
      {"two records hold the number: the walk keeps one", "150 MAIN ST",
       {{"MAIN", {WalkRecord(kWalkSt, 0, 0, 0x100, 0x198, 0x1001), WalkRecord(kWalkSt, 0, 0, 0x100, 0x198, 0x1002)}}},
       {0, 1, 0, 0}},
      {"no number, many records", "MAIN ST", {{"MAIN", StRecords(5, 0x100, 0x1001)}}, {0, 0, 110, 0}},
      {"no number, few records", "MAIN ST", {{"MAIN", StRecords(4, 0x100, 0x1001)}}, {123, 0, 123, 123}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const Outcome o = EvaluateLine(c.line, c.streets, 1);
    EXPECT_EQ(o.answer, c.outcome.answer);
    EXPECT_EQ(o.processed, c.outcome.processed);
    EXPECT_EQ(o.status, c.outcome.status);
    EXPECT_EQ(o.entryResult, c.outcome.entryResult);
  }
}

TEST(AcceptedCandidateProcessingTest, TwoEqualCandidatesRejectedForRecordTypeArePassedOverTogether) {
  // Two streets of one name: the first in order has many records and the
  // line no number; the second, of one record, would give an answer.
  Processing p("MAIN ST", {{"MAIN", StRecords(5, 0x100, 0x1001)}, {"MAIN", StRecords(1, 0x100, 0x1001)}}, 1);
  ASSERT_EQ(p.searched, 0);
  const int answer = p.Evaluate();
  ASSERT_EQ(p.Workspace().orderList.size(), 2u);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(p.Binary().status, 110);
  EXPECT_EQ(p.Workspace().processedCount, 0);
  // The second never reached the binary match: no result code was left.
  EXPECT_EQ(p.Workspace().entries[0].entryResult, 0);
}

TEST(AcceptedCandidateProcessingTest, ASecondCandidateFarBelowTheFirstIsMarkedAWeakerAlternative) {
  // MAINS is one letter off MAINE (12 points below). Without a range of
  // 150 on MAINE, MAINS answers, marked as the weaker alternative; with
  // one, MAINE answers first and MAINS, as long, follows as no
  // alternative.
  const struct {
    const char* row;
    std::uint32_t maineLow;
    int answeringAddOn;
    bool secondWeak;
    int processed;
  } cases[] = {
      {"the first finds nothing", 0x200, 2001, true, 1},
      {"the first answers", 0x100, 1001, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Processing p("150 MAINE ST",
                 {{"MAINE", StRecords(1, c.maineLow, 0x1001)}, {"MAINS", StRecords(1, 0x100, 0x2001)}}, 1);
    ASSERT_EQ(p.searched, 0);
    EXPECT_EQ(p.Evaluate(), 0);
    const StreetMatchWorkspace& ws = p.Workspace();
    ASSERT_EQ(ws.orderList.size(), 2u);
    const ZipCandidate& first = p.Candidate(ws.orderList[0]);
    const ZipCandidate& second = p.Candidate(ws.orderList[1]);
    EXPECT_EQ(MatchPenalty(first.searchEntry), 0);
    EXPECT_EQ(MatchPenalty(second.searchEntry), 12);
    EXPECT_EQ(second.matchDetail.weakerAlternative, c.secondWeak ? 1 : 0);
    EXPECT_EQ(first.matchDetail.weakerAlternative, 0);
    EXPECT_EQ(ws.processedCount, c.processed);
    ASSERT_FALSE(ws.entries[0].chosenList.empty());
    EXPECT_EQ(p.Candidate(ws.entries[0].chosenList[0]).addOn, c.answeringAddOn);
  }
}

// The record-type gate over a candidate of the line "150 MAIN ST": the
// street's records and the number read for them, against the statuses
// 109, 110 and 125 and the candidates after it.
TEST(AcceptedCandidateProcessingTest, TheRecordTypeGateLeavesItsStatus) {
  enum Flag { kFound = 1, kNumeric = 2, kOther = 4, kThird = 8, kRejected = 16, kSeveralForms = 32, kMissing = 64,
              kSeveralZips = 128, kSecondPass = 256, kZipEntry = 512, kCityOnly = 1024, kReadable = 2048,
              kDroppedWord = 4096 };
  const struct {
    const char* row;
    int flags;
    int count, length, percent, numberLength;
    int nextLength, nextScore;  // 0: no next candidate
    RecordTypeVerdict verdict;
    int status;
    int level;
  } cases[] = {
      {"found, few records", kFound, 1, 4, 100, 3, 0, 0, RecordTypeVerdict::kGoOn, 0, 1},
      {"found, many records, no number read", kFound, 5, 4, 100, 0, 0, 0, RecordTypeVerdict::kStop, 110, 1},
      {"found, many records, numeric number", kFound | kNumeric, 5, 4, 100, 3, 0, 0, RecordTypeVerdict::kGoOn, 0, 1},
      {"found, many records, text number", kFound | kOther, 5, 4, 100, 3, 0, 0, RecordTypeVerdict::kGoOn, 0, 1},
      {"found, many records, rejected by the choice", kFound | kRejected, 5, 4, 100, 0, 0, 0, RecordTypeVerdict::kGoOn,
       0, 1},
      {"not found, numeric flag alone", kNumeric, 0, 4, 100, 3, 0, 0, RecordTypeVerdict::kStop, 110, 1},
      {"not found, numeric and third flag", kNumeric | kThird, 0, 4, 100, 3, 0, 0, RecordTypeVerdict::kGoOn, 0, 1},
      {"not found, text number without length", kOther, 0, 4, 100, 0, 0, 0, RecordTypeVerdict::kStop, 110, 1},
      {"not found, text number of three", kOther, 0, 4, 100, 3, 0, 0, RecordTypeVerdict::kGoOn, 0, 1},
      {"several forms and no number", kFound | kSeveralForms | kMissing, 1, 4, 100, 3, 0, 0, RecordTypeVerdict::kStop,
       110, 1},
      {"below the threshold with several records", kFound, 2, 4, 30, 3, 0, 0, RecordTypeVerdict::kStop, 109, 1},
      {"below the threshold, one record", kFound, 1, 4, 30, 3, 0, 0, RecordTypeVerdict::kGoOn, 0, 1},
      {"an unreadable number in another ZIP's pass", kFound | kSeveralZips | kSecondPass | kZipEntry, 1, 4, 100, 3, 0, 0,
       RecordTypeVerdict::kStop, 125, 1},
      {"a readable number in another ZIP's pass", kFound | kSeveralZips | kSecondPass | kZipEntry | kReadable, 1, 4, 100,
       3, 0, 0, RecordTypeVerdict::kGoOn, 0, 1},
      {"a short name of the city alone", kFound | kZipEntry | kCityOnly, 2, 2, 100, 3, 0, 0, RecordTypeVerdict::kGoOn, 0,
       18},
      {"the next candidate alike", kFound, 5, 4, 100, 0, 4, 24, RecordTypeVerdict::kPassOverNext, 110, 1},
      {"the next candidate longer", kFound, 5, 4, 100, 0, 6, 24, RecordTypeVerdict::kNext, 110, 1},
      {"the next candidate of another score", kFound, 5, 4, 100, 0, 4, 18, RecordTypeVerdict::kStop, 110, 1},
      {"a dropped word", kFound | kDroppedWord, 5, 4, 100, 0, 4, 18, RecordTypeVerdict::kNext, 110, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Processing p("150 MAIN ST", {{"MAIN", StRecords(1, 0x100, 0x1001)}}, 1);
    ZIP5& engine = p.Engine();
    StreetMatchWorkspace& ws = p.Workspace();
    const auto has = [&](int f) { return (c.flags & f) != 0; };
    ws.severalZips = has(kSeveralZips) ? 1 : 0;
    ws.secondPass = has(kSecondPass) ? 1 : 0;
    engine.Afbuf().zip_present = has(kZipEntry) ? 1 : 0;
    engine.Afbuf().city_only = has(kCityOnly) ? 1 : 0;
    ws.zipCandidates[0] = ZipCandidate();
    ZipCandidate& z = ws.zipCandidates[0];
    z.level = 1;
    z.searchEntry.keyIndex = c.length;
    z.searchEntry.score = 24;
    z.searchEntry.callerValue = c.percent;
    z.searchEntry.flags = has(kDroppedWord) ? 4 : 0;
    ws.orderList = {0};
    if (c.nextLength != 0) {
      ws.zipCandidates[1] = ZipCandidate();
      ws.zipCandidates[1].searchEntry.keyIndex = c.nextLength;
      ws.zipCandidates[1].searchEntry.score = c.nextScore;
      ws.orderList.push_back(1);
    }
    StreetSearchInput input;
    input.streetFound = has(kFound) ? 1 : 0;
    input.recordCount = c.count;
    input.flagBytes[StreetSearchInput::kNumberReadFlagByte] = has(kNumeric) ? 1 : 0;
    input.flagBytes[StreetSearchInput::kOtherReadFlagByte] = has(kOther) ? 1 : 0;
    input.flagBytes[StreetSearchInput::kThirdTypeFlagByte] = has(kThird) ? 1 : 0;
    input.formCount = has(kSeveralForms) ? 2 : 1;
    input.numberMissing = has(kMissing) ? 1 : 0;
    input.numberLength = c.numberLength;
    input.secondTrailingFlag = has(kReadable) ? 1 : 0;
    AcceptedCandidateRun run;
    run.j = static_cast<int>(ws.orderList.size());
    run.rejection = has(kRejected);
    run.copy = ws.entries[0];
    run.spanStart = run.copy.start;
    p.Binary().status = 0;
    EXPECT_EQ(engine.RecordTypeGate(z, input, run), c.verdict);
    EXPECT_EQ(p.Binary().status, c.status);
    EXPECT_EQ(z.level, c.level);
  }
}

// The evaluation of "150 MAIN ST" run up to its accepted candidates, which
// the test may change before they are processed.
struct AcceptedUpToProcessing : Processing {
  explicit AcceptedUpToProcessing(const std::vector<tarnwicktest::StartEntry>& entries = {})
      : Processing("150 MAIN ST", {{"MAIN", StRecords(1, 0x100, 0x1001)}}, 1, entries) {
    state.entryIndex = 0;
    ready = Engine().SetUpStreetNameEvaluation(state) && Engine().EvaluateStreetNameMatches(state, &input) == 0;
    Engine().OrderAcceptedCandidates(state);
    ready = ready && Workspace().orderList.size() == 1;
  }
  ZipCandidate& First() { return Workspace().zipCandidates[static_cast<std::size_t>(Workspace().orderList[0])]; }
  int Process() { return Engine().MatchAcceptedCandidates(state, input, summary, chosen); }
  StreetNameEvaluation state;
  bool ready = false;
};

std::int32_t ReportExpiry() { return 1; }

TEST(AcceptedCandidateProcessingTest, AFailedLookupOrATimeOutEndsTheCall) {
  {
    // The candidate's ZIP Code has no street data: -12.
    AcceptedUpToProcessing p;
    ASSERT_TRUE(p.ready);
    p.First().searchEntry.directoryNumber = 15213;
    EXPECT_EQ(p.Process(), -12);
    EXPECT_EQ(p.Binary().resultCode, -12);
    EXPECT_EQ(p.Workspace().processedCount, 0);
  }
  {
    // The engine's time is up: the line's code 120, the binary match's
    // result code answered.
    AcceptedUpToProcessing p;
    ASSERT_TRUE(p.ready);
    p.Binary().resultCode = 7;
    p.Engine().lookupContext.timeExpired = 1;
    EXPECT_EQ(p.Process(), 7);
    EXPECT_EQ(p.Engine().Bfbuf().result_code, 120);
    EXPECT_EQ(p.Workspace().processedCount, 0);
  }
  {
    // A time-out check that reports expiry ends the lookup.
    AcceptedUpToProcessing p;
    ASSERT_TRUE(p.ready);
    p.Engine().lookupContext.timeoutCheck = &ReportExpiry;
    EXPECT_THROW(p.Process(), MailProcessingTimeoutException);
    EXPECT_EQ(p.Engine().Bfbuf().result_code, 120);
  }
}

TEST(AcceptedCandidateProcessingTest, ARememberedCandidateIsTakenWithoutABinaryMatch) {
  AcceptedUpToProcessing p;
  ASSERT_TRUE(p.ready);
  ZipCandidate& z = p.First();
  z.remembered = 1;
  z.bestRecord.grade = 18;
  z.addOn = 4321;
  p.Workspace().remembered.resultCode = 0;
  p.Workspace().remembered.detail.unitKind = 149;
  p.Binary().status = 77;
  EXPECT_EQ(p.Process(), 0);
  EXPECT_EQ(p.Workspace().processedCount, 1);
  EXPECT_EQ(p.Binary().status, 77);
  EXPECT_EQ(z.addOn, 4321);
  EXPECT_EQ(z.matchDetail.unitKind, 149);
  EXPECT_EQ(p.chosen.streetId, MatchStreetId(z.searchEntry));
  EXPECT_EQ(p.Workspace().bestLength, MatchLength(z.searchEntry));
}

TEST(AcceptedCandidateProcessingTest, ALevel18RecordStandingOutWhileNamesAreWeighedAnswers105) {
  // ST read as the suffix of the walked records: the record is exact.
  const std::vector<tarnwicktest::StartEntry> stSuffix = {{0, 0, 0, kWalkSt}};
  for (const std::int32_t weighed : {0, 2}) {
    SCOPED_TRACE(weighed);
    AcceptedUpToProcessing p(stSuffix);
    ASSERT_TRUE(p.ready);
    p.Engine().CandidatePool().namesWeighed = weighed;
    p.Binary().zipList.clear();
    p.Binary().zipList.push_back({"15201", 0});
    if (weighed == 0) {
      EXPECT_EQ(p.Process(), 0);
      EXPECT_EQ(p.First().addOn, 1001);
      EXPECT_EQ(p.Workspace().processedCount, 1);
    } else {
      EXPECT_EQ(p.Process(), 105);
      EXPECT_EQ(p.Workspace().entries[0].entryResult, 105);
      EXPECT_EQ(p.Workspace().processedCount, 0);
    }
  }
}

}  // namespace
