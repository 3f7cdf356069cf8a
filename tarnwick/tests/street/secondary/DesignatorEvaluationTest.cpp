// Secondary designator words evaluated against a written directory's level
// and unit designator tables.

#include <gtest/gtest.h>

#include "format_analysis_fixture.h"
#include "lookup/zip5.h"
#include "secondary_block_fixture.h"
#include "street/secondary/secondary_stage.h"

namespace tarnwicktest {
namespace {

TEST(DesignatorEvaluationTest, LevelWordsAreExactAndOtherWordsAreUnits) {
  const WrittenDictionary dictionary(DesignatorWordTables());
  ZIP5 engine;
  struct Case {
    const char* word;
    std::int32_t code;
  };
  const Case cases[] = {
      {"FL", 0x40 | 1},
      {"PH", 0x40 | 7},
      {"BSMT", 0x40 | 2},
      {"LBBY", 0x40 | 4},
      {"APT", 0x80 | 40},
      {"STE", 0x80 | 41},
      // FLR is no level word: it is looked up as a unit.
      {"FLR", 0x80 | 50},
      // No case folding: ph is looked up among the units, which lack it.
      {"ph", 0},
      // UPPR is a level word the level table does not hold.
      {"UPPR", 0},
      // Shorter and longer than the entry.
      {"AP", 0},
      {"APTS", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(engine.Secondary().EvaluateDesignator(c.word), c.code) << c.word;
  EXPECT_EQ(engine.Secondary().EvaluateDesignator(nullptr), 0);
}

}  // namespace
}  // namespace tarnwicktest
