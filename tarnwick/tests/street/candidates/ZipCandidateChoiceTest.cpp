// The choice of a street-name entry's candidate ZIP: scores, the walk's
// tie-breaks, the ordering of a tied block and the DPV tie-break.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "addons/dpv/acquisition.h"
#include "candidate_zip_fixture.h"
#include "dpv_table_set.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "testing/dpv_set_writer.h"
#include "testing/environment.h"
#include "testing/tarnwick_directory.h"
#include "testing/tempdir.h"

namespace tarnwicktest {
namespace {

// A plain candidate scores its directory score plus this: level 12 (12 and
// +1), no penalty mark (+12), a last character matched (+18).
constexpr std::int32_t kPlainBonus = 43;

// Entry 0 lists the slots; each slot a plain candidate.
class ChoiceBench {
 public:
  // The engine keeps a bare pointer to the result. The member result is declared before engine, so
  // it is built first and destroyed last, and the pointer stays valid as long as the engine
  // exists.
  ChoiceBench() : engine(std::make_unique<ZIP5>()) { engine->lookupContext.currentResult = &result; }
  StreetMatchWorkspace& Workspace() { return engine->StreetWorkspace(); }
  ZipCandidate& Slot(int k) { return Workspace().zipCandidates[static_cast<std::size_t>(k)]; }
  // The slot k and the place in the entry's list are separate: adding slots 5 and 9 makes the list
  // 5, 9. The add-on 100 + k marks the candidate, so a test can recognise it after an exchange has
  // moved it to another slot.
  ZipCandidate& Add(int k, std::int32_t zip, std::int32_t directoryScore) {
    StreetMatchWorkspace& w = Workspace();
    ZipCandidate& c = Slot(k);
    c = ZipCandidate();
    c.searchEntry.directoryNumber = zip;
    c.searchEntry.listScore = directoryScore;
    // Status 0 counts as a matched last character and grade 12 as the level. Both belong to the
    // plain bonus of 43, so changing either shifts every expected score.
    c.searchEntry.status = 0;
    c.searchEntry.keyIndex = 10;
    c.bestRecord.grade = 12;
    c.addOn = 100 + k;
    w.entryCount = 1;
    w.entries[0].zipIndexes[static_cast<std::size_t>(w.zipCandidateCount++)] = k;
    return c;
  }
  // The fields start at -1, so a 0 in the outcome shows that the choice wrote it.
  struct Outcome {
    bool chosen = false;
    std::int32_t addOn = -1;
    std::int32_t zip = -1;
    std::int32_t score = -1;
    std::int32_t slot = -1;
  };
  Outcome Choose() {
    Outcome o;
    // It starts as true, so the usual expectation of false holds only if the call really clears
    // it.
    bool unique = true;
    o.chosen = engine->ChooseZipCandidate(0, o.addOn, o.zip, o.score, o.slot, unique);
    EXPECT_EQ(unique, uniqueExpected);
    return o;
  }
  // Only a chosen street record of the exact level qualifies as the single
  // clear answer here (no input secondary, no list of ZIP Codes).
  bool uniqueExpected = false;

