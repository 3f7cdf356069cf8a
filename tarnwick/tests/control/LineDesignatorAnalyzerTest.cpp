// The line designator analyzer on lines analysed over a written dictionary.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "control/line_designator_analyzer.h"
#include "format_analysis_fixture.h"

namespace {

using tarnwicktest::AnalysedBlock;
using tarnwicktest::DictionaryWord;
using tarnwicktest::WrittenDictionary;

// Runs the line designator analyzer over lines whose words are looked up in this small dictionary
// and whose format candidates are set by hand, so a result depends on the listed formats and not
// on the format analysis. The dictionary is never handed to the bench, so it has to be built
// before it and stay alive beside it. Lines are given last line first, and words count from the
// right, so group 1 is the line next to the last line and its word 0 the rightmost.
std::vector<std::vector<DictionaryWord>> DesignatorWords() {
  return {{{{"ST"}, 1, 'N', 3},
           {{"MAIN"}, 0, 0, 5},
           {{"APT"}, 4, 'N', 0},
           {{"BOX"}, 3, 'N', 2},
           {{"GENERAL DELIVERY"}, 16, 'N', 1}}};
}

// The analyzer works on the table, lexicon and analyzer inside block, so block must be declared
// first and a bench must not be copied or moved.
struct DesignatorBench {
  explicit DesignatorBench(const std::vector<std::string>& lines)
      : block(lines), designators(block.input.table.get(), block.analyzer.lexicon.get(), &block.analyzer) {
    block.Analyse(true);
  }
  // Replaces the candidates Analyse left, so call it after construction. Entries are written by
  // index without growing the list, and their order matters to the analyzer.
  void SetFormats(int g, const std::vector<std::pair<int, int>>& formats) {
    WordGroup& line = block.input.table->groups[static_cast<std::size_t>(g)];
    line.formatCount = static_cast<int>(formats.size());
    for (std::size_t i = 0; i < formats.size(); ++i) line.formats[i] = {formats[i].first, formats[i].second};
  }
  AnalysedBlock block;
  LineDesignatorAnalyzer designators;
};

TEST(LineDesignatorAnalyzerTest, AUnitDesignatorOnAStreetLineGivesTheUnitText) {
  const WrittenDictionary dictionary(DesignatorWords());
  DesignatorBench bench({"PITTSBURGH PA 15201", "123 MAIN ST APT 5"});
  bench.SetFormats(1, {{0, 18}});
  bench.designators.AnalyzeLine(1);
  EXPECT_EQ(bench.designators.unitText, "# 5");
  EXPECT_EQ(bench.designators.found, 1);
  EXPECT_EQ(bench.designators.unitFound, 1);
  // The position is that of the number 5 itself, not of APT or of the street word before it.
  EXPECT_EQ(bench.designators.position, bench.block.Line(1).words[0].first);
  // Without a street format the unit is seen but not taken.
  DesignatorBench other({"PITTSBURGH PA 15201", "123 MAIN ST APT 5"});
  other.SetFormats(1, {{2, 12}, {4, 6}});
  other.designators.AnalyzeLine(1);
  EXPECT_EQ(other.designators.found, 0);
  EXPECT_EQ(other.designators.unitText, "");
}

TEST(LineDesignatorAnalyzerTest, APoBoxAfterAStreetSplitsTheLine) {
  const WrittenDictionary dictionary(DesignatorWords());
  DesignatorBench bench({"PITTSBURGH PA 15201", "10 MAIN ST PO BOX 45"});
  // The box candidate (2) comes first and a street candidate (0) second; that pair is what allows
  // the split.
  bench.SetFormats(1, {{2, 18}, {0, 12}});
  bench.designators.AnalyzeLine(1);
  EXPECT_EQ(bench.designators.boxText, "PO BOX 45");
  EXPECT_EQ(bench.designators.streetText, "10 MAIN ST");
  EXPECT_EQ(bench.designators.found, 1);
  EXPECT_EQ(bench.designators.unitFound, 0);
  // Words from the right are 45, BOX, PO, ST, so word 3 is ST, where the street part begins.
  EXPECT_EQ(bench.designators.position, bench.block.Line(1).words[3].first);
  // A format-2 candidate followed by no street format finds nothing.
  bench.SetFormats(1, {{2, 18}, {4, 12}});
  bench.designators.AnalyzeLine(1);
  EXPECT_EQ(bench.designators.boxText, "PO BOX 45");
  // The same object still held "10 MAIN ST" from the first run, so an empty text shows that
  // AnalyzeLine clears earlier results.
  EXPECT_EQ(bench.designators.streetText, "");
  EXPECT_EQ(bench.designators.found, 0);
}

TEST(LineDesignatorAnalyzerTest, ThreeWordLinesAreNotLookedAt) {
  const WrittenDictionary dictionary(DesignatorWords());
  DesignatorBench bench({"PITTSBURGH PA 15201", "MAIN APT 5"});
  // The same format as the unit line that succeeds above, so only the word count can make the
  // difference.
  bench.SetFormats(1, {{0, 18}});
  bench.designators.AnalyzeLine(1);
  EXPECT_EQ(bench.designators.found, 0);
  EXPECT_EQ(bench.designators.unitText, "");
}

TEST(LineDesignatorAnalyzerTest, AGeneralDeliveryWordOnTheLastWordTakesThePositionBeforeIt) {
  const WrittenDictionary dictionary(DesignatorWords());
  DesignatorBench bench({"PITTSBURGH PA 15201", "10 MAIN GENERAL DELIVERY"});
  bench.designators.AnalyzeLine(1);
  EXPECT_EQ(bench.designators.generalDeliveryText, "GENERAL DELIVERY");
  EXPECT_EQ(bench.designators.found, 1);
  EXPECT_EQ(bench.designators.foundElsewhere, 1);
  // Word 2 is MAIN, the first word left of the two-word designator.
  EXPECT_EQ(bench.designators.position, bench.block.Line(1).words[2].first);
}

TEST(LineDesignatorAnalyzerTest, MixedFormatsNeedTwoGroups) {
  const WrittenDictionary dictionary(DesignatorWords());
  DesignatorBench bench({"PITTSBURGH PA 15201", "10 MAIN ST PO BOX 45"});
  // Format 0 mixes with 2 or 8 but not with 9, and 3 does not mix with 2. The second number counts
  // as well: beside a 24, a 6 is too little and a 7 is enough.
  const struct {
    std::vector<std::pair<int, int>> formats;
    bool mixed;
  } cases[] = {{{{0, 18}, {2, 12}}, true},  {{{0, 18}, {9, 12}}, false}, {{{3, 18}, {2, 12}}, false},
               {{{0, 24}, {8, 6}}, false},  {{{0, 24}, {8, 7}}, true},   {{{0, 18}}, false}};
  for (const auto& c : cases) {
    bench.SetFormats(1, c.formats);
    EXPECT_EQ(bench.designators.HasMixedFormats(1), c.mixed) << c.formats.size() << " " << c.formats[0].first;
  }
  // Three words are too few.
  DesignatorBench shortLine({"PITTSBURGH PA 15201", "MAIN ST 5"});
  shortLine.SetFormats(1, {{0, 18}, {2, 12}});
  EXPECT_FALSE(shortLine.designators.HasMixedFormats(1));
}

TEST(LineDesignatorAnalyzerTest, TheSecondPassFindsAGeneralDeliveryLineAboveAStreetLine) {
  const WrittenDictionary dictionary(DesignatorWords());
  DesignatorBench bench({"PITTSBURGH PA 15201", "GENERAL DELIVERY", "123 MAIN ST", "ACME"});
  bench.SetFormats(1, {{8, 12}});
  bench.SetFormats(2, {{0, 18}});
  bench.designators.AnalyzeSecondLine(1);
  // Two words suffice here, although AnalyzeLine passes over a line of three.
  EXPECT_EQ(bench.designators.secondPassMatched, 1);
  EXPECT_EQ(bench.designators.found, 1);
  EXPECT_EQ(bench.designators.generalDeliveryText, "GENERAL DELIVERY");
  // Run on the same object, so the zeros below also show that the first match does not carry over.
  bench.designators.AnalyzeSecondLine(2);
  EXPECT_EQ(bench.designators.secondPassMatched, 0);
  EXPECT_EQ(bench.designators.found, 0);
}

TEST(LineDesignatorAnalyzerTest, ResetLeavesTheObjectAsBuilt) {
  const WrittenDictionary dictionary(DesignatorWords());
  DesignatorBench bench({"PITTSBURGH PA 15201", "123 MAIN ST APT 5"});
  bench.SetFormats(1, {{0, 18}});
  bench.designators.AnalyzeLine(1);
  // Set by hand so that Reset has a box text to clear, whatever the unit line left there.
  bench.designators.boxText = "X";
  bench.designators.Reset();
  // Null pointers will do, since only the initial field values are read and no line is analysed.
  const LineDesignatorAnalyzer fresh(nullptr, nullptr, nullptr);
  EXPECT_EQ(bench.designators.found, fresh.found);
  EXPECT_EQ(bench.designators.unitFound, fresh.unitFound);
  EXPECT_EQ(bench.designators.foundElsewhere, fresh.foundElsewhere);
  EXPECT_EQ(bench.designators.secondPassMatched, fresh.secondPassMatched);
  EXPECT_EQ(bench.designators.unitText, "");
  EXPECT_EQ(bench.designators.boxText, "");
  EXPECT_EQ(bench.designators.position, 0);
}

}  // namespace
