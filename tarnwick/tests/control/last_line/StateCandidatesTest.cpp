// The state step over scanned last lines, written state and region names,
// and written ZIP Code prefix tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accessor_fixture.h"
#include "control/last_line/last_line_stage.h"
#include "last_line_fixture.h"
#include "lookup/lookup_options.h"
#include "testing/tarnwick_name_lists.h"

namespace {

// Runs the state step over one scanned line at a time and compares the state candidates, answers
// and reject codes it leaves in the engine's buffer. StateNames writes the name list, in which a
// name's place is its state code, and StateDirectory writes the ZIP Code prefixes that refer to
// those codes. StateInput joins both with an engine and does the ZIP Code reading that the prefix
// check builds on, and States flattens the candidates for comparison. This constant must stay
// equal to the number of state names that StateNames puts before CANADA.
constexpr std::int32_t kFirstForeign = 9;

// Names by state code: 0-2 states that a special word may follow, then
// states, then from code 9 on foreign regions.
std::vector<std::uint8_t> StateNames(const std::vector<std::string>& extra = {}) {
  std::vector<testkit::TarnwickDirectoryGroup> groups;
  // Order is meaning here: the nine names take codes 0 to 8, so PA is 3, NY 4 and OH 5. A name
  // added or moved shifts the codes written in the cases and in StateDirectory.
  for (const char* name : {"XX", "YY", "ZZ", "PA", "NY", "OH", "ILL", "IL", "TX"})
    groups.push_back(testkit::TarnwickDirectoryGroup::Names({name}));
  for (const char* name : {"CANADA", "ONTARIO", "MEXICO"})
    groups.push_back(testkit::TarnwickDirectoryGroup::Names({name}));
  // Extra names start at code 12, after MEXICO at 11. That lies above kFirstForeign, so tests that
  // want them read as states raise firstForeignCode to 100.
  for (const std::string& name : extra) groups.push_back(testkit::TarnwickDirectoryGroup::Names({name}));
  return testkit::TarnwickGroupDirectory(groups);
}

testkit::DirectoryDescription StateDirectory() {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201}}}}};
  d.zips = {{.zip = 15201, .cities = {{0, 0}}}};
  // The prefix entries hold StateNames codes (3 PA, 4 NY), not places in d.states, where PA is 0.
  d.scfs = {{152, 1, {3}}, {100, 2, {4, 3}}};
  d.regions = std::vector<testkit::DirectoryRegion>{{1, 0, 1}, {2, 0, 20}, {7, 4, 162}};
  return d;
}

// An engine over the line with its tokens found and the first token's
// digits read.
struct StateInput {
  explicit StateInput(const std::vector<std::string>& lines, const std::vector<std::uint8_t>& stateNames,
                      const std::vector<std::uint8_t>& specialNames = {})
      : engine(lines), names(stateNames), special(specialNames) {
    // The members are handed over rather than the arguments, because callers pass temporaries such
    // as StateNames().
    engine.LastLine().stateNames = names;
    engine.LastLine().specialNames = special;
    engine.LastLine().firstForeignCode = kFirstForeign;
    int count = 0;
    engine.LastLine().FindZipTokens(count);
    // Without a token there is no position to read from, so a line such as "PITTSBURGH QQ" can go
    // on to the state step with no ZIP Code digits.
    if (count > 0) engine.LastLine().ReadZipDigits(engine.Afbuf().zipTokens[0].highest);
  }
  tarnwicktest::LastLineEngine engine;
  std::vector<std::uint8_t> names, special;
};

struct StateText {
  int code, start, fromList, restricted, prefix;
  bool operator==(const StateText&) const = default;
};

// Lets a failed comparison print readable candidates: PA kept for prefix 152 comes out as "3@6
// kept prefix 152".
std::ostream& operator<<(std::ostream& out, const StateText& s) {
  return out << s.code << '@' << s.start << (s.fromList != 0 ? " list" : "") << (s.restricted != 0 ? " kept" : "")
             << " prefix " << s.prefix;
}

