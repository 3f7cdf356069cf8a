// The states a ZIP Code prefix stands for, over written SCF tables; the
// pseudo ZIP+4 of a foreign region, over a written region table; and the
// city threshold table.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "control/city_thresholds.h"
#include "control/last_line/last_line_stage.h"
#include "last_line_fixture.h"

namespace {

// Each test writes a small directory or region table, scans a short text through a fresh
// LastLineEngine and compares the stage's answer with literal rows. A prefix case first has
// ReadZipDigits read the digits and then asks ZipPrefixStates for the list, so the two calls must
// stay in that order. The region test goes through ApplyRegionCodes and looks at the result's
// codes. The threshold test needs neither directory nor engine: a match picks a column, a state
// candidate picks a row, and the pair picks the threshold.
struct PrefixState {
  int code, prefix;
  bool operator==(const PrefixState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PrefixState& s) { return out << s.code << '@' << s.prefix; }

// The prefixes are chosen so that lists overlap: state 5 stands under both 152 and 153, while 4, 6
// and 9 stand under one prefix each. Changing one row here changes several expected lists below.
testkit::DirectoryDescription PrefixDirectory() {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201}}}}};
  d.zips = {{.zip = 15201, .cities = {{0, 0}}}};
  // The 0xFF between 4 and 5 must not come out as a state: prefix 152 is expected to give two
  // entries, although its count is 3. Prefix 170 has the count 15 and no codes, and its case
  // expects -1 with reject 5.
  d.scfs = {{152, 3, {4, 0xFF, 5}}, {153, 2, {5, 6}}, {160, 1, {9}}, {170, 15, {}}};
  for (int scf = 180; scf <= 189; ++scf) {
    // Four new codes per prefix, without overlap: 180 gets 10 to 13, 181 gets 14 to 17, and 189
    // ends at 49. That makes forty different states for the case 18?01.
    const auto base = static_cast<std::uint8_t>(4 * (scf - 180) + 10);
    d.scfs.push_back({scf, 4, {base, static_cast<std::uint8_t>(base + 1), static_cast<std::uint8_t>(base + 2),
                               static_cast<std::uint8_t>(base + 3)}});
  }
  // The row is picked by the code less the first foreign code, so 60 reads the first row and 62
  // the third. The 120 in the second row is the ZIP part that is too large.
  d.regions = std::vector<testkit::DirectoryRegion>{{5, 3, 1}, {120, 0, 10}, {42, 1234, 162}};
  return d;
}

// The order of the list matters as well as its content. In 1(56)?01 the 6 is tried before the 5,
// so state 9 of prefix 160 comes ahead of the states of 152 and 153.
TEST(ZipPrefixStatesTest, TheStatesOfEachPrefixReadingAreListedOnce) {
  tarnwicktest::WrittenImages images(PrefixDirectory());
  const struct {
    const char* line;
    int answer;
    std::vector<PrefixState> states;
    int reject;
  } cases[] = {
      {"15201", 2, {{4, 152}, {5, 152}}, 0},
      // One unreadable digit: ten prefixes; a state of two prefixes keeps
      // one entry without a prefix.
      {"15?01", 3, {{4, 152}, {5, -1}, {6, 153}}, 0},
      {"1(56)?01", 4, {{9, 160}, {4, 152}, {5, -1}, {6, 153}}, 0},
      {"(12)(56)?01", 0, {}, 0},
      {"1??01", 0, {}, 0},
      {"99901", 0, {}, 0},
      {"17001", -1, {}, 5},
      // Forty states over ten prefixes: no list.
      {"18?01", 0, {}, 0},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({c.line});
    ASSERT_TRUE(engine.scanned) << c.line;
    // ZipPrefixStates works from the digits read here, so a negative answer would leave nothing to
    // test.
    ASSERT_GE(engine.LastLine().ReadZipDigits(engine.WordHigh(0)), 0) << c.line;
    std::array<ZipPrefixState, 30> out{};
    const int answer = engine.LastLine().ZipPrefixStates(out.data());
    EXPECT_EQ(answer, c.answer) << c.line;
    std::vector<PrefixState> states;
    // An answer of -1 means no entries, so the count is held at zero before it bounds the loop.
    for (int i = 0; i < std::max(answer, 0); ++i) states.push_back({out[i].stateCode, out[i].prefixNumber});
    EXPECT_EQ(states, c.states) << c.line;
    EXPECT_EQ(engine.Afbuf().last_line_reject, c.reject) << c.line;
  }
}

