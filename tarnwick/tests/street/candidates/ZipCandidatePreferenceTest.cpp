// The pairwise preference tests between tied candidate ZIPs, the on-file
// pair test, the exact-record test and the ordering of a tied block.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "candidate_zip_fixture.h"
#include "lookup/afbuf.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "testing/tarnwick_directory.h"

namespace tarnwicktest {
namespace {


// A clean candidate at level 12 in the ZIP Code.
void Prepare(ZipCandidate& c, std::int32_t zip) {
  // Whole-object reset, so nothing a previous row or case set in the slot survives into the next
  // one.
  c = ZipCandidate();
  c.searchEntry.directoryNumber = zip;
  // Both sides get the same level because the pairwise tests answer no across levels; a row that
  // wants that refusal changes the grade afterwards.
  c.bestRecord.grade = 12;
}

using Change = std::function<void(ZipCandidate&, ZipCandidate&)>;
using PreferenceTest = bool (*)(const StreetMatchWorkspace&, int, int);

// One pairwise case: change edits A and B after both are prepared, and the two booleans are the
// answers expected for (A, B) and (B, A). They are separate because the tests are not opposites of
// each other: both may say no, and the match status test can say yes both ways.
struct Row {
  const char* name;
  PreferenceTest test;
  Change change;
  bool aOverB;
  bool bOverA;
};

class ZipCandidatePreferenceTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the written directory exists before database_ is
  // constructed and outlives it on teardown.
  ZipCandidatePreferenceTest() : images_(TwoCandidateZips()), workspace_(std::make_unique<StreetMatchWorkspace>()) {}
  // Slot 0 plays A and slot 1 plays B in the pairwise cases. The index gets no check here, so
  // callers keep it within zipCandidates.
  ZipCandidate& Slot(int i) { return workspace_->zipCandidates[static_cast<std::size_t>(i)]; }
  void Check(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      // The two slots share one ZIP Code, so only what the row's change does can tell them apart.
      // Both must be prepared before the change runs, since preparing overwrites the slot.
      Prepare(Slot(0), kCandidateOnFile);
      Prepare(Slot(1), kCandidateOnFile);
      row.change(Slot(0), Slot(1));
      EXPECT_EQ(row.test(*workspace_, 0, 1), row.aOverB) << row.name << " (A over B)";
      EXPECT_EQ(row.test(*workspace_, 1, 0), row.bOverA) << row.name << " (B over A)";
    }
  }

  WrittenImages images_;
  std::unique_ptr<StreetMatchWorkspace> workspace_;
  AmsDatabase database_{nullptr};
  AFBUF afbuf_;
};