// Reads only the counted entries and keeps their order, so a comparison also checks that states
// from the text come before those added from the prefix list.
std::vector<StateText> States(const AFBUF& a) {
  std::vector<StateText> out;
  for (int i = 0; i < a.stateCandidateCount; ++i) {
    const StateCandidate& s = a.stateCandidates[static_cast<std::size_t>(i)];
    out.push_back({s.stateCode, s.startPosition, s.fromZipList, s.restricted, s.prefixNumber});
  }
  return out;
}

TEST(StateCandidatesTest, StatesAreReadAboveTheZipCodeAndCheckedAgainstItsPrefix) {
  tarnwicktest::WrittenImages images(StateDirectory());
  const struct {
    const char* line;
    int answer;
    std::vector<StateText> states;
    // In "PITTSBURGH PA 15201" the ZIP Code covers positions 0 to 4 and the space 5, so the word
    // before it starts at 6. That holds for the third case too, where this word is PITTSBURGH.
    int statePosition, fromPrefix, single;
  } cases[] = {
      // PA is listed for prefix 152: the state is restricted to it.
      {"PITTSBURGH PA 15201", 0, {{3, 6, 0, 1, 152}}, 6, 1, 1},
      // NY is not: it stands, and PA is added from the list.
      {"PITTSBURGH NY 15201", 0, {{4, 6, 0, 0, -1}, {3, 6, 1, 0, 152}}, 6, 0, 0},
      // No state word: nothing from the text, and no list entry before the
      // last start.
      {"PITTSBURGH 15201", 0, {{3, 0, 1, 0, 152}}, 6, 0, 0},
  };
  for (const auto& c : cases) {
    StateInput input({c.line}, StateNames());
    ASSERT_TRUE(input.engine.scanned) << c.line;
    EXPECT_EQ(input.engine.LastLine().FindStateCandidates(0), c.answer) << c.line;
    const AFBUF& a = input.engine.Afbuf();
    EXPECT_EQ(States(a), c.states) << c.line;
    if (c.answer == 0) {
      EXPECT_EQ(a.state_position, c.statePosition) << c.line;
    }
    EXPECT_EQ(a.stateFromZipPrefix, c.fromPrefix) << c.line;
    EXPECT_EQ(a.singleZipState, c.single) << c.line;
  }
}

TEST(StateCandidatesTest, AForeignCountryEndsTheStepWithItsPseudoZip) {
  tarnwicktest::WrittenImages images(StateDirectory());
  StateInput input({"TORONTO ONTARIO CANADA"}, StateNames());
  EXPECT_EQ(input.engine.LastLine().FindStateCandidates(0), -1);
  EXPECT_EQ(input.engine.Afbuf().last_line_reject, 7);
  // The Canadian finder takes ONTARIO (region 1) for CANADA.
  EXPECT_EQ(input.engine.result->assignedCodes.zip, 102);
  EXPECT_EQ(input.engine.result->assignedCodes.deliveryPoint, 0);
}

// One word can give several candidates: QQ stands in the list five times, as codes 12 to 16, and
// each entry matches. Four fit, the fifth ends the step with reject 3.
TEST(StateCandidatesTest, AFifthStateReadFromTheTextFails) {
  tarnwicktest::WrittenImages images(StateDirectory());
  StateInput input({"PITTSBURGH QQ"}, StateNames({"QQ", "QQ", "QQ", "QQ", "QQ"}));
  input.engine.LastLine().firstForeignCode = 100;
  EXPECT_EQ(input.engine.LastLine().FindStateCandidates(0), -1);
  EXPECT_EQ(input.engine.Afbuf().last_line_reject, 3);
  StateInput four({"PITTSBURGH QQ"}, StateNames({"QQ", "QQ", "QQ", "QQ"}));
  four.engine.LastLine().firstForeignCode = 100;
  EXPECT_EQ(four.engine.LastLine().FindStateCandidates(0), 0);
  EXPECT_EQ(four.engine.Afbuf().stateCandidateCount, 4);
  EXPECT_EQ(four.engine.Afbuf().state_position, 0);
}

