// The acceptance and category rules and the line scoring, driven on
// hand-made matches over scanned lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "database/open/word_lists.h"
#include "format_analysis_fixture.h"
#include "lookup/lookup_options.h"
#include "lookup_fixtures.h"

namespace {

using tarnwicktest::AnalysedBlock;
using tarnwicktest::OptionScope;
using Candidates = std::vector<std::pair<int, int>>;
using RuleSetup = std::function<void(FormatAnalyzer&)>;

// A scanned block whose line 1 is the line under test.
struct RuleBench {
  explicit RuleBench(const std::string& line) : block({"PITTSBURGH PA 15201", line}) {}

  FormatAnalyzer& At(int word, LexiconCode c, int m, int flags) {
    FormatAnalyzer& a = block.analyzer;
    a.SelectWord(1, word);
    code = c;
    a.code = &code;
    a.matchLength = m;
    a.flag4 = (flags & 4) != 0;
    a.flag8 = (flags & 8) != 0;
    a.exact = flags & 0x80;
    a.score = 100;
    // Six points per matched position is full quality, so a match of length 3 gets 18. The length
    // is taken as given and may differ from the word's: one row gives AVE a length of 5 to have it
    // rejected.
    a.quality = 6 * m;
    return a;
  }

  AnalysedBlock block;
  LexiconCode code{};
};

// Sets the directory generation's marker subclass for the scope.
struct MarkerSubclassScope {
  explicit MarkerSubclassScope(std::int32_t v) : saved(recordLayoutConstants.recordCode) {
    recordLayoutConstants.recordCode = v;
  }
  // The destructor also runs when a failed ASSERT leaves the test early, so the changed global
  // does not reach the tests that follow.
  ~MarkerSubclassScope() { recordLayoutConstants.recordCode = saved; }
  std::int32_t saved;
};

// Makes a setup step that pretends n words of a category were already found on the line. Rules
// that look at the rest of the line need it: class 4 on "RR 2" gives 4, but -1 once a category 4
// word is counted.
RuleSetup Count(int category, int n = 1) {
  return [category, n](FormatAnalyzer& a) { a.categoryCount[static_cast<std::size_t>(category)] = n; };
}
// Nothing has to switch the flag off again, as each row has a bench of its own.
RuleSetup Reading() {
  return [](FormatAnalyzer& a) { a.readingOrderSearch = 1; };
}

// One row: the line, the word counted from the right, the code as class, subclass and value, the
// match length, the flags as RuleBench::At reads them, and the category, with -1 for a rejected
// match. In the row "ONE TWO 12" with code {0, 7, 0}, word 1 is TWO, its length is stated as 5,
// and the category is 24 where "ONE TWO ST" gives -1.
struct CategoryCase {
  const char* line;
  int word;
  LexiconCode code;
  int m;
  int flags;
  int expected;
  // An empty std::function tests as false, so the loops skip it; calling it would throw.
  RuleSetup setup = nullptr;
};

// The category is often the class number, but not for every subclass: subclass 1 turns classes 1,
// 8 and 9 into 21, 22 and 23, and class 0 can give 0, 12 or 24. Many rows stand in pairs that
// differ in one thing, such as "RR 2 C" and "RR 2 X" for class 5, so a changed rule should be
// checked against both rows of a pair.
TEST(FormatRulesTest, EveryClassGivesItsCategory) {
  const CategoryCase cases[] = {
      // The subclass gate: 'I' only in the reading-order search, 'N' never.
      {"123 MAIN BOX", 0, {3, 'I', 0}, 3, 0, -1},
      {"123 MAIN BOX", 0, {3, 'I', 0}, 3, 0, 3, Reading()},
      {"PO BOX 12", 1, {3, 'N', 0}, 3, 0, 3},
      {"PO BOX 12", 1, {3, 'N', 0}, 3, 0, -1, Reading()},
      // Class 0.
      {"12A MAIN", 1, {0, 4, 0}, 3, 0, 12},
      {"MAIN ST", 1, {0, 4, 0}, 4, 0, 0},
      {"ONE 123 ST", 1, {0, 4, 0}, 3, 4, 12, Count(0)},
      {"ONE TWO ST", 1, {0, 4, 0}, 3, 4, -1, Count(0)},
      {"ONE TWO ST", 0, {0, 4, 0}, 2, 0, 0, Count(0)},
      {"ONE TWO ST", 2, {0, 4, 0}, 3, 0, -1, Count(0)},
      {"ONE TWO ST", 1, {0, 7, 0}, 5, 0, -1},
      {"ONE TWO 12", 1, {0, 7, 0}, 5, 0, 24},
      {"ONE TWO ST", 1, {0, 0, 31}, 2, 0, -1},
      {"ONE TWO ST", 1, {0, 0, 141}, 3, 0, -1},
      {"ONE ABC ST", 1, {0, 0, 141}, 3, 0, 0},
      {"ONE PAKE ST", 1, {0, 0, 66}, 4, 0, -1},
      {"ONE PARE ST", 1, {0, 0, 66}, 4, 0, 0},
      {"ONE TWO ST", 1, {0, 16, 0}, 3, 0, -1},
      // Class 1: subclass 1 always 21, also on the first word.
      {"AVE MAIN", 1, {1, 1, 0}, 3, 0, 21},
      {"AVE MAIN", 1, {1, 'N', 0}, 3, 0, -1},
      {"MAIN AVE", 0, {1, 'N', 0}, 3, 0, 1},
      {"MAIN AVE", 0, {1, 'N', 0}, 5, 0, -1},
      // Class 2.
      {"MAIN NO 5", 1, {2, 'N', 1}, 2, 0, 2},
      {"MAIN XO 5", 1, {2, 'N', 1}, 2, 0, -1},
      {"MAIN STE 5", 1, {2, 3, 0}, 3, 0, -1},
      {"ONE YARD TWO 5", 2, {2, 2, 3}, 4, 0, -1},
      {"ONE WARD TWO 5", 2, {2, 2, 3}, 4, 0, 2},
      // Class 3.
      {"MAIN ST BOX", 0, {3, 4, 0}, 3, 0, -1},
      {"BOX 12", 1, {3, 4, 0}, 3, 8, -1},
      {"BOX 12", 1, {3, 4, 0}, 3, 0, 3},
      {"MAIN BOX 12", 1, {3, 4, 0}, 3, 0, -1},
      {"MAIN BOX 12", 1, {3, 9, 0}, 3, 0, 3, Count(4)},
      {"MAIN BOX 12", 1, {3, 9, 0}, 3, 0, -1},
      // Class 4: the database's marker subclass sets the marker flag.
      {"RR 2", 1, {4, 'N', 0}, 2, 0, 4},
      {"RR 2", 1, {4, 'N', 0}, 2, 0, -1, Count(4)},
      {"RR 2", 1, {4, 4, 0}, 2, 0, 4},
      {"RR 2", 1, {4, 9, 0}, 2, 0, -1},
      // Class 5.
      {"RR 2 C", 0, {5, 'N', 0}, 3, 0, 5, Count(4)},
      {"RR 2 X", 0, {5, 'N', 0}, 3, 0, -1, Count(4)},
      {"HC 2 BOX 5", 1, {5, 'N', 12}, 3, 0, 5},
      {"HC 2 BOX 5", 1, {5, 'N', 11}, 3, 0, -1, Count(5)},
      {"BOX", 0, {5, 3, 0}, 3, 0, 5},
      {"HC BOX", 0, {5, 3, 0}, 3, 0, -1},
      // Classes 6 to 9.
      {"FPO AE", 1, {6, 'N', 0}, 3, 0, 6},
      {"ACME DEPT", 0, {7, 'N', 0}, 4, 0, 7},
      {"ACME DEPT", 0, {7, 3, 0}, 4, 0, -1},
      {"ACME CORP", 0, {8, 1, 0}, 4, 0, 22},
      {"ACME CORP", 0, {8, 'N', 12}, 4, 0x80, 8},
      {"ACME CORP", 0, {8, 'N', 12}, 4, 0, -1},
      {"ACME INC", 0, {9, 1, 0}, 3, 0, 23},
      {"ACME INC", 0, {9, 'N', 0}, 3, 0, 9},
      // Class 10: four-letter words that read like a name are no words of
      // the class for their values.
      {"ALTO VISTA", 1, {10, 'N', 8}, 4, 0, -1},
      {"ALTA VISTA", 1, {10, 'N', 8}, 4, 0, -1},
      {"AUTO VISTA", 1, {10, 'N', 8}, 4, 0, -1},
      {"TAJO VISTA", 1, {10, 'N', 5}, 4, 0, -1},
      {"ALTO VISTA", 1, {10, 'N', 7}, 4, 0, 10},
      {"TAJO VISTA", 1, {10, 'N', 8}, 4, 0, 10},
      {"ALTO VISTA", 1, {10, 4, 8}, 4, 0, -1},
      // Classes 11 to 19.
      {"ATTN MAIN", 1, {11, 'N', 0}, 4, 0, 11},
      {"MAIN ATTN", 0, {11, 'N', 0}, 4, 0, -1},
      {"MAIN ST", 0, {12, 0, 0}, 2, 0, 12},
      {"MAIN ST", 0, {13, 0, 3}, 2, 0, 13},
      {"CARE MAIN", 1, {14, 'N', 0}, 4, 0, 14},
      {"MAIN CARE", 0, {14, 'N', 0}, 4, 0, -1},
      {"MAIN ST", 0, {15, 0, 0}, 2, 0, 15},
      {"MAIN ST", 0, {16, 0, 0}, 2, 0, -1},
      {"MAIN ST ONE", 0, {17, 0, 0}, 3, 0, -1},
      {"MAIN ST ONE", 2, {17, 0, 0}, 4, 0, 17},
      {"MAIN ST", 0, {18, 0, 0}, 2, 0x80, -1},
      {"MAIN ST", 1, {18, 0, 0}, 4, 0x80, 18},
      {"MAIN ST", 1, {18, 0, 0}, 4, 0, -1},
      {"MAIN ST", 1, {19, 'N', 0}, 4, 0, 19},
      {"MAIN ST", 1, {19, 2, 0}, 4, 0, -1},
      {"MAIN ST", 1, {20, 'N', 0}, 4, 0, -1},
  };
  // Held for the whole loop, so that the class 4 rows do not depend on the value the global had
  // before this test.
  const MarkerSubclassScope olderDirectory(4);
  for (const CategoryCase& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " word " + std::to_string(c.word) + " class " + std::to_string(c.code.cls) +
                 " sub " + std::to_string(c.code.subclass) + " value " + std::to_string(c.code.value));
    RuleBench bench(c.line);
    ASSERT_TRUE(bench.block.input.scanned);
    FormatAnalyzer& a = bench.At(c.word, c.code, c.m, c.flags);
    if (c.setup) c.setup(a);
    EXPECT_EQ(a.CategorizeMatch(0), c.expected);
  }
}

