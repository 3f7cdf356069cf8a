// The rating of a city's ZIP Codes against the ZIP Code readings, and the
// scoring of the city matches of one search, over a written directory and
// written city names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "control/last_line/last_line_stage.h"
#include "database/access/index_list.h"
#include "last_line_fixture.h"
#include "testing/tarnwick_name_lists.h"

namespace {

// PITTSBURGH (city 0) has 15201 and 15202, ASPINWALL (city 1) only 15215.
testkit::DirectoryDescription CityDirectory() {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201, 15202}}, {.name = "ASPINWALL", .zips = {15215}}}}};
  // Each pair is state, then city, and repeats from the ZIP Code's side what the city lists above
  // say: {0, 1} is ASPINWALL.
  d.zips = {{.zip = 15201, .cities = {{0, 0}}}, {.zip = 15202, .cities = {{0, 0}}}, {.zip = 15215, .cities = {{0, 1}}}};
  return d;
}

// One group for each city, in the order of CityDirectory: the group number of a name found serves
// as the city index, so another order would rate a name against the wrong city's ZIP Codes.
std::vector<std::uint8_t> CityNames() {
  return testkit::TarnwickGroupDirectory({testkit::TarnwickDirectoryGroup::Names({"PITTSBURGH"}),
                                          testkit::TarnwickDirectoryGroup::Names({"ASPINWALL"})});
}

std::vector<std::uint8_t> StateNameList() {
  return testkit::TarnwickGroupDirectory({testkit::TarnwickDirectoryGroup::Names({"PA"})});
}

// The line scanned, its tokens found and the first token's digits read.
struct CityInput {
  explicit CityInput(const std::string& line) : engine({line}) {
    int count = 0;
    engine.LastLine().FindZipTokens(count);
    // A line without a ZIP Code has no token, so zipTokens[0] is read only when one was found, and
    // no digits are read otherwise.
    if (count > 0) engine.LastLine().ReadZipDigits(engine.Afbuf().zipTokens[0].highest);
  }
  tarnwicktest::LastLineEngine engine;
};

// The first three digits and the last two are rated apart. An unreadable digit counts neither for
// nor against: 15?01 matches 2 prefix digits and mismatches none, while 16201 matches 2 and
// mismatches 1. One suffix digit is enough if it leaves a single ZIP Code: 152?2 fits only 15202,
// but 1520? fits 15201 and 15202 and stays open with matchedZip 0. ASPINWALL's one ZIP Code is
// given even without digits, yet still counts as not pinned.
TEST(CityMatchEvaluationTest, ACitysZipCodesAreRatedAgainstTheReadings) {
  tarnwicktest::WrittenImages images(CityDirectory());
  const struct {
    const char* line;
    int city;
    bool hasZip;
    int matched, mismatched, suffix, unpinned, matchedZip, notPinned, onlyZip;
  } cases[] = {
      {"PITTSBURGH PA 15201", 0, true, 3, 0, 2, 0, 15201, 0, 0},
      {"PITTSBURGH PA 15?01", 0, true, 2, 0, 2, 0, 15201, 0, 0},
      {"PITTSBURGH PA 152?2", 0, true, 3, 0, 1, 0, 15202, 0, 0},
      {"PITTSBURGH PA 15203", 0, true, 3, 0, 0, 1, 0, 1, 0},
      {"PITTSBURGH PA 1520?", 0, true, 3, 0, 1, 0, 0, 1, 0},
      {"PITTSBURGH PA 16201", 0, true, 2, 1, 2, 0, 15201, 0, 0},
      {"PITTSBURGH PA", 0, false, 0, 0, 0, 0, 0, 1, 0},
      {"ASPINWALL PA", 1, false, 0, 0, 0, 0, 15215, 1, 15215},
  };
  for (const auto& c : cases) {
    CityInput input(c.line);
    CityMatch m;
    m.cityIndex = c.city;
    m.stateCode = 0;
    ASSERT_EQ(input.engine.LastLine().RateCityZip(m), 0) << c.line;
    EXPECT_EQ(m.prefixDigitsMatched, c.matched) << c.line;
    EXPECT_EQ(m.prefixDigitsMismatched, c.mismatched) << c.line;
    EXPECT_EQ(m.suffixDigits, c.suffix) << c.line;
    EXPECT_EQ(m.suffixUnpinned, c.unpinned) << c.line;
    EXPECT_EQ(m.matchedZip, c.matchedZip) << c.line;
    EXPECT_EQ(m.zipNotPinned, c.notPinned) << c.line;
    EXPECT_EQ(m.onlyZip, c.onlyZip) << c.line;
  }
  CityInput input("X");
  CityMatch unknown;
  // The directory has cities 0 and 1 only; an index beyond them is answered with -1, not with an
  // empty rating.
  unknown.cityIndex = 7;
  EXPECT_EQ(input.engine.LastLine().RateCityZip(unknown), -1);
}

