// The city-state step over scanned last lines and a written directory:
// state candidates from the state step, cities searched in the state's
// written city names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "control/last_line/last_line_stage.h"
#include "last_line_fixture.h"
#include "testing/tarnwick_name_lists.h"

namespace {

// PA (state 0) has PITTSBURGH (15201, 15202) and ASPINWALL (15215); prefix
// 152 stands for PA.
testkit::DirectoryDescription CityStateDirectory() {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201, 15202}}, {.name = "ASPINWALL", .zips = {15215}}}}};
  // Each ZIP Code is described twice, under its city above and here with its state and city index,
  // and the two must agree: 15215 points to {0, 1}, which is ASPINWALL.
  d.zips = {{.zip = 15201, .cities = {{0, 0}}}, {.zip = 15202, .cities = {{0, 0}}}, {.zip = 15215, .cities = {{0, 1}}}};
  d.scfs = {{152, 1, {0}}};
  return d;
}

// PA is state code 0; NY (code 1) has no cities in the directory.
std::vector<std::uint8_t> CityStepStateNames() {
  // A group's place in this list is its state code, so PA must stay first to match its place 0 in
  // the directory's states.
  return testkit::TarnwickGroupDirectory(
      {testkit::TarnwickDirectoryGroup::Names({"PA"}), testkit::TarnwickDirectoryGroup::Names({"NY"})});
}

// Brings an engine to the point where city_processor can run: ZIP Code tokens are found, the first
// one's digits read, the readings packed, and the state candidates then looked up. The city step
// itself is left to each test.
struct StepInput {
  explicit StepInput(const std::string& line) : engine({line}), names(CityStepStateNames()) {
    engine.LastLine().stateNames = names;
    int count = 0;
    engine.LastLine().FindZipTokens(count);
    // A line such as "PITTSBURGH PA" has no ZIP Code token, so there is no first entry to read;
    // packing still runs, with no digits read.
    if (count > 0) engine.LastLine().ReadZipDigits(engine.Afbuf().zipTokens[0].highest);
    engine.LastLine().PackZipReadings();
    stateAnswer = engine.LastLine().FindStateCandidates(0);
  }
  tarnwicktest::LastLineEngine engine;
  std::vector<std::uint8_t> names;
  // No test accepts -9, so a stateAnswer of 0 can only come from FindStateCandidates.
  int stateAnswer = -9;
};

TEST(CityStateStepTest, TheCityOfTheStateIsChosenAndStored) {
  tarnwicktest::WrittenImages images(CityStateDirectory());
  const struct {
    const char* line;
    int answer, city, matchedZip, agreement, fullMatch;
  } cases[] = {
      {"PITTSBURGH PA 15201", 1, 0, 15201, 1, 1},
      {"ASPINWALL PA 15215", 1, 1, 15215, 1, 1},
      {"PITTSBURGH PA 15202", 1, 0, 15202, 1, 1},
  };
  for (const auto& c : cases) {
    StepInput input(c.line);
    // The city step searches the states found here, so a failure makes the rest of the row
    // meaningless.
    ASSERT_EQ(input.stateAnswer, 0) << c.line;
    EXPECT_EQ(input.engine.LastLine().city_processor(nullptr), c.answer) << c.line;
    const AFBUF& a = input.engine.Afbuf();
    EXPECT_EQ(a.city.CityEntry(), c.city) << c.line;
    EXPECT_EQ(a.city.StateIndex(), 0) << c.line;
    EXPECT_EQ(a.matchedZip, c.matchedZip) << c.line;
    EXPECT_EQ(a.city_exact, c.fullMatch) << c.line;
    EXPECT_EQ(a.last_line_doubtful, 0) << c.line;
    EXPECT_EQ(input.engine.result->cityZipAgreement, c.agreement) << c.line;
    // A depth of 0 shows that the step closed each timer level it opened.
    EXPECT_EQ(input.engine.lookupContext.stepTimer.Depth(), 0) << c.line;
  }
}