// In "MAIN AB" word 0 is AB, and longer matches run on from it towards MAIN. Length 7 crosses one
// boundary, 40 - 6 = 34; length 9 crosses two, 40 - 12 = 28. A quality of 12 would leave 6, and
// that already counts as 0.
TEST(FormatRulesTest, QualityLosesSixPointsPerBoundaryCrossed) {
  const struct {
    int length, endCode, quality, expected;
  } cases[] = {
      {2, 0, 20, 20},  // within the word
      {2, 2, 20, 14},  // ends on a '/' of the two-letter word
      {7, 0, 40, 34},  // into MAIN
      {9, 0, 40, 28},  // past MAIN, which is the line's first word
      {7, 0, 12, 0},   // down to 6: nothing left
  };
  for (const auto& c : cases) {
    // Length and end code share one number: 202 is length 2 with end code 2. The two rows of
    // length 7 both read 700 and differ only in quality.
    SCOPED_TRACE(c.length * 100 + c.endCode);
    RuleBench bench("MAIN AB");
    // This call is needed for the selected word. The quality comes from the match: for length 7
    // the analyzer's own is 42, yet the row expects 34, which is 40 less 6.
    FormatAnalyzer& a = bench.At(0, {0, 0, 0}, c.length, 0);
    FormatMatch match;
    match.length = c.length;
    match.endCode = c.endCode;
    match.quality = c.quality;
    EXPECT_EQ(a.DeductQuality(match), c.expected);
  }
}

