// Street choices built from spans of the parsed input: the packed, digit
// and class texts in reading order, join mode, the cut at another line,
// leading zeros, the designator letter, and spans at the ends of a full
// table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lookup/input_code.h"
#include "lookup_fixtures.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street_span_fixtures.h"

namespace {

using tarnwicktest::OptionScope;
using tarnwicktest::Readable;
using tarnwicktest::StreetSpanFixture;

// Each value is narrowed to one char. This lets a test write codes that have no printable letter,
// such as 1 or 13.
std::string TextOfCodes(const std::vector<int>& values) {
  std::string s;
  for (const int v : values) s += static_cast<char>(v);
  return s;
}

// The three texts run side by side, one code a character. The hyphen is 32 in the packed text, 47
// in the digit text, as at any place without a digit here, and 13 in the class text, where digits
// are 1.
TEST(InputSpanCandidatesTest, JoinModeWritesTheHyphenWordAsAJoint) {
  StreetSpanFixture f({"12-14 OAK RD"});
  // Both values are set before the call because the choice takes a copy of them when it is made.
  f.matcher.numberSigns->paired = 1;
  f.matcher.designatorMark = 1;
  const int last = f.LastOf("12");
  // The span starts at the last position of "12" and runs to lower positions, which is reading
  // order. The count of 4 covers the digits; the joint comes on top, so the choice has length 5.
  f.matcher.AddCandidatesFromInput(last, 4, true, 9, false, true, true);
  ASSERT_EQ(f.matcher.choices.size(), 1u);
  const StreetChoice& c = f.matcher.choices[0];
  EXPECT_EQ(Readable(c.text), "12-14");
  EXPECT_EQ(c.text, TextOfCodes({49, 50, 32, 49, 52}));
  EXPECT_EQ(c.secondText, TextOfCodes({49, 50, 47, 49, 52}));
  EXPECT_EQ(c.thirdText, TextOfCodes({1, 1, 13, 1, 1}));
  EXPECT_EQ(c.length, 5);
  EXPECT_EQ(c.start, last);
  EXPECT_EQ(c.designatorCode, 9);
  EXPECT_EQ(c.pairedSigns, 1);
  EXPECT_EQ(c.designatorMark, 1);
  EXPECT_EQ(c.inputFlag, 1);
  // No second word is split off here: the joined words count as one text, unlike "OAK RD" without
  // join mode.
  EXPECT_EQ(c.textLength, 0);
  EXPECT_EQ(c.wordGroup, 0);
  // The group of the span is noted in the choice, the span state and the number-sign record, and
  // the three must agree.
  EXPECT_EQ(f.matcher.SpanState().group, 0);
  EXPECT_EQ(f.matcher.numberSigns->wordGroup, 0);
}

TEST(InputSpanCandidatesTest, SpansGiveTheirTextsAndSecondWord) {
  // Spaces do not count: five characters from "OAK" give "OAKRD". textLength is where the first
  // word ends, 3, and the second word is the rest, "RD". With one word both are empty. In the
  // two-line case six characters are asked for, but only the four of "AB CD" are left on that
  // line.
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::string word;
    int count;
    bool composite;
    std::string text;
    int length, textLength;
    std::string second;
  } cases[] = {
      {"two words", {"12 OAK RD"}, "OAK", 5, false, "OAKRD", 5, 3, "RD"},
      {"one word", {"12 OAK RD"}, "12", 2, false, "12", 2, 0, ""},
      {"a composite choice has no code", {"12 OAK RD"}, "OAK", 3, true, "OAK", 3, 0, ""},
      {"cut at the end of the line", {"OAK RD", "AB CD"}, "AB", 6, false, "ABCD", 4, 2, "CD"},
      {"at most ten classes, the texts whole", {"ABCDEFGHIJKL"}, "ABCDEFGHIJKL", 12, false, "ABCDEFGHIJKL", 12, 0, ""},
  };
  for (const auto& c : cases) {
    StreetSpanFixture f(c.lines);
    f.matcher.AddCandidatesFromInput(f.LastOf(c.word), c.count, false, 7, c.composite, false, false);
    ASSERT_EQ(f.matcher.choices.size(), 1u) << c.name;
    const StreetChoice& made = f.matcher.choices[0];
    EXPECT_EQ(Readable(made.text), c.text) << c.name;
    EXPECT_EQ(made.length, c.length) << c.name;
    EXPECT_EQ(made.textLength, c.textLength) << c.name;
    EXPECT_EQ(Readable(made.extraText3), c.second) << c.name;
    // The first extra text runs along the third, so it has as many codes as the second word, or
    // none.
    EXPECT_EQ(made.extraText1.size(), c.second.size()) << c.name;
    EXPECT_EQ(made.designatorCode, c.composite ? 0 : 7) << c.name;
    EXPECT_EQ(made.composite, c.composite ? 1 : 0) << c.name;
    EXPECT_EQ(made.preferable, 0) << c.name;
    // Only the class text is capped at ten. For the twelve letters it is shorter than the packed
    // text and must not be indexed by the choice's length.
    EXPECT_EQ(made.thirdText.size(), std::min<std::size_t>(static_cast<std::size_t>(c.length), 10)) << c.name;
  }
}

