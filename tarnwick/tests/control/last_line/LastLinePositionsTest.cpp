// The ZIP Code spans the last-line step takes from the parsed input, and
// where the street part begins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/last_line/last_line_stage.h"
#include "last_line_fixture.h"

namespace {

// Builds engines from literal input lines, changes their position tables by hand and then asks the
// last-line stage for its ZIP Code spans and for the start of the street part. Scan positions run
// backwards, so 0 is the last character of the last line and the line above it starts at a higher
// position. The first test drives one engine twice, while the second takes a new engine for each
// case.
TEST(LastLinePositionsTest, TheLastLineSpansAreTakenByTheirForm) {
  tarnwicktest::LastLineEngine engine({"PITTSBURGH PA 15201 1234"});
  CodeSpanList& spans = engine.TextTable().zipSpans;
  ASSERT_EQ(spans.count, 2);
  spans.spans[1].form = 6;
  spans.spans[2] = {20, 24, 0, 13};
  spans.count = 3;
  int count = -1;
  EXPECT_EQ(engine.LastLine().CollectZipSpans(count), 2);
  EXPECT_EQ(count, 2);
  const AFBUF& a = engine.Afbuf();
  EXPECT_EQ(a.zip_present, 1);
  EXPECT_EQ(a.zip_spans.spans[0].form, 9);
  EXPECT_EQ(a.zip_spans.spans[1].form, 13);
  // The second call on the same engine must take zip_present back from 1 to 0.
  spans.count = 0;
  EXPECT_EQ(engine.LastLine().CollectZipSpans(count), 0);
  EXPECT_EQ(a.zip_present, 0);
}

TEST(LastLinePositionsTest, TheStreetPartBeginsBesideTheLastLine) {
  // Group 0 "EAST NORTH PITTSBURGH PA 15201": 15201 at 0, PA at 6,
  // PITTSBURGH at 9; group 1 "MAIN ST" from 31.
  const std::vector<std::string> lines = {"EAST NORTH PITTSBURGH PA 15201", "MAIN ST"};
  const struct {
    const char* what;
    // A zipEnd of 0 places the ZIP Code in group 0, 31 places it in group 1.
    int p, kind, zipEnd, zipPresent, doubtful;
    int start;
  } cases[] = {
      {"a city line of five words: the word before the ZIP Code", 0, 3, 0, 1, 0, 6},
      {"three words from the city on: its own group", 9, 3, 31, 1, 0, 0},
      {"the ZIP Code on the same line: the next group", 9, 3, 0, 1, 0, 31},
      {"a doubtful last line: the next group", 9, 3, 31, 1, 1, 31},
      {"no ZIP Code: the next group", 9, 3, 31, 0, 0, 31},
      {"ZIP Code alone: the next group", 9, 1, 31, 1, 0, 31},
      {"the last group: none", 31, 1, 0, 1, 0, -1},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine(lines);
    ASSERT_TRUE(engine.scanned);
    AFBUF& a = engine.Afbuf();
    a.zip_end_position = c.zipEnd;
    a.zip_present = c.zipPresent;
    a.last_line_doubtful = c.doubtful;
    EXPECT_EQ(engine.LastLine().StreetStartFor(c.p, c.kind), c.start) << c.what;
  }
}

}  // namespace
