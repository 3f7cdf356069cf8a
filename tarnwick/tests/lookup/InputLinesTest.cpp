// The input lines of a mailpiece: admission with its limits and bracket
// rules, the repairs of option 38, normalising, the three filters run over
// the block and the turning of groups in the last line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_fixtures.h"
#include "lookup/input_line_filter.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_options.h"
#include "lookup_fixtures.h"

namespace {

using tarnwicktest::AddLines;
using tarnwicktest::LineTexts;
using tarnwicktest::SavedOptions;
using Texts = std::vector<std::string>;

// Lines are stored end to end in one block, and later steps change them there. AddLine returns the
// number of bytes stored, with 0 for a refusal, and applies the bracket rules and repairs as it
// stores, so option 38 must be set before a line is added. Normalising and the filters then work
// on the whole block and must keep line borders and the final terminator right, while the turning
// of groups touches only the last line.
TEST(InputLinesTest, TwelveLinesAndEightHundredBytesAreTheLimits) {
  InputLines lines;
  const std::vector<int> stored = AddLines(lines, Texts(13, "A"));
  EXPECT_EQ(stored.back(), 0);
  EXPECT_EQ(lines.count, 12);

  InputLines full;
  AddLines(full, {std::string(700, 'A')});
  // 700 and 101 bytes would make 801, so the line is refused whole. The refusal uses up no space:
  // 100 more bytes still fit and fill the block to 800.
  EXPECT_EQ(AddLines(full, {std::string(101, 'B')}), std::vector<int>{0});
  EXPECT_EQ(AddLines(full, {std::string(100, 'B')}), std::vector<int>{100});
  EXPECT_EQ(full.TotalLength(), 800);
  EXPECT_EQ(full.LineText(1), std::string(100, 'B'));
  EXPECT_EQ(full.LineText(2), "");
  EXPECT_EQ(full.LineText(-1), "");
}

TEST(InputLinesTest, AdmissionFollowsTheBracketRules) {
  SavedOptions saved;
  // The stored length is counted after the repairs: "*123 MAIN ST" loses its star and goes from 12
  // to 11, and "12 P ' WAY" goes from 10 to 8 as blank, apostrophe and blank become a K. Only one
  // leading mark is removed, so the % after the quote stays.
  const struct {
    bool option38;
    std::string first;
    std::string second;
    int stored;
    std::string text;
  } cases[] = {
      {false, "X", "12 (A) MAIN", 11, "12 (A) MAIN"},
      {false, "X", "12 ((A)) MAIN", 0, ""},
      {false, "X", "12 )A( MAIN", 0, ""},
      {false, "X", "12 (A MAIN", 0, ""},
      {false, "X", "   ", 0, ""},
      {true, "X", "   ", 0, ""},
      // The depth rule blanks what stands deeper than one level.
      {true, "X", "12 ((A)) MAIN", 13, "12 (  )) MAIN"},
      {true, "X", "12 (A MAIN", 10, "12 (A MAIN"},
      {true, "X", "*123 MAIN ST", 11, "123 MAIN ST"},
      {true, "X", "\"%12 MAIN", 8, "%12 MAIN"},
      {true, "X", "12 P ' WAY", 8, "12 PKWAY"},
      {true, "X", "12 P 'WAY", 9, "12 P 'WAY"},
      {false, "X", "*12 P ' WAY", 11, "*12 P ' WAY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    lookupOptions.Set(Option::kProfileNineRules, c.option38 ? 1 : 0);
    InputLines lines;
    // The line X comes first so that the tested text is the second line, the one the repairs apply
    // to.
    AddLines(lines, {c.first});
    std::string text = c.second;
    EXPECT_EQ(lines.AddLine(text.data(), static_cast<int>(text.size())), c.stored);
    EXPECT_EQ(lines.LineText(1), c.text);
  }
}

TEST(InputLinesTest, RepairsOfOptionThirtyEightApplyToTheSecondLineOnly) {
  SavedOptions saved;
  lookupOptions.Set(Option::kProfileNineRules, 1);
  InputLines lines;
  // The same starred text loses its star only in second place. The last line keeps its double
  // brackets: with the option on it is neither refused nor blanked there.
  EXPECT_EQ(AddLines(lines, {"*123 MAIN ST", "*123 MAIN ST", "12 P ' WAY", "12 ((A)) MAIN"}),
            (std::vector<int>{12, 11, 10, 13}));
  EXPECT_EQ(LineTexts(lines), (Texts{"*123 MAIN ST", "123 MAIN ST", "12 P ' WAY", "12 ((A)) MAIN"}));
}

TEST(InputLinesTest, NormalizingUpperCasesAndReducesBlanksAcrossLines) {
  // A run of blanks may cross a line border: "x " and " y" keep the blank of the first line and
  // lose that of the second. A single blank at the very start stays.
  const struct {
    Texts lines;
    Texts expected;
  } cases[] = {
      {{"a  b"}, {"A B"}},
      {{" c"}, {" C"}},
      {{"x ", " y"}, {"X ", "Y"}},
      {{"12   main  st ", " apt  4"}, {"12 MAIN ST ", "APT 4"}},
  };
  for (const auto& c : cases) {
    InputLines lines;
    AddLines(lines, c.lines);
    lines.Normalize();
    EXPECT_EQ(LineTexts(lines), c.expected);
    // Lines can shrink, so the terminator has to move to the new end.
    EXPECT_EQ(lines.text[static_cast<std::size_t>(lines.TotalLength())], '\0');
  }
}

TEST(InputLinesTest, TheFiltersRunOverTheLinesAndKeepTheirLengths) {
  InputLines lines;
  AddLines(lines, {"SMITH-JONES 1/2", "A/B 12-B"});
  lines.ApplyHyphenFilter(InputLineFilter(1));
  lines.ApplySlashFilter(InputLineFilter(1));
  EXPECT_EQ(LineTexts(lines), (Texts{"SMITH JONES 1/2", "A B 12 B"}));

  InputLines modeless;
  AddLines(modeless, {"SMITH-JONES", "A/B"});
  modeless.ApplyHyphenFilter(InputLineFilter(0));
  modeless.ApplySlashFilter(InputLineFilter(2));
  EXPECT_EQ(LineTexts(modeless), (Texts{"SMITH-JONES", "A/B"}));
}

TEST(InputLinesTest, AFullLineIsFilteredWithinItsBlock) {
  InputLines lines;
  std::string full(800, 'A');
  full[400] = '/';
  // The slash in the last byte has only the terminator after it, so the filter must decide without
  // reading or writing beyond the block.
  full[799] = '/';
  ASSERT_EQ(AddLines(lines, {full}), std::vector<int>{800});
  lines.ApplySlashFilter(InputLineFilter(1));
  std::string expected(800, 'A');
  expected[400] = ' ';
  expected[799] = ' ';
  EXPECT_EQ(lines.LineText(0), expected);
  EXPECT_EQ(lines.text[800], '\0');
}

TEST(InputLinesTest, TheLookAlikeFilterKeepsTheLinesThatFitTheBlock) {
  InputLines lines;
  AddLines(lines, {"OLIVE 10", std::string(300, 'O'), "MAIN"});
  lines.ApplyLookAlikeFilter(InputLineFilter(1), 801);
  // The second line grows to 1,200 bytes, more than the block holds; the
  // lines from it on are left out.
  EXPECT_EQ(LineTexts(lines), (Texts{"(O0)L(I1)VE (I1)(O0)"}));

  InputLines cut;
  AddLines(cut, {"OLIVE 10", "ELM"});
  // The limit of 12 applies to each line: (O0)L(I1)VE takes 11 characters and the terminator, so
  // the rest of that line is cut, but ELM is still kept.
  cut.ApplyLookAlikeFilter(InputLineFilter(1), 12);
  EXPECT_EQ(LineTexts(cut), (Texts{"(O0)L(I1)VE", "ELM"}));
}

TEST(InputLinesTest, GroupsOfTheLastLineAreTurnedAround) {
  // Only a closed group without another bracket inside is turned: (AB(CD) stays as it is, and in
  // "(AB) (CD" just the first group changes.
  const struct {
    std::string line;
    std::string expected;
  } cases[] = {
      {"SPRINGF(Il1)ELD (O0)", "SPRINGF(1lI)ELD (0O)"},
      {"A() (X) B", "A() (X) B"},
      {"(AB(CD)", "(AB(CD)"},
      {"(AB) (CD", "(BA) (CD"},
  };
  // Unbalanced lines are admitted with option 38 from the third line on.
  SavedOptions saved;
  lookupOptions.Set(Option::kProfileNineRules, 1);
  for (const auto& c : cases) {
    InputLines lines;
    // The first two lines hold groups as well, to show that these are left alone.
    AddLines(lines, {"(AB) FIRST", "(CD) SECOND", c.line});
    lines.ReverseGroupsOfLastLine();
    EXPECT_EQ(LineTexts(lines), (Texts{"(AB) FIRST", "(CD) SECOND", c.expected}));
  }
}

}  // namespace
