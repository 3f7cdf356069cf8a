// The suffix and directional codes of the words at the end of a street
// name: from a word's own dictionary matches, and from a search of a
// written word dictionary.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "format_analysis_fixture.h"
#include "last_line_fixture.h"
#include "lookup/word_lexicon.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/street_name_end_stage.h"
#include "street/street_stage.h"

namespace {

// Tests how the codes of suffix and directional words are gathered into a StreetSearchInput, with
// a match slot in the workspace for each code. CollectSuffixEntries and CollectDirectionalEntries
// read the dictionary matches already attached to a word, which the tests plant through
// GiveSuffixMatches. SearchSuffixWord looks the word up in a dictionary instead and adds to the
// codes already there. Class 0 marks a suffix match and class 1 a directional one.
struct SuffixMatch {
  std::uint8_t cls, value;
  int offset, length, score, flags;
};

WordAlternative& GiveSuffixMatches(tarnwicktest::LastLineEngine& engine, int word,
                                   const std::vector<SuffixMatch>& matches) {
  WordAlternative& w = engine.TextTable().groups[0].words[static_cast<std::size_t>(word)];
  LexiconEntryList& list = engine.Lexicon();
  // Taken before the appends: a word's matches are one run of the shared list, given by its first
  // index and count.
  w.lexiconFirst = list.count;
  w.lexiconCount = static_cast<int>(matches.size());
  for (const SuffixMatch& m : matches) {
    LexiconEntry e;
    e.offset = m.offset;
    e.length = m.length;
    e.score = m.score;
    e.flags = m.flags;
    list.Append(e, LexiconCode{m.cls, 'N', m.value});
  }
  return w;
}

std::vector<int> SuffixCodesOf(const StreetSearchInput& in) {
  return std::vector<int>(in.suffixCodes.begin(), in.suffixCodes.begin() + in.suffixCodeCount);
}

TEST(StreetSuffixCollectionTest, AWordsSuffixMatchesBelowTheLimitAreCollected) {
  tarnwicktest::LastLineEngine engine({"MAIN STREET"});
  WordAlternative& w = GiveSuffixMatches(
      engine, 0, {{0, 5, 0, 6, 100, 0}, {1, 3, 0, 1, 90, 0}, {0, 7, 4, 2, 80, 0}, {0, 9, 1, 5, 70, 4}});
  StreetSearchInput input;
  input.suffixCodeCount = 9;
  // Every suffix match starts below the word's last position + 1.
  EXPECT_EQ(engine.Street().StreetNameEnds().CollectSuffixEntries(w, w.first + 6, input), 3);
  EXPECT_EQ(SuffixCodesOf(input), (std::vector<int>{5, 7, 9}));
  const MatchSlot& slot = engine.StreetWorkspace().matchSlots.suffixes[1];
  EXPECT_EQ(slot.position, w.first + 4);
  EXPECT_EQ(slot.wordIndex, 0);
  EXPECT_EQ(slot.length, 2);
  EXPECT_EQ(slot.score, 80);
  // A limit at the word's fourth position keeps the matches starting below.
  EXPECT_EQ(engine.Street().StreetNameEnds().CollectSuffixEntries(w, w.first + 3, input), 2);
  EXPECT_EQ(SuffixCodesOf(input), (std::vector<int>{5, 9}));
}

TEST(StreetSuffixCollectionTest, APartialBoulevardOnAWordStartingWithBIsNotCounted) {
  const struct {
    const char* line;
    int flags;
    std::vector<int> codes;
  } cases[] = {
      {"MAIN BV", 0xC, {5}},
      {"MAIN BV", 0x4, {98, 5}},
      {"MAIN XV", 0xC, {98, 5}},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    WordAlternative& w = GiveSuffixMatches(engine, 0, {{0, 98, 0, 2, 90, c.flags}, {0, 5, 0, 2, 80, 0}});
    StreetSearchInput input;
    EXPECT_EQ(engine.Street().StreetNameEnds().CollectSuffixEntries(w, 1000, input), static_cast<int>(c.codes.size())) << c.line;
    EXPECT_EQ(SuffixCodesOf(input), c.codes) << c.line << " flags " << c.flags;
  }
}

TEST(StreetSuffixCollectionTest, DirectionalsFollowTheFirstOnesStartAndScore) {
  tarnwicktest::LastLineEngine engine({"MAIN NE"});
  WordAlternative& w = GiveSuffixMatches(engine, 0,
                                         {{0, 5, 0, 2, 100, 0},
                                          {1, 5, 0, 2, 90, 0},   // the first: start 0, score 90
                                          {1, 1, 1, 1, 95, 0},   // another start
                                          {1, 3, 0, 1, 80, 0},   // a lower score
                                          {1, 7, 0, 2, 90, 0}});
  StreetSearchInput input;
  EXPECT_EQ(engine.Street().StreetNameEnds().CollectDirectionalEntries(w, input), 2);
  EXPECT_EQ(std::vector<int>(input.directionalCodes.begin(), input.directionalCodes.begin() + 2),
            (std::vector<int>{5, 7}));
  EXPECT_EQ(engine.StreetWorkspace().matchSlots.directionals[1].score, 90);
  // At most eight.
  std::vector<SuffixMatch> many;
  for (std::uint8_t v = 1; v <= 10; ++v) many.push_back({1, v, 0, 2, 90, 0});
  WordAlternative& m = GiveSuffixMatches(engine, 1, many);
  EXPECT_EQ(engine.Street().StreetNameEnds().CollectDirectionalEntries(m, input), 8);
}

TEST(StreetSuffixCollectionTest, ASearchedWordAddsItsUnflaggedSuffixCodes) {
  tarnwicktest::WrittenDictionary dictionary({{{{"ST"}, 0, 'N', 4}, {{"ST"}, 0, 'N', 6}, {{"ST"}, 1, 'N', 9}},
                                              {{{"ZZZZ"}, 3, 'N', 99}}});
  tarnwicktest::LastLineEngine engine({"MAIN ST"});
  const WordAlternative& w = engine.TextTable().groups[0].words[0];
  StreetSearchInput input;
  input.suffixCodeCount = 1;
  input.suffixCodes[0] = 30;
  EXPECT_EQ(engine.Street().StreetNameEnds().SearchSuffixWord(w.first, w, input), 3);
  std::vector<int> added = SuffixCodesOf(input);
  EXPECT_EQ(added[0], 30);
  std::sort(added.begin() + 1, added.end());
  EXPECT_EQ(added, (std::vector<int>{30, 4, 6}));
  EXPECT_EQ(engine.StreetWorkspace().matchSlots.suffixes[1].position, w.first);
}

}  // namespace