  LookupResult result;
  std::unique_ptr<ZIP5> engine;
};

class ZipCandidateChoiceTest : public ::testing::Test {
 protected:
  // The images are kept as a member and so last for the whole test, including all its engines.
  ZipCandidateChoiceTest() : images_(TwoCandidateZips()) {}
  WrittenImages images_;
};

// A plain candidate scores 100 + 43 = 143, and flags of 0x39 bring it to 143 + 6 + 12 = 161. The
// options move these on-file scores: 29 gives 162 with 0x39 and 136 without, and 64 gives 131. Off
// file the same options leave 143 and 161 as they are.
TEST_F(ZipCandidateChoiceTest, OptionAdjustmentsApplyOnlyToZipsOnFile) {
  struct Case {
    const char* name;
    std::vector<Option> options;
    std::int32_t zip;
    std::uint32_t flags;
    std::int32_t score;
  };
  // A directory score of 100; 0x39 flags add 6 (0x31) and 12 (0x39).
  const std::vector<Case> cases = {
      {"plain", {}, kCandidateOnFile, 0, 143},
      {"0x39", {}, kCandidateOnFile, 0x39, 161},
      {"29 with 0x39, on file", {Option::kWordSpanPenalties}, kCandidateOnFile, 0x39, 162},
      {"29 with 0x39, not on file", {Option::kWordSpanPenalties}, kCandidateNotOnFile, 0x39, 161},
      {"29 and 63 with 0x39, on file", {Option::kWordSpanPenalties, Option::kInputAddOnRules}, kCandidateOnFile, 0x39, 148},
      {"29 and 63 with 0x39, not on file", {Option::kWordSpanPenalties, Option::kInputAddOnRules}, kCandidateNotOnFile, 0x39, 161},
      {"29 without 0x39, on file", {Option::kWordSpanPenalties}, kCandidateOnFile, 0, 136},
      {"29 without 0x39, not on file", {Option::kWordSpanPenalties}, kCandidateNotOnFile, 0, 143},
      {"64, on file", {Option::kCycleNRules}, kCandidateOnFile, 0, 131},
      {"64, not on file", {Option::kCycleNRules}, kCandidateNotOnFile, 0, 143},
      {"30, on file: the bare score", {Option::kZipChoiceRules}, kCandidateOnFile, 0, 100},
      {"30, not on file", {Option::kZipChoiceRules}, kCandidateNotOnFile, 0, 143},
      {"30 with 0x39, on file", {Option::kZipChoiceRules}, kCandidateOnFile, 0x39, 161},
      {"30 and 63, on file", {Option::kZipChoiceRules, Option::kInputAddOnRules}, kCandidateOnFile, 0, 131},
  };
  for (const Case& c : cases) {
    // The options are global. Saving them inside the loop confines a row's settings to that row,
    // and without this later rows would add up the adjustments of earlier ones.
    SavedOptions saved;
    for (const Option option : c.options) lookupOptions.Set(option, 1);
    ChoiceBench bench;
    bench.Add(0, c.zip, 100).matchFlags = c.flags;
    bench.Add(1, kCandidateOnFileToo, 10);  // a second candidate keeps option 30 going
    // It starts as true so that the false expected below must have been written by the scoring.
    bool stop = true;
    // The second argument is the best slot so far, and -1 means there is none to compare with.
    EXPECT_EQ(bench.engine->ScoreZipCandidate(0, -1, stop), c.score) << c.name;
    EXPECT_FALSE(stop) << c.name;
  }
}

// Each delta is the change from 143 caused by one altered field. Level 6 in place of 12 costs 8,
// because 6 - 1 = 5 replaces 12 + 1 = 13. A directory score of 0x10000 + 100 counts as 100, since
// only its low 16 bits are read.
TEST_F(ZipCandidateChoiceTest, ScoreTermsOfTheRecordAndTheHit) {
  struct Case {
    const char* name;
    void (*change)(ZipCandidate&);
    std::int32_t delta;
  };
  const std::vector<Case> cases = {
      {"level byte", [](ZipCandidate& c) { c.bestRecord.levelByte = 1; }, 3},
      {"byte after it", [](ZipCandidate& c) { c.bestRecord.levelByteNext = 1; }, 2},
      {"count word 34", [](ZipCandidate& c) { c.bestRecord.countWord = 34; }, 2},
      {"count word 33", [](ZipCandidate& c) { c.bestRecord.countWord = 33; }, 0},
      {"level 6", [](ZipCandidate& c) { c.bestRecord.grade = 6; }, -8},
      {"flag 0x80", [](ZipCandidate& c) { c.matchFlags = 0x80; }, 24},
      {"penalty mark", [](ZipCandidate& c) { c.penaltyMark = 1; }, -12},
      {"last character unmatched", [](ZipCandidate& c) { c.searchEntry.status = 1; }, -18},
      {"key left over", [](ZipCandidate& c) { c.searchEntry.flags = 0x04; }, -18},
      {"needs confirmation", [](ZipCandidate& c) { c.bestRecord.needsConfirmation = 1; }, -5},
      {"score read as 16 bits", [](ZipCandidate& c) { c.searchEntry.listScore = 0x10000 + 100; }, 0},
  };
  for (const Case& c : cases) {
    ChoiceBench bench;
    c.change(bench.Add(0, kCandidateOnFile, 100));
    bool stop = false;
    EXPECT_EQ(bench.engine->ScoreZipCandidate(0, -1, stop), 100 + kPlainBonus + c.delta) << c.name;
  }
  // Against the best: more flags gain 12 on file; fewer lose 12 when the
  // best is on file and unmarked.
  ChoiceBench bench;
  // The flags 0x02, 0x01 and 0x04 have one bit each, so more flags means the larger number and not
  // a higher count of bits.
  bench.Add(0, kCandidateOnFile, 100).matchFlags = 0x02;
  bench.Add(1, kCandidateOnFile, 100).matchFlags = 0x01;
  bench.Add(2, kCandidateNotOnFile, 100).matchFlags = 0x04;
  bool stop = false;
  EXPECT_EQ(bench.engine->ScoreZipCandidate(1, 0, stop), 143 - 12);
  EXPECT_EQ(bench.engine->ScoreZipCandidate(0, 1, stop), 143 + 12);
  // Slot 2 has the largest flags but is not on file, so it gets no 12 for them.
  EXPECT_EQ(bench.engine->ScoreZipCandidate(2, 0, stop), 143);
  // Once the best is marked, slot 1 no longer loses 12 against it and is back at 143.
  bench.Slot(0).bestRecord.choiceMark = 1;
  EXPECT_EQ(bench.engine->ScoreZipCandidate(1, 0, stop), 143);
}

TEST_F(ZipCandidateChoiceTest, OptionThirtyEndsTheChoiceOfASingleCandidate) {
  SavedOptions saved;
  lookupOptions.Set(Option::kZipChoiceRules, 1);
  ChoiceBench bench;
  // The candidate sits in slot 4, so the slot 0 expected below is the written default and not its
  // place.
  bench.Add(4, kCandidateOnFile, 100);
  const ChoiceBench::Outcome o = bench.Choose();
  EXPECT_FALSE(o.chosen);
  EXPECT_EQ(o.score, 0);
  EXPECT_EQ(o.slot, 0);
  EXPECT_EQ(o.addOn, 0);
  // Not on file, it is chosen.
  ChoiceBench other;
  other.Add(4, kCandidateNotOnFile, 100);
  const ChoiceBench::Outcome chosen = other.Choose();
  EXPECT_TRUE(chosen.chosen);
  EXPECT_EQ(chosen.slot, 4);
  EXPECT_EQ(chosen.score, 143);
}

// The walk over candidates given by (ZIP, directory score) and a change.
struct WalkCase {
  const char* name;
  std::vector<std::pair<std::int32_t, std::int32_t>> candidates;
  // The change runs after all candidates are in place, so it can alter any slot or the expectation
  // for a unique answer.
  void (*change)(ChoiceBench&);
  bool chosen;
  std::int32_t slot;
  std::int32_t score;
  std::int32_t zip;
};

// With the bonus of 43 the directory scores 17, 27 and 22 become 60, 70 and 65, and slot 1 wins.
// The expected slot is the place after the choice, which may have exchanged slots. The expected
// score stays that of the best seen when a lower-scoring candidate is preferred.
TEST_F(ZipCandidateChoiceTest, TheWalkKeepsTheBestAndBreaksTies) {
  const auto none = [](ChoiceBench&) {};
  const std::vector<WalkCase> cases = {
      {"the highest score", {{kCandidateOnFile, 17}, {kCandidateOnFileToo, 27}, {kCandidateOnFile, 22}}, none, true, 1, 70, kCandidateOnFileToo},
      {"a score of 0 or below keeps the first slot", {{kCandidateOnFile, 0}}, +[](ChoiceBench& b) {
         // These three lines take away the 12, the 18 and the level of a plain candidate. Nothing
         // is left to rise above 0, so the outcome keeps its starting slot and score.
         b.Slot(0).penaltyMark = 1;
         b.Slot(0).searchEntry.status = 1;
         b.Slot(0).bestRecord.grade = 0;
       },
       true, 0, 0, kCandidateOnFile},
      // 50 and 52: the lower one, confirmed first with match id 0, stays.
      {"50 against 52 with first confirmed", {{kCandidateOnFile, 7}, {kCandidateOnFileToo, 9}}, +[](ChoiceBench& b) {
         b.Slot(0).bestRecord.firstConfirmed = 1;
         b.Slot(1).searchEntry.nameNumber = 5;
       },
       true, 0, 50, kCandidateOnFile},
      {"50 against 52 without it", {{kCandidateOnFile, 7}, {kCandidateOnFileToo, 9}}, +[](ChoiceBench& b) {
         b.Slot(1).searchEntry.nameNumber = 5;
       },
       true, 1, 52, kCandidateOnFileToo},
      {"equal scores: the lower further byte", {{kCandidateOnFile, 20}, {kCandidateOnFileToo, 20}}, +[](ChoiceBench& b) {
         // Both score 20 + 43 = 63, so the smaller transposition value decides for slot 1.
         b.Slot(0).searchEntry.transpositions = 2;
         b.Slot(1).searchEntry.transpositions = 1;
       },
       true, 1, 63, kCandidateOnFileToo},
      // 28 + 6 - 1 + 30 against 20 + 12 + 1 + 30.
      {"equal scores: a level of 12 against 6 at equal length", {{kCandidateOnFile, 28}, {kCandidateOnFileToo, 20}}, +[](ChoiceBench& b) {
         b.Slot(0).bestRecord.grade = 6;
       },
       true, 1, 63, kCandidateOnFileToo},
      {"equal scores: the preference tests", {{kCandidateOnFile, 20}, {kCandidateOnFileToo, 20}}, +[](ChoiceBench& b) {
         b.Slot(0).bestRecord.detail.designatorAgrees = 1;
         b.Slot(1).bestRecord.detail.firstByteFlag = 1;
       },
       true, 0, 63, kCandidateOnFile},
      // Nothing separates them and DPV is off: both confirm, none chosen.
      {"an unbroken tie", {{kCandidateOnFile, 20}, {kCandidateOnFileToo, 20}}, none, false, 0, 63, kCandidateOnFile},
      // Only a match id of 0 is put to DPV: the other is not confirmed.
      {"a tie with one hit of match id 0", {{kCandidateOnFile, 20}, {kCandidateOnFileToo, 20}}, +[](ChoiceBench& b) {
         b.Slot(0).searchEntry.nameNumber = 3;
       },
       true, 1, 63, kCandidateOnFileToo},
      // The same street on file (with its second mark) and not on file:
      // tied and sorted, the one not on file is visited first and chosen.
      {"the on-file pair", {{kCandidateOnFile, 20}, {kCandidateNotOnFile, 24}}, +[](ChoiceBench& b) {
         // The candidate not on file scores 24 + 43 = 67, but the score reported is 63, that of
         // the on-file one it is paired with. The mark is what ties the pair.
         b.Slot(0).bestRecord.marks[1] = 1;
       },
       true, 0, 63, kCandidateNotOnFile},
      {"a lower score more than 6 below joins as a pair", {{kCandidateOnFile, 30}, {kCandidateNotOnFile, 20}}, +[](ChoiceBench& b) {
         // The scores are 73 and 63, ten apart. The mark still joins the two as a pair, and the
         // reported score remains 73.
         b.Slot(0).bestRecord.marks[1] = 1;
       },
       true, 0, 73, kCandidateNotOnFile},
      {"a lower score more than 6 below is passed over", {{kCandidateOnFile, 30}, {kCandidateNotOnFile, 20}}, none, true, 0, 73,
       kCandidateOnFile},
      {"a lower score replaces on exact level", {{kCandidateOnFile, 30}, {kCandidateOnFileToo, 27}}, +[](ChoiceBench& b) {
         b.Slot(1).stateFlagA = 1;
         b.Slot(1).bestRecord.grade = 18;
         b.Slot(1).searchEntry.listScore = 20;
         b.Slot(1).searchEntry.flags = 0x08;
         // This is the one walk row that ends with a unique answer, which needs the exact level
         // set above.
         b.uniqueExpected = true;
       },
       true, 1, 73, kCandidateOnFileToo},
      {"a lower score replaces by length and level", {{kCandidateOnFile, 30}, {kCandidateOnFileToo, 26}}, +[](ChoiceBench& b) {
         // Slot 0 scores 35 + 6 - 1 + 30 = 70 and slot 1 scores 26 + 43 = 69. The lower one wins
         // on its level at equal length, while 70 is still reported.
         b.Slot(0).bestRecord.grade = 6;
         b.Slot(0).searchEntry.listScore = 35;
       },
       true, 1, 70, kCandidateOnFileToo},
      {"but not when B is whole where it is not", {{kCandidateOnFile, 30}, {kCandidateOnFileToo, 26}}, +[](ChoiceBench& b) {
         b.Slot(0).bestRecord.grade = 6;
         b.Slot(0).searchEntry.listScore = 35;
         // This flag on the first candidate's hit is all that differs from the row before, and it
         // keeps slot 0 in place.
         b.Slot(0).searchEntry.flags = 0x80;
       },
       true, 0, 70, kCandidateOnFile},
  };
  for (const WalkCase& c : cases) {
    ChoiceBench bench;
    for (std::size_t i = 0; i < c.candidates.size(); ++i) {
      bench.Add(static_cast<int>(i), c.candidates[i].first, c.candidates[i].second);
    }
    c.change(bench);
    const ChoiceBench::Outcome o = bench.Choose();
    EXPECT_EQ(o.chosen, c.chosen) << c.name;
    EXPECT_EQ(o.slot, c.slot) << c.name;
    EXPECT_EQ(o.score, c.score) << c.name;
    EXPECT_EQ(o.zip, c.zip) << c.name;
    // The add-on is looked up in the slot as it stands after the choice, because a tie may have
    // exchanged candidates. With none chosen it must be 0.
    EXPECT_EQ(o.addOn, c.chosen ? bench.Slot(o.slot).addOn : 0) << c.name;
  }
}

// The second candidate has the higher score and wins unless the rule speaks against it. That takes
// a number ending in a letter and longer than its low text, such as "12A" against "12", and a
// first low text without letters. The first candidate's number then decides: "15A" lies between 10
// and 20 and changes nothing, while "25A" and "10A" give the choice to slot 0.
TEST_F(ZipCandidateChoiceTest, TheNumberInNameRuleDecidesBetweenTwo) {
  struct Case {
    const char* name;
    const char* number;  // the second candidate's number text
    const char* low;     // and its low text
    const char* firstLow;
    const char* firstHigh;
    const char* firstNumber;
    std::int32_t slot;
  };
  const std::vector<Case> cases = {
      {"no letter at the end", "12", "1", "10", "20", "15", 1},
      {"not longer than its low text", "1A", "12", "10", "20", "15", 1},
      {"a letter in the first low text", "12A", "12", "1B", "20", "15", 1},
      {"between the first's bounds", "12A", "12", "10", "20", "15A", 1},
      {"outside them", "12A", "12", "10", "20", "25A", 0},
      {"on a bound", "12A", "12", "10", "20", "10A", 0},
  };
  for (const Case& c : cases) {
    ChoiceBench bench;
    bench.Add(0, kCandidateOnFile, 20).matchFlags = 0x11;
    bench.Add(1, kCandidateOnFileToo, 20).matchFlags = 0x31;  // +6 and +12 against the first
    // In numberTexts, index 0 is the number as entered, 1 the low text and 2 the high text. The
    // limit of 12 includes the terminator.
    std::snprintf(bench.Slot(1).matchDetail.numberTexts[0].data(), 12, "%s", c.number);
    std::snprintf(bench.Slot(1).matchDetail.numberTexts[1].data(), 12, "%s", c.low);
    std::snprintf(bench.Slot(0).matchDetail.numberTexts[1].data(), 12, "%s", c.firstLow);
    std::snprintf(bench.Slot(0).matchDetail.numberTexts[2].data(), 12, "%s", c.firstHigh);
    std::snprintf(bench.Slot(0).matchDetail.numberTexts[0].data(), 12, "%s", c.firstNumber);
    const ChoiceBench::Outcome o = bench.Choose();
    EXPECT_TRUE(o.chosen) << c.name;
    EXPECT_EQ(o.slot, c.slot) << c.name;
  }
}

TEST_F(ZipCandidateChoiceTest, OnlyTheFirst128ListedCandidatesAreScored) {
  ChoiceBench bench;
  // The directory scores run from 10 to 16, so these candidates score between 53 and 59.
  for (int k = 0; k < 128; ++k) bench.Add(k, kCandidateOnFile, 10 + k % 7);
  // The best score, 40 + 43 = 83, sits in the last place that is still scored. A limit one too low
  // would miss it.
  bench.Slot(127).searchEntry.listScore = 40;
  // The count now claims 200 although 128 places are filled, and the choice must stop at 128 by
  // itself.
  bench.Workspace().zipCandidateCount = 200;
  const ChoiceBench::Outcome o = bench.Choose();
  EXPECT_TRUE(o.chosen);
  EXPECT_EQ(o.slot, 127);
  EXPECT_EQ(o.score, 83);
  // A listed slot outside the array chooses nothing.
  bench.Workspace().entries[0].zipIndexes[3] = 128;
  EXPECT_FALSE(bench.Choose().chosen);
}

TEST_F(ZipCandidateChoiceTest, ATiedPairIsMovedToTheFrontByExchangesAndOrdered) {
  ChoiceBench bench;
  // Slots 0 and 1 hold other candidates; the entry lists slots 5 and 9.
  for (const int k : {0, 1}) {
    // These two are not listed by the entry. Their ZIP numbers serve only to show where the
    // exchanges put them.
    bench.Slot(k) = ZipCandidate();
    bench.Slot(k).searchEntry.directoryNumber = 90000 + k;
  }
  bench.Add(5, kCandidateOnFile, 20).bestRecord.marks[1] = 1;
  bench.Add(9, kCandidateNotOnFile, 24);
  const ChoiceBench::Outcome o = bench.Choose();
  EXPECT_TRUE(o.chosen);
  EXPECT_EQ(o.slot, 0);
  EXPECT_EQ(o.zip, kCandidateNotOnFile);
  // As with the pair in the walk, 63 is the on-file candidate's 20 + 43, although the chosen one
  // came in with 24.
  EXPECT_EQ(o.score, 63);
  // The add-on 109 proves that slot 0 now holds the candidate that was added in slot 9.
  EXPECT_EQ(o.addOn, 109);
  EXPECT_EQ(bench.Slot(1).Zip(), kCandidateOnFile);
  EXPECT_EQ(bench.Slot(1).addOn, 105);
  // The candidates that stood in front took the tied ones' slots.
  EXPECT_EQ(bench.Slot(5).Zip(), 90000);
  EXPECT_EQ(bench.Slot(9).Zip(), 90001);
}

class ZipCandidateDpvChoiceTest : public ::testing::Test {
 protected:
  // The order matters: the table set is written first, then the folder is announced, and only then
  // is the acquisition made that loads from it. The working directory is initialised from dir_,
  // which must therefore be declared before cwd_.
  ZipCandidateDpvChoiceTest() : cwd_(dir_.path()) {
    SetDpvTableOptions(false, false);
    lookupOptions.Set(Option::kDpv, 1);
    testkit::AddonDpvSet set;
    // The keys end in 0001 and 0007, and both points carry the number 123. This is why add-on 1
    // confirms the first ZIP and add-on 7 the second in the tests below.
    set.points = {testkit::DeliverablePoint("123000001", "123", "", ""),
                  testkit::DeliverablePoint("123100007", "123", "", "")};
    set.translations = {{999990001, 1}};
    testkit::WriteAddonDpvSet(set, dir_.Join("dpv"));
    dpv::SetDpvFolder(dir_.Join("dpv/"));
    kept_ = std::make_unique<dpv::Acquisition>();
    ReadRegisteredBlocks();
  }
  // The acquisition is released first, while the folder it was loaded from and the saved state
  // still exist.
  ~ZipCandidateDpvChoiceTest() override { kept_.reset(); }