TEST(StateCandidatesTest, ASpecialWordAfterAStateOfCodeZeroToTwo) {
  tarnwicktest::WrittenImages images(StateDirectory());
  const std::vector<std::uint8_t> special =
      testkit::TarnwickGroupDirectory({testkit::TarnwickDirectoryGroup::Names({"ABC"})});
  // YY has code 1, within the range a special word may follow. The second line differs from this
  // one by a single letter, so the answer 2 hangs on ABC being in the special list.
  StateInput input({"ABC YY 15201"}, StateNames(), special);
  EXPECT_EQ(input.engine.LastLine().FindStateCandidates(0), 2);
  EXPECT_EQ(input.engine.Afbuf().stateCandidates[0].stateCode, 1);
  StateInput other({"ABD YY 15201"}, StateNames(), special);
  EXPECT_EQ(other.engine.LastLine().FindStateCandidates(0), 0) << "no special word: YY stands";
}

}  // namespace

namespace {

TEST(StateCandidatesTest, FindStateAnswersFoundNoneOrMilitary) {
  tarnwicktest::WrittenImages images(StateDirectory());
  const std::vector<std::uint8_t> special =
      testkit::TarnwickGroupDirectory({testkit::TarnwickDirectoryGroup::Names({"APO"}),
                                       testkit::TarnwickDirectoryGroup::Names({"FPO"})});
  const struct {
    const char* line;
    int answer, lastLinePosition;
  } cases[] = {
      {"PITTSBURGH PA 15201", 0, 6},
      {"APO XX 09001", 2, 0},  // XX is state code 0
      {"FPO YY 09001", 2, 0},
      {"PITTSBURGH 12345", 1, 0},
  };
  for (const auto& c : cases) {
    StateInput input({c.line}, StateNames(), special);
    // A count left over from earlier work must not pass for a find: the last case still answers 1,
    // since its text names no state and prefix 123 is not in the directory.
    input.engine.Afbuf().stateCandidateCount = 3;
    EXPECT_EQ(input.engine.LastLine().FindState(0), c.answer) << c.line;
    EXPECT_EQ(input.engine.Afbuf().last_line_position, c.lastLinePosition) << c.line;
  }
}

}  // namespace

namespace {

TEST(StateCandidatesTest, OptionEighteenLetsSixEntriesStandInsteadOfFour) {
  tarnwicktest::WrittenImages images(StateDirectory());
  const struct {
    std::uint8_t option;
    std::vector<int> codes;
  } cases[] = {{0, {5, 12, 13, 4}}, {1, {5, 12, 13, 4, 3}}};
  for (const auto& c : cases) {
    // The options are shared by all tests in the program, so the old value is put back before the
    // comparison.
    const std::uint8_t saved = lookupOptions.Get(Option::kSixStateCandidates);
    // With the option off, three OH entries (codes 5, 12, 13) leave room for one more, so NY (4)
    // is added and PA (3) is dropped without failing the step. With it on, both fit.
    lookupOptions.Set(Option::kSixStateCandidates, c.option);
    // OH three times from the text; prefix 100 stands for NY and PA.
    StateInput input({"PITTSBURGH OH 10001"}, StateNames({"OH", "OH"}));
    input.engine.LastLine().firstForeignCode = 100;
    EXPECT_EQ(input.engine.LastLine().FindStateCandidates(0), 0);
    std::vector<int> codes;
    for (const StateText& s : States(input.engine.Afbuf())) codes.push_back(s.code);
    lookupOptions.Set(Option::kSixStateCandidates, saved);
    EXPECT_EQ(codes, c.codes) << int{c.option};
  }
}

}  // namespace