// A code without a usable row leaves ZIP and add-on 0 and the delivery point -1, which differs
// from the real delivery point 0 of codes 60 and 62.
TEST(ZipPrefixStatesTest, AForeignRegionGivesItsPseudoZipPlusFour) {
  tarnwicktest::WrittenImages images(PrefixDirectory());
  const int firstForeign = 60;
  const struct {
    int code;
    int zip, addOn, point, hasPoint;
  } cases[] = {
      {60, 105, 3000, 0, 1},   // an add-on below 10 counts in thousands
      {62, 142, 1234, 0, 1},
      {61, 0, 0, -1, 0},       // a ZIP part above 99
      {63, 0, 0, -1, 0},       // past the table
      {59, 0, 0, -1, 0},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine({"TORONTO CANADA"});
    engine.LastLine().ApplyRegionCodes(c.code, firstForeign);
    const ZipCodeTriple& codes = engine.result->assignedCodes;
    EXPECT_EQ(codes.zip, c.zip) << c.code;
    EXPECT_EQ(codes.zip4, c.addOn) << c.code;
    EXPECT_EQ(codes.deliveryPoint, c.point) << c.code;
    EXPECT_EQ(engine.result->hasDeliveryPoint, c.hasPoint) << c.code;
  }
}

// Cases come in pairs on either side of a limit. With two matched characters a state needs more
// than 70 percent for the better row, so 70 and 71 differ; with three or more, 50 percent is
// enough.
TEST(ZipPrefixStatesTest, TheCityThresholdComesFromZipAgreementAndStateKind) {
  const auto match = [](int matched, int mismatched, int suffix, int unpinned) {
    CityMatch m;
    m.prefixDigitsMatched = matched;
    m.prefixDigitsMismatched = mismatched;
    m.suffixDigits = suffix;
    m.suffixUnpinned = unpinned;
    return m;
  };
  EXPECT_EQ(CityThresholdColumn(match(3, 0, 2, 0), true), 0);
  EXPECT_EQ(CityThresholdColumn(match(0, 0, 0, 0), true), 5);
  EXPECT_EQ(CityThresholdColumn(match(2, 1, 0, 0), true), 7);
  // One unpinned suffix digit alone moves the same 2-to-1 prefix agreement from column 7 to 9.
  EXPECT_EQ(CityThresholdColumn(match(2, 1, 0, 1), true), 9);
  // The same match gave column 0 with true; with false its good ZIP agreement no longer counts.
  EXPECT_EQ(CityThresholdColumn(match(3, 0, 2, 0), false), 10);

  const auto state = [](int fromList, int matched, int percent) {
    StateCandidate s;
    s.fromZipList = fromList;
    s.matchedChars = matched;
    s.percent = percent;
    return s;
  };
  EXPECT_EQ(CityThresholdRow(state(0, 2, 70), 10, 0), 1);
  EXPECT_EQ(CityThresholdRow(state(0, 2, 71), 10, 0), 0);
  EXPECT_EQ(CityThresholdRow(state(0, 3, 50), 10, 0), 0);
  EXPECT_EQ(CityThresholdRow(state(1, 2, 80), 1, 0), 4) << "the city right above the ZIP Code";
  EXPECT_EQ(CityThresholdRow(state(1, 0, 80), 10, 0), 4);
  EXPECT_EQ(CityThresholdRow(state(1, 2, 70), 10, 0), 2);
  EXPECT_EQ(CityThresholdRow(state(1, 2, 71), 10, 0), 3);
  EXPECT_EQ(CityThresholdRow(state(1, 4, 50), 10, 0), 3);

  // Row 5 and column 11 lie just past the table and must answer 255 instead of reading beyond it.
  // Cells inside the table, such as 2,6 and 4,3, hold 255 too, so that value alone does not tell a
  // bad index.
  const struct {
    int row, column, threshold;
  } cells[] = {{0, 0, 0}, {0, 9, 75}, {0, 10, 60}, {1, 10, 70}, {2, 4, 101}, {2, 5, 60},
               {2, 6, 255}, {3, 2, 75}, {4, 2, 50}, {4, 3, 255}, {5, 0, 255}, {0, 11, 255}};
  for (const auto& c : cells) EXPECT_EQ(CityThreshold(c.row, c.column), c.threshold) << c.row << ',' << c.column;
}

}  // namespace