TEST(FormatRulesTest, TheMarkerSubclassFollowsTheDirectoryGeneration) {
  RuleBench bench("RR 2");
  FormatAnalyzer& a = bench.At(1, {4, 6, 0}, 2, 0);
  {
    // The inner block ends this scope, and so restores the global, before the next scope saves it.
    // The analyzer is the same in both halves: its flag is still 0 after the rejected call, so the
    // 1 seen later comes from the second call.
    const MarkerSubclassScope olderDirectory(4);
    EXPECT_EQ(a.CategorizeMatch(0), -1);
    EXPECT_EQ(a.markerFlag, 0);
  }
  const MarkerSubclassScope newerDirectory(6);
  EXPECT_EQ(a.CategorizeMatch(0), 4);
  EXPECT_EQ(a.markerFlag, 1);
}

// The result is 1 for an accepted match and 0 for a rejected one. The class 2 mark can decide
// alone: class 2 with subclass 'N' and length 2 on ST gives 0 without it and 1 with it.
TEST(FormatRulesTest, FlaggedMatchesAreAcceptedByClass) {
  const struct {
    const char* line;
    int word;
    LexiconCode code;
    int m;
    bool classTwoMark;
    int expected;
    RuleSetup setup = nullptr;
  } cases[] = {
      {"MAIN ST", 0, {0, 0, 0}, 2, false, 1},
      {"MAIN ST", 0, {1, 1, 0}, 2, false, 0},
      {"MAIN ST", 0, {1, 'N', 0}, 2, false, 1},
      {"MAIN ST", 0, {2, 'N', 0}, 2, false, 0},
      {"MAIN ST", 0, {2, 'N', 0}, 2, true, 1},
      {"MAIN DEPTS", 0, {2, 'N', 0}, 5, false, 0},
      {"MAIN SEPTS", 0, {2, 'N', 0}, 5, false, 1},
      {"MAIN STE", 0, {2, 3, 0}, 3, false, 0},
      {"MAIN B", 0, {3, 'N', 0}, 3, false, 0},
      {"MAIN BX", 0, {3, 'N', 0}, 3, false, 1},
      {"MAIN BOX", 0, {19, 'N', 0}, 3, false, 1},
      {"MAIN ST", 0, {5, 'N', 0}, 3, false, 1},
      {"MAIN ST", 0, {5, 'N', 0}, 2, false, 0},
      {"MAIN ST", 0, {5, 'N', 0}, 2, false, 1,
       [](FormatAnalyzer& a) {
         // The row above has the same match without these two settings and gives 0; with both of
         // them it gives 1.
         a.shape = 6;
         a.categoryCount[4] = 1;
       }},
      {"MAIN ST", 0, {9, 'N', 0}, 2, false, 1, [](FormatAnalyzer& a) { a.shape = 4; }},
      {"MAIN ST", 0, {9, 'N', 0}, 2, false, 0, [](FormatAnalyzer& a) { a.shape = 1; }},
      {"MAIN ST", 0, {15, 'N', 0}, 3, false, 0},
      {"MAIN ST", 0, {20, 'N', 0}, 3, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " class " + std::to_string(c.code.cls) + " m " + std::to_string(c.m));
    RuleBench bench(c.line);
    // Flag 8 alone is set for every row, which leaves flag4 and exact clear.
    FormatAnalyzer& a = bench.At(c.word, c.code, c.m, 8);
    if (c.setup) c.setup(a);
    EXPECT_EQ(a.CheckFlaggedMatch(c.classTwoMark), c.expected);
  }
}

