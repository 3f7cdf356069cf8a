// The directional and firm-word recognisers and texts.
#include "rules/directional_firm_words.h"

#include <gtest/gtest.h>

#include <string>

namespace zemmitt::directional_firm_words_cases {
namespace {

// These tests check two recognisers, for directionals and for firm words, against tables of this
// type and then against their own word lists. A recogniser looks for the longest known form at the
// start of the text and returns its id, with the matched length as a second result. The text
// functions go the other way, from id to full or short form, so the loops feed each form back and
// expect the same id.
struct MatchCase {
  const char* text;
  // -1 takes the text up to its end; a count cuts it, so "NORTHWEST" with 5 is read as "NORTH".
  int length;
  // When set, a form followed by more text gives id 0, yet matched still reports the form's
  // length: "WESTX" gives 0 and 4.
  int whole;
  int id;
  int matched;
};

// Building a std::string from a null pointer is undefined, so a missing text becomes a visible
// word and the comparison fails normally.
std::string Text(const char* text) { return text == nullptr ? "(null)" : text; }

// Case doesn't matter here, as "nw" and "Se" show. "N E" is read as N alone, because a blank ends
// the form.
TEST(DirectionalMatch, FindsTheLongestForm) {
  const MatchCase cases[] = {
      {"NORTHEASTERN", -1, 0, 5, 9}, {"nw", -1, 0, 7, 2},  {"N E", -1, 0, 1, 1},  {"WESTX", -1, 1, 0, 4},
      {"WESTX", -1, 0, 4, 4},        {"WEST", 4, 1, 4, 4}, {"WESTX", 4, 1, 4, 4}, {"NORTHWEST", 5, 0, 1, 5},
      {"SOUTHW", -1, 0, 3, 5},       {"Se", -1, 1, 6, 2},  {"", -1, 0, 0, 0},     {"X", -1, 0, 0, 0},
      {"N\xC5", -1, 0, 1, 1},        {"NO", -1, 0, 1, 1},
  };
  for (const MatchCase& c : cases) {
    // Starts at a length no match can have, so the rows expecting 0 prove that it is written on
    // failure too.
    int matched = -1;
    EXPECT_EQ(directional_match(c.text, c.length, c.whole, &matched), c.id) << c.text << " " << c.length;
    EXPECT_EQ(matched, c.matched) << c.text << " " << c.length;
  }
  EXPECT_EQ(directional_match(nullptr, -1, 0, nullptr), 0);
}

TEST(DirectionalText, GivesBothFormsWithinTheIds) {
  EXPECT_EQ(Text(directional_text(5, 1)), "NE");
  EXPECT_EQ(Text(directional_text(5, 0)), "NORTHEAST");
  EXPECT_EQ(Text(directional_text(8, 0)), "SOUTHWEST");
  EXPECT_EQ(directional_text(0, 0), nullptr);
  EXPECT_EQ(directional_text(9, 1), nullptr);
  for (int id = 1; id <= DIRECTIONAL_COUNT; ++id) {
    EXPECT_EQ(directional_match(directional_text(id, 0), -1, 1, nullptr), id);
    EXPECT_EQ(directional_match(directional_text(id, 1), -1, 1, nullptr), id);
  }
}

// Unlike directionals, firm words must be in capitals: "Inc" finds nothing. Blanks and tabs
// between the letters of "M D" are accepted and counted in the length, giving 6 for "PH   D".
// "PHARMACY" must reach its own id 94 and not stop at "PHARM", which is 93.
TEST(FirmWordMatch, FindsTheLongestForm) {
  const MatchCase cases[] = {
      {"M D", -1, 0, 30, 3},      {"MD", -1, 0, 30, 2},       {"PH   D", -1, 0, 30, 6},
      {"M \t \tD", -1, 1, 30, 6}, {"M", -1, 0, 0, 0},         {"M  ", -1, 0, 0, 0},
      {"PHD", -1, 1, 30, 3},      {"Inc", -1, 0, 0, 0},       {"INC", -1, 1, 56, 3},
      {"PHARM", -1, 1, 93, 5},    {"PHARMACY", -1, 1, 94, 8}, {"PHARMACIST", -1, 1, 93, 10},
      {"HOSPITAL", -1, 0, 53, 5}, {"HOSPITAL", -1, 1, 0, 5},  {"ADMINISTRATIONS", -1, 0, 1, 14},
      {"CO INC", -1, 0, 20, 2},   {"COMPANY", 4, 0, 20, 4},   {"YOUTH", -1, 1, 126, 5},
      {"INCx", -1, 0, 56, 3},     {"", -1, 0, 0, 0},
  };
  for (const MatchCase& c : cases) {
    int matched = -1;
    EXPECT_EQ(firm_word_match(c.text, c.length, c.whole, &matched), c.id) << c.text;
    EXPECT_EQ(matched, c.matched) << c.text;
  }
}

TEST(FirmWordText, GivesBothFormsWithinTheIds) {
  EXPECT_EQ(Text(firm_word_text(126, 0)), "YOUTH");
  EXPECT_EQ(Text(firm_word_text(126, 1)), "YTH");
  EXPECT_EQ(Text(firm_word_text(94, 1)), "PHARM");
  EXPECT_EQ(firm_word_text(127, 0), nullptr);
  EXPECT_EQ(firm_word_text(0, 1), nullptr);
  for (int id = 1; id <= FIRM_WORD_COUNT; ++id) {
    EXPECT_EQ(firm_word_match(firm_word_text(id, 0), -1, 1, nullptr), id) << id;
    // Only PHARMACY's short form belongs to another word.
    EXPECT_EQ(firm_word_match(firm_word_text(id, 1), -1, 1, nullptr), id == 94 ? 93 : id) << id;
  }
}

}  // namespace
}  // namespace zemmitt::directional_firm_words_cases
