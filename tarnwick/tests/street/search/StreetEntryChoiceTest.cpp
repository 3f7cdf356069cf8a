// The street step's rules over its street-name entries: the pruning of
// entries before the search and the test whether an entry's result may be
// stored at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "lexicon_matches.h"
#include "lookup/afbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "street/candidates/street_match_workspace.h"

namespace tarnwicktest {
namespace {

// A group of words, each four positions long, the first at the highest
// position (positions run against the reading order).
class EntryBench {
 public:
  // Words start at 100, 95, 90, 85 and so on. With length 4 and a step of 5, one free position
  // stays between neighbours. The count must fit group.words, since nothing here checks it.
  explicit EntryBench(int words) : workspace(std::make_unique<StreetMatchWorkspace>()) {
    group.wordCount = words;
    for (int i = 0; i < words; ++i) {
      WordAlternative& w = group.words[static_cast<std::size_t>(i)];
      w.index = i;
      w.length = 4;
      w.first = 100 - 5 * i;
    }
    // The workspace points into this bench's own group, so a bench has to stay where it was built
    // while its workspace is in use.
    workspace->group = &group;
    workspace->startPosition = group.words[0].first;
  }
  WordAlternative& Word(int i) { return group.words[static_cast<std::size_t>(i)]; }
  StreetNameCandidate& Entry(int i) { return workspace->entries[static_cast<std::size_t>(i)]; }
  // An entry for word i, starting offset positions into it.
  StreetNameCandidate& Add(int i, int offset = 0) {
    // Takes the next free slot and raises the count. The returned reference stays tied to the
    // slot, so once Prune has closed gaps it may show a different entry.
    StreetNameCandidate& e = Entry(workspace->entryCount++);
    // Reset runs before the three assignments, so that it cannot undo them.
    e.Reset();
    e.word = &Word(i);
    e.wordIndex = i;
    e.start = Word(i).first + offset;
    return e;
  }
  // Reads up to the current entryCount, so after Prune it gives the survivors in their stored
  // order.
  std::vector<int> Starts() {
    std::vector<int> starts;
    for (int i = 0; i < workspace->entryCount; ++i) starts.push_back(Entry(i).start);
    return starts;
  }
  // Changes the workspace in place and returns the number of entries left. Starts has to be called
  // afterwards to see the result.
  std::int32_t Prune() { return workspace->PruneCandidates(afbuf, lexicon, table); }

