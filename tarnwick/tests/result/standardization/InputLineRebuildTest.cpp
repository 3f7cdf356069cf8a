// A delivery line rebuilt from the input's box or route line, with the
// designators written in their standard spellings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_fixtures.h"
#include "lookup/candidate_list.h"
#include "lookup/lookup_data.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "result/standardization/standardization_builder.h"

namespace tarnwicktest {
namespace {

class InputLineRebuildTest : public ::testing::Test {
 protected:
  // The lines as the inquiry builds them: the last line first; the box
  // number's position (as the box and route steps note it) at the start of
  // line 1.
  void Input(const std::vector<std::string>& texts) {
    data_.lines.Clear();
    AddLines(data_.lines, texts);
    engine_.Candidates().ScanLines(data_.lines);
    engine_.Lexicon().count = 0;
    engine_.BinaryWorkspace().boxNumberPosition = engine_.TextTable().GroupStart(1);
  }

  // Gives word w of group g (table order, the line's last word first) an
  // exact lexicon entry of the kind, sub-kind and value.
  void Entry(int g, int w, int kind, int subKind = 0, int value = 0) {
    WordAlternative& word = engine_.TextTable().WordGroup(g)->words[static_cast<std::size_t>(w)];
    LexiconEntry entry;
    entry.flags = kLexiconFlagExact;
    entry.length = word.length;
    word.lexiconFirst = engine_.Lexicon().count;
    word.lexiconCount = 1;
    engine_.Lexicon().Append(entry, LexiconCode{static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(subKind),
                                                static_cast<std::uint8_t>(value)});
  }

  int Rebuild(std::string& line) {
    StandardizationBuilder builder = StandardizationBuilder::Build(data_, engine_, 1, nullptr, 1);
    return builder.RebuildInputLine(line);
  }

  SavedOptions saved_;
  ZIP5 engine_;
  vqm::LookupData data_;
};

TEST_F(InputLineRebuildTest, WithoutABoxPositionNothingIsRebuilt) {
  Input({"PITTSBURGH PA 15201", "PO BOC 5"});
  engine_.BinaryWorkspace().boxNumberPosition = 0;
  std::string line;
  EXPECT_EQ(Rebuild(line), 0);
  EXPECT_EQ(line, "");
}

TEST_F(InputLineRebuildTest, AGroupOutsideTheLinesIsNotRebuilt) {
  Input({"PITTSBURGH PA 15201"});
  engine_.BinaryWorkspace().boxNumberPosition = engine_.TextTable().GroupStart(0) + 1;
  std::string line;
  EXPECT_EQ(Rebuild(line), 0);
  EXPECT_EQ(line, "");
}

TEST_F(InputLineRebuildTest, AOneWordNumericBoxLineBecomesAPoBox) {
  Input({"PITTSBURGH PA 15201", "12345"});
  Entry(1, 0, 3);
  std::string line;
  EXPECT_EQ(Rebuild(line), 1);
  EXPECT_EQ(line, "PO BOX 12345");
}

TEST_F(InputLineRebuildTest, AMisreadBoxWordAfterPoIsWrittenPoBox) {
  for (const char* text : {"PO BOC 5", "PO BXO 5"}) {
    SCOPED_TRACE(text);
    Input({"PITTSBURGH PA 15201", text});
    Entry(1, 1, 3);
    std::string line;
    EXPECT_EQ(Rebuild(line), 1);
    EXPECT_EQ(line, "PO BOX 5");
  }
}

TEST_F(InputLineRebuildTest, ARouteWordBesideRuralIsWrittenRr) {
  for (const char* text : {"RURAL ROUTE 5", "RURAL RTE 5", "RURAL R 5"}) {
    SCOPED_TRACE(text);
    Input({"PITTSBURGH PA 15201", text});
    std::string line;
    EXPECT_EQ(Rebuild(line), 1);
    EXPECT_EQ(line, "RR 5");
  }
}

TEST_F(InputLineRebuildTest, RouteAndHighwayWordsTakeTheirSpelling) {
  struct Row {
    const char* text;
    int value;
    const char* line;
  };
  // The route word's value is its route type as the dictionary files it
  // (12 rural route, 11 highway contract).
  const Row rows[] = {{"RT 4 BOX 9", 12, "RR 4 BOX 9"}, {"HWY 4 BOX 9", 11, "HC 4 BOX 9"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    Input({"PITTSBURGH PA 15201", row.text});
    Entry(1, 3, 5, 0, row.value);
    Entry(1, 1, 4, 1);
    std::string line;
    EXPECT_EQ(Rebuild(line), 1);
    EXPECT_EQ(line, row.line);
  }
}

TEST_F(InputLineRebuildTest, ABoxWordNearTheLineStartIsAPoBoxOrABin) {
  struct Row {
    const char* text;
    int subKind;
    std::int32_t recordType;
    const char* line;
  };
  const Row rows[] = {{"DRAWER 77", 0, 0, "PO BOX 77"}, {"BIN 77", 5, 0, "BIN 77"}, {"BIN 77", 5, 48, "PO BOX 77"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    Input({"PITTSBURGH PA 15201", row.text});
    Entry(1, 1, 3, row.subKind);
    data_.result.recordTypeCode = row.recordType;
    std::string line;
    EXPECT_EQ(Rebuild(line), 1);
    EXPECT_EQ(line, row.line);
  }
}

TEST_F(InputLineRebuildTest, ALineWithoutDesignatorsIsCopied) {
  Input({"PITTSBURGH PA 15201", "12 OAK LN"});
  std::string line;
  EXPECT_EQ(Rebuild(line), 0);
  EXPECT_EQ(line, "12 OAK LN");
}

TEST_F(InputLineRebuildTest, APoBoxLineKeepsItsDesignator) {
  // BOX is passed over for the PO after it, and PO writes the designator
  // although it reads as a box word beside a word of letters.
  Input({"PITTSBURGH PA 15201", "PO BOX 12"});
  Entry(1, 1, 4, 1);
  Entry(1, 2, 3);
  std::string line;
  EXPECT_EQ(Rebuild(line), 1);
  EXPECT_EQ(line, "PO BOX 12");
}

}  // namespace
}  // namespace tarnwicktest
