// The street-match workspace: the line set-up and its refusals over scanned
// and analysed blocks, the entry table and its bound, the taking back of
// candidate ZIPs, the lookup reset and the engine's ownership.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "format_analysis_fixture.h"
#include "input_fixtures.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"

namespace {

using tarnwicktest::AnalysedBlock;
using tarnwicktest::ScannedInput;
using tarnwicktest::WrittenDictionary;

// A workspace with the collaborators of its line set-up, over a block of
// its own (scanned only, or analysed over the street words).
struct LineSetUp {
  // The matcher gets the addresses of the other members, so the fixture's workspace and the one
  // its matcher uses are the same object.
  explicit LineSetUp(const std::vector<std::string>& lines)
      : block(lines),
        matcher(nullptr, bfbuf.get(), block.input.table.get(), &lexicon, workspace.get(), nullptr, binary.get(),
                nullptr, nullptr) {
    // Zero is one of the kinds that the first line accepts. Kinds such as -1 or 5 would have
    // BeginLine refuse the line before the rule under test is reached.
    bfbuf->best[0] = 0;
  }
  std::int32_t Begin(int position) {
    return workspace->BeginLine(position, matcher, *binary, Table(), lexicon, *bfbuf);
  }
  // Starts at the first position of the group. As lines are read from their end, that is the last
  // word of the line, such as ST.
  std::int32_t BeginGroup(int g) { return Begin(Table().GroupStart(g)); }
  const InputTextTable& Table() const { return *block.input.table; }

