// Where the engine's street analysis begins, and the format-analysis step
// the engine runs one line at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/last_line/last_line_stage.h"
#include "format_analysis_fixture.h"
#include "last_line_fixture.h"

namespace {

TEST(AnalysisStepsTest, TheAnalysisStartsAtTheLineOfThePositionOrBesideTheLastLine) {
  // Group 0 "EAST NORTH PITTSBURGH PA 15201" (PITTSBURGH at 9), group 1
  // "MAIN ST" from 31, group 2 "ACME INC" from 39.
  const std::vector<std::string> lines = {"EAST NORTH PITTSBURGH PA 15201", "MAIN ST", "ACME INC"};
  const struct {
    const char* what;
    int position, lastLinePosition, zipKind;
    int start;
  } cases[] = {
      {"a letter inside the second line's first word", 35, 0, 0, 31},
      {"the second line's lowest position", 31, 0, 0, 31},
      {"a position of the third line", 44, 0, 0, 39},
      {"a position of the last line", 12, 0, 0, 0},
      {"a negative position", -5, 9, 1, 0},
      {"a position past the input", 5000, 9, 1, 0},
      {"0: the line above the decided city's line", 0, 9, 1, 31},
      {"0: a city on the top line leaves no street part", 0, 39, 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tarnwicktest::LastLineEngine engine(lines);
    ASSERT_TRUE(engine.scanned);
    AFBUF& a = engine.Afbuf();
    a.street_start = 777;
    a.last_line_position = c.lastLinePosition;
    a.zip_kind = c.zipKind;
    a.zip_present = 1;
    EXPECT_EQ(engine.LastLine().SetAnalysisStart(c.position), c.start);
    EXPECT_EQ(a.street_start, c.start);
  }
}

TEST(AnalysisStepsTest, EachFormatStepAnalysesOneLineWithoutTheSpecialRouteTests) {
  const tarnwicktest::WrittenDictionary dictionary({{{{"PO BOX"}, 3, 'N', 1}, {{"BOX"}, 3, 'N', 2}, {{"PA"}, 6, 'N', 0}}});
  tarnwicktest::LastLineEngine engine({"PITTSBURGH PA 15201", "PO BOX 12"});
  ASSERT_TRUE(engine.scanned);
  FormatAnalyzer& analyzer = engine.FormatAnalysis();
  analyzer.Reset();
  const WordGroup& boxLine = engine.TextTable().groups[1];
  EXPECT_EQ(engine.RunFormatAnalysisStep(), 0);
  EXPECT_EQ(engine.RunFormatAnalysisStep(), 0);
  EXPECT_EQ(boxLine.status, 3);
  EXPECT_EQ(engine.RunFormatAnalysisStep(), 1);
  // The PO Box line was searched word by word, not replayed from a marker.
  EXPECT_EQ(analyzer.specialRoute, 0);
  ASSERT_GT(boxLine.formatCount, 0);
  EXPECT_EQ(boxLine.formats[0][0], 2);
  EXPECT_GT(boxLine.words[1].lexiconCount, 0);
}

}  // namespace