TEST(FormatRulesTest, WithOptionThirtyEightAPhbWordIsRecordedAndRejected) {
  const OptionScope option(Option::kProfileNineRules, 1);
  {
    // Word 0 is PHBAB, and the recorded position is the fifth of its five, the word's first plus
    // 4.
    RuleBench bench("MAIN PHBAB");
    FormatAnalyzer& a = bench.At(0, {19, 'N', 0}, 5, 8);
    EXPECT_EQ(a.CheckFlaggedMatch(false), 0);
    EXPECT_EQ(a.pbpFound, 1);
    EXPECT_EQ(a.pbpPosition, a.word->first + 4);
  }
  // The same class, length and flags on ABCDE are accepted with the option still on, so it is the
  // letters that decide. The new bench keeps the earlier pbpFound out of this check.
  RuleBench bench("MAIN ABCDE");
  FormatAnalyzer& a = bench.At(0, {19, 'N', 0}, 5, 8);
  EXPECT_EQ(a.CheckFlaggedMatch(false), 1);
  EXPECT_EQ(a.pbpFound, 0);
}

// There are three answers here, not two. Class 0 with subclass 6 and length 2 on ST gives 2 in a
// reading-order search with a category 4 word counted, 1 with neither, and 0 when the shape is 8.
TEST(FormatRulesTest, PartialMatchesAreAcceptedByClass) {
  const struct {
    const char* line;
    int word;
    LexiconCode code;
    int m;
    int expected;
    RuleSetup setup = nullptr;
  } cases[] = {
      {"MAIN ST", 0, {0, 6, 0}, 2, 2,
       [](FormatAnalyzer& a) {
         a.readingOrderSearch = 1;
         a.categoryCount[4] = 1;
       }},
      {"MAIN ST", 0, {0, 6, 0}, 2, 1},
      {"MAIN ST", 0, {0, 6, 0}, 2, 0, [](FormatAnalyzer& a) { a.shape = 8; }},
      {"MAIN ST", 0, {0, 0, 0}, 3, 1},
      {"MAIN ST", 0, {0, 0, 0}, 1, 0},
      {"MAIN ST", 0, {0, 2, 0}, 2, 0, Count(0)},
      {"MAIN ST", 0, {0, 2, 0}, 2, 1},
      {"MAIN ST", 0, {0, 8, 0}, 3, 0},
      {"MAIN ST", 0, {1, 0, 0}, 4, 1},
      {"MAIN ST", 0, {1, 0, 0}, 3, 0},
      {"MAIN 12", 0, {12, 0, 0}, 2, 1},
      {"MAIN ST", 0, {12, 0, 0}, 2, 0},
      {"MAIN BOX", 0, {3, 0, 0}, 3, 1},
      {"MAIN B", 0, {3, 0, 0}, 3, 0},
      {"MAIN RASTN", 0, {4, 0, 0}, 3, 0},
      {"MAIN ST", 0, {9, 0, 0}, 3, 1, [](FormatAnalyzer& a) { a.shape = 5; }},
      {"MAIN ST", 0, {9, 0, 0}, 3, 0},
      {"MAIN ST", 0, {17, 0, 0}, 3, 0},
      {"MAIN ST", 0, {15, 0, 0}, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " class " + std::to_string(c.code.cls) + " sub " +
                 std::to_string(c.code.subclass) + " m " + std::to_string(c.m));
    RuleBench bench(c.line);
    FormatAnalyzer& a = bench.At(c.word, c.code, c.m, 12);
    // The shape is cleared before the row's setup runs; the other way round, the shapes 8 and 5
    // that some rows set would be lost.
    a.shape = 0;
    if (c.setup) c.setup(a);
    FormatMatch match;
    match.length = c.m;
    // The match carries its own length and flags beside the analyzer's fields, so both are filled
    // with the same values.
    match.flags = 12;
    bool mark = false;
    EXPECT_EQ(a.CheckPartialMatch(match, mark), c.expected);
  }
}

