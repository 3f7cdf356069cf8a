// The input filters on single texts: hyphens by mode, slashes outside
// fractions and the look-alike groups within the caller's buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lookup/input_line_filter.h"

namespace {

// The filter's mode is fixed when it is built, and its methods then edit the caller's text in
// place. Hyphens and slashes are exchanged for one blank each, so the length stays the same;
// look-alike letters grow into groups, so that method also needs the size of the buffer. A mode
// that does not apply leaves the text as it was.
TEST(InputLineFilterTest, HyphensGoByMode) {
  // Mode 1 splits at every hyphen. Mode 2 wants five characters on both sides: SMITH-JONES is
  // split, SMITH-JONE with 5 and 4 is not. Mode 3 also wants letters only, so it keeps
  // NORTH-12345.
  const struct {
    int mode;
    std::string text;
    std::string expected;
  } cases[] = {
      {1, "12-B A-B", "12 B A B"},
      {2, "SMITH-JONES", "SMITH JONES"},
      {2, "12-B", "12-B"},
      {2, "NORTH-12345", "NORTH 12345"},
      {3, "NORTH-12345", "NORTH-12345"},
      {3, "SMITH - JONES", "SMITH   JONES"},
      {2, "SMITH-JONE", "SMITH-JONE"},
      {2, "-ABCDE", "-ABCDE"},
      {4, "A-B", "A-B"},
      {0, "A-B", "A-B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    InputLineFilter(c.mode).ReplaceHyphens(text.data());
    EXPECT_EQ(text, c.expected);
  }
}

TEST(InputLineFilterTest, HyphensMeasureTheWordsAroundThem) {
  const std::string text = "AB  SMITH-  JON3S X";
  int before = 0;
  int after = 0;
  bool allLetters = true;
  const std::size_t hyphen = text.find('-');
  // The hyphen's index, 9, tells how far the method may look back. It counts SMITH but not AB,
  // skips the two blanks after the hyphen and counts JON3S, whose digit clears allLetters.
  InputLineFilter(2).MeasureWordsAroundHyphen(text.c_str() + hyphen, static_cast<int>(hyphen), before, after, allLetters);
  EXPECT_EQ(before, 5);
  EXPECT_EQ(after, 5);
  EXPECT_FALSE(allLetters);
}

TEST(InputLineFilterTest, SlashesStayOnlyInFractions) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"1/2", "1/2"},       {"1 / 2", "1 / 2"}, {"I/2", "I/2"},   {"12 i/2 ST", "12 i/2 ST"},
      {"1/1", "1 1"},       {"12/4", "12 4"},   {"A/B", "A B"},   {"12 MAIN/", "12 MAIN "},
      {"/2", " 2"},         {" /2", "  2"},     {"1/2 /", "1/2  "}, {"1/23", "1 23"},
      {"1/ ", "1  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    InputLineFilter().ReplaceSlashes(text.data());
    EXPECT_EQ(text, c.expected);
    std::string modeless = c.text;
    InputLineFilter(2).ReplaceSlashes(modeless.data());
    EXPECT_EQ(modeless, c.text);
  }
}

TEST(InputLineFilterTest, LookAlikesBecomeGroupsWithinTheLimit) {
  // The limit includes the terminator. (O0)L(I1) has 9 characters and fits a limit of 10; with 9
  // the whole second group is dropped.
  const struct {
    std::string text;
    int limit;
    std::string expected;
  } cases[] = {
      {"OLIVE 10", 100, "(O0)L(I1)VE (I1)(O0)"},
      {"oil", 100, "(O0)(I1)l"},
      {"OLIVE", 5, "(O0)"},
      // A group that does not fit ends the text before it.
      {"OLIVE", 8, "(O0)L"},
      {"OLIVE", 9, "(O0)L"},
      {"OLIVE", 10, "(O0)L(I1)"},
      {"ABC", 3, "AB"},
      {"ABC", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " " + std::to_string(c.limit));
    // Four marker bytes follow the permitted size and must still be there after the call.
    std::vector<char> buffer(static_cast<std::size_t>(c.limit) + 4, '#');
    std::memcpy(buffer.data(), c.text.c_str(), std::min<std::size_t>(c.text.size() + 1, static_cast<std::size_t>(c.limit)));
    buffer[static_cast<std::size_t>(c.limit) - 1] = '\0';
    InputLineFilter(1).ExpandLookAlikes(buffer.data(), c.limit);
    EXPECT_EQ(std::string(buffer.data()), c.expected);
    for (std::size_t i = static_cast<std::size_t>(c.limit); i < buffer.size(); ++i) EXPECT_EQ(buffer[i], '#');
  }
  char untouched[] = "OLIVE";
  InputLineFilter(0).ExpandLookAlikes(untouched, 6);
  EXPECT_STREQ(untouched, "OLIVE");
}

}  // namespace
