// The bare-designator mark: a designator written without a number (REAR,
// LBBY, PH ...) marks the result, read from the match in the finishing and
// from the SuiteLink suite after a SuiteLink match.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "result/record/result_finishing_stage.h"
#include "support/fixed_text.h"

namespace {

// The test rows treat the codes in three ways: 3 and the 0x40 codes 68 (lobby) and 71 (penthouse)
// mark a result, while 5 and 65 (floor) need a number and do not.
constexpr std::int32_t kRear = 3;
constexpr std::int32_t kSuite = 5;
constexpr std::int32_t kLobby = 0x40 | 4;
constexpr std::int32_t kPenthouse = 0x40 | 7;
constexpr std::int32_t kFloor = 0x40 | 1;
// 200 is 0xC8, so bit 0x40 is set in it too, yet its row expects no mark: testing that bit alone
// would not tell the number sign from the lobby or penthouse.
constexpr std::int32_t kNumberSign = 200;

struct MatchRow {
  const char* name;
  bool nineDigit;
  const char* nineDigitDesignator;
  std::int32_t code;
  const char* secondary;
  std::int32_t streetLine, unitLine;
  bool flagBefore;
  bool flag;
};

TEST(BareDesignatorTest, TheMatchsDesignatorMarksTheResultWhenItStandsAloneOnTheStreetLine) {
  // Declared ahead of the loop so that it outlives the engines built inside it.
  const tarnwicktest::LoadedWordTables tables;
  const MatchRow rows[] = {
      {"REAR without a number", false, "", kRear, "", 1, 1, false, true},
      {"REAR read as the secondary too", false, "", kRear, "REAR", 1, 1, false, true},
      {"REAR with a number", false, "", kRear, "5", 1, 1, false, false},
      {"REAR on another line than the street", false, "", kRear, "", 1, 2, false, false},
      {"a suite needs a number", false, "", kSuite, "", 1, 1, false, false},
      {"the penthouse level", false, "", kPenthouse, "", 0, 0, false, true},
      {"a floor needs a number", false, "", kFloor, "", 0, 0, false, false},
      {"the number sign", false, "", kNumberSign, "", 0, 0, false, false},
      {"no designator", false, "", 0, "", 0, 0, false, false},
      {"the nine-digit path's lobby", true, "LBBY", 0, "", 1, 1, false, true},
      {"the nine-digit path's text wins over the code", true, "", kRear, "", 1, 1, false, false},
      {"a flag already set stays", false, "", kSuite, "5", 1, 2, true, true},
  };
  for (const MatchRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Engine and result are new for each row because the call leaves a flag that is already set:
    // with a shared result, one marked row would make the later ones read as marked.
    ZIP5 engine;
    LookupResult result;
    engine.lookupContext.currentResult = &result;
    engine.lookupContext.nineDigitHandled = row.nineDigit ? 1 : 0;
    SetFixedText(result.nineDigit.matchedUnitDesignator, row.nineDigitDesignator);
    result.standardization.unitDesignatorCode = row.code;
    // A secondary that repeats the designator ("REAR") still counts as standing alone; a number
    // such as "5" does not.
    SetFixedText(result.numberText, row.secondary);
    result.nineDigit.streetLine = row.streetLine;
    result.nineDigit.unitLine = row.unitLine;
    result.SetSuiteLinkCandidateFlag(row.flagBefore ? 1 : 0);
    // With false the designator comes from the match, and nineDigitHandled picks the source. When
    // it is 1 the text decides: "LBBY" marks with code 0, while an empty text with code 3 does
    // not, so the code is no fallback there.
    engine.ResultFinishing().MarkBareDesignator(false);
    EXPECT_EQ(result.GetSuiteLinkCandidateFlag(), row.flag ? 1 : 0);
  }
}

struct SuiteRow {
  const char* name;
  std::int32_t code;
  const char* secondary;
  bool flag;
};

TEST(BareDesignatorTest, TheSuiteLinkSuitesDesignatorOrLetterSecondaryMarksTheResult) {
  const tarnwicktest::LoadedWordTables tables;
  const SuiteRow rows[] = {
      {"the suite's designator REAR", kRear, "", true},
      {"the suite's lobby level", kLobby, "7", true},
      {"the suite's designator STE", kSuite, "REAR", false},
      {"no designator: the letters of the secondary", 0, "REAR", true},
      {"no designator: PH", 0, "PH", true},
      {"no designator: a letter that is no designator", 0, "B", false},
      {"no designator: a secondary with digits", 0, "1REAR", false},
      {"nothing at all", 0, "", false},
  };
  for (const SuiteRow& row : rows) {
    SCOPED_TRACE(row.name);
    ZIP5 engine;
    LookupResult result;
    engine.lookupContext.currentResult = &result;
    // This is a different field from the unitDesignatorCode of the match test. The secondary's
    // letters count only while this code is 0: code 5 with "REAR" stays unmarked, code 0 with
    // "REAR" is marked. A number does not hold back the lobby code here, as the row with "7"
    // shows.
    result.secondaryDesignatorCode = row.code;
    SetFixedText(result.numberText, row.secondary);
    // The lines the finishing compares do not matter after SuiteLink.
    result.nineDigit.streetLine = 1;
    result.nineDigit.unitLine = 2;
    engine.ResultFinishing().MarkBareDesignator(true);
    EXPECT_EQ(result.GetSuiteLinkCandidateFlag(), row.flag ? 1 : 0);
  }
}

}  // namespace