TEST_F(ZipCandidatePreferenceTest, EachTestPrefersWhatItCompares) {
  const std::vector<Row> rows = {
      {"span score", &ZipCandidate::PrefersBySpanScore,
       [](ZipCandidate& a, ZipCandidate& b) {
         a.matchFlags = b.matchFlags = 0x31;
         a.spanScore.score = 40;
         b.spanScore.score = 39;
       },
       true, false},
      {"span score without 0x31 on the better", &ZipCandidate::PrefersBySpanScore,
       [](ZipCandidate& a, ZipCandidate& b) {
         // 0x21 lacks bit 0x10 of 0x31, so A's 40 is not considered even though the flag words are
         // equal.
         a.matchFlags = b.matchFlags = 0x21;
         a.spanScore.score = 40;
       },
       false, false},
      {"span score with other flag words", &ZipCandidate::PrefersBySpanScore,
       [](ZipCandidate& a, ZipCandidate& b) {
         // 0x39 contains every bit of 0x31 and adds 0x08. The words still differ, and that alone
         // stops the score from deciding.
         a.matchFlags = 0x31;
         b.matchFlags = 0x39;
         a.spanScore.score = 40;
       },
       false, false},
      {"span score is signed", &ZipCandidate::PrefersBySpanScore,
       [](ZipCandidate& a, ZipCandidate& b) {
         // 0x33 is 0x31 plus 0x02: extra bits do no harm as long as both words are equal. Read as
         // unsigned, -5 would be a huge score and B would win.
         a.matchFlags = b.matchFlags = 0x33;
         a.spanScore.score = 0;
         b.spanScore.score = -5;
       },
       true, false},
      {"match status", &ZipCandidate::PrefersByMatchStatus,
       [](ZipCandidate& a, ZipCandidate& b) {
         // The lower status is the better one, so 1 beats 2.
         a.bestRecord.detail.matchStatus = 1;
         b.bestRecord.detail.matchStatus = 2;
       },
       true, false},
      {"a higher status with a lower assignment mark", &ZipCandidate::PrefersByMatchStatus,
       [](ZipCandidate& a, ZipCandidate& b) {
         // Each side wins on one count: B has the lower status (2 against 3), A the lower first
         // mark (0 against 1). The test says yes in both directions, so a caller must not read a
         // yes for one order as a no for the other.
         a.bestRecord.detail.matchStatus = 3;
         b.bestRecord.detail.matchStatus = 2;
         b.bestRecord.marks[0] = 1;
       },
       true, true},
      {"a default taken is not clean", &ZipCandidate::PrefersByMatchStatus,
       [](ZipCandidate& a, ZipCandidate& b) {
         a.bestRecord.detail.matchStatus = 1;
         b.bestRecord.detail.matchStatus = 2;
         // Status 1 against 2 would favour A, but a default taken on B alone is enough to block
         // the preference.
         b.bestRecord.detail.defaultTaken = 1;
       },
       false, false},
      {"designator", &ZipCandidate::PrefersByDesignator,
       [](ZipCandidate& a, ZipCandidate&) { a.bestRecord.detail.designatorAgrees = 2; }, true, false},
      {"separators with one add-on", &ZipCandidate::PrefersBySeparators,
       [](ZipCandidate& a, ZipCandidate& b) {
         // Separators are compared only between candidates with the same add-on; the next row
         // differs by one, 1234 against 1235, and gets no answer.
         a.bestRecord.detail.addOn = b.bestRecord.detail.addOn = 1234;
         a.bestRecord.detail.separatorSkipped = -1;
       },
       true, false},
      {"separators with two add-ons", &ZipCandidate::PrefersBySeparators,
       [](ZipCandidate& a, ZipCandidate& b) {
         a.bestRecord.detail.addOn = 1234;
         b.bestRecord.detail.addOn = 1235;
         a.bestRecord.detail.separatorSkipped = -1;
       },
       false, false},
      {"reading", &ZipCandidate::PrefersByReading,
       [](ZipCandidate& a, ZipCandidate&) { a.bestRecord.detail.reading.spareByte = 0x80; }, true, false},
      {"reading with two add-ons", &ZipCandidate::PrefersByReading,
       [](ZipCandidate& a, ZipCandidate&) {
         a.bestRecord.detail.reading.spareByte = 1;
         // The reading byte alone would favour A; giving A an add-on that B lacks withdraws the
         // answer.
         a.bestRecord.detail.addOn = 7;
       },
       false, false},
      {"record byte", &ZipCandidate::PrefersByRecordByte,
       [](ZipCandidate&, ZipCandidate& b) { b.bestRecord.detail.firstByteFlag = 1; }, true, false},
      {"record byte with a high range word", &ZipCandidate::PrefersByRecordByte,
       [](ZipCandidate& a, ZipCandidate& b) {
         b.bestRecord.detail.firstByteFlag = 1;
         // Unlike the four tests looped over in the next test case, this one still answers when a
         // high range word is set.
         a.rangeWordHigh = 5;
       },
       true, false},
      {"record byte with other flag words", &ZipCandidate::PrefersByRecordByte,
       [](ZipCandidate& a, ZipCandidate& b) {
         b.bestRecord.detail.firstByteFlag = 1;
         // B's first byte flag would favour A, but the flag words now differ, so the test
         // declines.
         a.matchFlags = 1;
       },
       false, false},
  };
  Check(rows);
}