TEST(InputSpanCandidatesTest, AHyphenAloneMakesNoChoice) {
  StreetSpanFixture f({"12 - 14"});
  // The span holds nothing but the hyphen. Between two numbers in join mode it is kept as a joint,
  // but alone it gives no text to match.
  f.matcher.AddCandidatesFromInput(f.LastOf("-"), 1, false, 0, false, true, false);
  EXPECT_TRUE(f.matcher.choices.empty());
}

TEST(InputSpanCandidatesTest, LeadingZerosOfTheDigitReadings) {
  const struct {
    std::string word;
    int option38;
    int zeros;
  } cases[] = {{"0007", 0, 2}, {"0007", 1, 3}, {"007", 0, 2}, {"007", 1, 2}, {"70", 0, 0}, {"0", 0, 1}};
  // With the option off the count stops at two, so "0007" gives 2; with it on all three zeros
  // count. "007" gives 2 either way, "70" has no zero in front, and a lone "0" counts as one.
  for (const auto& c : cases) {
    OptionScope option(Option::kProfileNineRules, static_cast<std::uint8_t>(c.option38));
    StreetSpanFixture f({c.word + " MAIN ST"});
    f.matcher.AddCandidatesFromInput(f.LastOf(c.word), static_cast<int>(c.word.size()), false, 0, false, true, false);
    ASSERT_EQ(f.matcher.choices.size(), 1u) << c.word;
    EXPECT_EQ(f.matcher.choices[0].leadingZeros, c.zeros) << c.word << " option 38 " << c.option38;
  }
}

// The option shortens the packed text only. The digit text and the length keep all four places, so
// text.size() can be smaller than length.
TEST(InputSpanCandidatesTest, OptionThirtyEightLeavesBracketsOutOfThePackedText) {
  for (const int option38 : {0, 1}) {
    OptionScope option(Option::kProfileNineRules, static_cast<std::uint8_t>(option38));
    StreetSpanFixture f({"ABCD"});
    const WordAlternative& w = f.Word("ABCD");
    // The codes are put in after the scan, and through packedIndex, because a position and its
    // place in the packed text are separate numbers.
    f.Table().packedText[f.Table().positions[w.first + 1].packedIndex] = 45;
    f.Table().packedText[f.Table().positions[w.first + 2].packedIndex] = 46;
    f.matcher.AddCandidatesFromInput(w.LastPosition(), 4, false, 0, false, true, false);
    ASSERT_EQ(f.matcher.choices.size(), 1u);
    const StreetChoice& c = f.matcher.choices[0];
    // Reading order runs from the last position down, so 46 at first + 2 comes before 45 at first
    // + 1.
    EXPECT_EQ(c.text, option38 != 0 ? TextOfCodes({1, 4}) : TextOfCodes({1, 46, 45, 4})) << option38;
    EXPECT_EQ(c.secondText.size(), 4u) << option38;
    EXPECT_EQ(c.length, 4) << option38;
  }
}