  AnalysedBlock block;
  LexiconEntryList lexicon;
  std::unique_ptr<BFBUF> bfbuf = std::make_unique<BFBUF>();
  std::unique_ptr<BinaryMatchWorkspace> binary = std::make_unique<BinaryMatchWorkspace>();
  std::unique_ptr<StreetMatchWorkspace> workspace = std::make_unique<StreetMatchWorkspace>();
  // This has to stay the last member. Members are built in the order of their declaration, and the
  // matcher's initializer reads the pointers held by those above it.
  StreetCandidateMatcher matcher;
};

TEST(StreetMatchWorkspaceTest, StartPositionsOutsideTheLineAreRefusedWithoutEntries) {
  LineSetUp setUp({"PITTSBURGH PA 15201", "123 MAIN ST"});
  ASSERT_TRUE(setUp.block.input.scanned);
  const int count = setUp.Table().positionCount;
  // The last value is the first position that the table does not use: with n positions the valid
  // starts run from 0 to n - 1.
  for (const int position : {-1, 1200, 5000, count}) {
    SCOPED_TRACE(position);
    EXPECT_EQ(setUp.Begin(position), kLineBadStart);
    EXPECT_EQ(setUp.workspace->stepResult, kLineBadStart);
    EXPECT_EQ(setUp.workspace->entryCount, 0);
    // A refused start does not count as an analysed line, so the next accepted line is still
    // treated as the first.
    EXPECT_EQ(setUp.workspace->analysisCount, 0);
  }
  // The last position of the input is a start; the table's next one is not.
  EXPECT_EQ(setUp.Begin(count - 1), 0);
  EXPECT_EQ(setUp.workspace->analysisCount, 1);
}

TEST(StreetMatchWorkspaceTest, TheFirstLineNeedsAKnownKindOfBestMatch) {
  const struct {
    std::int32_t kind;
    std::int32_t expected;
  } cases[] = {{-1, kLineBadStart}, {0, 0}, {2, 0}, {4, 0}, {5, kLineBadStart}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // A new set-up for each kind keeps the analysis count at zero, which makes each of these lines
    // a first line.
    LineSetUp setUp({"PITTSBURGH PA 15201", "123 MAIN ST"});
    // This replaces the zero from the set-up. Of the kinds tried, 0, 2 and 4 pass, and the values
    // just outside them, -1 and 5, are refused.
    setUp.bfbuf->best[0] = c.kind;
    EXPECT_EQ(setUp.BeginGroup(1), c.expected);
  }
}

TEST(StreetMatchWorkspaceTest, TheSetUpTakesTheLineOfItsStartWord) {
  LineSetUp setUp({"PITTSBURGH PA 15201", "123 N MAIN ST"});
  const InputTextTable& table = setUp.Table();
  // "MAIN" is word 1 of line 1 (the line read from its end).
  const int main = table.groups[1].words[1].first;
  // A count left over from an earlier line is planted, so the zero below shows that BeginLine
  // empties the entry table itself.
  setUp.workspace->entryCount = 7;
  ASSERT_EQ(setUp.Begin(main), 0);
  const StreetMatchWorkspace& w = *setUp.workspace;
  EXPECT_EQ(w.wordGroup, 1);
  EXPECT_EQ(w.startWordIndex, 1);
  EXPECT_EQ(w.startPosition, main);
  // Both pointers lead into the input table and are not copies, so the table must outlive the
  // line's use. The first word is word 0 of the group (ST) even though the start is word 1.
  EXPECT_EQ(w.group, &table.groups[1]);
  EXPECT_EQ(w.firstWord, &table.groups[1].words[0]);
  EXPECT_EQ(w.entryCount, 0);
  EXPECT_EQ(w.stepResult, 0);
}

TEST(StreetMatchWorkspaceTest, RepeatedLinesMustBeStreetLinesOfMoreThanOneWord) {
  const WrittenDictionary dictionary(tarnwicktest::StreetWordTables());
  LineSetUp setUp({"PITTSBURGH PA 15201", "123 N MAIN ST", "APT 5", "ACME"});
  ASSERT_EQ(setUp.block.Analyse(true), 1);
  // The line has one reading, format 0 with a score of 18, which makes it the street line of this
  // input.
  ASSERT_EQ(setUp.block.Candidates(1), (std::vector<std::pair<int, int>>{{0, 18}}));
  for (const int g : {0, 2, 3}) {
    const auto line = setUp.block.Candidates(g);
    // The other lines must not qualify as street lines: either they have no reading, or their
    // first is not format 0, or it scores below 6. Otherwise the refusals below would prove
    // nothing.
    EXPECT_TRUE(line.empty() || line.front().first != 0 || line.front().second < 6) << g;
  }
  // The steps run in order on one workspace, and each depends on the count left by those before
  // it. Refusals leave that count alone, so ACME is tried twice: as a second line at count 1 and
  // as a third at count 2.
  const struct {
    const char* name;
    int group;
    std::int32_t expected;
    std::int32_t countAfter;
  } steps[] = {
      {"first line", 1, 0, 1},
      {"second line of one word", 3, kLineRepeatedSingleWord, 1},
      {"second line", 2, 0, 2},
      {"third line, the last line's format", 0, kLineRepeatedUnqualified, 2},
      {"third line of one word, unqualified", 3, kLineRepeatedUnqualified, 2},
      {"third line, a street line", 1, 0, 3},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    // The second line needs more than one word but not a street reading, so APT 5 passes. From the
    // third on the reading is tested first, which is why ACME is then refused as unqualified and
    // not as a single word.
    EXPECT_EQ(setUp.BeginGroup(s.group), s.expected);
    EXPECT_EQ(setUp.workspace->stepResult, s.expected);
    EXPECT_EQ(setUp.workspace->analysisCount, s.countAfter);
  }
}

TEST(StreetMatchWorkspaceTest, LongLinesMostlyOfOnesAndLsAreRefused) {
  // Two conditions must hold together: at least ten words, and at least three quarters of the
  // characters being 1 or L. The bound is inclusive, as 15 / 20 = 0.75 is refused while 14 / 20 =
  // 0.70 passes.
  const struct {
    std::string line;
    std::int32_t expected;
  } cases[] = {
      {"1 L 1 L 1 L 1 L 1 L", kLineMostlyOnes},
      // 15 of 20 characters (three quarters) read as 1 or L.
      {"11 11 11 11 11 11 11 1A BC DE", kLineMostlyOnes},
      // 14 of 20.
      {"11 11 11 11 11 11 11 AA BC DE", 0},
      // Nine words are not looked at.
      {"1 L 1 L 1 L 1 L 1", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    LineSetUp setUp({"PITTSBURGH PA 15201", c.line});
    ASSERT_TRUE(setUp.block.input.scanned);
    EXPECT_EQ(setUp.BeginGroup(1), c.expected);
    // A refused line leaves the count at 0, so it does not use up the place of the first line.
    EXPECT_EQ(setUp.workspace->analysisCount, c.expected == 0 ? 1 : 0);
  }
}

TEST(StreetMatchWorkspaceTest, EntriesTakeTheirWordsKindsAndStopAtOneHundredTwentyEight) {
  const WrittenDictionary dictionary(tarnwicktest::StreetWordTables());
  LineSetUp setUp({"PITTSBURGH PA 15201", "123 N MAIN ST"});
  ASSERT_EQ(setUp.block.Analyse(true), 1);
  // The words were analysed against the analyzer's list, and their lexicon ranges index into it.
  // The fixture's own list is empty and would not match those ranges.
  const LexiconEntryList& lexicon = *setUp.block.analyzer.lexicon;
  const InputTextTable& table = setUp.Table();
  ASSERT_EQ(setUp.workspace->BeginLine(table.GroupStart(1), setUp.matcher, *setUp.binary, table, lexicon,
                                       *setUp.bfbuf),
            0);
  StreetMatchWorkspace& w = *setUp.workspace;
  // From word 0 (ST) on: ST, MAIN, N, 123.
  EXPECT_EQ(w.AddGroupAlternatives(lexicon), 4);
  ASSERT_EQ(w.entryCount, 4);
  const auto& words = table.groups[1].words;
  for (int i = 0; i < 4; ++i) {
    // Entries point at the words of the table and follow its order, so entry i belongs to word i,
    // counted from the end of the line.
    EXPECT_EQ(w.entries[static_cast<std::size_t>(i)].word, &words[static_cast<std::size_t>(i)]);
    EXPECT_EQ(w.entries[static_cast<std::size_t>(i)].start, words[static_cast<std::size_t>(i)].first);
    EXPECT_EQ(w.entries[static_cast<std::size_t>(i)].positionEntry, table.PositionEntry(words[static_cast<std::size_t>(i)].first));
  }
  // The kinds follow the written classes only where a word has entries of
  // the suffix (0) or directional (1) class; the street words have neither.
  EXPECT_EQ(w.entries[1].kind, 0);
  // The result is the index of the new entry, 4 after the four entries 0 to 3. A kind that is not
  // zero is stored as given, here 3.
  EXPECT_EQ(w.AddStreetNameCandidate(lexicon, words[2], 1, 3, true), 4);
  EXPECT_EQ(w.entries[4].kind, 3);
  EXPECT_EQ(w.entries[4].marked, 1);
  // The third argument is an offset from the word's first position, so an offset of 1 starts the
  // entry one position later.
  EXPECT_EQ(w.entries[4].start, words[2].first + 1);
  while (w.entryCount < StreetMatchWorkspace::kEntries) w.AddStreetNameCandidate(lexicon, words[1], 0, 1, false);
  // The entry is copied by value. A reference would follow a later overwrite, and the comparisons
  // below could not notice it.
  const StreetNameCandidate last = w.entries[127];
  // A full table gives 0, which is also the index of the first entry, so entryCount and not this
  // result tells whether an entry was added.
  EXPECT_EQ(w.AddStreetNameCandidate(lexicon, words[3], 2, 2, true), 0);
  // The result counts the words gone through and not the entries added: it is still 4 while the
  // table stays at 128.
  EXPECT_EQ(w.AddGroupAlternatives(lexicon), 4);
  EXPECT_EQ(w.entryCount, 128);
  EXPECT_EQ(w.entries[127].word, last.word);
  EXPECT_EQ(w.entries[127].start, last.start);
  // The first entry is checked too, because a write that wrapped round at the bound would land
  // there.
  EXPECT_EQ(w.entries[0].word, &words[0]);
}

TEST(StreetMatchWorkspaceTest, DerivedKindsComeFromWholeWordEntriesOfTheFirstPosition) {
  // The first number of a code is its class: 1 gives kind 2 and 0 gives kind 1, while class 2
  // leaves the kind at 0. With both 0 and 1 present the result is 2, whatever their order of
  // strength in the list.
  const struct {
    const char* name;
    std::vector<LexiconCode> codes;
    int flags;
    std::int32_t kind;
  } cases[] = {
      {"directional", {{1, 1, 3}}, 0, 2},
      {"suffix", {{0, 1, 3}}, 0, 1},
      {"both: the directional counts", {{0, 1, 3}, {1, 1, 3}}, 0, 2},
      {"partial directional", {{1, 1, 3}}, kLexiconFlagFour, 0},
      {"unit word", {{2, 1, 3}}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScannedInput input({"12 MAIN ST"});
    LexiconEntryList lexicon;
    // The word is copied so that its lexicon range can be pointed at the small list built below
    // without changing the input table.
    WordAlternative word = input.table->groups[0].words[0];
    word.lexiconFirst = 0;
    word.lexiconCount = static_cast<int>(c.codes.size());
    for (const LexiconCode& code : c.codes) {
      LexiconEntry entry;
      entry.flags = c.flags;
      lexicon.Append(entry, code);
    }
    auto workspace = std::make_unique<StreetMatchWorkspace>();
    // A kind of 0 asks for the kind to be derived from the word's lexicon entries. The expected
    // result 0 is the index of the first entry.
    EXPECT_EQ(workspace->AddStreetNameCandidate(lexicon, word, 0, 0, false), 0);
    EXPECT_EQ(workspace->entries[0].kind, c.kind);
    EXPECT_EQ(workspace->entries[0].marked, 0);
  }
}

TEST(StreetMatchWorkspaceTest, OnlyCandidatesWithATakableAddOnAreTakenBack) {
  const struct {
    std::int32_t addOn;
    // Of the values tried, those up to 9999 are taken, and above that just 10001 and 10003. The
    // neighbours 10000, 10002 and 10004 are refused, so a plain upper limit would not do.
    bool taken;
  } cases[] = {{0, true}, {1234, true}, {9999, true}, {10000, false}, {10001, true},
               {10002, false}, {10003, true}, {10004, false}, {20000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.addOn);
    auto workspace = std::make_unique<StreetMatchWorkspace>();
    ZipCandidate& zip = workspace->zipCandidates[3];
    zip.addOn = c.addOn;
    zip.matchFlags = 0x39;
    zip.searchEntry.directoryNumber = 15201;
    zip.searchEntry.score = 88;
    zip.searchEntry.keyIndex = 7;
    zip.bestRecord.grade = 12;
    zip.stateFlagB = 1;
    zip.penaltyMark = 4;
    zip.matchDetail.texts = {"ONE", "TWO"};
    zip.matchDetail.textLength = 3;
    // A count above zero is needed for filledEntries to go up. It does not limit the slot: slot 3
    // is taken although the count is 1.
    workspace->zipCandidateCount = 1;
    // The arguments are the score, the candidate's slot and the entry's slot, so candidate 3 goes
    // to entry 2 with a score of 55.
    workspace->TakeZipCandidate(55, 3, 2);
    const StreetNameCandidate& entry = workspace->entries[2];
    EXPECT_EQ(workspace->filledEntries, c.taken ? 1 : 0);
    // A refused candidate must leave the entry at its initial values and not half filled, which is
    // why each field is checked in both cases.
    EXPECT_EQ(entry.zip, c.taken ? 15201 : 0);
    EXPECT_EQ(entry.addOn, c.taken ? c.addOn : 0);
    EXPECT_EQ(entry.candidateScore, c.taken ? 55 : 0);
    EXPECT_EQ(entry.hitScore, c.taken ? 88 : 0);
    EXPECT_EQ(entry.matchedLength, c.taken ? 7 : 0);
    EXPECT_EQ(entry.matchFlags, c.taken ? 0x39U : 0U);
    EXPECT_EQ(entry.record.grade, c.taken ? 12 : 0);
    EXPECT_EQ(entry.stateFlagB, c.taken ? 1 : 0);
    EXPECT_EQ(entry.penaltyMark, c.taken ? 4 : 0);
    EXPECT_EQ(entry.detail.texts, (c.taken ? std::vector<std::string>{"ONE", "TWO"} : std::vector<std::string>{}));
  }
}

TEST(StreetMatchWorkspaceTest, TakingBackWithoutCandidateZipsLeavesTheFilledCountAndRefusesBadSlots) {
  auto workspace = std::make_unique<StreetMatchWorkspace>();
  workspace->zipCandidates[0].addOn = 12;
  workspace->zipCandidates[0].searchEntry.directoryNumber = 15201;
  // The candidate is copied into the entry, but with a zipCandidateCount of 0 the number of filled
  // entries does not move.
  workspace->TakeZipCandidate(1, 0, 0);
  EXPECT_EQ(workspace->entries[0].zip, 15201);
  EXPECT_EQ(workspace->filledEntries, 0);
  // Both tables have the slots 0 to 127. The calls try the first index past the candidates, one
  // before them and the first past the entries.
  workspace->TakeZipCandidate(1, 128, 0);
  workspace->TakeZipCandidate(1, -1, 0);
  workspace->TakeZipCandidate(1, 0, 128);
  EXPECT_EQ(workspace->filledEntries, 0);
}

TEST(StreetMatchWorkspaceTest, TheLookupResetClearsTheLookupStateAndKeepsTheEntries) {
  LineSetUp setUp({"PITTSBURGH PA 15201", "123 MAIN ST"});
  ASSERT_EQ(setUp.BeginGroup(1), 0);
  StreetMatchWorkspace& w = *setUp.workspace;
  w.AddGroupAlternatives(setUp.lexicon);
  w.chosen.record.grade = 18;
  w.chosen.searchKey = "KEY";
  w.spanState.designatorActive = 1;
  // The list is given nine values so that the check below sees both its size and its contents go
  // back to four zeros.
  w.routeStarts.assign(9, 3);
  w.stepSearches = 4;
  EXPECT_TRUE(w.HasChosenRecord());
  w.ResetForLookup();
  EXPECT_FALSE(w.HasChosenRecord());
  EXPECT_EQ(w.chosen.searchKey, "");
  EXPECT_EQ(w.chosen.variantAllowed, 1);
  // No line is set up after the reset, which is shown by -1, since 0 is a valid group.
  EXPECT_EQ(w.wordGroup, -1);
  EXPECT_EQ(w.analysisCount, 0);
  EXPECT_EQ(w.stepSearches, 0);
  EXPECT_EQ(w.spanState.designatorActive, 0);
  EXPECT_EQ(w.spanState.group, -1);
  EXPECT_EQ(w.routeStarts, (std::vector<std::int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(w.PrimaryNumberPosition(0), 0);
  // Index 4 lies just past the four route starts and gives 0, the same as an unset one.
  EXPECT_EQ(w.PrimaryNumberPosition(4), 0);
  // The entries are stale, not cleared: the count tells what is in use.
  EXPECT_EQ(w.entryCount, 3);
  EXPECT_FALSE(w.OverrideHook());
}

TEST(StreetMatchWorkspaceTest, TheEngineOwnsOneWorkspaceThatItsMatcherUses) {
  ZIP5 engine;
  StreetMatchWorkspace& workspace = engine.StreetWorkspace();
  // The matcher must point at the very workspace that the engine hands out. With two objects, a
  // line set up through one would not be seen by the other.
  EXPECT_EQ(engine.CandidateMatcher().workspace, &workspace);
  EXPECT_EQ(workspace.wordGroup, -1);
  EXPECT_EQ(workspace.entryCount, 0);
  EXPECT_EQ(workspace.routeStarts.size(), 4U);
  EXPECT_EQ(workspace.nameSearch.capacity, 128);
  EXPECT_EQ(workspace.secondarySearch.capacity, 32);
  EXPECT_EQ(workspace.nextPassMode, StreetMatchWorkspace::kPassModeNone);
  // The last candidate is checked because -1 is not what zeroed memory would hold, so the initial
  // values must have reached the end of the table.
  EXPECT_EQ(workspace.zipCandidates[127].binaryRecord, -1);
}

}  // namespace
