// The directory search over written name lists: group scans with marks,
// shared groups and bounds, best-N keeping, sorting, the prefix search, the
// street-list scan and the exact word search, and damaged lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "addons/dirsearch/directory_search.h"
#include "directory_search_fixture.h"
#include "support/mail_processing_timeout.h"
#include "testing/tarnwick_name_lists.h"

namespace {

using testkit::TarnwickDirectoryGroup;
using Bytes = std::vector<std::uint8_t>;

// A name whose stored codes read as the text (directory names are stored
// last character first).
std::string StoredText(std::string text) {
  // The text comes in by value, so the reversal leaves the caller's string alone.
  std::reverse(text.begin(), text.end());
  return text;
}

// Each name is reversed on its own, while the order of the names stays as written. A nameNumber
// expected in the tests is therefore the zero-based place in the braces: in {"MALL", "MAIN"}, MAIN
// is name 1.
TarnwickDirectoryGroup StoredGroup(std::initializer_list<const char*> names) {
  std::vector<std::string> stored;
  for (const char* name : names) stored.push_back(StoredText(name));
  return TarnwickDirectoryGroup::Names(stored);
}

// Bundles a search with the control that holds its key and list and the results it fills. Key()
// has to run before a search. Tests that need a smaller result list assign a new one to results
// and pass the same number as the maximum.
struct Searcher {
  // The null first argument means no time-out poll, so tests of polling build their own
  // DirectorySearch. Lenient 0 is the strict search, which drops some edited names; tests that
  // need those names pass 1.
  explicit Searcher(std::int32_t comparator = dse::kComparatorOptimized, std::uint8_t lenient = 0)
      : search(nullptr, lenient, comparator) {}
  DirectorySearch search;
  dse::DirectorySearchControl control;
  DirectorySearchResultList results{8};