  DpvStateGuard guard_;
  testkit::TempDir dir_;
  testkit::ScopedWorkingDirectory cwd_;
  std::unique_ptr<dpv::Acquisition> kept_;
};

// Both candidates score 63 and nothing else separates them, so DPV decides. Add-ons 5 and 7
// confirm only the second, 1 and 8 only the first. With 1 and 7 both confirm, with 2 and 8 neither
// does, and in both cases none is chosen.
TEST_F(ZipCandidateDpvChoiceTest, OneDpvConfirmedTieWinnerIsChosen) {
  // Without loaded tables no address could be confirmed as the rows expect, so the test stops
  // here.
  ASSERT_TRUE(kept_->Loaded());
  struct Case {
    const char* name;
    std::int32_t addOnA;
    std::int32_t addOnB;
    bool chosen;
    std::int32_t zip;
  };
  const std::vector<Case> cases = {
      {"the second confirms", 5, 7, true, kCandidateOnFileToo},
      {"the first confirms", 1, 8, true, kCandidateOnFile},
      {"both confirm", 1, 7, false, kCandidateOnFile},
      {"neither confirms", 2, 8, false, kCandidateOnFile},
  };
  for (const Case& c : cases) {
    ChoiceBench bench;
    // The tables were loaded by the fixture and not by this engine, so its context has to be told
    // that they are ready.
    bench.engine->lookupContext.dpvTablesReady = 1;
    bench.Add(0, kCandidateOnFile, 20).addOn = c.addOnA;
    bench.Add(1, kCandidateOnFileToo, 20).addOn = c.addOnB;
    // Both candidates get the number 123 of the points, which leaves the add-on as the only thing
    // that can fail to confirm.
    for (int k = 0; k < 2; ++k) std::snprintf(bench.Slot(k).matchDetail.numberTexts[0].data(), 12, "123");
    const ChoiceBench::Outcome o = bench.Choose();
    EXPECT_EQ(o.chosen, c.chosen) << c.name;
    // The ZIP is filled in even when none is chosen, and is then that of the first candidate. A
    // caller has to look at the returned flag.
    EXPECT_EQ(o.zip, c.zip) << c.name;
    EXPECT_EQ(bench.result.zipConfirmed, c.chosen ? 1 : 0) << c.name;
    if (c.chosen) {
      // The expected add-on is picked by ZIP and not by slot, since ordering a tied pair may
      // exchange the slots.
      EXPECT_EQ(o.addOn, c.zip == kCandidateOnFile ? c.addOnA : c.addOnB) << c.name;
    }
  }
}

// Failing to confirm does not reject a single candidate. It is still chosen, but its add-on is
// replaced: 1 is on a point and stays, 2 is not and becomes kUnconfirmedAddOn.
TEST_F(ZipCandidateDpvChoiceTest, AnUnconfirmedSingleCandidateGetsTheUnconfirmedAddOn) {
  ASSERT_TRUE(kept_->Loaded());
  for (const std::int32_t addOn : {1, 2}) {
    ChoiceBench bench;
    bench.engine->lookupContext.dpvTablesReady = 1;
    ZipCandidate& c = bench.Add(0, kCandidateOnFile, 20);
    c.addOn = addOn;
    // This mark asks for the confirmation and also costs 5 points, so the score is 20 + 43 - 5 =
    // 58 whether or not the add-on is confirmed.
    c.bestRecord.needsConfirmation = 1;
    std::snprintf(c.matchDetail.numberTexts[0].data(), 12, "123");
    const ChoiceBench::Outcome o = bench.Choose();
    EXPECT_TRUE(o.chosen);
    EXPECT_EQ(o.addOn, addOn == 1 ? 1 : ZipCandidate::kUnconfirmedAddOn) << addOn;
    EXPECT_EQ(o.score, 20 + kPlainBonus - 5);
  }
}

}  // namespace
}  // namespace tarnwicktest
