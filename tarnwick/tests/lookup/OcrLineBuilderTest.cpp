// Input lines built from OCR candidates: reading texts under each kind's
// thresholds, look-alike widening, small-letter rules, the word repairs and
// the lines that are dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_fixtures.h"
#include "lookup/input_lines.h"
#include "lookup/ocr_candidate_block.h"
#include "lookup/ocr_line_builder.h"
#include "testing/tarnwick_ocr_block.h"

namespace {

using testkit::OcrBlock;
using testkit::OcrLine;
using testkit::OcrPosition;
using testkit::SingleReading;
using testkit::SingleReadingLine;
using Texts = std::vector<std::string>;

// A position has three sets of readings; those not given stay empty.
OcrPosition Sets(std::vector<testkit::OcrReading> a, std::vector<testkit::OcrReading> b = {},
                 std::vector<testkit::OcrReading> c = {}) {
  OcrPosition position;
  position.sets = {std::move(a), std::move(b), std::move(c)};
  return position;
}

// A position no reading of which is acceptable.
OcrPosition Unreadable() { return SingleReading('Q', 200); }

// A line of words given position by position.
OcrLine Words(const std::vector<std::vector<OcrPosition>>& words) {
  // The word lengths must add up to the number of positions, because the lengths alone tell where
  // one word ends and the next begins. A length is one byte, so a word can have at most 255
  // positions.
  OcrLine line;
  for (const auto& word : words) {
    line.wordLengths.push_back(static_cast<std::uint8_t>(word.size()));
    line.positions.insert(line.positions.end(), word.begin(), word.end());
  }
  return line;
}

// Every character becomes a position, a blank too, so the text must be a single word; Words sets
// the breaks.
std::vector<OcrPosition> Letters(const std::string& text) {
  std::vector<OcrPosition> positions;
  for (const char c : text) positions.push_back(SingleReading(c));
  return positions;
}

OcrCandidateBlock Loaded(int kind, const std::vector<OcrLine>& lines) {
  OcrBlock block;
  block.kind = kind;
  block.lines = lines;
  OcrCandidateBlock loaded;
  loaded.LoadAdfData(testkit::WriteAdfDataDx(block).data());
  return loaded;
}

// The kind stored in the block selects the rules BuildLines applies, and a kind without rules,
// such as 20, adds no lines.
Texts Built(int kind, const std::vector<OcrLine>& lines) {
  const OcrCandidateBlock block = Loaded(kind, lines);
  InputLines input;
  OcrLineBuilder(block, input).BuildLines();
  return tarnwicktest::LineTexts(input);
}

TEST(OcrLineBuilderTest, ReadingTextsFollowEachKindsThresholds) {
  const struct {
    OcrPosition position;
    std::string kind14;
    std::string kind18;
  } cases[] = {
      {Sets({{'O', 40}}, {{'o', 45}}, {{'0', 48}}), "O0", "O0"},
      {Sets({{'&', 50}}, {{'E', 55}}), "?", "?"},
      {Sets({{'1', 20}}, {{'l', 25}}, {{'I', 31}}), "1l", "1l"},
      {Sets({{'7', 145}}), "?", "7"},
      {Sets({{'K', 145}}), "?", "?"},
      {Sets({{'.', 20}}), "?", "."},
      {Sets({{'?', 10}}, {{'A', 12}}), "?", "?"},
      // The same character read by two sets appears twice.
      {Sets({{'B', 20}}, {{'B', 22}}), "BB", "BB"},
      {Sets({{'M', 20}, {'N', 31}}, {{'H', 29}}), "MH", "MH"},
  };
  for (const auto& c : cases) {
    // The block is loaded as kind 14 for both calls; each function applies its own thresholds
    // whatever the block says.
    const OcrCandidateBlock block = Loaded(14, {OcrLine{{1}, {c.position}}});
    InputLines lines;
    const OcrLineBuilder builder(block, lines);
    EXPECT_EQ(builder.ReadingTextKind14(0, 0), c.kind14);
    EXPECT_EQ(builder.ReadingTextKind18(0, 0), c.kind18);
  }
}

// The flags tell what else the line holds, and with none set "0458" stays as it is. A look-alike
// is added inside a group that already exists, so (Il1) becomes (Ilt1) and groups are not nested.
TEST(OcrLineBuilderTest, WideningDependsOnTheFlagsOfTheLine) {
  const struct {
    std::string pattern;
    bool hasLower;
    bool hasAlpha;
    bool hasDigit;
    std::string kind14;
    std::string kind18;
  } cases[] = {
      {"1Z", false, true, true, "(1l)Z", "(1l)(Z2)"},
      {"0458", false, true, false, "0(4A)(5S)(8B)", "(0O)(4A)(5S)(8B)"},
      {"0458", false, false, false, "0458", "0458"},
      {"9C9cLlL", true, false, false, "9(ce)(9g)(ce)(Lt)l(Lt)", "9(ce)(9g)(ce)(Lt)(lt)(Lt)"},
      {"t(Il1)t", true, false, false, "t(Ilt1)t", "(t1)(Ilt1)t"},
      {"t(Il1)t", false, false, true, "t(Il1)t", "(t1)(Il1)(t1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(OcrLineBuilder::WidenWordKind14(c.pattern, c.hasLower, c.hasAlpha, c.hasDigit), c.kind14);
    EXPECT_EQ(OcrLineBuilder::WidenWordKind18(c.pattern, c.hasLower, c.hasAlpha, c.hasDigit), c.kind18);
  }
}

// A capital C or L at the start of a word stays, while a later one gets its small look-alike. Kind
// 14 adds t only to a group spelled Il1; kind 18 also adds it to other orders, but not to a group
// that begins the word.
TEST(OcrLineBuilderTest, SmallLetterRulesOfEachKind) {
  const struct {
    std::string word;
    std::string kind14;
    std::string kind18;
  } cases[] = {
      {"(Il1)C", "(Ilt1)(ce)", "(Il1)(ce)"},
      {"C(Il1)", "C(Ilt1)", "C(Il1t)"},
      {"A(lI)(l1)(lI1)", "A(lI)(l1)(lI1)", "A(lIt)(l1t)(lI1t)"},
      {"LcLv", "L(ce)(Lt)v", "L(ce)(Lt)(vy)"},
      {"vl", "vl", "vl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(OcrLineBuilder::LowercaseRulesKind14(c.word), c.kind14);
    EXPECT_EQ(OcrLineBuilder::LowercaseRulesKind18(c.word), c.kind18);
  }
}

// Neighbouring pieces are joined in place when together they make a street word, even three of
// them as in "P IK E". A group in brackets counts as one letter, so (CG) joins with IR. A single
// letter left at the end has nothing to join with.
TEST(OcrLineBuilderTest, SplitStreetWordsAreJoined) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"1 MAIN C IR X", "1 MAIN CIR X"},
      {"1 MAIN CIR X", "1 MAIN CIR X"},
      {"12 P IK E RD", "12 PIKE RD"},
      {"12 AVEN IDA SOL X", "12 AVENIDA SOL X"},
      {"1 (CG) IR X Y", "1 (CG)IR X Y"},
      {"1 OAK RD C", "1 OAK RD C"},
      {"1 OAK RD C I", "1 OAK RD CI"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    OcrLineBuilder::JoinSplitStreetWord(text);
    EXPECT_EQ(text, c.expected);
  }
  // Positions count from 0: the blanks follow the 1, the N of MAIN and the C.
  EXPECT_EQ(OcrLineBuilder::SpacePositions("1 MAIN C IR"), (std::vector<int>{1, 6, 8}));
}

// Groups are stored with their characters turned around: the readings O and 0 make (O0), which is
// stored as (0O). Many cases begin with a line "X" so that the line under test is not the first
// one; D(0O)X stays as read on a first line but becomes BOX after a number on the second.
TEST(OcrLineBuilderTest, LinesAreBuiltRepairedAndStoredWithTurnedGroups) {
  const OcrPosition zero = Sets({{'O', 20}}, {{'0', 25}});
  const OcrPosition one = Sets({{'I', 20}}, {{'l', 25}});
  const struct {
    int kind;
    std::vector<OcrLine> lines;
    Texts expected;
  } cases[] = {
      {14, {Words({{zero}})}, {"(0O)"}},
      // A single small o is widened to a group and sets no small-letter flag.
      {14, {Words({{SingleReading('o'), SingleReading('C')}})}, {"(0o)C"}},
      {14, {Words({{SingleReading('1'), SingleReading('Z')}})}, {"(l1)Z"}},
      {18, {Words({{SingleReading('1'), SingleReading('Z')}})}, {"(l1)(2Z)"}},
      {14, {SingleReadingLine("X"), Words({Letters("12"), {SingleReading('0'), zero, SingleReading('X')}})}, {"X", "12 BOX"}},
      {18, {SingleReadingLine("X"), Words({Letters("12"), {SingleReading('D'), zero, SingleReading('X')}})}, {"X", "12 BOX"}},
      {14,
       {Words({{SingleReading('D'), zero, SingleReading('X')}}), Words({Letters("1"), {SingleReading('D'), zero, SingleReading('X')}})},
       {"D(0O)X", "1 BOX"}},
      {14, {SingleReadingLine("X"), SingleReadingLine("1 MAIN C IR X")}, {"X", "1 MAIN CIR X"}},
      {14,
       {Words({{SingleReading('S'), SingleReading('F'), one}, Letters("ELD"), Letters("IL"), Letters("62706")})},
       {"SF(1lI)ELD IL 62706"}},
      {14,
       {Words({Letters("SF"), {one}, Letters("EL"), Letters("IL"), Letters("9")})},
       {"SF(1lI)EL IL 9"}},
      {14, {Words({Letters("Lab"), Letters("L")}), Words({Letters("LabL")})}, {"Lab L", "Lab(tL)"}},
      // Kind 14 keeps a small letter's rules for the later lines.
      {14, {SingleReadingLine("a"), SingleReadingLine("BC")}, {"a", "B(ec)"}},
      {18, {SingleReadingLine("a"), SingleReadingLine("BC")}, {"a", "BC"}},
      {18, {SingleReadingLine("X"), Words({{SingleReading('A'), SingleReading('v'), Unreadable(), SingleReading('E')}})}, {"X", "AVE"}},
      {18, {SingleReadingLine("X"), Words({{SingleReading('A'), SingleReading('B'), Unreadable(), SingleReading('E')}})}, {"X", "AVE"}},
      {18,
       {SingleReadingLine("X"), Words({{SingleReading('A'), Sets({{'I', 20}}, {{'t', 22}}), Unreadable(), SingleReading('t')}})},
       {"X", "APT"}},
      // Lines of strokes only are dropped by kind 18, as are lines without
      // positions; kind 14 keeps them.
      {18, {SingleReadingLine("1111 lIt1"), SingleReadingLine("ST")}, {"(5S)T"}},
      {14, {SingleReadingLine("1111 lIt1")}, {"1111 lIt(l1)"}},
      // Positions past the last word, and a word past the last position.
      {14, {OcrLine{{2}, Letters("ABC")}}, {"AB"}},
      {14, {OcrLine{{2, 3}, Letters("ABCD")}}, {"AB"}},
      {20, {SingleReadingLine("ST")}, {}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The cases have no names, so a failure is reported by the row's index, counted from 0.
    SCOPED_TRACE(i);
    EXPECT_EQ(Built(cases[i].kind, cases[i].lines), cases[i].expected);
  }
}

// A line that does not fit is left out whole and does not end the loop. After 700 characters the
// 90 A's still fit, the 20 B's would pass 800, and the 7 characters of "12 MAIN" fit again.
TEST(OcrLineBuilderTest, AFullBlockStillOffersTheLaterLines) {
  const std::vector<OcrLine> lines = {SingleReadingLine(std::string(90, 'A')), SingleReadingLine(std::string(20, 'B')),
                                      SingleReadingLine("12 MAIN")};
  const OcrCandidateBlock block = Loaded(14, lines);
  InputLines input;
  tarnwicktest::AddLines(input, {std::string(700, 'X')});
  OcrLineBuilder(block, input).BuildKind14Lines();
  EXPECT_EQ(tarnwicktest::LineTexts(input), (Texts{std::string(700, 'X'), std::string(90, 'A'), "12 MAIN"}));

  // Seven lines are more than a block may have, so the load is refused and BuildLines adds
  // nothing.
  const OcrCandidateBlock unloaded = Loaded(14, std::vector<OcrLine>(7, SingleReadingLine("A")));
  InputLines none;
  OcrLineBuilder(unloaded, none).BuildLines();
  EXPECT_EQ(none.count, 0);
}

}  // namespace