// There are two ways to be accepted. In "APT/12" the slash splits the word and the mark stays
// false; in "FL 2" a two-letter word stands before a number and the mark becomes true.
TEST(FormatRulesTest, ClassTwoMatchesAreAcceptedBySlashSplitOrAsATwoLetterWordBeforeANumber) {
  FormatMatch match;
  bool mark = false;
  {
    RuleBench bench("MAIN APT/12 ST");
    FormatAnalyzer& a = bench.At(1, {2, 'N', 0}, 3, 12);
    match.flags = 12;
    EXPECT_EQ(a.AcceptClassTwoMatch(match, mark), 1);
    EXPECT_FALSE(mark);
    // Only the match's flags change; the analyzer's flag4 is still set from At. The answer falls
    // to 0, so the split case depends on bit 4 of the match.
    match.flags = 8;
    EXPECT_EQ(a.AcceptClassTwoMatch(match, mark), 0);
  }
  RuleBench bench("MAIN FL 2");
  FormatAnalyzer& a = bench.At(1, {2, 'N', 7}, 2, 8);
  // Starts from a fresh match, so the flags left by the block above do not carry over.
  match = FormatMatch{};
  match.length = 2;
  EXPECT_EQ(a.AcceptClassTwoMatch(match, mark), 1);
  EXPECT_TRUE(mark);
  // The accepted call has just set the mark. It is cleared so that the last check can tell that a
  // rejected match leaves it false.
  mark = false;
  match.startCode = 1;
  EXPECT_EQ(a.AcceptClassTwoMatch(match, mark), 0);
  EXPECT_FALSE(mark);
}

// Word 1 is SUITEE, which stands before 12. A bound of 30 over a quality of 27 is a gap of 3 and
// passes; a bound of 31 makes the gap 4 and fails.
TEST(FormatRulesTest, ALongWordBeforeANumberNeedsABoundThreeAboveItsQuality) {
  RuleBench bench("ONE TWO SUITEE 12");
  FormatAnalyzer& a = bench.At(1, {2, 'N', 0}, 5, 12);
  FormatMatch match;
  match.flags = 12;
  match.quality = 27;
  match.qualityBound = 30;
  EXPECT_TRUE(a.IsLongWordBeforeNumber(match));
  match.qualityBound = 31;
  EXPECT_FALSE(a.IsLongWordBeforeNumber(match));
  // The bound goes back to the value that passed, so the missing flag bit 4 is the only reason
  // left for the false answer.
  match.qualityBound = 30;
  match.flags = 8;
  EXPECT_FALSE(a.IsLongWordBeforeNumber(match));
}

