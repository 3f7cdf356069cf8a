// The format analysis over written dictionaries: the walk over lines and
// words, the searches, the lexicon entries and the candidates they give.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "format_analysis_fixture.h"
#include "lookup/lookup_options.h"

namespace {

using tarnwicktest::AnalysedBlock;
using tarnwicktest::DictionaryWord;
using tarnwicktest::WrittenDictionary;
using Candidates = std::vector<std::pair<int, int>>;

// Words and codes of an address dictionary: suffixes (class 1), a street
// word (class 0), PO Box words (class 3), a rural-route word (class 4) and
// a box word of such a line (class 5), a unit word (class 2), a firm word
// (class 9) and a state (class 6).
std::vector<std::vector<DictionaryWord>> AddressWords() {
  return {{{{"ST"}, 1, 'N', 3},
           {{"AVE", "AVENUE"}, 1, 'N', 4},
           {{"MAIN"}, 0, 0, 5},
           {{"PO BOX"}, 3, 'N', 1},
           {{"BOX"}, 3, 'N', 2},
           {{"RR"}, 4, 'N', 1},
           {{"BOX"}, 5, 'N', 12},
           {{"APT"}, 2, 'N', 0},
           {{"INC"}, 9, 'N', 0},
           {{"PA"}, 6, 'N', 0}}};
}

std::string EntryCodes(const AnalysedBlock& block, const WordAlternative& w) {
  std::string codes;
  for (int e = w.lexiconFirst; e < w.lexiconFirst + w.lexiconCount; ++e) {
    const LexiconCode* code = block.analyzer.lexicon->entries[static_cast<std::size_t>(e)].code;
    codes += std::to_string(code->cls) + "/" + std::to_string(code->value) + " ";
  }
  return codes;
}

TEST(FormatAnalyzerTest, WrittenBlocksGiveTheFormatsOfTheirLines) {
  const WrittenDictionary dictionary(AddressWords());
  const struct {
    std::vector<std::string> block;
    int line;
    Candidates expected;
  } cases[] = {
      // A street line below the last line: the suffix and the street word.
      {{"PITTSBURGH PA 15201", "123 MAIN ST"}, 1, {{0, 18}}},
      {{"PITTSBURGH PA 15201", "123 MAIN ST"}, 0, {{10, 18}}},
      {{"PITTSBURGH PA 15201", "PO BOX 12"}, 1, {{2, 24}}},
      {{"PITTSBURGH PA 15201", "RR 2 BOX 5"}, 1, {{3, 24}, {2, 6}}},
      {{"PITTSBURGH PA 15201", "APT 5", "123 MAIN ST"}, 1, {{4, 18}}},
      {{"PITTSBURGH PA 15201", "123 MAIN ST", "ACME INC"}, 2, {{9, 18}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block[static_cast<std::size_t>(c.line)]);
    AnalysedBlock block(c.block);
    ASSERT_TRUE(block.input.scanned);
    EXPECT_EQ(block.Analyse(true), 1);
    EXPECT_EQ(block.Candidates(c.line), c.expected);
    for (int g = 0; g < block.input.table->groupCount; ++g) EXPECT_EQ(block.Line(g).status, 3);
  }
}

TEST(FormatAnalyzerTest, AMatchOverTwoWordsLosesSixQualityPointsAndCoversThem) {
  const WrittenDictionary dictionary(AddressWords());
  AnalysedBlock block({"PITTSBURGH PA 15201", "PO BOX 12"});
  block.Analyse(true);
  const WordGroup& line = block.Line(1);
  const WordAlternative& box = line.words[1];
  ASSERT_EQ(box.lexiconCount, 2);
  const LexiconEntry& both = block.analyzer.lexicon->entries[static_cast<std::size_t>(box.lexiconFirst)];
  // Quality 36 of 36 less 6 for the blank crossed: 12 + 3000 / 36.
  EXPECT_EQ(both.length, 6);
  EXPECT_EQ(both.score, 95);
  EXPECT_EQ(both.quality, 36);
  EXPECT_EQ(block.analyzer.lexicon->entries[static_cast<std::size_t>(box.lexiconFirst + 1)].score, 106);
  // The covered word PO is not searched on its own.
  EXPECT_EQ(line.words[2].lexiconCount, 0);
}

TEST(FormatAnalyzerTest, SpecialRoutesAreSkippedOnRequest) {
  const WrittenDictionary dictionary(AddressWords());
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip);
    AnalysedBlock block({"PITTSBURGH PA 15201", "PO BOX 12"});
    EXPECT_EQ(block.Analyse(skip), 1);
    EXPECT_EQ(block.analyzer.specialRoute, skip ? 0 : 1);
    EXPECT_EQ(block.Candidates(1), (Candidates{{2, 24}}));
    // The replayed line holds the entry learned from "PO BOX 1" on BOX
    // only; the searched one also the entry of BOX alone.
    EXPECT_EQ(EntryCodes(block, block.Line(1).words[1]), skip ? "3/1 3/2 " : "3/1 ");
  }
}