TEST_F(ZipCandidatePreferenceTest, DifferentLevelsOrAHighRangeWordDecideNothing) {
  // The order matters: the loop over high range words below picks its tests by index.
  const std::vector<PreferenceTest> tests = {&ZipCandidate::PrefersBySpanScore,   &ZipCandidate::PrefersByMatchStatus,
                                   &ZipCandidate::PrefersByDesignator,  &ZipCandidate::PrefersBySeparators,
                                   &ZipCandidate::PrefersByReading,     &ZipCandidate::PrefersByRecordByte};
  // Everything else would make A win each test.
  const Change winning = [](ZipCandidate& a, ZipCandidate& b) {
    a.matchFlags = b.matchFlags = 0x31;
    a.spanScore.score = 9;
    b.bestRecord.detail.matchStatus = 5;
    a.bestRecord.detail.designatorAgrees = 1;
    a.bestRecord.detail.separatorSkipped = -2;
    a.bestRecord.detail.reading.spareByte = 3;
    b.bestRecord.detail.firstByteFlag = 1;
    b.bestRecord.marks[1] = 1;
  };
  std::vector<Row> rows;
  // These control rows show that the shared setup wins every test, so each no further down comes
  // from the single change added to it.
  for (const PreferenceTest test : tests) rows.push_back({"winning", test, winning, true, false});
  for (const PreferenceTest test : tests) {
    rows.push_back({"another level", test,
                    [&winning](ZipCandidate& a, ZipCandidate& b) {
                      // The setup is captured by reference, so it has to stay alive until Check
                      // has run the rows.
                      winning(a, b);
                      // A stays at 12 and B goes to 18; neither the lower nor the higher level is
                      // preferred.
                      b.bestRecord.grade = 18;
                    },
                    false, false});
  }
  // Indexes 1 to 4 are match status, designator, separators and reading. Span score at 0 and
  // record byte at 5 are left out; the record byte test is shown above to ignore A's high range
  // word.
  for (std::size_t t = 1; t <= 4; ++t) {
    rows.push_back({"a high range word on A", tests[t],
                    [&winning](ZipCandidate& a, ZipCandidate& b) {
                      winning(a, b);
                      a.rangeWordHigh = 1;
                    },
                    false, false});
    rows.push_back({"a high range word on B", tests[t],
                    [&winning](ZipCandidate& a, ZipCandidate& b) {
                      winning(a, b);
                      b.rangeWordHigh = 1;
                    },
                    false, false});
  }
  Check(rows);
  // The pair test too answers no across levels.
  Prepare(Slot(0), kCandidateOnFile);
  Prepare(Slot(1), kCandidateNotOnFile);
  Slot(0).bestRecord.marks[1] = 1;
  // The ZIP Codes and the second mark match the first case of TheOnFilePair, which does pair at
  // equal levels; here 12 stands against 6.
  Slot(1).bestRecord.grade = 6;
  EXPECT_FALSE(ZipCandidate::IsOnFilePair(*workspace_, 0, 1, afbuf_, database_));
  EXPECT_FALSE(ZipCandidate::IsOnFilePair(*workspace_, 1, 0, afbuf_, database_));
}

TEST_F(ZipCandidatePreferenceTest, TheOnFilePair) {
  // Only the (A, B) answer varies, so the case holds one expectation; the reversed question must
  // be no every time.
  struct Case {
    const char* name;
    std::int32_t zipA;
    std::int32_t zipB;
    std::uint8_t secondMark;
    std::int32_t zipPresent;
    bool pair;
  };
  const std::vector<Case> cases = {
      {"on file against not on file", kCandidateOnFile, kCandidateNotOnFile, 1, 0, true},
      {"the input carried ZIP readings", kCandidateOnFile, kCandidateNotOnFile, 1, 1, false},
      {"without the second mark", kCandidateOnFile, kCandidateNotOnFile, 0, 0, false},
      {"both on file", kCandidateOnFile, kCandidateOnFileToo, 1, 0, false},
      {"A not on file", kCandidateNotOnFile, kCandidateOnFile, 1, 0, false},
  };
  for (const Case& c : cases) {
    Prepare(Slot(0), c.zipA);
    Prepare(Slot(1), c.zipB);
    Slot(0).bestRecord.marks[1] = c.secondMark;
    // Prepare does not touch afbuf_, so each case writes this itself. Otherwise the 1 from the
    // second case would carry over and make the later cases say no for the wrong reason.
    afbuf_.zip_present = c.zipPresent;
    EXPECT_EQ(ZipCandidate::IsOnFilePair(*workspace_, 0, 1, afbuf_, database_), c.pair) << c.name;
    // For "A not on file" the reversed order does put the on-file ZIP first, but the second mark
    // sits on slot 0, the other candidate. The mark has to be on the on-file one.
    EXPECT_FALSE(ZipCandidate::IsOnFilePair(*workspace_, 1, 0, afbuf_, database_)) << c.name;
  }
}

