// The comparison of a city match with the best one so far, and the fixed
// reading rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "control/last_line/last_line_stage.h"
#include "control/last_line_records.h"
#include "last_line_fixture.h"
#include "lookup/lookup_options.h"

namespace {

// A match of city c in state s: exact or not, its length, points (of 60),
// quality and ZIP Code digit agreement.
CityMatch MatchOf(int city, int state, bool exact, int length, int points, int quality, int prefix = 0,
                  int suffix = 0) {
  // Only the fields set here differ from a default CityMatch. Score, equalCount, matchedZip and
  // highPosition keep their defaults, so a test that depends on one of them sets it afterwards.
  CityMatch m;
  m.cityIndex = city;
  m.stateCode = state;
  // Exactness is stored as the bit 0x80, not as 0 or 1.
  m.exact = exact ? 0x80 : 0;
  m.length = length;
  m.points = points;
  m.maxPoints = 60;
  m.quality = quality;
  m.prefixDigitsMatched = prefix;
  m.suffixDigits = suffix;
  return m;
}

// The pair with the given best (already taken, one of its kind) and current.
void Load(CityMatchPair& pair, const CityMatch* best, const CityMatch& current, std::int32_t bestScore) {
  // Prepare has to come first, because the lines below write through pair.best and pair.current.
  pair.Prepare();
  // Without a best, the pair keeps whatever Prepare left there and bestScore is ignored.
  if (best != nullptr) {
    *pair.best = *best;
    // Score and count are set after the copy, which would otherwise overwrite them with the
    // defaults MatchOf leaves.
    pair.best->score = bestScore;
    pair.best->equalCount = 1;
  }
  *pair.current = current;
}

// In these rows answer 1 means that the current match agrees with all five ZIP Code digits and was
// taken. Answer 0 covers a best that was kept, replaced or tied, so only the city and the two
// counts tell those apart. Answer -1 means no decision, and the best stays as it was.
TEST(CityMatchScoringTest, TheComparisonTakesKeepsOrRecordsByItsRules) {
  const CityMatch strong = MatchOf(1, 10, true, 10, 60, 130);
  const struct {
    const char* what;
    // When false, the row's empty best is never loaded; Load gets a null pointer instead.
    bool hasBest;
    CityMatch best;
    // The best's score is given by hand, so a row can put it just above, level with or far below
    // the current match without a comparison having produced it.
    std::int32_t bestScore;
    CityMatch current;
    bool hasZip;
    int candidateIndex;
    int answer;
    // The best is city 1 in each row that has one, and the current match is city 2 except in the
    // two same-city rows, so the city afterwards shows which one won. The two counts need not move
    // together: the last row ends with equalCount 2 and no alternatives, the row before it with
    // equalCount 1 and two alternatives.
    int bestCityAfter, equalCountAfter, alternativesAfter;
  } cases[] = {
      {"full agreement on the first candidate", true, strong, 500, MatchOf(2, 11, false, 6, 40, 90, 3, 2), true, 0,
       1, 2, 1, 0},
      {"full agreement with no best yet", false, {}, 0, MatchOf(2, 11, true, 6, 60, 90, 3, 2), true, 3, 1, 2, 1, 0},
      {"full agreement, both exact, longer", true, MatchOf(1, 10, true, 6, 60, 100, 3, 2), 1000,
       MatchOf(2, 11, true, 8, 60, 100, 3, 2), true, 1, 1, 2, 1, 0},
      {"full agreement, both exact, shorter, the best's quality far above", true,
       MatchOf(1, 10, true, 8, 60, 124, 3, 2), 1000, MatchOf(2, 11, true, 6, 60, 100, 3, 2), true, 1, 0, 1, 1, 0},
      {"full agreement, both exact, shorter, as good", true, MatchOf(1, 10, true, 8, 60, 80, 3, 2), 1000,
       MatchOf(2, 11, true, 6, 60, 85, 3, 2), true, 1, 0, 2, 2, 2},
      {"full agreement, neither exact, eight points fewer", true, MatchOf(1, 10, false, 8, 50, 80, 3, 2), 1000,
       MatchOf(2, 11, false, 8, 42, 85, 3, 2), true, 1, 0, 1, 1, 0},
      {"no best yet without a ZIP Code", false, {}, 0, MatchOf(2, 11, false, 6, 40, 90), false, 0, 0, 2, 1, 0},
      {"the same city, a lower score", true, strong, 200, MatchOf(1, 10, true, 6, 60, 100), false, 1, 0, 1, 1, 0},
      {"the same city, a higher score", true, strong, 80, MatchOf(1, 10, false, 6, 40, 100), false, 1, 0, 1, 1, 0},
      {"a tie without a ZIP Code is recorded", true, strong, 130, MatchOf(2, 11, true, 10, 60, 125), false, 1, 0, 1,
       2, 2},
      {"a clearly better match over a best that is not exact", true, MatchOf(1, 10, false, 6, 40, 90), 90,
       MatchOf(2, 11, false, 6, 50, 110), false, 1, 0, 2, 1, 0},
      {"a clearly better inexact match over an exact best of the same length", true,
       MatchOf(1, 10, true, 6, 60, 90), 90, MatchOf(2, 11, false, 6, 40, 110), false, 1, 0, 2, 2, 2},
      {"two exact equally long cities of one state are recorded", true, MatchOf(1, 10, true, 6, 60, 90), 90,
       MatchOf(2, 10, true, 6, 60, 110), false, 1, 0, 1, 2, 2},
      {"two exact equally long cities of two states cannot be told apart", true, MatchOf(1, 10, true, 6, 60, 90), 90,
       MatchOf(2, 11, true, 6, 60, 110), false, 1, -1, 1, 1, 0},
      {"two states, the ZIP Code prefix separates them", true, MatchOf(1, 10, true, 6, 60, 90, 1), 100,
       MatchOf(2, 11, true, 6, 60, 110, 3), true, 1, 0, 2, 1, 0},
      {"with a ZIP Code, the same shape and score take the current one", true,
       MatchOf(1, 10, false, 6, 40, 90, 1), 110, MatchOf(2, 11, false, 6, 40, 90, 1), true, 1, 0, 2, 1, 2},
      {"with a ZIP Code, a lower score of another shape leaves it", true, MatchOf(1, 10, false, 6, 40, 90, 1), 115,
       MatchOf(2, 11, false, 7, 40, 90, 1), true, 1, 0, 1, 2, 0},
  };
  for (const auto& c : cases) {
    // Alternatives gather in the engine's Afbuf from one comparison to the next, so each row needs
    // a new engine to start counting from zero.
    tarnwicktest::LastLineEngine engine({"X"});
    CityMatchPair pair;
    Load(pair, c.hasBest ? &c.best : nullptr, c.current, c.bestScore);
    // The comparison changes both the pair and Afbuf, so it must run before the three checks
    // below.
    EXPECT_EQ(engine.LastLine().CompareCityMatch(pair, c.hasZip, c.candidateIndex), c.answer) << c.what;
    EXPECT_EQ(pair.best->cityIndex, c.bestCityAfter) << c.what;
    EXPECT_EQ(pair.best->equalCount, c.equalCountAfter) << c.what;
    EXPECT_EQ(engine.Afbuf().cityAlternativeCount, c.alternativesAfter) << c.what;
  }
}

// The first tie records two cities, the old best (1) and the current one (2), and each later tie
// adds one. Nine calls with cities 2 to 10 therefore fill ten places, and the next call has no
// place left.
TEST(CityMatchScoringTest, AnEleventhTieFailsInsteadOfOverwritingAnAlternative) {
  tarnwicktest::LastLineEngine engine({"X"});
  CityMatchPair pair;
  const CityMatch best = MatchOf(1, 10, true, 10, 60, 130);
  Load(pair, &best, MatchOf(2, 11, true, 10, 60, 125), 130);
  // Only the city index changes from round to round; length, points and quality stay the same, so
  // each round is the same kind of tie.
  for (int city = 2; city <= 10; ++city) {
    pair.current->cityIndex = city;
    // This stops at the first failed tie, since the counts checked below hold only if all nine
    // were recorded.
    ASSERT_EQ(engine.LastLine().CompareCityMatch(pair, false, 1), 0) << city;
  }
  ASSERT_EQ(engine.Afbuf().cityAlternativeCount, 10);
  EXPECT_EQ(engine.Afbuf().cityAlternatives[9].CityEntry(), 10);
  pair.current->cityIndex = 11;
  // City 11 would be the eleventh alternative: the answer is -1, and neither the count nor the
  // last place changes.
  EXPECT_EQ(engine.LastLine().CompareCityMatch(pair, false, 1), -1);
  EXPECT_EQ(engine.Afbuf().cityAlternativeCount, 10);
  EXPECT_EQ(engine.Afbuf().cityAlternatives[9].CityEntry(), 10);
  std::vector<int> cities;
  // The loop runs over the whole array and not just up to the count, so the comparison also fixes
  // its size at ten.
  for (const RecordLocator& alternative : engine.Afbuf().cityAlternatives) cities.push_back(alternative.CityEntry());
  EXPECT_EQ(cities, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// Scores of 130 and 128 make a tie, but the cities were matched through 15201 and 15202. Neither
// ZIP Code holds for both, so the best ends with matchedZip 0 while equalCount rises to 2.
TEST(CityMatchScoringTest, DifferingPinnedZipsOfATieAreForgotten) {
  tarnwicktest::LastLineEngine engine({"X"});
  CityMatchPair pair;
  CityMatch best = MatchOf(1, 10, true, 10, 60, 130);
  best.matchedZip = 15201;
  CityMatch current = MatchOf(2, 11, true, 10, 60, 128);
  current.matchedZip = 15202;
  Load(pair, &best, current, 130);
  EXPECT_EQ(engine.LastLine().CompareCityMatch(pair, false, 1), 0);
  EXPECT_EQ(pair.best->matchedZip, 0);
  EXPECT_EQ(pair.best->equalCount, 2);
}

TEST(CityMatchScoringTest, TheFixedReadingRulesReadTheInputAroundTheMatch) {
  // "ACHICAGO J": J at 0, a blank at 1, O G A C I H C A at 2-9.
  tarnwicktest::LastLineEngine chicago({"ACHICAGO J"});
  // The rules read the scanned characters by position, so the checks below mean nothing if the
  // scan failed.
  ASSERT_TRUE(chicago.scanned);
  CityMatch m;
  // Positions count from the end of the line. A match from position 9 with length 9 reaches down
  // to 1, and 9 - 9 = 0 is the position just past it, where the J stands.
  m.highPosition = 9;
  m.length = 9;
  EXPECT_TRUE(chicago.LastLine().ReadsChicagoJunction(m, "CHICAGO HT"));
  EXPECT_FALSE(chicago.LastLine().ReadsChicagoJunction(m, "CHICAGO"));
  m.length = 8;
  EXPECT_FALSE(chicago.LastLine().ReadsChicagoJunction(m, "CHICAGO HT")) << "the length must be the text's";
  tarnwicktest::LastLineEngine chicagoI({"ACHICAGO ?"});
  m.length = 9;
  EXPECT_TRUE(chicagoI.LastLine().ReadsChicagoJunction(m, "CHICAGO HT")) << "unreadable counts";

  // "KELLY": Y 0, L 1, L 2, E 3, K 4; a match over positions 0-3 has q -1.
  const struct {
    const char* line;
    const char* state;
    bool hasZip;
    // KELLY, KELLK and KELL? differ only at position 0 and all pass, while an A there fails. KELAY
    // fails through position 1 alone. The last two rows keep KELLY and change only the state or
    // the presence of a ZIP Code.
    bool reads;
  } illinois[] = {
      {"KELLY", "IL", false, true},  {"KELLK", "IL", false, true},  {"KELL?", "IL", false, true},
      {"KELLA", "IL", false, false}, {"KELAY", "IL", false, false}, {"KELLY", "IN", false, false},
      {"KELLY", "IL", true, false},
  };
  for (const auto& c : illinois) {
    tarnwicktest::LastLineEngine engine({c.line});
    CityMatch city;
    city.highPosition = 3;
    city.length = 4;
    EXPECT_EQ(engine.LastLine().ReadsIllinoisEnding(city, c.state, c.hasZip), c.reads) << c.line << ' ' << c.state;
  }

  tarnwicktest::LastLineEngine mexico({"MEXICO"});
  CityMatch texico;
  texico.highPosition = 5;
  texico.length = 6;
  // This is the one accepted reading; each of the next three calls changes a single argument of it
  // and must be refused.
  EXPECT_TRUE(mexico.LastLine().ReadsNewMexico(texico, "N MEX", 2, "TEXICO", false));
  EXPECT_FALSE(mexico.LastLine().ReadsNewMexico(texico, "N MEX", 3, "TEXICO", false));
  EXPECT_FALSE(mexico.LastLine().ReadsNewMexico(texico, "N MEX", 2, "TEXICO", true));
  EXPECT_FALSE(mexico.LastLine().ReadsNewMexico(texico, "N MEX", 2, "MEXICO", false));
  tarnwicktest::LastLineEngine texas({"TEXICO"});
  EXPECT_FALSE(texas.LastLine().ReadsNewMexico(texico, "N MEX", 2, "TEXICO", false)) << "T cannot read as M";
}

}  // namespace

namespace {

// Two cities of one state share ZIP Code 15201; the ZIP Code's entry for
// each city carries flag 0x40 by the case.
testkit::DirectoryDescription SharedZipDirectory(bool firstFlagged, bool secondFlagged) {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201}}, {.name = "ASPINWALL", .zips = {15201}}}}};
  // A city entry begins with the state and city index, so {0, 1, ...} is ASPINWALL, and its last
  // value sets the flag.
  d.zips = {{.zip = 15201, .cities = {{0, 0, 0, firstFlagged ? 1 : 0}, {0, 1, 0, secondFlagged ? 1 : 0}}}};
  return d;
}

