// Secondary designator words evaluated against a written directory's level
// and unit designator tables.

#include <gtest/gtest.h>

#include <vector>

#include "engine/zip5.h"
#include "format_analysis_fixture.h"

namespace tarnwicktest {
namespace {

std::vector<std::vector<DictionaryWord>> DesignatorTables() {
  std::vector<std::vector<DictionaryWord>> lists = StreetWordTables();
  lists[2] = {{{"APT"}, 2, 'N', 40}, {{"STE"}, 2, 'N', 41}, {{"FLR"}, 2, 'N', 50}, {{"RM"}, 2, 'N', 52}};
  while (lists.size() < 10) lists.push_back({{{"ZZZZ"}, 0, 0, 42}});
  lists.push_back({{{"FL"}, 5, 'N', 1}, {{"BSMT"}, 5, 'N', 2}, {{"LBBY"}, 5, 'N', 4}, {{"PH"}, 5, 'N', 7}});
  return lists;
}

TEST(DesignatorEvaluationTest, LevelWordsAreExactAndOtherWordsAreUnits) {
  const WrittenDictionary dictionary(DesignatorTables());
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
  for (const Case& c : cases) EXPECT_EQ(engine.EvaluateDesignator(c.word), c.code) << c.word;
  EXPECT_EQ(engine.EvaluateDesignator(nullptr), 0);
}

}  // namespace
}  // namespace tarnwicktest