TEST(FormatRulesTest, TheFirstWordCanBeAHouseNumber) {
  const struct {
    const char* line;
    bool expected;
  } cases[] = {{"12A MAIN ST", true}, {"MAIN ST", false}, {"??? ST", true}, {"AB ST", false}, {"1234567 ST", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    RuleBench bench(c.line);
    FormatAnalyzer& a = bench.At(0, {0, 0, 0}, 1, 0);
    EXPECT_EQ(a.FirstWordCanBeNumber(), c.expected);
  }
}

// The candidates of line g of a scanned block from counters set by hand.
Candidates Scored(RuleBench& bench, int g, int shape, const std::vector<std::pair<int, int>>& counters) {
  FormatAnalyzer& a = bench.block.analyzer;
  // Selects the line that ScoreFormats fills with candidates. Both counter arrays are then
  // cleared, so the scores rest on the shape, the given counters and the line's own words.
  a.SelectWord(g, 0);
  a.shape = shape;
  a.formatCounter.fill(0);
  a.categoryCount.fill(0);
  for (const auto& [f, v] : counters) a.formatCounter[static_cast<std::size_t>(f)] = v;
  a.ScoreFormats();
  return bench.block.Candidates(g);
}

// Candidates are pairs of format and score, highest score first. The line's words weigh in beside
// the counters: 6 on formats 3 and 1 gives format 3 a score of 12 on "MAIN ST" but 24 on "RR 1 BOX
// 5".
TEST(FormatRulesTest, ScoringGivesOrderedCandidates) {
  const struct {
    const char* line;
    int g;
    int shape;
    std::vector<std::pair<int, int>> counters;
    Candidates expected;
  } cases[] = {
      // Empty counters: nothing on line 0; on line 1 a house number gives
      // format 0.
      {"MAIN ST", 0, 0, {}, {}},
      {"123 MAIN ST", 0, 0, {}, {}},
      {"123 MAIN ST", 1, 0, {}, {{0, 6}}},
      {"MAIN ST", 1, 0, {}, {}},
      // Negative counters count as 0.
      {"MAIN ST", 1, 0, {{0, -6}}, {}},
      // Shapes 3 to 5 always give format 0.
      {"MAIN ST", 0, 3, {}, {{0, 12}}},
      {"MAIN ST", 0, 4, {{0, 6}}, {{0, 18}}},
      // Two candidates change places; equal scores keep format order.
      {"MAIN ST", 0, 6, {{0, 6}, {10, 6}}, {{10, 18}, {0, 6}}},
      // Seven non-zero scores: the six lowest formats, then by score.
      {"MAIN ST", 1, 1, {{0, 6}, {2, 6}, {5, 6}, {7, 6}, {8, 6}, {9, 6}, {11, 6}},
       {{2, 18}, {5, 12}, {7, 12}, {8, 12}, {9, 12}, {0, 6}}},
      // Formats 1, 12, 13 and 16 get no candidate of their own.
      {"MAIN ST", 1, 0, {{1, 6}, {12, 6}, {13, 6}, {16, 6}}, {{2, 6}}},
      // A PO Box line over a street word.
      {"ONE PO MAIN ST 5", 1, 0, {{2, 6}}, {{2, 12}}},
      // The suffix raises format 0 on a line above 0.
      {"MAIN ST", 1, 0, {{0, 6}, {13, 6}}, {{0, 18}}},
      {"MAIN ST", 1, 0, {{3, 6}, {1, 6}}, {{3, 12}}},
      {"RR 1 BOX 5", 1, 0, {{3, 6}, {1, 6}}, {{3, 24}}},
      {"MAIN ST", 1, 0, {{15, 6}}, {{15, 12}}},
      {"MAIN ST", 1, 0, {{5, 6}, {2, 6}}, {{2, 12}, {5, 12}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " line " + std::to_string(c.g) + " shape " + std::to_string(c.shape));
    RuleBench bench(c.line);
    if (c.g == 0) bench.block.input.table->groups[0] = bench.block.input.table->groups[1];
    EXPECT_EQ(Scored(bench, c.g, c.shape, c.counters), c.expected);
  }
}

}  // namespace