TEST(FormatAnalyzerTest, WithOptionThirtyEightStreetLinesAreClassifiedByTheirWords) {
  const WrittenDictionary dictionary(tarnwicktest::StreetWordTables());
  const std::uint8_t saved = lookupOptions.Get(Option::kProfileNineRules);
  for (const std::uint8_t option : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(option));
    lookupOptions.Set(Option::kProfileNineRules, option);
    AnalysedBlock block({"PITTSBURGH PA 15201", "123 N MAIN ST"});
    block.Analyse(false);
    EXPECT_EQ(block.analyzer.specialRoute, option);
    EXPECT_EQ(block.Candidates(1), (Candidates{{0, 18}}));
    // The pattern attaches the common suffix entry to ST.
    EXPECT_EQ(block.analyzer.lexicon->entries[static_cast<std::size_t>(block.Line(1).words[0].lexiconFirst)].flags,
              option != 0 ? 240 : 0x80);
  }
  lookupOptions.Set(Option::kProfileNineRules, saved);
}

TEST(FormatAnalyzerTest, OverlongAndUnreadableLinesAreScoredWithoutASearch) {
  const WrittenDictionary dictionary(AddressWords());
  std::string twentyWords, longLine(70, 'A');
  for (int i = 0; i < 20; ++i) twentyWords += "ST ";
  const struct {
    std::string line;
    Candidates expected;
  } cases[] = {{twentyWords, {}},
               {longLine.substr(0, 40) + " " + longLine.substr(0, 25), {}},
               // Line 1 with a first word that can be a house number.
               {"???? ???? ST", {{0, 6}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    AnalysedBlock block({"PITTSBURGH PA 15201", c.line});
    ASSERT_TRUE(block.input.scanned);
    EXPECT_EQ(block.Analyse(true), 1);
    EXPECT_EQ(block.Line(1).status, 3);
    EXPECT_EQ(block.Candidates(1), c.expected);
    for (int w = 0; w < block.Line(1).wordCount; ++w) EXPECT_EQ(block.Line(1).words[static_cast<std::size_t>(w)].lexiconCount, 0);
  }
}

TEST(FormatAnalyzerTest, TheStartLineIsTheStreetStartsOrTheLastAnalysedOfTheFirstSix) {
  const WrittenDictionary dictionary(AddressWords());
  AnalysedBlock block({"PITTSBURGH PA 15201", "123 MAIN ST", "ACME INC"});
  // A street start on line 1 starts there.
  block.afbuf->street_start = block.Line(1).words[1].first;
  block.analyzer.Reset();
  EXPECT_EQ(block.analyzer.groupIndex, 1);
  // Unusable (beyond the table, or negative): the last line whose status is
  // above 1, else line 0.
  for (const int start : {5000, -1}) {
    block.afbuf->street_start = start;
    block.input.table->groups[2].status = 2;
    block.analyzer.Reset();
    EXPECT_EQ(block.analyzer.groupIndex, 2);
    block.input.table->groups[2].status = 1;
    block.analyzer.Reset();
    EXPECT_EQ(block.analyzer.groupIndex, 0);
  }
  // Each call analyses one line from its word 0, the start line too.
  block.afbuf->street_start = block.Line(1).words[1].first;
  block.analyzer.Reset();
  EXPECT_EQ(block.analyzer.format_analysis(true), 0);
  EXPECT_EQ(block.Line(1).status, 3);
  EXPECT_EQ(block.Line(1).words[0].lexiconCount, 1);
  EXPECT_LT(block.Line(0).status, 3);
  EXPECT_EQ(block.analyzer.format_analysis(true), 0);
  EXPECT_EQ(block.analyzer.format_analysis(true), 1);
}

TEST(FormatAnalyzerTest, TheLexiconStopsAtTwoHundredFortyEntriesAndEveryLineIsScored) {
  // Thirty dictionary words read AB: every AB of the block matches each.
  std::vector<DictionaryWord> words;
  for (int i = 0; i < 30; ++i) words.push_back({{"AB"}, 0, 0, static_cast<std::uint8_t>(i)});
  const WrittenDictionary dictionary({words});
  std::string line;
  for (int i = 0; i < 12; ++i) line += "AB ";
  AnalysedBlock block({line, line, line, line, line, line});
  ASSERT_TRUE(block.input.scanned);
  EXPECT_EQ(block.Analyse(true), 1);
  EXPECT_EQ(block.analyzer.lexicon->count, LexiconEntryList::kCapacity);
  int entries = 0;
  for (int g = 0; g < block.input.table->groupCount; ++g) {
    EXPECT_EQ(block.Line(g).status, 3);
    for (int w = 0; w < block.Line(g).wordCount; ++w) {
      const WordAlternative& word = block.Line(g).words[static_cast<std::size_t>(w)];
      EXPECT_LE(word.lexiconFirst + word.lexiconCount, LexiconEntryList::kCapacity);
      entries += word.lexiconCount;
    }
  }
  EXPECT_EQ(entries, LexiconEntryList::kCapacity);
}

TEST(FormatAnalyzerTest, AMissingDictionaryEndsTheAnalysisWithTwo) {
  testkit::DirectoryDescription d = tarnwicktest::DictionaryDirectory(AddressWords());
  d.texts.clear();
  d.baseEntries.clear();
  const tarnwicktest::WrittenImages images(d);
  AnalysedBlock block({"PITTSBURGH PA 15201", "123 MAIN ST"});
  EXPECT_EQ(block.Analyse(true), 2);
  EXPECT_LT(block.Line(1).status, 3);
}

TEST(FormatAnalyzerTest, StrongCodesAndLexiconQueriesReadTheWordsEntries) {
  const WrittenDictionary dictionary(AddressWords());
  AnalysedBlock block({"PITTSBURGH PA 15201", "123 MAIN ST"});
  block.Analyse(true);
  const WordAlternative& st = block.Line(1).words[0];
  const WordAlternative& main = block.Line(1).words[1];
  EXPECT_TRUE(block.analyzer.HasStrongCode1(st));
  EXPECT_FALSE(block.analyzer.HasStrongCode0(st));
  EXPECT_TRUE(block.analyzer.HasStrongCode0(main));
  EXPECT_EQ(block.analyzer.HasLexiconCode(main, 0, 1, false), 1);
  EXPECT_EQ(block.analyzer.HasLexiconCode(main, 0, 2, false), 0);
  EXPECT_EQ(block.analyzer.HasLexiconCode(main, 1, 0, false), 0);
  // A list holding fewer entries than the word names answers 0.
  block.analyzer.lexicon->count = main.lexiconFirst;
  EXPECT_EQ(block.analyzer.HasLexiconCode(main, 0, 0, false), 0);
}

}  // namespace