// NY is a known state name without cities in the directory, so the state step succeeds and only
// the city step fails, with reject code 17.
TEST(CityStateStepTest, AStateWithoutCityNamesFails) {
  tarnwicktest::WrittenImages images(CityStateDirectory());
  StepInput input("PITTSBURGH NY 15201");
  ASSERT_EQ(input.stateAnswer, 0);
  ASSERT_GE(input.engine.Afbuf().stateCandidateCount, 1);
  // The written NY comes first even though the digits 152 point to PA.
  ASSERT_EQ(input.engine.Afbuf().stateCandidates[0].stateCode, 1);
  EXPECT_EQ(input.engine.LastLine().city_processor(nullptr), -1);
  EXPECT_EQ(input.engine.Afbuf().last_line_reject, 17);
}

}  // namespace

namespace {

// The city is PITTSBURGH in all three rows; only what is stored about the ZIP Code changes.
TEST(CityStateStepTest, TheStoredFactsFollowTheZipCodesAgreement) {
  tarnwicktest::WrittenImages images(CityStateDirectory());
  const struct {
    const char* line;
    // Some columns are checked against fields with other names: disagrees against
    // last_line_doubtful, suffixUnconfirmed against city_match_flag_b and suffixReadings against
    // zip2_count.
    int matchedZip, disagrees, suffixUnconfirmed, fiveDigits, agreement, suffixReadings;
  } cases[] = {
      // The suffix names no ZIP Code of the city: the five digits are kept.
      {"PITTSBURGH PA 15299", 0, 1, 1, 15299, 0, 1},
      // Two unreadable last digits: their readings are dropped first.
      {"PITTSBURGH PA 152??", 0, 0, 0, 0, 0, 0},
      // No ZIP Code: nothing of it is stored.
      {"PITTSBURGH PA", 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    StepInput input(c.line);
    ASSERT_EQ(input.stateAnswer, 0) << c.line;
    EXPECT_EQ(input.engine.LastLine().city_processor(nullptr), 1) << c.line;
    const AFBUF& a = input.engine.Afbuf();
    EXPECT_EQ(a.city.CityEntry(), 0) << c.line;
    EXPECT_EQ(a.matchedZip, c.matchedZip) << c.line;
    EXPECT_EQ(a.last_line_doubtful, c.disagrees) << c.line;
    EXPECT_EQ(a.city_match_flag_b, c.suffixUnconfirmed) << c.line;
    EXPECT_EQ(a.fiveDigitZip, c.fiveDigits) << c.line;
    // The ending 99 is a single reading and is counted even though the city lacks it. Two
    // unreadable digits could be any of 10 x 10 = 100 endings, and none is kept.
    EXPECT_EQ(a.zip2_count, c.suffixReadings) << c.line;
    EXPECT_EQ(input.engine.result->cityZipAgreement, c.agreement) << c.line;
  }
}

}  // namespace

namespace {

TEST(CityStateStepTest, EqualCitiesLeaveTheCityOpenAmongTheirAlternatives) {
  testkit::DirectoryDescription d = CityStateDirectory();
  // The second PITTSBURGH becomes city 2, after the two already there, which is why its ZIP Code
  // entry says {0, 2}. Both additions must be made before the images are written from d.
  d.states[0].cities.push_back({.name = "PITTSBURGH", .zips = {15230}});
  d.zips.push_back({.zip = 15230, .cities = {{0, 2}}});
  tarnwicktest::WrittenImages images(d);
  StepInput input("PITTSBURGH PA");
  ASSERT_EQ(input.stateAnswer, 0);
  EXPECT_EQ(input.engine.LastLine().city_processor(nullptr), 1);
  const AFBUF& a = input.engine.Afbuf();
  // An entry of -1 means that no single city was chosen; the state is still known, because both
  // cities lie in PA.
  EXPECT_EQ(a.city.CityEntry(), -1);
  EXPECT_EQ(a.city.StateIndex(), 0);
  EXPECT_EQ(a.cityHasOneZip, 0);
  ASSERT_EQ(a.cityAlternativeCount, 2);
  EXPECT_EQ(a.cityAlternatives[0].CityEntry(), 0);
  // The alternatives hold directory indexes, so they are 0 and 2, passing over ASPINWALL at 1.
  EXPECT_EQ(a.cityAlternatives[1].CityEntry(), 2);
}

}  // namespace
