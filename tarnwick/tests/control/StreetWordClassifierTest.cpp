// The street-line word patterns over written word tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "control/street_word_classifier.h"
#include "format_analysis_fixture.h"

namespace {

using tarnwicktest::AnalysedBlock;
using tarnwicktest::DictionaryWord;
using tarnwicktest::WrittenDictionary;
using Candidates = std::vector<std::pair<int, int>>;

struct ClassifierBench {
  explicit ClassifierBench(const std::string& line)
      : block({"PITTSBURGH PA 15201", line}),
        classifier(block.input.table.get(), &block.analyzer.request, block.analyzer.lexicon.get(), nullptr,
                   &block.step) {}
  std::string Values(int w) const {
    const WordAlternative& word = block.Line(1).words[static_cast<std::size_t>(w)];
    std::string values;
    for (int e = word.lexiconFirst; e < word.lexiconFirst + word.lexiconCount; ++e)
      values += std::to_string(block.analyzer.lexicon->entries[static_cast<std::size_t>(e)].code->value) + " ";
    return values;
  }
  AnalysedBlock block;
  StreetWordClassifier classifier;
};

TEST(StreetWordClassifierTest, CommonWordIdsAreTheWordsNumbersInTheirTables) {
  const WrittenDictionary dictionary(tarnwicktest::StreetWordTables());
  const ClassifierBench bench("123 MAIN ST");
  const StreetWordCodeLists& ids = StreetWordClassifier::CommonWordIds();
  EXPECT_EQ(ids.twoLetterSuffixes, (std::vector<std::int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(ids.threeLetterSuffixes, (std::vector<std::int32_t>{4, 5, 6}));
  EXPECT_EQ(ids.oneLetterDirectionals, (std::vector<std::int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(ids.twoLetterDirectionals, (std::vector<std::int32_t>{4, 5, 6, 7}));
}

// A directory released and another put in place: the ids are those of the
// new directory's tables, not the first one's (here the suffixes come in
// another order and the directionals are missing).
TEST(StreetWordClassifierTest, CommonWordIdsFollowTheDirectoryInPlace) {
  std::vector<std::vector<DictionaryWord>> other = tarnwicktest::StreetWordTables();
  std::swap(other[0][0], other[0][3]);
  other[1] = {{{"NORTH"}, 12, 'N', 30}};
  {
    const WrittenDictionary dictionary(other);
    const ClassifierBench bench("123 MAIN ST");
    const StreetWordCodeLists& ids = StreetWordClassifier::CommonWordIds();
    EXPECT_EQ(ids.twoLetterSuffixes, (std::vector<std::int32_t>{3, 1, 2, 0}));
    EXPECT_EQ(ids.oneLetterDirectionals, (std::vector<std::int32_t>{-1, -1, -1, -1}));
  }
  const WrittenDictionary dictionary(tarnwicktest::StreetWordTables());
  const ClassifierBench bench("123 MAIN ST");
  const StreetWordCodeLists& ids = StreetWordClassifier::CommonWordIds();
  EXPECT_EQ(ids.twoLetterSuffixes, (std::vector<std::int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(ids.oneLetterDirectionals, (std::vector<std::int32_t>{0, 1, 2, 3}));
}

TEST(StreetWordClassifierTest, EachPatternClassifiesItsLines) {
  const WrittenDictionary dictionary(tarnwicktest::StreetWordTables());
  const struct {
    const char* line;
    bool classified;
    Candidates candidates;
    std::vector<std::string> values;  // entry values by word, from word 0
  } cases[] = {
      // Two words: a suffix after the house number.
      {"123 ST", true, {{0, 18}}, {"4 "}},
      {"123 MAIN", false, {}, {"", ""}},
      // Three words: a common suffix; a highway word; a directional word.
      {"123 MAIN ST", true, {{0, 18}}, {"4 ", "", ""}},
      {"123 HWY 5", true, {{0, 18}}, {"", "9 ", ""}},
      {"123 N MAIN", true, {{0, 18}}, {"", "13 ", ""}},
      {"123 BLUE GREEN", false, {}, {"", "", ""}},
      {"123 MAIN FL", false, {}, {"", "", ""}},
      // Four words: directional, name, suffix.
      {"123 N MAIN ST", true, {{0, 18}}, {"4 ", "", "13 ", ""}},
      {"123 5 FRNT ST", false, {}, {"", "", "", ""}},
      // Five words: a unit designator and its number after the street.
      {"123 MAIN ST APT 5", true, {{0, 18}}, {"", "40 ", "4 ", "", ""}},
      // Six words: directional, name, suffix, unit.
      {"123 N MAIN ST APT 5", true, {{0, 18}}, {"", "40 ", "4 ", "", "13 ", ""}},
      // A route-marker line with a box word.
      {"RR 2 BOX 5", true, {{3, 18}}, {"", "43 ", "", "44 "}},
      {"HC 2", true, {{3, 18}}, {"", "45 "}},
      {"RR 2 PO BOX 5", false, {}, {"", "", "", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ClassifierBench bench(c.line);
    ASSERT_TRUE(bench.block.input.scanned);
    EXPECT_EQ(bench.classifier.ClassifyGroup(1, false), c.classified);
    EXPECT_EQ(bench.block.Candidates(1), c.candidates);
    for (std::size_t w = 0; w < c.values.size(); ++w) EXPECT_EQ(bench.Values(static_cast<int>(w)), c.values[w]) << w;
    if (!c.classified) {
      EXPECT_EQ(bench.block.analyzer.lexicon->count, 0);
    }
  }
}

TEST(StreetWordClassifierTest, WordsReadConstantsOnlyWithSingleReadings) {
  const WrittenDictionary dictionary(tarnwicktest::StreetWordTables());
  ClassifierBench bench("123 HWY S(T7)");
  const WordGroup& line = bench.block.Line(1);
  EXPECT_TRUE(bench.classifier.TextIs(line.words[1], StreetKeyword::kHwy));
  EXPECT_FALSE(bench.classifier.TextIs(line.words[1], StreetKeyword::kHighway));
  EXPECT_FALSE(bench.classifier.TextIs(line.words[0], StreetKeyword::kSt));
}

}  // namespace