  WordGroup group;
  LexiconEntryList lexicon;
  InputTextTable table;
  AFBUF afbuf;
  // Declared last and therefore destroyed first, so the workspace does not outlive the group it
  // points to.
  std::unique_ptr<StreetMatchWorkspace> workspace;
};

// The six entries start at 100, 100, 95, 100, 90 and 95. The second, fourth and sixth repeat an
// earlier position and go, which leaves 100, 95 and 90.
TEST(StreetEntryChoiceTest, EntriesAtOnePositionCollapseToTheFirst) {
  EntryBench bench(4);
  bench.Add(0);
  bench.Add(0).kind = 2;
  bench.Add(1);
  // Repeats position 100 after an entry at 95, so a check against the direct neighbour alone would
  // let it through.
  bench.Add(0, 0).marked = 1;
  bench.Add(2);
  bench.Add(1);
  EXPECT_EQ(bench.Prune(), 3);
  EXPECT_EQ(bench.Starts(), (std::vector<int>{100, 95, 90}));
  // The header members moved with the entries.
  EXPECT_EQ(bench.Entry(1).word, &bench.Word(1));
  EXPECT_EQ(bench.Entry(1).wordIndex, 1);
  EXPECT_EQ(bench.Entry(2).word, &bench.Word(2));
  // Three entries shared position 100, so the starts cannot tell which one survived. Kind 0 and
  // mark 0 show it is the first, not the one of kind 2 or the marked one.
  EXPECT_EQ(bench.Entry(0).kind, 0);
  EXPECT_EQ(bench.Entry(0).marked, 0);

  // Position 0 is a position like any other.
  EntryBench zero(3);
  // Has to be set before Add, which copies the word's position into the entry. The starts are then
  // 0, 95 and 0, and the survivors keep the order of adding instead of being sorted.
  zero.Word(2).first = 0;
  zero.Add(2);
  zero.Add(1);
  zero.Add(2);
  EXPECT_EQ(zero.Prune(), 2);
  EXPECT_EQ(zero.Starts(), (std::vector<int>{0, 95}));
}

TEST(StreetEntryChoiceTest, TheKeepRulesDropWordsNotWorthASearch) {
  // The expected starts serve twice: their number is the expected return value of Prune, and their
  // values are the expected survivors.
  struct Case {
    const char* name;
    std::function<void(EntryBench&)> set;
    std::vector<int> starts;
  };
  // Entries for words 0 to 3 (positions 100, 95, 90, 85).
  const std::vector<Case> cases = {
      {"all kept", [](EntryBench&) {}, {100, 95, 90, 85}},
      {"a kind-5 word", [](EntryBench& b) { b.Word(1).kind = 5; }, {100, 90, 85}},
      {"a kind-1 last word", [](EntryBench& b) { b.Word(3).kind = 1; }, {100, 95, 90}},
      {"a kind-1 word before the last", [](EntryBench& b) { b.Word(2).kind = 1; }, {100, 95, 90, 85}},
      {"two removed in a row", [](EntryBench& b) { b.Word(1).kind = b.Word(2).kind = 5; }, {100, 85}},
      {"with a secondary part: words in the last line", [](EntryBench& b) {
         b.afbuf.secondary_present = 1;
         // The limit lies between words 1 and 2: 100 and 95 stay, while 90 and 85 are below 91 and
         // go.
         b.afbuf.last_line_position = 91;
       },
       {100, 95}},
      {"with a secondary part: a short unit word of value 2", [](EntryBench& b) {
         b.afbuf.secondary_present = 1;
         // The shortened length alone does not drop the word. The next case has the same length
         // with value 1 instead of 2 and keeps it.
         b.Word(1).length = 3;
         GiveMatches(b.lexicon, b.Word(1), {{17, 2, 100, 0}});
       },
       {100, 90, 85}},
      {"with a secondary part: a short unit word of value 1", [](EntryBench& b) {
         b.afbuf.secondary_present = 1;
         b.Word(1).length = 3;
         GiveMatches(b.lexicon, b.Word(1), {{17, 1, 100, 0}});
       },
       {100, 95, 90, 85}},
      {"with a secondary part: a suffix of value 1", [](EntryBench& b) {
         b.afbuf.secondary_present = 1;
         // Drops the very word that carries the suffix match, here word 2 at position 90.
         GiveMatches(b.lexicon, b.Word(2), {{0, 1, 100, 0}});
       },
       {100, 95, 85}},
      {"after a directional", [](EntryBench& b) {
         b.afbuf.secondary_present = 1;
         // Word 2 has the same suffix match as in the case before, but the directional on word 1
         // directly ahead of it keeps it in.
         GiveMatches(b.lexicon, b.Word(1), {{1, 3, 100, 0}});
         GiveMatches(b.lexicon, b.Word(2), {{0, 1, 100, 0}});
       },
       {100, 95, 90, 85}},
      {"before a designator of value 18", [](EntryBench& b) {
         b.afbuf.secondary_present = 1;
         // The word dropped is the one before the match: word 2 carries the designator and stays,
         // word 1 at position 95 goes.
         GiveMatches(b.lexicon, b.Word(2), {{2, 18, 100, 0}});
       },
       {100, 90, 85}},
      {"before a designator of value 19 two words after a suffix", [](EntryBench& b) {
         b.afbuf.secondary_present = 1;
         // The suffix on word 0 and the designator on word 3 enclose the dropped word 2: it stands
         // two words after the one and directly before the other.
         GiveMatches(b.lexicon, b.Word(0), {{0, 4, 100, 0}});
         GiveMatches(b.lexicon, b.Word(3), {{2, 19, 100, 0}});
       },
       {100, 95, 85}},
      {"without a secondary part the lexicon rules stay out", [](EntryBench& b) {
         // The same match cost word 1 its entry above, and a last-line position of 200 lies above
         // all four starts. Neither has an effect while secondary_present is unset.
         GiveMatches(b.lexicon, b.Word(2), {{2, 18, 100, 0}});
         b.afbuf.last_line_position = 200;
       },
       {100, 95, 90, 85}},
  };
  for (const Case& c : cases) {
    EntryBench bench(4);
    // The entries are added before the case changes the words. That works for kind and length
    // because an entry points to its word; a changed position would not reach the copied start.
    for (int i = 0; i < 4; ++i) bench.Add(i);
    c.set(bench);
    EXPECT_EQ(bench.Prune(), static_cast<std::int32_t>(c.starts.size())) << c.name;
    EXPECT_EQ(bench.Starts(), c.starts) << c.name;
  }
}

TEST(StreetEntryChoiceTest, AnEntryIsAcceptedAtOnceByItsLevelScoresAndMarks) {
  // The set function receives entry 1 as its second argument; zipMoved is handed to AcceptEntry as
  // it stands.
  struct Case {
    const char* name;
    std::function<void(EntryBench&, StreetNameCandidate&)> set;
    bool zipMoved;
    bool accepted;
  };
  // Entry 1 is an exact match (level 18) of word 1 over 100 positions.
  const auto exact = [](EntryBench&, StreetNameCandidate& e) {
    // Gives the level and the matched length only. The hit scores stay as Reset left them unless a
    // case sets them.
    e.record.grade = 18;
    e.matchedLength = 100;
  };
  const std::vector<Case> cases = {
      {"500 over 100", [&](EntryBench& b, StreetNameCandidate& e) {
         exact(b, e);
         // 500 / 100 gives 5, which is enough for an exact match when both hit scores agree and
         // nothing else speaks against the entry.
         e.hitScore = e.hitSecondScore = 500;
       },
       false, true},
      // 499 / 100 is 4, and word 1 is not the line's start: the kind rule
      // does not apply to kind 0, so the later tests answer.
      {"499 over 100 with a search word", [&](EntryBench& b, StreetNameCandidate& e) {
         exact(b, e);
         e.hitScore = e.hitSecondScore = 499;
         e.searchWordA = 1;
       },
       false, false},
      {"499 over 100 of kind 1 with state flag C", [&](EntryBench& b, StreetNameCandidate& e) {
         exact(b, e);
         e.hitScore = e.hitSecondScore = 499;
         e.kind = 1;
         // Moves the entry from 95 to the line's start at 100, as the kind-1 rule needs. The next
         // case differs only in leaving stateFlagC unset and is accepted, so the flag decides
         // here.
         e.start = b.workspace->startPosition;
         e.stateFlagC = 1;
       },
       false, false},
      {"499 over 100 of kind 1", [&](EntryBench& b, StreetNameCandidate& e) {
         exact(b, e);
         e.hitScore = e.hitSecondScore = 499;
         e.kind = 1;
         e.start = b.workspace->startPosition;
       },
       false, true},
      {"kind 1 away from the line's start", [&](EntryBench& b, StreetNameCandidate& e) {
         exact(b, e);
         // The start stays at 95, not the workspace's startPosition of 100, so kind 1 does not
         // help the entry.
         e.kind = 1;
       },
       false, false},
      {"500 over 100 with unequal hit scores", [&](EntryBench& b, StreetNameCandidate& e) {
         exact(b, e);
         e.hitScore = 500;
         // The first score alone would give the accepted 5, but the second one differs from it and
         // the entry is refused.
         e.hitSecondScore = 501;
         e.hitFlags = 12;
       },
       false, false},
      {"the must-be-clear byte", [&](EntryBench& b, StreetNameCandidate& e) {
         exact(b, e);
         e.hitScore = e.hitSecondScore = 500;
         // Outweighs scores that are accepted in the first case.
         e.mustBeClear = 1;
       },
       false, false},
      {"a search word in the third-list pass", [&](EntryBench& b, StreetNameCandidate& e) {
         exact(b, e);
         e.searchWordA = 1;
         // In this pass the exact entry is accepted although searchWordA is set and no hit scores
         // are given.
         b.workspace->passMode = 4;
       },
       false, true},
      {"flag 0x80 at level 12 over 3", [](EntryBench&, StreetNameCandidate& e) {
         e.matchFlags = 0x80;
         e.record.grade = 12;
         // At level 12 a matched length of 3 is the shortest shown to pass with flag 0x80; the
         // next case has 2 and fails.
         e.matchedLength = 3;
       },
       false, true},
      {"flag 0x80 at level 12 over 2", [](EntryBench&, StreetNameCandidate& e) {
         e.matchFlags = 0x80;
         e.record.grade = 12;
         e.matchedLength = 2;
       },
       false, false},
      {"an earlier entry kept with a high score", [&](EntryBench& b, StreetNameCandidate& e) {
         exact(b, e);
         e.matchFlags = 0x80;
         e.firstMatch.percent = 59;
         // The answer depends on more than the entry asked about: an earlier entry with this
         // result and a score of 101 against 59 holds back an exact match.
         b.Entry(0).entryResult = 124;
         b.Entry(0).firstMatch.percent = 101;
       },
       false, false},
      {"a moved ZIP below level 18", [](EntryBench&, StreetNameCandidate& e) {
         e.record.grade = 12;
         e.matchedLength = 10;
         // 50 / 10 gives 5 again. The next case has the same numbers without the moved ZIP and is
         // refused, so below level 18 the move makes the difference.
         e.hitScore = e.hitSecondScore = 50;
       },
       true, true},
      {"level 12 without a moved ZIP", [](EntryBench&, StreetNameCandidate& e) {
         e.record.grade = 12;
         e.matchedLength = 10;
         e.hitScore = e.hitSecondScore = 50;
       },
       false, false},
      {"with a secondary part and a ZIP of class one", [&](EntryBench& b, StreetNameCandidate& e) {
         exact(b, e);
         b.afbuf.secondary_present = 1;
         // With a secondary part this value lets the exact match through even without hit scores.
         // The next case leaves it unset, and there even scores of 500 do not suffice.
         b.afbuf.zip_kind = 1;
       },
       false, true},
      {"with a secondary part otherwise", [&](EntryBench& b, StreetNameCandidate& e) {
         exact(b, e);
         e.hitScore = e.hitSecondScore = 500;
         b.afbuf.secondary_present = 1;
       },
       false, false},
      {"option 25 and a settled record", [](EntryBench&, StreetNameCandidate& e) {
         // Changes the shared options, so the loop has to create its SavedOptions before it calls
         // this function.
         lookupOptions.Set(Option::kZipMove, 1);
         // Level 6 with a settled record passes; the next case has level 5 with the same mark and
         // is refused.
         e.record.grade = 6;
         e.record.settled = 1;
       },
       false, true},
      {"option 25 at level 5", [](EntryBench&, StreetNameCandidate& e) {
         lookupOptions.Set(Option::kZipMove, 1);
         e.record.grade = 5;
         e.record.settled = 1;
       },
       false, false},
  };
  for (const Case& c : cases) {
    SavedOptions saved;
    EntryBench bench(3);
    // Entry 0 lets a case set up an earlier rival, and it puts the tested entry on word 1, away
    // from the line's start.
    bench.Add(0);
    StreetNameCandidate& e = bench.Add(1);
    c.set(bench, e);
    EXPECT_EQ(bench.workspace->AcceptEntry(c.zipMoved, 1, bench.lexicon, bench.afbuf), c.accepted) << c.name;
  }
  EntryBench bench(2);
  // The bench has no entries, so index 0 is already past the end. It is refused just as the
  // negative index is.
  EXPECT_FALSE(bench.workspace->AcceptEntry(false, 0, bench.lexicon, bench.afbuf));
  EXPECT_FALSE(bench.workspace->AcceptEntry(false, -1, bench.lexicon, bench.afbuf));
}

// The entry would be accepted on its scores, 500 / 100 being 5. With the option set, the two words
// before it that carry suffix matches hold it back.
TEST(StreetEntryChoiceTest, AnExactEntryAfterTwoNameWordsIsNotAcceptedAtOnce) {
  SavedOptions saved;
  lookupOptions.Set(Option::kProfileNineRules, 1);
  EntryBench bench(4);
  GiveMatches(bench.lexicon, bench.Word(0), {{0, 4, 100, 0}});
  GiveMatches(bench.lexicon, bench.Word(1), {{0, 4, 100, 0}});
  // The entry belongs to word 2 but is the first one added, so AcceptEntry is asked about index 0
  // while PrecededByTwoNameWords is given the word.
  StreetNameCandidate& e = bench.Add(2);
  e.record.grade = 18;
  e.matchedLength = 100;
  e.hitScore = e.hitSecondScore = 500;
  EXPECT_TRUE(bench.workspace->PrecededByTwoNameWords(bench.Word(2), bench.lexicon));
  EXPECT_FALSE(bench.workspace->AcceptEntry(false, 0, bench.lexicon, bench.afbuf));
  // Not for the second word, not when the earlier word is of another kind
  // or empty, and not without option 38.
  EXPECT_FALSE(bench.workspace->PrecededByTwoNameWords(bench.Word(1), bench.lexicon));
  bench.Word(0).kind = 3;
  EXPECT_FALSE(bench.workspace->PrecededByTwoNameWords(bench.Word(2), bench.lexicon));
  // Undoes the previous change before making the next one, so that each refusal has a single
  // cause.
  bench.Word(0).kind = 0;
  bench.Word(0).length = 0;
  EXPECT_FALSE(bench.workspace->PrecededByTwoNameWords(bench.Word(2), bench.lexicon));
  bench.Word(0).length = 4;
  lookupOptions.Set(Option::kProfileNineRules, 0);
  EXPECT_FALSE(bench.workspace->PrecededByTwoNameWords(bench.Word(2), bench.lexicon));
  // The words and scores are back as they were at the refusal above and only the option differs,
  // so the option's rule was what stopped the entry.
  EXPECT_TRUE(bench.workspace->AcceptEntry(false, 0, bench.lexicon, bench.afbuf));
}

TEST(StreetEntryChoiceTest, TheBestEntryOfAPassAndItsTies) {
  // When nothing is chosen the expected index is -1, the value the loop sets before the call.
  struct Case {
    const char* name;
    std::function<void(EntryBench&)> set;
    bool found;
    std::int32_t index;
  };
  // Entries 0 to 2 of words 0 to 2, each with a level-12 record and a
  // match score of 50; entry 0 received a candidate ZIP.
  const std::vector<Case> cases = {
      {"nothing separates them", [](EntryBench&) {}, true, 0},
      {"a record ranking above", [](EntryBench& b) { b.Entry(1).record.grade = 18; }, true, 1},
      {"a higher match score at equal rank", [](EntryBench& b) { b.Entry(2).firstMatch.percent = 60; }, true, 2},
      {"but not on an alternate reading", [](EntryBench& b) {
         b.Entry(2).firstMatch.percent = 60;
         // The score of 60 would win over 50, as in the case before; this flag keeps entry 0 in
         // place.
         b.Entry(2).detail.flags[2] = 1;
       },
       true, 0},
      {"a tie by other hit records, a third entry weaker", [](EntryBench& b) {
         // Entries 0 and 1 are equal in rank and score but now have different hit records, so
         // neither is chosen. With equal hit records, as in the first case, the earlier entry
         // wins.
         b.Entry(1).hitRecord = 7;
         b.Entry(2).record.grade = 6;
       },
       false, -1},
      {"a tie broken later by a better record", [](EntryBench& b) {
         b.Entry(1).hitRecord = 7;
         // A tie is not final while entries remain: level 18 ranks above both tied entries and
         // settles the choice.
         b.Entry(2).record.grade = 18;
       },
       true, 2},
      {"only matched records count", [](EntryBench& b) {
         // Grade 0 takes an entry out of the choice, which leaves entry 2 although it comes last.
         b.Entry(0).record.grade = 0;
         b.Entry(1).record.grade = 0;
       },
       true, 2},
      {"no entry received a candidate ZIP", [](EntryBench& b) { b.workspace->filledEntries = 0; }, false, -1},
      {"a better record more than 30 below in match score", [](EntryBench& b) {
         b.Entry(0).firstMatch.percent = 90;
         b.Entry(1).record.flags[5] = 1;
         // 90 - 59 is 31, more than the allowed 30, so the better record does not win. The next
         // case has 61, a gap of 29, and it does.
         b.Entry(1).firstMatch.percent = 59;
       },
       true, 0},
      {"a better record 29 below in match score", [](EntryBench& b) {
         b.Entry(0).firstMatch.percent = 90;
         b.Entry(1).record.flags[5] = 1;
         b.Entry(1).firstMatch.percent = 61;
       },
       true, 1},
      {"with option 26 a shorter exact match needs its level byte", [](EntryBench& b) {
         lookupOptions.Set(Option::kStreetMatchRules, 1);
         b.Entry(0).matchedLength = 10;
         // The match of 8 is shorter than entry 0's 10, so level 18 alone does not win under this
         // option. The next case adds levelByte and entry 1 is chosen.
         b.Entry(1).matchedLength = 8;
         b.Entry(1).record.grade = 18;
       },
       true, 0},
      {"with option 26 a shorter exact match with its level byte", [](EntryBench& b) {
         lookupOptions.Set(Option::kStreetMatchRules, 1);
         b.Entry(0).matchedLength = 10;
         b.Entry(1).matchedLength = 8;
         b.Entry(1).record.grade = 18;
         b.Entry(1).record.levelByte = 1;
       },
       true, 1},
  };
  for (const Case& c : cases) {
    SavedOptions saved;
    EntryBench bench(3);
    for (int i = 0; i < 3; ++i) {
      StreetNameCandidate& e = bench.Add(i);
      e.record.grade = 12;
      e.firstMatch.percent = 50;
    }
    // Without a filled entry ChooseBestEntry finds nothing. It is set before the case runs, so
    // that a case can clear it again.
    bench.workspace->filledEntries = 1;
    c.set(bench);
    std::int32_t index = -1;
    EXPECT_EQ(bench.workspace->ChooseBestEntry(index, bench.afbuf, bench.lexicon), c.found) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
  }
}

TEST(StreetEntryChoiceTest, AnEntryReplacesTheChosenOneByRankScoreAndZip) {
  struct Case {
    const char* name;
    // The arguments after the bench are the challenger E and the chosen entry H, which are equal
    // until the case changes one of them.
    std::function<void(EntryBench&, StreetNameCandidate&, StreetNameCandidate&)> set;
    bool taken;
  };
  // E (entry 0) against the chosen entry H, both level 12 in ZIP 15201,
  // the input's ZIP Code.
  const std::vector<Case> cases = {
      {"nothing better", [](EntryBench&, StreetNameCandidate&, StreetNameCandidate&) {}, false},
      {"a record ranking above", [](EntryBench&, StreetNameCandidate& e, StreetNameCandidate&) {
         e.record.grade = 18;
       },
       true},
      {"a higher match score in the input's ZIP", [](EntryBench&, StreetNameCandidate& e, StreetNameCandidate&) {
         e.firstMatch.percent = 60;
       },
       true},
      {"a higher match score away from the chosen one's input ZIP", [](EntryBench&, StreetNameCandidate& e,
                                                                         StreetNameCandidate&) {
         e.firstMatch.percent = 60;
         // Changes the entry's own ZIP but not record.zip. A higher score still wins from another
         // ZIP.
         e.zip = 15203;
       },
       true},
      {"the same, out of word order", [](EntryBench&, StreetNameCandidate& e, StreetNameCandidate&) {
         e.firstMatch.percent = 60;
         e.zip = 15203;
         // Out of word order, the score of 60 from another ZIP no longer replaces the chosen
         // entry.
         e.detail.flags[0] = 1;
       },
       false},
      {"an equal score with a higher count word", [](EntryBench&, StreetNameCandidate& e, StreetNameCandidate&) {
         // Scores stay equal at 50, so the count word decides. The next case shows that this holds
         // only within the input's ZIP.
         e.record.countWord = 3;
       },
       true},
      {"the same in another ZIP", [](EntryBench&, StreetNameCandidate& e, StreetNameCandidate&) {
         e.record.countWord = 3;
         e.zip = 15203;
       },
       false},
      {"state flag C on the chosen one only", [](EntryBench&, StreetNameCandidate&, StreetNameCandidate& h) {
         // Nothing about E is better; the flag on the chosen entry is enough to have it replaced.
         h.stateFlagC = 1;
       },
       true},
      {"a guarded rank: the chosen one settled", [](EntryBench& b, StreetNameCandidate& e, StreetNameCandidate& h) {
         // With zip_present set, a higher level has to pass a further check on the chosen entry.
         // This case and the next two each show a state of it that lets E in.
         b.afbuf.zip_present = 1;
         e.record.grade = 18;
         h.record.settled = 1;
       },
       true},
      {"a guarded rank: the chosen one has a code", [](EntryBench& b, StreetNameCandidate& e, StreetNameCandidate& h) {
         b.afbuf.zip_present = 1;
         e.record.grade = 18;
         h.entryResult = 105;
       },
       true},
      {"a guarded rank: the chosen one is not confirmed by DPV", [](EntryBench& b, StreetNameCandidate& e,
                                                                    StreetNameCandidate&) {
         b.afbuf.zip_present = 1;
         e.record.grade = 18;
       },
       true},
      {"a guarded rank against an exact chosen one", [](EntryBench& b, StreetNameCandidate& e, StreetNameCandidate& h) {
         b.afbuf.zip_present = 1;
         e.record.grade = 18;
         // Both entries are now at level 18, so E has no higher level to offer, and the chosen
         // entry also has flags[4] set where E does not.
         h.record.grade = 18;
         e.record.flags[4] = 0;
         h.record.flags[4] = 1;
       },
       false},
  };
  for (const Case& c : cases) {
    EntryBench bench(2);
    bench.afbuf.zip = 15201;
    bench.afbuf.fiveDigitZip = 15201;
    ZIP5 engine;
    engine.Afbuf().zip = 15201;
    StreetNameCandidate& e = bench.Add(0);
    e.record.grade = 12;
    e.zip = 15201;
    e.record.zip = 15201;
    e.firstMatch.percent = 50;
    StreetNameCandidate& h = bench.workspace->chosen;
    // Copies E after its base values are set, so the two differ only in what the case changes
    // next.
    h = e;
    c.set(bench, e, h);
    // The cases write to the bench's AFBUF, but AcceptChosenEntry is given the engine. The values
    // are therefore carried over after the case has run and before the call.
    engine.Afbuf().zip_present = bench.afbuf.zip_present;
    engine.Afbuf().fiveDigitZip = bench.afbuf.fiveDigitZip;
    EXPECT_EQ(bench.workspace->AcceptChosenEntry(0, engine), c.taken) << c.name;
    // A replacement has to bring E's values into the chosen entry, not merely return true.
    if (c.taken) {
      EXPECT_EQ(bench.workspace->chosen.record.grade, e.record.grade) << c.name;
      EXPECT_EQ(bench.workspace->chosen.MatchScore(), e.MatchScore()) << c.name;
    }
  }
}

}  // namespace
}  // namespace tarnwicktest
