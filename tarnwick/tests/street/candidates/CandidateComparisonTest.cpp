// One street-matching pass of the candidate matcher over scanned street
// lines: the choices it adds, their designator codes, the designator code
// left for the binary matching and the span state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "street/candidates/street_candidate_matcher.h"
#include "street_span_fixtures.h"

namespace {

using tarnwicktest::GivenEntry;
using tarnwicktest::Readable;
using tarnwicktest::StreetSpanFixture;

// Runs CompareCandidates over short scanned lines and reads back what a pass leaves in the
// matcher, the binary workspace and the copied span state. A test gives words their entries, then
// locates or marks spans or writes the state directly, and calls the pass last, because the pass
// works from that state. Its return value counts the choices it added to the matcher's list. The
// two helpers flatten that list into texts and codes, so that a table row can be compared in one
// step.
std::vector<std::string> ChoiceTexts(const StreetCandidateMatcher& m) {
  std::vector<std::string> texts;
  for (const StreetChoice& c : m.choices) texts.push_back(Readable(c.text));
  return texts;
}

// Keeps the order of the choices, so a code stands at the same index as its text from ChoiceTexts.
std::vector<int> ChoiceCodes(const StreetCandidateMatcher& m) {
  std::vector<int> codes;
  for (const StreetChoice& c : m.choices) codes.push_back(c.designatorCode);
  return codes;
}

// A span far from every word, so that no designator lies inside it.
constexpr int kAwayPosition = 900;

// The entry's last number returns in the low bits of the code: APT with 8 gives 128 + 8 = 136, FL
// with 1 gives 64 + 1 = 65. RD is left out of the text when it has a suffix entry and joined to
// OAK when it has none. For the limit of ten, ABCD-A-B has 8 positions and is kept; ABCDEFG-AB
// would just fill 10, but -CD makes 13, and the whole choice is lost instead of being cut.
TEST(CandidateComparisonTest, StreetLinesGiveTheirChoicesAndDesignatorCodes) {
  const struct {
    const char* name;
    std::string line;
    std::vector<std::pair<std::string, GivenEntry>> entries;
    std::string levelWord, designatorAt, markedWord;
    std::vector<std::string> texts;
    std::vector<int> codes;
    int binaryCode, mark;
    std::string designatorPosition;
  } cases[] = {
      {"a unit word and its number", "12 MAIN ST APT 4", {{"APT", {{2, 'N', 8}}}, {"ST", {{0, 'N', 3}}}}, "", "4", "",
       {"4"}, {128 | 8}, 128 | 8, 1, "APT"},
      {"a number sign and its number", "12 N MAIN ST # 4", {{"ST", {{0, 'N', 3}}}}, "", "4", "", {"4"}, {200}, 200, 0,
       ""},
      {"a level word and its number", "100 FIRST AVE FL 2", {{"FL", {{10, 'N', 1}}}, {"AVE", {{0, 'N', 3}}}}, "FL",
       "2", "", {"2"}, {64 | 1}, 64 | 1, 0, "FL"},
      {"a street word before a suffix", "12-14 OAK RD", {{"RD", {{0, 'N', 5}}}}, "", "", "OAK", {"OAK"}, {0}, 0, 0, ""},
      {"a street word before a plain short word", "12-14 OAK RD", {}, "", "", "OAK", {"OAKRD"}, {0}, 0, 0, ""},
      {"hyphen words join while ten positions hold", "ABCD - A - B", {}, "", "", "ABCD", {"ABCD-A-B"}, {0}, 0, 0, ""},
      {"hyphen words grown beyond ten add nothing", "ABCDEFG - AB - CD", {}, "", "", "ABCDEFG", {}, {}, 0, 0, ""},
      {"a street word of more than ten letters", "12 ABCDEFGHIJK ST", {}, "", "", "ABCDEFGHIJK", {}, {}, 0, 0, ""},
  };
  for (const auto& c : cases) {
    StreetSpanFixture f({"JOHN DOE", c.line});
    // Entries are given before the spans are located, so that the words already carry them when
    // the matcher first looks at the line.
    for (const auto& [text, entry] : c.entries) f.Give(text, {entry});
    if (!c.levelWord.empty()) f.matcher.LocateStreetNameSpan(f.Word(c.levelWord).first);
    if (!c.designatorAt.empty()) f.matcher.LocateDesignatorSpan(f.Word(c.designatorAt).first);
    if (!c.markedWord.empty()) f.matcher.MarkDesignatorFromWord(f.Word(c.markedWord));
    f.workspace->wordGroup = 1;
    const int added = f.matcher.CompareCandidates(1, kAwayPosition, 2);
    EXPECT_EQ(ChoiceTexts(f.matcher), c.texts) << c.name;
    EXPECT_EQ(ChoiceCodes(f.matcher), c.codes) << c.name;
    EXPECT_EQ(added, static_cast<int>(c.texts.size())) << c.name;
    EXPECT_EQ(f.binary->designatorCode, c.binaryCode) << c.name;
    EXPECT_EQ(f.matcher.designatorMark, c.mark) << c.name;
    // In these rows choiceMade follows the designator code, not the number of choices: OAK adds a
    // choice with code 0 and leaves it at 0.
    EXPECT_EQ(f.matcher.choiceMade, c.binaryCode != 0 ? 1 : 0) << c.name;
    if (!c.designatorPosition.empty()) {
      EXPECT_EQ(f.binary->designatorPosition, f.Word(c.designatorPosition).first) << c.name;
    }
    for (const StreetChoice& made : f.matcher.choices) {
      EXPECT_EQ(made.wordGroup, 1) << c.name;
      EXPECT_EQ(made.designatorMark, c.mark) << c.name;
    }
  }
}

// BOX acts as a designator only before a single number: PO BOX 12 leaves code 200, while 12 - 14
// still gives a text but no code and no start position. FRNT and OFC end their lines, so there is
// nothing after them to choose, and the last number of their entry, 2 or 11, is left in formCode
// instead.
TEST(CandidateComparisonTest, BoxWordsAndDesignatorFormsOfTheStreetWord) {
  const struct {
    const char* name;
    std::string line, marked;
    std::vector<std::pair<std::string, GivenEntry>> entries;
    std::vector<std::string> texts;
    int binaryCode, formCode;
    bool boxDesignator;
  } cases[] = {
      {"BOX and a number", "PO BOX 12", "BOX", {}, {"12"}, 200, 0, true},
      {"BOX, a number, a hyphen and a number", "BOX 12 - 14", "BOX", {}, {"12-14"}, 0, 0, false},
      {"a front word as the line's last word", "MAIN FRNT", "FRNT", {{"FRNT", {{2, 'N', 2}}}}, {}, 0, 2, false},
      {"an office word as the line's last word", "MAIN OFC", "OFC", {{"OFC", {{2, 'N', 11}}}}, {}, 0, 11, false},
  };
  for (const auto& c : cases) {
    StreetSpanFixture f({"JOHN DOE", c.line});
    for (const auto& [text, entry] : c.entries) f.Give(text, {entry});
    f.matcher.MarkDesignatorFromWord(f.Word(c.marked));
    f.workspace->wordGroup = 1;
    f.matcher.CompareCandidates(1, kAwayPosition, 2);
    EXPECT_EQ(ChoiceTexts(f.matcher), c.texts) << c.name;
    EXPECT_EQ(f.binary->designatorCode, c.binaryCode) << c.name;
    EXPECT_EQ(f.matcher.formCode, c.formCode) << c.name;
    // Zero stands for no designator start, and the matcher's own state and its copy in bfbuf have
    // to agree on it.
    const int boxAt = c.boxDesignator ? f.Word("BOX").first : 0;
    EXPECT_EQ(f.matcher.SpanState().designatorStart, boxAt) << c.name;
    EXPECT_EQ(f.bfbuf->span_state.designatorStart, boxAt) << c.name;
    EXPECT_EQ(f.matcher.choiceMade, c.boxDesignator ? 1 : 0) << c.name;
  }
}

// The values 3 and 6 are planted beforehand so that the reset to -1 can be seen. The designator
// starts at APT and the street start lies at the 4 behind it, in the copy as in the matcher's
// state for the designator.
TEST(CandidateComparisonTest, TheSpanStateOfAPassIsCopiedAndKept) {
  StreetSpanFixture f({"JOHN DOE", "12 MAIN ST APT 4"});
  f.Give("APT", {{{2, 'N', 8}}});
  f.matcher.LocateDesignatorSpan(f.Word("4").first);
  f.bfbuf->span_state.lastGroupTried = 3;
  f.matcher.pairLength = f.matcher.secondLength = 6;
  f.matcher.CompareCandidates(1, kAwayPosition, 2);
  const StreetSpanCopy& s = f.bfbuf->span_state;
  const StreetSpanState& w = f.matcher.SpanState();
  EXPECT_EQ(s.lastGroupTried, -1);
  EXPECT_EQ(s.designatorActive, 1);
  EXPECT_EQ(s.group, 1);
  EXPECT_EQ(s.designatorStart, f.Word("APT").first);
  EXPECT_EQ(s.streetStart, f.Word("4").first);
  EXPECT_EQ(w.designatorStart, f.Word("APT").first);
  EXPECT_EQ(w.designatorActive, 1);
  EXPECT_EQ(f.matcher.pairLength, -1);
  EXPECT_EQ(f.matcher.secondLength, -1);
}

// OAK and RD join to a length of 3 + 2 = 5, while textLength stays at the 3 letters of OAK. A
// maintainer should not take the two lengths for the same value.
TEST(CandidateComparisonTest, APlainShortWordAfterTheStreetWordIsMeasured) {
  StreetSpanFixture f({"JOHN DOE", "12-14 OAK RD"});
  f.matcher.MarkDesignatorFromWord(f.Word("OAK"));
  f.matcher.CompareCandidates(1, kAwayPosition, 2);
  ASSERT_EQ(f.matcher.choices.size(), 1u);
  EXPECT_EQ(f.matcher.choices[0].length, 5);
  EXPECT_EQ(f.matcher.choices[0].textLength, 3);
  EXPECT_EQ(f.matcher.secondLength, 3);
  EXPECT_EQ(f.matcher.pairLength, -1);
}

// The rest of the state describes an active designator with a street word, so the group alone has
// to stop the pass. Without that check, -1, 6 or 40 would index outside the table.
TEST(CandidateComparisonTest, GroupsOutsideTheTableEndThePass) {
  for (const int group : {-1, 6, 40}) {
    StreetSpanFixture f({"JOHN DOE", "12 MAIN ST"});
    StreetSpanState& w = f.matcher.SpanState();
    w.designatorActive = 1;
    w.group = group;
    w.streetWord = 1;
    w.streetStart = 3;
    EXPECT_EQ(f.matcher.CompareCandidates(1, kAwayPosition, 2), 0) << group;
    EXPECT_TRUE(f.matcher.choices.empty()) << group;
  }
}

// No span is located here; the analyzer's flag and position alone lead to the choice. The position
// is that of the mark's last character, and the text keeps the last five characters, B1234 out of
// PMB1234.
TEST(CandidateComparisonTest, AFormatAnalyzerMarkWithoutDesignatorGivesItsChoice) {
  StreetSpanFixture f({"ABC PMB1234"});
  const WordAlternative& mark = f.Word("PMB1234");
  f.analyzer->pbpFound = 1;
  f.analyzer->pbpPosition = mark.LastPosition();
  EXPECT_EQ(f.matcher.CompareCandidates(0, kAwayPosition, 2), 1);
  ASSERT_EQ(f.matcher.choices.size(), 1u);
  EXPECT_EQ(Readable(f.matcher.choices[0].text), "B1234");
  EXPECT_EQ(f.matcher.choices[0].designatorCode, 71);
  EXPECT_EQ(f.binary->designatorCode, 71);
  // The code is held in two fields of the binary workspace, and both have to receive it.
  EXPECT_EQ(f.binary->designatorCodeByte, 71);
  EXPECT_EQ(f.matcher.choiceMade, 1);
  EXPECT_EQ(f.bfbuf->span_state.levelActive, 1);
  EXPECT_EQ(f.bfbuf->span_state.levelStart, mark.LastPosition());
  EXPECT_EQ(f.matcher.SpanState().levelStart, mark.LastPosition());
}

// Nothing is located or marked, so the pass returns early with lastGroupTried at 1, where the pass
// with an active designator left -1.
TEST(CandidateComparisonTest, WithoutDesignatorOrLevelWordThePassAddsNothing) {
  StreetSpanFixture f({"12 MAIN ST", "SPRINGFIELD IL 62701"});
  EXPECT_EQ(f.matcher.CompareCandidates(0, kAwayPosition, 2), 0);
  EXPECT_TRUE(f.matcher.choices.empty());
  EXPECT_EQ(f.bfbuf->span_state.lastGroupTried, 1);
}

TEST(CandidateComparisonTest, AStaleDesignatorBeforeTheSpanIsDropped) {
  StreetSpanFixture f({"12 MAIN ST APT 4"});
  // A reference to the live state, so the checks after the call see what the pass changed.
  StreetSpanState& w = f.matcher.SpanState();
  w.designatorActive = 1;
  w.group = 0;
  w.designatorStart = 2;
  w.designatorEntry = 0;
  w.streetStart = 9;
  w.streetWord = 3;
  f.workspace->wordGroup = 0;
  // The designator starts at 2, before the position 6 passed here, which makes it stale. The drop
  // resets the whole group of fields: the group to -1, the active flag and both starts to 0, even
  // though the street start of 9 lay beyond 6.
  f.matcher.CompareCandidates(0, 6, 2);
  EXPECT_EQ(w.designatorActive, 0);
  EXPECT_EQ(w.group, -1);
  EXPECT_EQ(w.designatorStart, 0);
  EXPECT_EQ(w.streetStart, 0);
}

}  // namespace