// The answer is 2 when the ZIP Code confirms the city, 1 when the city is taken without that, and
// 0 when no match is good enough. PITTSBURGX shows that a name with one wrong letter is still
// found and taken.
TEST(CityMatchEvaluationTest, TheCitiesOfASearchAreScoredAndCompared) {
  tarnwicktest::WrittenImages images(CityDirectory());
  const std::vector<std::uint8_t> cities = CityNames();
  const std::vector<std::uint8_t> states = StateNameList();
  const struct {
    const char* line;
    int answer, bestCity, agreement;
  } cases[] = {
      {"PITTSBURGH PA 15201", 2, 0, 1},  // all five digits agree
      {"PITTSBURGH PA", 1, 0, 0},        // no ZIP Code: taken on its spelling
      {"PITTSBURGX PA", 1, 0, 0},
      // Nothing of the ZIP Code agrees: two pieces of evidence, threshold 75.
      {"PITTSBURGH PA 99999", 1, 0, 0},
      // With a word before the city as well the match is passed over.
      {"NORTH PITTSBURGH PA 99999", 0, -1, 0},
  };
  for (const auto& c : cases) {
    CityInput input(c.line);
    tarnwicktest::LastLineEngine& engine = input.engine;
    engine.LastLine().stateNames = states;
    const bool hasZip = engine.Afbuf().zip_present != 0;
    // The state word PA ends at 6 with a ZIP Code, at 0 without.
    const int stateStart = hasZip ? 6 : 0;
    StateCandidate state{0, stateStart, 12, 12, 2, 100, hasZip ? 152 : -1, 0, 0, 0, hasZip ? 1 : 0, 0, 0, 0};
    engine.Afbuf().stateCandidates[0] = state;
    // Positions count from the end of the line. PA takes two and the space before it one, so the
    // city begins at 9 after 15201 (digits 0 to 4, space 5, PA 6 and 7, space 8) and at 3 without
    // a ZIP Code.
    const int start = stateStart + 3;
    IndexList& query = engine.Afbuf().city_search;
    std::int32_t found = 0;
    ASSERT_EQ(query.SearchDirectoryForSpan(&found, 2, 102, start, 1, 1, engine.SearchStep(), engine.TextTable(),
                                           nullptr, 0, cities, nullptr),
              0)
        << c.line;
    ASSERT_GT(found, 0) << c.line;
    CityMatchPair pair;
    // The city expected below is 0, so the index starts at -1 to show that the evaluation itself
    // set it.
    pair.best->cityIndex = -1;
    EXPECT_EQ(engine.LastLine().EvaluateCityMatches(query.matches.data(), found, state, pair, start, 0, cities), c.answer)
        << c.line;
    // An answer of 0 names no city, so the best match is compared only for a positive answer.
    if (c.answer > 0) {
      EXPECT_EQ(pair.best->cityIndex, c.bestCity) << c.line;
    }
    // Agreement is set only where the whole ZIP Code fits; a city taken on its spelling leaves it
    // 0.
    EXPECT_EQ(engine.result->cityZipAgreement, c.agreement) << c.line;
  }
}

TEST(CityMatchEvaluationTest, AMatchWithoutPositionsOrAnUnknownCityFails) {
  tarnwicktest::WrittenImages images(CityDirectory());
  CityInput input("PITTSBURGH PA 15201");
  // The same candidate as the search above uses for this line, with the city again starting at 9
  // (6 + 3), so that only the matches handed in can cause the failures.
  const StateCandidate state{0, 6, 12, 12, 2, 100, 152, 0, 0, 0, 1, 0, 0, 0};
  CityMatchPair pair;
  DirectoryMatch empty;
  // With no key position the match covers no letters of the line; the call fails with reject code
  // 11.
  empty.keyIndex = 0;
  EXPECT_EQ(input.engine.LastLine().EvaluateCityMatches(&empty, 1, state, pair, 9, 0, {}), -1);
  EXPECT_EQ(input.engine.Afbuf().last_line_reject, 11);
  DirectoryMatch unknown;
  // This match is sound in itself, with ten positions, as many as PITTSBURGH has letters, and a
  // score equal to the ideal one. Only its group 7, which is no city of the directory, makes it
  // fail, and the reject code 15 tells this from the case before.
  unknown.keyIndex = 10;
  unknown.score = 60;
  unknown.idealScore = 60;
  unknown.groupNumber = 7;
  input.engine.Afbuf().last_line_reject = 0;
  EXPECT_EQ(input.engine.LastLine().EvaluateCityMatches(&unknown, 1, state, pair, 9, 0, {}), -1);
  EXPECT_EQ(input.engine.Afbuf().last_line_reject, 15);
}

}  // namespace