// The letter comes from the value of the unit word, 2 for F and 3 for R, and needs a level word on
// the line and a span without digits. The plain choice is made in every case.
TEST(InputSpanCandidatesTest, ALevelWordAddsAChoiceEndingInTheDesignatorLetter) {
  const struct {
    const char* name;
    int value;
    bool level;
    std::string word;
    std::string letter;
  } cases[] = {
      {"front", 2, true, "MAIN", "F"},
      {"rear", 3, true, "MAIN", "R"},
      {"no level word", 3, false, "MAIN", ""},
      {"a unit word of another value", 8, true, "MAIN", ""},
      {"a text with digits", 3, true, "12", ""},
  };
  for (const auto& c : cases) {
    StreetSpanFixture f({"12 MAIN REAR FL"});
    // The unit entry is given for each case and only its value changes; the level entry for FL is
    // given apart, so its absence can be tested with an otherwise good value.
    f.Give("REAR", {{{2, 'N', static_cast<std::uint8_t>(c.value)}}});
    if (c.level) f.Give("FL", {{{10, 'N', 1}}});
    const int length = c.word == "12" ? 2 : 4;
    f.matcher.AddCandidatesFromInput(f.LastOf(c.word), length, false, 5, false, true, false);
    // The lettered text is added after the plain one and does not replace it.
    ASSERT_EQ(f.matcher.choices.size(), c.letter.empty() ? 1u : 2u) << c.name;
    if (c.letter.empty()) continue;
    const StreetChoice& second = f.matcher.choices[1];
    EXPECT_EQ(Readable(second.text), c.word + c.letter) << c.name;
    // The added letter has to extend all three texts, or they would no longer run side by side: 47
    // for no digit, and 2 as its class.
    EXPECT_EQ(second.secondText.back(), 47) << c.name;
    EXPECT_EQ(second.thirdText.back(), 2) << c.name;
    EXPECT_EQ(second.length, length + 1) << c.name;
    // The code 5 passed in belongs to the plain choice; the lettered one already holds its
    // designator and gets 0.
    EXPECT_EQ(second.designatorCode, 0) << c.name;
    EXPECT_EQ(second.spareFlag, 1) << c.name;
  }
}

// A table whose positions all belong to one word of letters, 'A' in the
// packed text, the last packed byte opening a run that never closes, and a
// closing byte just past the packed text.
void FillTable(InputTextTable& t) {
  t.Reset();
  t.groupCount = 1;
  t.positionCount = kInputTextSize;
  t.groups[0].wordCount = 1;
  t.groups[0].words[0].length = kInputTextSize;
  for (int p = 0; p < kInputTextSize; ++p) {
    t.positions[p].cls = kClassLetter;
    // Both indexes equal the position, so the top position leads to the last byte of each text.
    t.positions[p].packedIndex = t.positions[p].digitIndex = p;
    t.packedText[p] = 1;
    t.digitText[p] = kInputUnknownCode;
  }
  // Whoever looks for the end of this run must stop at the end of the packed text and not go on to
  // the closing mark in digitText.
  t.packedText[kInputTextSize - 1] = kReadingOpens | 1;
  t.digitText[0] = kReadingCloses | kInputUnknownCode;
}

TEST(InputSpanCandidatesTest, SpansAtTheEndsOfAFullTableStayInsideItsTexts) {
  StreetSpanFixture f({"MAIN"});
  FillTable(f.Table());
  // Ten positions down from the top give exactly ten bytes, the first being the opening byte by
  // itself. A longer text would mean that bytes from beyond the packed text were joined to it.
  f.matcher.AddCandidatesFromInput(kInputTextSize - 1, 10, false, 0, false, true, false);
  ASSERT_EQ(f.matcher.choices.size(), 1u);
  EXPECT_EQ(f.matcher.choices[0].text.size(), 10u);
  EXPECT_EQ(static_cast<std::uint8_t>(f.matcher.choices[0].text[0]), kReadingOpens | 1);
  EXPECT_EQ(f.matcher.choices[0].length, 10);

  f.matcher.choices.clear();
  // Eight are asked for from position 3, but only 3, 2, 1 and 0 exist, so the span ends with four.
  f.matcher.AddCandidatesFromInput(3, 8, false, 0, false, true, false);
  ASSERT_EQ(f.matcher.choices.size(), 1u);
  EXPECT_EQ(f.matcher.choices[0].length, 4);
  EXPECT_EQ(f.matcher.choices[0].text.size(), 4u);
  EXPECT_EQ(f.matcher.choices[0].secondText.size(), 4u);

  f.matcher.choices.clear();
  // A start outside 0 to kInputTextSize - 1 or a count of zero is turned down without a choice.
  // The list is looked at once, after all four calls.
  for (const int last : {-1, kInputTextSize, 5000}) f.matcher.AddCandidatesFromInput(last, 3, false, 0, false, true, false);
  f.matcher.AddCandidatesFromInput(10, 0, false, 0, false, true, false);
  EXPECT_TRUE(f.matcher.choices.empty());
}

}  // namespace
