// The street text of a LACSLink query rebuilt from the street line's
// words: the walk from the match start, from the word left of the unit
// designator (which gives the unit and secondary texts) or from the word
// left of trailing urbanization words, with directionals passed over, the
// street-check flag's extra word and the primary number where the walk
// ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lookup/zip5.h"
#include "parsed_input_fixture.h"
#include "result/addons/result_addons_stage.h"
#include "support/fixed_text.h"

namespace tarnwicktest {
namespace {

// Rebuilds the street, primary number, secondary and unit texts of a LACSLink query from scanned
// input words and compares them with literals. Each test scans a city line and a street line,
// marks where the match starts and how many words it spans, and then runs the rebuild, which walks
// leftwards from that start. The four texts are both input and output: Rebuild passes them by
// reference and returns what they hold afterwards. Their order in this struct matters, since one
// test fills it by position.
struct RebuildTexts {
  std::string street, primary, secondary, unit;
};

// The texts are taken by value, so a call without them starts from four empty strings and nothing
// carries over from an earlier rebuild.
RebuildTexts Rebuild(ParsedInputEngine& e, bool streetCheck, RebuildTexts in = {}) {
  e.engine->Addons().RebuildLacsStreetName(in.street, in.primary, in.secondary, in.unit, streetCheck);
  return in;
}

// The word where the walk stops becomes the primary number, whether it is a number or not: in "123
// OLD MAIN ST" a count of 2 takes ST and MAIN and leaves OLD. The street check takes OLD as well,
// so the walk stops at 123. A count of 3 on "123 MAIN ST" still does not pull the number into the
// street.
TEST(LacsStreetRebuildTest, TheWalkFromTheMatchStartGivesStreetAndPrimaryNumber) {
  struct Row {
    const char* name;
    const char* line;
    const char* start;
    int words;
    bool streetCheck;
    const char* directional;
    const char* street;
    const char* primary;
  };
  const Row rows[] = {
      {"two words, then the number", "123 MAIN ST", "ST", 2, false, "", "MAIN ST", "123"},
      {"a leading number ends the walk", "123 MAIN ST", "ST", 3, false, "", "MAIN ST", "123"},
      {"a directional is passed over", "123 N MAIN ST", "ST", 3, false, "N", "MAIN ST", "123"},
      {"the walk ends at a word", "123 OLD MAIN ST", "ST", 2, false, "", "MAIN ST", "OLD"},
      {"the street check takes one more", "123 OLD MAIN ST", "ST", 2, true, "", "OLD MAIN ST", "123"},
      {"nothing left of the street gives no primary", "MAIN", "MAIN", 1, false, "", "MAIN", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ParsedInputEngine e({"PITTSBURGH PA 15201", row.line});
    ASSERT_TRUE(e.scanned);
    // The word counts as a directional only through this entry, so it must be given before the
    // rebuild runs.
    if (*row.directional != '\0') e.Give(row.directional, kLexiconDirectional, 1);
    e.MatchLine(row.start);
    e.Workspace().matchWordCount = row.words;
    const RebuildTexts out = Rebuild(e, row.streetCheck);
    EXPECT_EQ(out.street, row.street);
    EXPECT_EQ(out.primary, row.primary);
    EXPECT_EQ(e.result.urbanizationTrailsStreetLine, 0);
  }
}

TEST(LacsStreetRebuildTest, TheUnitDesignatorGivesUnitAndSecondaryAndTheWalkStartsLeftOfIt) {
  ParsedInputEngine e({"PITTSBURGH PA 15201", "123 MAIN ST APT 5"});
  ASSERT_TRUE(e.scanned);
  e.Give("APT", kLexiconUnit, 1);
  e.MatchLine("5");
  e.Workspace().matchWordCount = 2;
  // The match starts at 5, but with the designator's position set the walk begins at ST, left of
  // APT. The count of 2 then covers ST and MAIN instead of 5 and APT.
  e.Workspace().spanState.designatorStart = e.First("APT");
  RebuildTexts out = Rebuild(e, false);
  EXPECT_EQ(out.street, "MAIN ST");
  EXPECT_EQ(out.unit, "APT");
  EXPECT_EQ(out.secondary, "5");
  EXPECT_EQ(out.primary, "123");
  // Texts given already are kept.
  out = Rebuild(e, false, {"", "77", "9", "STE"});
  EXPECT_EQ(out.street, "MAIN ST");
  EXPECT_EQ(out.unit, "STE");
  EXPECT_EQ(out.secondary, "9");
  EXPECT_EQ(out.primary, "77");
}

// In "123 SOL URB LAS FLORES" the same start gives two answers. While the result has no
// urbanization text, the single word taken is FLORES; once it holds "LAS FLORES", the walk starts
// at SOL and the trailing flag is set.
TEST(LacsStreetRebuildTest, TrailingUrbanizationWordsMoveTheStartLeftOfThem) {
  ParsedInputEngine e({"SAN JUAN PR 00926", "123 SOL URB LAS FLORES"});
  ASSERT_TRUE(e.scanned);
  e.MatchLine("FLORES");
  e.Workspace().matchWordCount = 1;
  e.engine->Afbuf().urbanization_word = e.First("FLORES");
  e.engine->Afbuf().urbanization_word2 = 14;
  RebuildTexts out = Rebuild(e, false);
  EXPECT_EQ(out.street, "FLORES");
  // This has to be checked before the second rebuild, which turns the flag to 1.
  EXPECT_EQ(e.result.urbanizationTrailsStreetLine, 0);
  SetFixedText(e.result.urbanization, "LAS FLORES");
  out = Rebuild(e, false);
  EXPECT_EQ(out.street, "SOL");
  EXPECT_EQ(out.primary, "123");
  EXPECT_EQ(e.result.urbanizationTrailsStreetLine, 1);
}

// This is the rule that keeps texts given by the caller: an empty word changes nothing, MAIN fills
// the empty text, and ST then leaves MAIN in place.
TEST(LacsStreetRebuildTest, AWordFillsOnlyAnEmptyText) {
  ParsedInputEngine e({"PITTSBURGH PA 15201", "123 MAIN ST"});
  ASSERT_TRUE(e.scanned);
  std::string text;
  e.engine->Addons().FillFromWordIfEmpty(InputTextTable::EmptyWord(), text);
  EXPECT_EQ(text, "");
  e.engine->Addons().FillFromWordIfEmpty(e.Word("MAIN"), text);
  EXPECT_EQ(text, "MAIN");
  e.engine->Addons().FillFromWordIfEmpty(e.Word("ST"), text);
  EXPECT_EQ(text, "MAIN");
}

}  // namespace
}  // namespace tarnwicktest
