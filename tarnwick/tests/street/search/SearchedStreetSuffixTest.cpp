// A word at a street name's end without dictionary matches, searched as a
// suffix in a written word dictionary: which finds are kept and what the
// street-name end looks at next.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "format_analysis_fixture.h"
#include "last_line_fixture.h"
#include "lookup/word_lexicon.h"
#include "street/binary/street_search_input.h"
#include "street/search/street_name_end_stage.h"
#include "street/street_stage.h"

namespace {

using Step = StreetNameEndStage::SearchedSuffixStep;

// Reads only the first suffixCodeCount entries, since the count alone decides which codes are
// held.
std::vector<int> SearchedCodes(const StreetSearchInput& in) {
  return std::vector<int>(in.suffixCodes.begin(), in.suffixCodes.begin() + in.suffixCodeCount);
}

TEST(SearchedStreetSuffixTest, OnlyTheShortSuffixFormsAreKept) {
  const struct {
    const char* line;
    int word;
    std::uint8_t preferred;
    Step step;
    std::vector<int> codes;  // after a code 93 collected before the search
    bool best;
  } cases[] = {
      {"MAIN DA", 0, 98, Step::kStop, {98, 98}, true},  // every collected 93 reads as 98
      {"MAIN DA", 0, 0, Step::kStop, {93, 93}, true},
      {"MAIN DA", 0, 97, Step::kStop, {93, 93}, true},
      {"MAIN XE", 0, 98, Step::kStop, {93, 40}, true},
      {"MAIN EUA", 0, 0, Step::kStop, {93, 41}, true},
      {"MAIN EUA ST", 1, 0, Step::kWordBefore, {93, 41}, true},
      // Found, but no short form: the search is taken back.
      {"MAIN DA ST", 1, 98, Step::kDirectionalBefore, {93}, true},
      {"MAIN RD", 0, 0, Step::kDirectionalBefore, {93}, true},
      // Nothing found, or a word of one position.
      {"MAIN QQ", 0, 0, Step::kDirectionalBefore, {93}, false},
      {"MAIN D", 0, 98, Step::kDirectionalBefore, {93}, false},
  };
  tarnwicktest::WrittenDictionary dictionary(
      {{{{"DA"}, 0, 'N', 93}, {{"XE"}, 0, 'N', 40}, {{"EUA"}, 0, 'N', 41}, {{"RD"}, 0, 'N', 50}}});
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    ASSERT_TRUE(engine.scanned) << c.line;
    const WordAlternative& x = engine.TextTable().groups[0].words[static_cast<std::size_t>(c.word)];
    StreetSearchInput input;
    input.suffixSearch = 1;
    input.preferredSuffixCode = c.preferred;
    input.suffixCodeCount = 1;
    input.suffixCodes[0] = 93;
    EXPECT_EQ(engine.Street().StreetNameEnds().TakeSearchedSuffix(x, input), c.step) << c.line;
    EXPECT_EQ(SearchedCodes(input), c.codes) << c.line;
    EXPECT_EQ(engine.Street().StreetNameEnds().bestSuffixPosition, c.best ? x.first : 0) << c.line;
    EXPECT_EQ(engine.Street().StreetNameEnds().bestSuffixWord, c.best ? x.index : 0) << c.line;
  }
}

TEST(SearchedStreetSuffixTest, WordsWithMatchesOrWithoutTheSearchFlagAreNotSearched) {
  tarnwicktest::WrittenDictionary dictionary({{{{"DA"}, 0, 'N', 93}}});
  const struct {
    std::uint8_t search;
    std::uint8_t matchClass;  // 9: no match given
    Step step;
  } cases[] = {
      {0, 9, Step::kDirectionalBefore},
      {1, 1, Step::kDirectionalWord},
      {1, 0, Step::kDirectionalBefore},
      {0, 1, Step::kDirectionalBefore},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({"MAIN DA"});
    WordAlternative& x = engine.TextTable().groups[0].words[0];
    if (c.matchClass != 9) {
      LexiconEntryList& list = engine.Lexicon();
      x.lexiconFirst = list.count;
      x.lexiconCount = 1;
      LexiconEntry e;
      e.length = 2;
      e.score = 90;
      list.Append(e, LexiconCode{c.matchClass, 'N', 5});
    }
    StreetSearchInput input;
    input.suffixSearch = c.search;
    input.preferredSuffixCode = 98;
    EXPECT_EQ(engine.Street().StreetNameEnds().TakeSearchedSuffix(x, input), c.step) << int{c.matchClass};
    EXPECT_EQ(input.suffixCodeCount, 0) << int{c.matchClass};
    EXPECT_EQ(engine.Street().StreetNameEnds().bestSuffixPosition, 0);
  }
}

}  // namespace
