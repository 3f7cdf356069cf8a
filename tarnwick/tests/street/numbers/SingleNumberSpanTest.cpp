// The corrections of a house number read as a single span, over scanned
// lines.
#include <gtest/gtest.h>

#include "last_line_fixture.h"
#include "lookup/lookup_options.h"
#include "street/candidates/street_evaluation.h"
#include "street/numbers/house_number_stage.h"
#include "street/street_stage.h"

namespace {

// Positions count up from the line's end: ST is word 0, MAIN word 1 and the number word 2. The
// last printed character of a number therefore has its lowest position, where the span starts.
TEST(SingleNumberSpanTest, ATrailingLetterBecomesASpanOfItsOwn) {
  const struct {
    const char* line;
    int spans;
    int numberLength;  // the first span's after the correction
  } cases[] = {
      {"123A MAIN ST", 2, 3},
      {"1A MAIN ST", 2, 1},
      {"A123 MAIN ST", 1, 4},  // a leading letter stays
      {"123 MAIN ST", 1, 3},
      {"A MAIN ST", 1, 1},  // a span of one letter stays
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    ASSERT_TRUE(engine.scanned) << c.line;
    StreetEvaluation e;
    e.recordCount = 1;
    const int low = engine.WordLow(2);
    e.records[0].startPosition = low;
    e.records[0].positionLength = engine.WordHigh(2) - low + 1;
    EXPECT_EQ(engine.Street().Numbers().CorrectSingleNumberSpan(e), c.spans) << c.line;
    EXPECT_EQ(e.recordCount, c.spans) << c.line;
    EXPECT_EQ(e.records[0].positionLength, c.numberLength) << c.line;
    if (c.spans == 2) {
      // For 123A the span of 4 positions at low becomes 123 with 3 positions at low + 1, and the A
      // alone at low.
      EXPECT_EQ(e.records[0].startPosition, low + 1) << c.line;
      EXPECT_EQ(e.records[1].startPosition, low) << c.line;
      EXPECT_EQ(e.records[1].positionLength, 1) << c.line;
      EXPECT_EQ(e.hyphenPosition, low) << c.line;
    } else {
      EXPECT_EQ(e.records[0].startPosition, low) << c.line;
      EXPECT_EQ(e.hyphenPosition, 0) << c.line;
    }
  }
}

// The slash that goes is the first one printed, at the span's highest position: with the option at
// 1, /123 shrinks from 4 positions to 3, and with 0 it keeps all 4.
TEST(SingleNumberSpanTest, ATrailingSlashIsDroppedOnlyUnderOptionZero) {
  const struct {
    const char* line;
    int option;
    int spans;
    int length;
  } cases[] = {
      {"/123 MAIN ST", 1, 1, 3},
      {"/123 MAIN ST", 0, 1, 4},
      {"1/23 MAIN ST", 1, 1, 4},
      {"123/ MAIN ST", 1, 1, 4},  // the slash at the number's end is no trailing slash
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    ASSERT_TRUE(engine.scanned) << c.line;
    StreetEvaluation e;
    e.recordCount = 1;
    e.records[0].startPosition = engine.WordLow(2);
    e.records[0].positionLength = engine.WordHigh(2) - engine.WordLow(2) + 1;
    // The options outlive the engine, so the old value is put back for later tests. The check in
    // between is an EXPECT, which lets the restore run even when it fails.
    const int saved = lookupOptions.Get(Option::kPartialDirectory);
    lookupOptions.Set(Option::kPartialDirectory, c.option);
    EXPECT_EQ(engine.Street().Numbers().CorrectSingleNumberSpan(e), c.spans) << c.line;
    lookupOptions.Set(Option::kPartialDirectory, saved);
    EXPECT_EQ(e.records[0].positionLength, c.length) << c.line << " option " << c.option;
  }
  // Two spans are left alone.
  tarnwicktest::LastLineEngine engine({"123A MAIN ST"});
  StreetEvaluation e;
  // The 123A that splits as a single span must stay whole here. The second record is left unset,
  // so its length of 0 shows that no letter span was written.
  e.recordCount = 2;
  e.records[0].startPosition = engine.WordLow(2);
  e.records[0].positionLength = 4;
  EXPECT_EQ(engine.Street().Numbers().CorrectSingleNumberSpan(e), 2);
  EXPECT_EQ(e.records[0].positionLength, 4);
  EXPECT_EQ(e.records[1].positionLength, 0);
}

}  // namespace