  // Returns void because gtest's fatal assertions need that. A failed ASSERT_GT leaves only this
  // method, before the list and kind are set, and the calling test goes on.
  void Key(const char* text, std::span<const std::uint8_t> list, std::int32_t kind = 102) {
    ASSERT_GT(dirsearch_test::SetKey(control, text), 0);
    control.SetDirectory(list);
    control.SetKind(kind);
  }
  // Reads the first count candidates only, as the candidate array is sized to its capacity. The
  // order is that of the result slots, not of rank; SortCandidates gives the ranking.
  std::vector<std::int32_t> Groups() const {
    std::vector<std::int32_t> groups;
    for (std::int32_t i = 0; i < results.count; ++i) groups.push_back(results.candidates[static_cast<std::size_t>(i)].groupNumber);
    return groups;
  }
  std::vector<std::int32_t> Scores() const {
    std::vector<std::int32_t> scores;
    for (std::int32_t i = 0; i < results.count; ++i)
      scores.push_back(results.candidates[static_cast<std::size_t>(i)].scores[kScoreByte]);
    return scores;
  }
};

// The first byte must fit the sort of list asked for. A mismatch answers 1 and a search that ran
// answers 0, for group lists and street lists alike.
TEST(DirectorySearchTest, AListWithTheWrongFirstByteIsNotSearched) {
  Searcher s;
  Bytes groups = testkit::TarnwickGroupDirectory({StoredGroup({"MAIN"})});
  groups[0] = 0x41;
  s.Key("MAIN", groups);
  // A marker value: it must still be 5 after the refused search, which shows that a refusal leaves
  // the results untouched.
  s.results.count = 5;
  EXPECT_EQ(s.search.SearchDirectory(s.control, s.results, 8, nullptr, false, false, false, false), 1);
  EXPECT_EQ(s.results.count, 5);
  const Bytes streets = testkit::TarnwickStreetNameList({{{StoredText("MAIN")}}});
  Bytes marked = streets;
  marked[0] = 0x80;
  s.control.SetDirectory(marked);
  EXPECT_EQ(s.search.SearchDirectory(s.control, s.results, 8, nullptr, true, false, false, false), 1);
  s.control.SetDirectory(streets);
  EXPECT_EQ(s.search.SearchDirectory(s.control, s.results, 8, nullptr, true, false, false, false), 0);
  // One match gives 1 and not 6, so a search that runs starts its count afresh instead of adding
  // to the 5 left in it.
  EXPECT_EQ(s.results.count, 1);
}

// Section marks and empty groups take no group number: ELM is 0 and the two MAIN groups are 1 and
// 2. Kind 114 ends at the mark with ELM alone compared and keeps nothing, while kind 102 reads on
// past the mark and the empty group.
TEST(DirectorySearchTest, KindOneFourteenStopsAtTheFirstSectionMark) {
  const Bytes list = testkit::TarnwickGroupDirectory(
      {StoredGroup({"ELM"}), TarnwickDirectoryGroup::SectionMark(), StoredGroup({"MAIN"}), TarnwickDirectoryGroup::Empty(),
       StoredGroup({"MAIN"})});
  struct Case {
    std::int32_t kind;
    std::vector<std::int32_t> groups;
  } cases[] = {{114, {}}, {102, {1, 2}}};
  for (const Case& c : cases) {
    Searcher s;
    s.Key("MAIN", list, c.kind);
    EXPECT_EQ(s.search.SearchDirectory(s.control, s.results, 8, nullptr, false, false, false, false), 0);
    EXPECT_EQ(s.Groups(), c.groups) << c.kind;
  }
  // With stop-at-zero the empty group ends the scan.
  Searcher zero;
  zero.Key("MAIN", list);
  // The seventh argument is stop-at-zero. Group 1 lies before the empty group and is kept; group 2
  // lies behind it and is never reached.
  zero.search.SearchDirectory(zero.control, zero.results, 8, nullptr, false, false, true, false);
  EXPECT_EQ(zero.Groups(), (std::vector<std::int32_t>{1}));
}

TEST(DirectorySearchTest, TheBestOfEachGroupAndTheBestGroupsAreKept) {
  // Exact 60, one substitution 48, two 36; the best name of a group counts.
  const Bytes list = testkit::TarnwickGroupDirectory({StoredGroup({"MAINSTRXXT", "XXXXXXXXXX"}), StoredGroup({"MAINSTREET"}),
                                                      StoredGroup({"XXXXXXXXXX", "MAINSTRXET", "MAINSTXXXT"})});
  Searcher s(dse::kComparatorOptimized, 1);
  s.Key("MAINSTREET", list);
  // The capacity and the maximum passed to the search are both 2, so the third group has to push
  // out a weaker one.
  s.results = DirectorySearchResultList(2);
  s.search.SearchDirectory(s.control, s.results, 2, nullptr, false, false, false, false);
  // Group 0 (36) and group 1 (60) fill the two slots, then group 2 (48) takes the slot of the
  // weakest, group 0. That leaves slot order 2, 1, although group 1 scores higher.
  EXPECT_EQ(s.Groups(), (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(s.Scores(), (std::vector<std::int32_t>{48, 60}));
  EXPECT_EQ(s.results.candidates[0].nameNumber, 1);
  // The sorted vector holds pointers into s.results, so the results must stay alive and in place
  // while it is used.
  std::vector<DirectorySearchCandidate*> sorted;
  DirectorySearch::SortCandidates(sorted, s.results);
  ASSERT_EQ(sorted.size(), 2u);
  EXPECT_EQ(sorted[0]->groupNumber, 1);
  EXPECT_EQ(sorted[0]->exact, 1);
  EXPECT_EQ(sorted[1]->groupNumber, 2);
  EXPECT_EQ(sorted[1]->exact, 0);
}

// Both names score 27, so the ideal score decides: 36 for ABXCDEFY, where all six key codes count
// 6 each, and 30 for the five of ABCDE. ABCDE has to win in either order, by replacing the kept
// candidate when it comes second and by holding its slot when it comes first.
TEST(DirectorySearchTest, AFullListTakesATiedCandidateOnlyForASmallerIdealScore) {
  // ABXCDEFY: an entry skip and a trailing character, 27 of 36; ABCDE: the
  // key's F left over, 27 of 30.
  struct Case {
    std::vector<const char*> groups;
    // The group number expected in the single slot, which is the place of ABCDE in the case's
    // list.
    std::int32_t kept;
  } cases[] = {{{"ABXCDEFY", "ABCDE"}, 1}, {{"ABCDE", "ABXCDEFY"}, 0}};
  for (const Case& c : cases) {
    std::vector<TarnwickDirectoryGroup> groups;
    for (const char* name : c.groups) groups.push_back(StoredGroup({name}));
    const Bytes list = testkit::TarnwickGroupDirectory(groups);
    Searcher s(dse::kComparatorWordList, 1);
    s.Key("ABCDEF", list);
    s.results = DirectorySearchResultList(1);
    s.search.SearchDirectory(s.control, s.results, 1, nullptr, false, false, false, false);
    EXPECT_EQ(s.Groups(), (std::vector<std::int32_t>{c.kept})) << c.groups[0];
    EXPECT_EQ(s.Scores(), (std::vector<std::int32_t>{27})) << c.groups[0];
    EXPECT_EQ(s.results.candidates[0].scores[kIdealScoreByte], 30) << c.groups[0];
  }
}

// The rows together give the strict rule: one key skip is allowed if the key is used up, and key
// left over is allowed if there was no skip. MAINSTEE skips R and leaves T over, so it fails;
// MINSTEET skips both A and R, so it fails too. Lenient 1 keeps both.
TEST(DirectorySearchTest, AStrictSearchDropsEditsAndKeyLeftOver) {
  struct Case {
    const char* name;
    std::uint8_t lenient;
    // A count of results, 0 or 1, since each list holds a single group.
    std::int32_t kept;
  } cases[] = {
      {"MAINSTXEET", 0, 1}, // a substitution is no edit
      {"MAINSTEET", 0, 1},  // one key skip, nothing of the key left over
      {"MAINS", 0, 1},      // key left over without an edit
      {"MAINSTEE", 0, 0},   // one key skip and key left over
      {"MAINSTEE", 1, 1},
      {"MINSTEET", 0, 0},   // two key skips
      {"MINSTEET", 1, 1},
  };
  for (const auto& c : cases) {
    const Bytes list = testkit::TarnwickGroupDirectory({StoredGroup({c.name})});
    Searcher s(dse::kComparatorOptimized, c.lenient);
    s.Key("MAINSTREET", list);
    s.search.SearchDirectory(s.control, s.results, 8, nullptr, false, false, false, false);
    // The braces turn the byte into an int; a uint8_t would be streamed as a character.
    EXPECT_EQ(s.results.count, c.kept) << c.name << " lenient " << int{c.lenient};
  }
}

// The S and T of the key are left over after the match and cost the last 3 points, which brings
// the score to 0. Even the lenient search does not offer a candidate with nothing left.
TEST(DirectorySearchTest, AScoreLostToTheKeyLeftOverIsNotOffered) {
  // M, then N against A by a key skip onto [NO]: 6 + (5 - 8) = 3, less 3.
  const Bytes list = testkit::TarnwickGroupDirectory({StoredGroup({"MN"})});
  Searcher s(dse::kComparatorOptimized, 1);
  s.Key("MA[NO]ST", list);
  s.search.SearchDirectory(s.control, s.results, 8, nullptr, false, false, false, false);
  EXPECT_EQ(s.results.count, 0);
  // The list has a single name, so the match state after the search is the one of that name.
  EXPECT_EQ(s.search.MatchState().score, 0);
}

TEST(DirectorySearchTest, ASearchAfterAnotherKeyScoresAsAFreshSearch) {
  // One search object asked keys in turn, each as a search object of its
  // own would answer it: keys of the same codes in other spans, one code
  // shorter, one with the unreadable code (no score bound), and a key
  // asked again after them.
  const Bytes list = testkit::TarnwickGroupDirectory({StoredGroup({"MAINSTREET"}), StoredGroup({"MAINSTRET", "MANSTREET"}),
                                                      StoredGroup({"NAIMSTREET"}), StoredGroup({"MAINSTREE", "XAINSTREET"})});
  const char* const keys[] = {"MAINSTREET", "MA[IN]STREET", "MAINSTREE", "MAIN?TREET",
                              "[MN]AINSTREET", "MAINSTREET", "MAINSTREE"};
  for (const std::int32_t comparator : {dse::kComparatorOptimized, dse::kComparatorWordList}) {
    Searcher asked(comparator, 1);
    for (const char* key : keys) {
      Searcher fresh(comparator, 1);
      for (Searcher* s : {&asked, &fresh}) {
        s->Key(key, list);
        s->search.SearchDirectory(s->control, s->results, 8, nullptr, false, false, false, false);
      }
      EXPECT_EQ(asked.Groups(), fresh.Groups()) << key << " comparator " << comparator;
      EXPECT_EQ(asked.Scores(), fresh.Scores()) << key << " comparator " << comparator;
      EXPECT_FALSE(fresh.Groups().empty()) << key;
    }
  }
}

TEST(DirectorySearchTest, AKeyFirstAskedOfAListWithNoNameToCompareScoresAsAFreshSearch) {
  // Each key is asked first of a list none of whose names can score (the
  // indexed search compares none of them), then of a list whose names it
  // compares; the second answer must be a fresh search object's, whatever
  // key the object compared names for before.
  const Bytes scoring = testkit::TarnwickGroupDirectory(
      {StoredGroup({"MAINSTREET"}), StoredGroup({"MAINSTRET", "MANSTREET"}), StoredGroup({"MEINSTREET"})});
  const Bytes hopeless = testkit::TarnwickGroupDirectory({StoredGroup({"QQQQ"}), StoredGroup({"ZZZZZZZ", "XQ"})});
  const dse::GroupListIndex scoringIndex(scoring);
  const dse::GroupListIndex hopelessIndex(hopeless);
  const char* const keys[] = {"M[AE]INSTREET", "MAINSTREET", "MAINSTRE", "M[AE]INSTREET"};
  for (const std::int32_t comparator : {dse::kComparatorOptimized, dse::kComparatorWordList}) {
    Searcher asked(comparator, 1);
    for (const char* key : keys) {
      asked.Key(key, hopeless);
      asked.search.SearchDirectory(asked.control, asked.results, 8, nullptr, false, false, false, false, nullptr,
                                   &hopelessIndex);
      EXPECT_TRUE(asked.Groups().empty()) << key;
      Searcher fresh(comparator, 1);
      for (Searcher* s : {&asked, &fresh}) {
        s->Key(key, scoring);
        s->search.SearchDirectory(s->control, s->results, 8, nullptr, false, false, false, false, nullptr,
                                  &scoringIndex);
      }
      EXPECT_EQ(asked.Groups(), fresh.Groups()) << key << " comparator " << comparator;
      EXPECT_EQ(asked.Scores(), fresh.Scores()) << key << " comparator " << comparator;
      EXPECT_FALSE(fresh.Groups().empty()) << key;
    }
  }
}

// Groups 2 to 7 are six matching groups, so the limit of 5 ends the search and not the end of the
// list. Numbers count up from the bias: the first group compared is 100, not 2 or 102.
TEST(DirectorySearchTest, ABoundedSearchComparesItsGroupsWithTheBias) {
  std::vector<TarnwickDirectoryGroup> groups(8, StoredGroup({"MAIN"}));
  const Bytes list = testkit::TarnwickGroupDirectory(groups);
  Searcher s;
  s.Key("MAIN", list);
  std::span<const std::uint8_t> group, resume;
  ASSERT_TRUE(dse::FindDirectoryGroup(list, 2, {}, group, resume));
  // Replaces the whole list that Key() set. The span starts at group 2 and runs on past it, since
  // five groups are then read from it.
  s.control.SetDirectory(group);
  EXPECT_EQ(s.search.Search(s.control, s.results, 8, 5, 100, nullptr, {}), 0);
  EXPECT_EQ(s.Groups(), (std::vector<std::int32_t>{100, 101, 102, 103, 104}));
  EXPECT_EQ(s.results.candidates[0].nameCount, 1);
}

// A reference takes a group number like a written group, and the section mark takes none: the two
// references are 0 and 1, MAIN is 2, the reference to ACME is 3 and MAIX is 4. MAIX is kept
// because one substitution passes the strict search.
TEST(DirectorySearchTest, SharedGroupsAreReadFromTheCommonFirmNames) {
  const testkit::TarnwickFirmNames firms =
      testkit::TarnwickCommonFirmNames({{StoredText("ACME")}, {StoredText("ZETA"), StoredText("MAIN")}});
  dse::SharedNameLists shared;
  shared.firmNames = firms.names;
  shared.firmGroupEnds = firms.groupEnds;
  const Bytes list = testkit::TarnwickGroupDirectory(
      {TarnwickDirectoryGroup::Shared(1), TarnwickDirectoryGroup::Shared(1), StoredGroup({"MAIN"}),
       TarnwickDirectoryGroup::SectionMark(), TarnwickDirectoryGroup::Shared(0), StoredGroup({"MAIX"})});
  Searcher s;
  s.search.SetSharedNames(&shared);
  s.Key("MAIN", list);
  s.search.SearchDirectory(s.control, s.results, 8, nullptr, false, false, false, false);
  EXPECT_EQ(s.Groups(), (std::vector<std::int32_t>{0, 1, 2, 4}));
  // The name number counts inside the shared group, where ZETA is 0 and MAIN is 1.
  EXPECT_EQ(s.results.candidates[0].nameNumber, 1);
  EXPECT_EQ(s.results.candidates[1].nameNumber, 1);
  EXPECT_EQ(s.results.candidates[2].nameNumber, 0);
  // A mark right after a reference is read in the list, not in the firm
  // names the reference led to.
  const Bytes marked = testkit::TarnwickGroupDirectory(
      {TarnwickDirectoryGroup::Shared(0), TarnwickDirectoryGroup::SectionMark(), StoredGroup({"MAIN"})});
  Searcher after;
  after.search.SetSharedNames(&shared);
  after.Key("MAIN", marked);
  after.search.SearchDirectory(after.control, after.results, 8, nullptr, false, false, false, false);
  // The reference to ACME is group 0 and does not match. The mark takes no number, so MAIN is
  // group 1.
  EXPECT_EQ(after.Groups(), (std::vector<std::int32_t>{1}));
  // Without the firm names a reference ends the scan with what was kept.
  Searcher alone;
  alone.Key("MAIN", list);
  alone.search.SearchDirectory(alone.control, alone.results, 8, nullptr, false, false, false, false);
  // The list opens with a reference, so the scan ends before it gets to the written MAIN of group
  // 2.
  EXPECT_EQ(alone.results.count, 0);
}

TEST(DirectorySearchTest, SortingPutsExactThenScoreThenIdealThenNoTranspositionsThenGroup) {
  DirectorySearchResultList list(6);
  // Fills in scores and group number but not the exact flag. The sort must therefore tell an exact
  // candidate by its score being equal to its ideal score, or entry 1 with its 30 points would
  // come last.
  const auto set = [&](std::size_t i, std::uint8_t score, std::uint8_t ideal, std::uint8_t transpositions,
                       std::int32_t group) {
    DirectorySearchCandidate& c = list.candidates[i];
    c.scores[kScoreByte] = score;
    c.scores[kIdealScoreByte] = ideal;
    c.scores[kTranspositionsByte] = transpositions;
    c.groupNumber = group;
  };
  set(0, 50, 60, 0, 1);  // not exact
  set(1, 30, 30, 0, 2);  // exact: first
  set(2, 50, 54, 0, 9);  // lower ideal than 0
  set(3, 50, 54, 1, 3);  // transposed
  set(4, 50, 54, 0, 4);  // lower group than 2
  set(5, 50, 54, 0, 4);  // equal to 4: keeps its place after it
  // The entries are written by hand, so the count has to be set as well; a search would do this
  // itself.
  list.count = 6;
  std::vector<DirectorySearchCandidate*> out;
  DirectorySearch::SortCandidates(out, list);
  std::vector<std::size_t> order;
  // The sorted pointers lead into list.candidates, so subtracting its start gives the index that
  // set() used. Entries 4 and 5 are equal in all their values and can be told apart only this way.
  for (const DirectorySearchCandidate* c : out) order.push_back(static_cast<std::size_t>(c - list.candidates.data()));
  EXPECT_EQ(order, (std::vector<std::size_t>{1, 4, 5, 2, 3, 0}));
}

// A name is covered when all of it matches the start of the key; the key may be longer. MA[IL]LX
// covers MALL with X to spare, while M? has two codes and passes over the longer MALL, MAIN and
// MLE to reach MO. The M of the second group would be covered too, but the first covered name
// wins.
TEST(DirectorySearchTest, ThePrefixSearchFindsTheFirstCoveredName) {
  const Bytes list =
      testkit::TarnwickGroupDirectory({StoredGroup({"MALL", "MAIN", "MLE", "MO"}), StoredGroup({"M"})});
  struct Case {
    const char* key;
    // The expected answer, where 0 means that a name was found and 1 that none was.
    std::int32_t found;
    std::int32_t name;
  } cases[] = {{"MA[IL]N", 0, 1}, {"M?", 0, 3}, {"MA[IL]LX", 0, 0}, {"XA", 1, 0}};
  for (const auto& c : cases) {
    Searcher s;
    s.Key(c.key, list, 101);
    EXPECT_EQ(s.search.FindPrefixName(s.control, s.results), c.found) << c.key;
    // Without a hit there is no candidate to look at; the name number in the XA row is only a
    // filler.
    if (c.found != 0) continue;
    EXPECT_EQ(s.results.count, 1) << c.key;
    EXPECT_EQ(s.results.candidates[0].nameNumber, c.name) << c.key;
    EXPECT_EQ(s.results.candidates[0].exact, 1);
  }
}

TEST(DirectorySearchTest, AStreetListReferenceIsComparedFromTheCommonStreetName) {
  const Bytes common = testkit::TarnwickCommonStreetGroup({StoredText("ELM"), StoredText("MAIN")});
  dse::SharedNameLists shared;
  // Only number 3 leads to names; another number gives an empty span. A misread reference would
  // thus lose the match of group 1.
  shared.commonStreet = [&](std::uint32_t n) { return n == 3 ? std::span<const std::uint8_t>(common) : std::span<const std::uint8_t>{}; };
  const Bytes list = testkit::TarnwickStreetNameList(
      {{{StoredText("OAK")}}, {{}, std::uint16_t{3}}, {{StoredText("MAIN"), StoredText("PINE")}, {}, true}});
  Searcher s;
  s.search.SetSharedNames(&shared);
  s.Key("MAIN", list);
  s.search.SearchDirectory(s.control, s.results, 8, nullptr, true, false, false, false);
  EXPECT_EQ(s.Groups(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(s.results.candidates[0].nameNumber, 1);
  // ELM takes four bytes, its three codes and one more, so MAIN starts at offset 4. The candidate
  // points into the common group and not into the list, so those bytes must outlive the results.
  EXPECT_EQ(s.results.candidates[0].namePointer, common.data() + 4);
  EXPECT_EQ(s.results.candidates[0].entryPointer, common.data());
  EXPECT_EQ(s.results.candidates[1].nameNumber, 0);
}

// Names are stored last character first, so the word's last code, N, is the one its stored name
// starts with, and the index is looked up by it. Group 0 also holds MAIN but lies before the start
// of the section, so it is not found.
TEST(DirectorySearchTest, TheExactWordSearchWalksTheIndexSectionOfTheWordsLastCode) {
  std::vector<testkit::TarnwickStreetGroup> groups = {
      {{StoredText("MAIN")}}, {{StoredText("ELM")}}, {{StoredText("MAIN"), StoredText("MAIN")}}, {{StoredText("MAIN")}, {}, false, true}};
  // The index names the section of N from group 1 on.
  Bytes list = testkit::TarnwickStreetNameList(groups, {{dse::CharacterIndexSlot(testkit::TarnwickCode('N')), 1}});
  Searcher s;
  s.Key("MAIN ST", list);
  // Built after Key(), from a control that already holds its key. It serves both searches here,
  // because only the list changes between them.
  const dse::DirectorySearchEarlyExit exit(s.control);
  EXPECT_EQ(s.search.SearchDirectory(s.control, s.results, 8, &exit, true, true, false, false), 0);
  EXPECT_EQ(s.Groups(), (std::vector<std::int32_t>{2, 3}));
  // Only the word counts: four codes of MAIN at 6 points each make 24, with nothing added or taken
  // off for ST.
  EXPECT_EQ(s.Scores(), (std::vector<std::int32_t>{24, 24}));
  EXPECT_EQ(s.results.candidates[0].nameNumber, 1);
  // Four codes of the key were used, so the key index stands on the space after MAIN.
  EXPECT_EQ(s.results.candidates[0].scores[kKeyIndexByte], 4);
  // An empty section: the whole list's entries flagged for the word search.
  const Bytes unindexed = testkit::TarnwickStreetNameList(groups);
  s.control.SetDirectory(unindexed);
  s.search.SearchDirectory(s.control, s.results, 8, &exit, true, true, false, false);
  // Groups 0 and 2 hold MAIN as well, but only group 3 carries the flag, the last value of its
  // entry.
  EXPECT_EQ(s.Groups(), (std::vector<std::int32_t>{3}));
}

// An answer other than zero tells the search that its time is up; CountPoll answers 0 and lets it
// go on.
std::int32_t TimeIsUp() { return 1; }

TEST(DirectorySearchTest, ATimeOutLeavesTheSearchWithWhatWasKept) {
  const Bytes list = testkit::TarnwickGroupDirectory({StoredGroup({"MAIN"}), StoredGroup({"MAIN"})});
  DirectorySearch search(&TimeIsUp, 1, dse::kComparatorOptimized);
  dse::DirectorySearchControl control;
  dirsearch_test::SetKey(control, "MAIN");
  control.SetDirectory(list);
  DirectorySearchResultList results(4);
  EXPECT_THROW(search.SearchDirectory(control, results, 4, nullptr, false, false, false, false),
               MailProcessingTimeoutException);
  // Both groups match, so a count of 0 shows that the first poll threw before a match was kept.
  EXPECT_EQ(results.count, 0);
}

// The poll is a plain function without state of its own, so its counter lives out here and must be
// set to 0 before each measured search.
int pollCount = 0;
std::int32_t CountPoll() {
  ++pollCount;
  return 0;
}

// The group list holds three groups and a section mark, and 3 polls show that the mark is not
// polled for. The street scan polls for each of its two entries, while the word search polls once
// for the single word MAIN, however many entries it walks.
TEST(DirectorySearchTest, SearchesPollOncePerGroupEntryOrWord) {
  const Bytes groups = testkit::TarnwickGroupDirectory(
      {StoredGroup({"MAIN"}), TarnwickDirectoryGroup::SectionMark(), StoredGroup({"ELM"}), StoredGroup({"OAK"})});
  const Bytes streets = testkit::TarnwickStreetNameList({{{StoredText("MAIN")}}, {{StoredText("ELM")}}});
  struct Case {
    const Bytes* list;
    bool streetList;
    bool wordSearch;
    std::int32_t polls;
  } cases[] = {{&groups, false, false, 3}, {&streets, true, false, 2}, {&streets, true, true, 1}};
  for (const Case& c : cases) {
    DirectorySearch search(&CountPoll, 1, dse::kComparatorOptimized);
    dse::DirectorySearchControl control;
    dirsearch_test::SetKey(control, "MAIN ST");
    control.SetDirectory(*c.list);
    const dse::DirectorySearchEarlyExit exit(control);
    DirectorySearchResultList results(4);
    pollCount = 0;
    search.SearchDirectory(control, results, 4, &exit, c.streetList, c.wordSearch, false, false);
    EXPECT_EQ(pollCount, c.polls) << c.streetList << c.wordSearch;
  }
  DirectorySearch selected(&CountPoll, 1, dse::kComparatorOptimized);
  dse::DirectorySearchControl control;
  dirsearch_test::SetKey(control, "MAIN");
  control.SetDirectory(groups);
  DirectorySearchResultList results(4);
  // Selects all three groups, so the missing polls cannot come from there being nothing to
  // compare.
  const std::uint8_t mask[3] = {1, 1, 1};
  pollCount = 0;
  selected.SearchSelectedGroups(control, results, 4, mask, 3);
  selected.FindPrefixName(control, results);
  EXPECT_EQ(pollCount, 0);
}

TEST(DirectorySearchTest, ASearchWithoutAComparatorAnswersNoSearch) {
  const Bytes list = testkit::TarnwickGroupDirectory({StoredGroup({"MAIN"})});
  // The number 3 selects no comparator. The three searches that score names then answer 1 and
  // leave the results empty.
  DirectorySearch search(nullptr, 1, 3);
  dse::DirectorySearchControl control;
  dirsearch_test::SetKey(control, "MAIN");
  control.SetDirectory(list);
  DirectorySearchResultList results(4);
  const std::uint8_t mask[1] = {1};
  EXPECT_EQ(search.SearchDirectory(control, results, 4, nullptr, false, false, false, false), 1);
  EXPECT_EQ(search.Search(control, results, 4, 0, 0, nullptr, {}), 1);
  EXPECT_EQ(search.SearchSelectedGroups(control, results, 4, mask, 1), 1);
  // Has to be checked before the prefix search below, which needs no comparator, finds MAIN and
  // writes its own candidate into the same results.
  EXPECT_EQ(results.count, 0);
  EXPECT_EQ(search.FindPrefixName(control, results), 0);
}

TEST(DirectorySearchTest, OnlySelectedGroupsAreCompared) {
  const Bytes list = testkit::TarnwickGroupDirectory({StoredGroup({"MAIN"}), StoredGroup({"MAIN"}), StoredGroup({"MAIN"})});
  Searcher s;
  s.Key("MAIN", list);
  // One byte for each group, where 0 leaves the group out. A group left out still uses up its
  // number, so the third group is reported as 2 and not 1.
  const std::uint8_t mask[3] = {1, 0, 1};
  EXPECT_EQ(s.search.SearchSelectedGroups(s.control, s.results, 8, mask, 3), 0);
  EXPECT_EQ(s.Groups(), (std::vector<std::int32_t>{0, 2}));
}

TEST(DirectorySearchTest, DamagedListsEndTheScanInsideTheList) {
  const Bytes whole = testkit::TarnwickGroupDirectory({StoredGroup({"MAIN"}), StoredGroup({"MAIN"}), StoredGroup({"MAINST"})});
  for (std::size_t cut = 1; cut < whole.size(); ++cut) {
    // A copy of exactly the cut length, so that any read past it is seen.
    const Bytes list(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    Searcher s;
    s.Key("MAIN", list);
    s.search.SearchDirectory(s.control, s.results, 8, nullptr, false, false, false, false);
    // The third group is damaged by every cut, so at most the first two can match. An incomplete
    // name must not be kept as if it were whole.
    EXPECT_LE(s.results.count, 2) << cut;
    // The first byte of the list and the four codes of MAIN make 5 bytes, and the byte after the
    // name is needed as well. The first name can therefore be found from a cut of 6 on.
    EXPECT_EQ(s.search.FindPrefixName(s.control, s.results) == 0, cut > 5) << cut;
  }
  const std::vector<testkit::TarnwickStreetGroup> groups = {{{StoredText("MAIN")}}, {{StoredText("MAIN"), StoredText("ELM")}, {}, true}};
  const Bytes streets = testkit::TarnwickStreetNameList(groups, {{dse::CharacterIndexSlot(testkit::TarnwickCode('N')), 0}});
  for (std::size_t cut = 1; cut < streets.size(); ++cut) {
    // Down to a list shorter than its character index.
    const Bytes list(streets.begin(), streets.begin() + static_cast<std::ptrdiff_t>(cut));
    Searcher s;
    s.Key("MAIN ST", list);
    const dse::DirectorySearchEarlyExit exit(s.control);
    s.search.SearchDirectory(s.control, s.results, 8, nullptr, true, false, false, false);
    // Both entries hold MAIN, but each cut takes something from the second, so no more than the
    // first may be kept.
    EXPECT_LE(s.results.count, 1) << cut;
    // The same cut goes through the word search too, which starts from the character index and so
    // meets an index that is itself cut short.
    s.search.SearchDirectory(s.control, s.results, 8, &exit, true, true, false, false);
    EXPECT_LE(s.results.count, 1) << cut;
  }
}

}  // namespace