// A flag on one side only decides for that side. With both flagged the best stays and
// tiedZipsFlagged records it; with neither, the best stays but counts a second equal.
TEST(CityMatchScoringTest, FlagFortyDecidesBetweenTiedCitiesOfOneZip) {
  const struct {
    bool bestFlagged, currentFlagged;
    int bestCityAfter, equalCountAfter, tiedFlag;
  } cases[] = {
      {true, false, 0, 1, 0},
      {true, true, 0, 1, 1},
      {false, true, 1, 2, 0},
      {false, false, 0, 2, 0},
  };
  for (const auto& c : cases) {
    // The flags are part of the written directory, so it is written again for each row, before the
    // comparison that depends on them.
    tarnwicktest::WrittenImages images(SharedZipDirectory(c.bestFlagged, c.currentFlagged));
    tarnwicktest::LastLineEngine engine({"X"});
    CityMatchPair pair;
    CityMatch best = MatchOf(0, 0, false, 8, 40, 90, 1);
    best.matchedZip = 15201;
    // Points, quality and prefix digits equal the best's; only the length differs, 6 against 8.
    CityMatch current = MatchOf(1, 0, false, 6, 40, 90, 1);
    current.matchedZip = 15201;
    Load(pair, &best, current, 110);
    EXPECT_EQ(engine.LastLine().CompareCityMatch(pair, true, 1), 0);
    // The label prints both flags side by side, so 10 means that only the best was flagged.
    EXPECT_EQ(pair.best->cityIndex, c.bestCityAfter) << c.bestFlagged << c.currentFlagged;
    EXPECT_EQ(pair.best->equalCount, c.equalCountAfter) << c.bestFlagged << c.currentFlagged;
    EXPECT_EQ(engine.Afbuf().tiedZipsFlagged, c.tiedFlag) << c.bestFlagged << c.currentFlagged;
  }
}

}  // namespace