TEST_F(ZipCandidatePreferenceTest, TheExactRecordTestWantsLevelEighteenAndBothBytes) {
  struct Case {
    std::int32_t level;
    std::uint8_t byte;
    std::uint8_t next;
    bool exact;
  };
  // One row meets all three conditions and each of the others breaks exactly one, so none can be
  // dropped unnoticed.
  for (const Case c : {Case{18, 1, 1, true}, Case{18, 1, 0, false}, Case{18, 0, 1, false}, Case{12, 1, 1, false}}) {
    StreetRecordCandidate record;
    record.grade = c.level;
    record.levelByte = c.byte;
    record.levelByteNext = c.next;
    // The bytes are widened to int so that a failure prints them as numbers, not as characters.
    EXPECT_EQ(record.IsExactWithLevelBytes(), c.exact) << c.level << " " << int{c.byte} << int{c.next};
  }
  StreetRecordCandidate record;
  record.grade = 18;
  record.levelByte = record.levelByteNext = 1;
  // A record that was exact must stop being so once cleared, or a reused one would still pass.
  record.ClearFields();
  EXPECT_FALSE(record.IsExactWithLevelBytes());
}

TEST_F(ZipCandidatePreferenceTest, ZipsNotOnFileSortFirstInSlotOrder) {
  // Two equal candidates must not sort before each other.
  EXPECT_TRUE(ZipCandidate::SortsBefore(ZipCandidate(), ZipCandidate(), database_) == false);
  struct Case {
    const char* name;
    std::vector<std::int32_t> zips;
    std::vector<int> order;  // former slots, in their new order
  };
  // The number itself plays no part: in "all on file" 12310 stays ahead of 12300. In "on, not, on"
  // 55555 moves from slot 1 to the front and the other two keep their order, giving 1, 0, 2.
  const std::vector<Case> cases = {
      {"on, not, on", {kCandidateOnFile, kCandidateNotOnFile, kCandidateOnFileToo}, {1, 0, 2}},
      {"all on file", {kCandidateOnFileToo, kCandidateOnFile, kCandidateOnFileToo}, {0, 1, 2}},
      {"none on file", {kCandidateNotOnFile, 55556, 55557}, {0, 1, 2}},
      {"not on file last", {kCandidateOnFile, kCandidateOnFileToo, kCandidateNotOnFile, 55556}, {2, 3, 0, 1}},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.zips.size());
    for (int i = 0; i < n; ++i) {
      Prepare(Slot(i), c.zips[static_cast<std::size_t>(i)]);
      // The former slot is stored in the candidate and travels with it, which tells apart even two
      // candidates with the same ZIP Code.
      Slot(i).rangeWordLow = static_cast<std::uint32_t>(i);
    }
    SortTiedZipCandidates(&Slot(0), n, database_);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(Slot(i).rangeWordLow, static_cast<std::uint32_t>(c.order[static_cast<std::size_t>(i)]))
          << c.name << " slot " << i;
    }
  }
  // A candidate not on file sorts before one on file, and only then.
  Prepare(Slot(0), kCandidateNotOnFile);
  Prepare(Slot(1), kCandidateOnFile);
  EXPECT_TRUE(ZipCandidate::SortsBefore(Slot(0), Slot(1), database_));
  EXPECT_FALSE(ZipCandidate::SortsBefore(Slot(1), Slot(0), database_));
  // A candidate never sorts before itself, as a strict ordering requires.
  EXPECT_FALSE(ZipCandidate::SortsBefore(Slot(1), Slot(1), database_));
}

TEST_F(ZipCandidatePreferenceTest, MoreThanThirtyTwoTiedCandidatesPartitionStably) {
  constexpr int kTied = 100;
  for (int i = 0; i < kTied; ++i) {
    // Slots 0, 3, 6 up to 99 are not on file, 34 of the 100, so the two groups are thoroughly
    // interleaved.
    Prepare(Slot(i), i % 3 == 0 ? kCandidateNotOnFile : kCandidateOnFile);
    Slot(i).rangeWordLow = static_cast<std::uint32_t>(i);
    // The text repeats the slot number, so a sort that moved plain fields but lost or mixed up the
    // owned strings would show.
    Slot(i).matchDetail.texts = {std::to_string(i)};
  }
  SortTiedZipCandidates(&Slot(0), kTied, database_);
  std::vector<std::uint32_t> order;
  for (int i = 0; i < kTied; ++i) {
    order.push_back(Slot(i).rangeWordLow);
    EXPECT_EQ(Slot(i).matchDetail.texts, std::vector<std::string>{std::to_string(Slot(i).rangeWordLow)});
  }
  std::vector<std::uint32_t> expected;
  // Stable result: 0, 3, up to 99 first, then 1, 2, 4, 5, up to 98, each group in its former
  // order.
  for (std::uint32_t i = 0; i < kTied; i += 3) expected.push_back(i);
  for (std::uint32_t i = 0; i < kTied; ++i) {
    if (i % 3 != 0) expected.push_back(i);
  }
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace tarnwicktest
