// The street-suffix and unit-designator recognisers and texts.
#include "rules/suffix_unit_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zemmitt::suffix_unit_words_cases {
namespace {

// A length of -1 lets the text run to its terminator; 0 or more bounds what is read, so AVENUE
// with length 3 is read as AVE. The matched count is in characters and can be nonzero although the
// id is 0.
struct MatchCase {
  const char* text;
  int length;
  int whole;
  int id;
  int matched;
};

// Building a std::string from a null pointer is undefined, so a null result becomes a printable
// text and shows up as an ordinary mismatch.
std::string Text(const char* text) { return text == nullptr ? "(null)" : text; }

TEST(SuffixMatch, FindsTheLongestSpelling) {
  // With whole set, the spelling has to fill the text: AVENUES then gives id 0, yet still reports
  // the 6 characters of AVENUE. Without it, other characters may follow, as in "ST." or HIGHWAY-1.
  // Case is ignored, but bytes above 127 are not folded: 0xD3 has the low 7 bits of S, and that
  // row matches nothing.
  const MatchCase cases[] = {
      {"AVENUES", -1, 0, 4, 6},  {"AVENUES", -1, 1, 0, 6}, {"ST.", -1, 0, 177, 2},    {"st", -1, 0, 177, 2},
      {"St", -1, 0, 177, 2},     {"ST", -1, 1, 177, 2},    {"STREET", -1, 1, 177, 6}, {"STRT", -1, 0, 177, 4},
      {"STRA", -1, 0, 175, 4},   {"PARKS", -1, 0, 129, 5}, {"PARK", -1, 0, 128, 4},   {"PARKWAYS", -1, 0, 131, 8},
      {"PKWY", -1, 0, 130, 4},   {"PKWYS", -1, 0, 131, 5}, {"RNCH", -1, 0, 149, 4},   {"WALKS", -1, 0, 202, 5},
      {"WY", -1, 0, 204, 2},     {"WELLS", -1, 1, 207, 5}, {"AVENUE", 3, 0, 4, 3},    {"AVENUE", 3, 1, 4, 3},
      {"AVENUE", 0, 0, 0, 0},    {"", -1, 0, 0, 0},        {"1ST", -1, 0, 0, 0},      {" ST", -1, 0, 0, 0},
      {"ST\xC9", -1, 0, 177, 2}, {"\xD3T", -1, 0, 0, 0},   {"XYZ", -1, 0, 0, 0},      {"HIGHWAY-1", -1, 0, 85, 7},
      {"MTN", -1, 0, 122, 3},
  };
  for (const MatchCase& c : cases) {
    // No row expects -1, so the rows that expect 0 also show that the count is written when
    // nothing matches.
    int matched = -1;
    EXPECT_EQ(suffix_match(c.text, c.length, c.whole, &matched), c.id) << c.text << " " << c.length;
    EXPECT_EQ(matched, c.matched) << c.text << " " << c.length;
  }
  // The count pointer is optional, and a null text is answered like a text without a match.
  EXPECT_EQ(suffix_match("AVE", -1, 0, nullptr), 4);
  EXPECT_EQ(suffix_match(nullptr, -1, 0, nullptr), 0);
}

TEST(SuffixMatch, RecognisesEveryLongFormAndOwnAbbreviation) {
  // These ids share their short form with the id just before them, and the lower id wins: the
  // abbreviation of 129 (PARKS) is found as 128 (PARK).
  const int singular_of[] = {129, 131, 150, 171, 202};
  // Ids count from 1, so SUFFIX_COUNT is itself a valid id and the loop has to include it.
  for (int id = 1; id <= SUFFIX_COUNT; ++id) {
    EXPECT_EQ(suffix_match(suffix_text(id, 0), -1, 1, nullptr), id) << id;
    const bool shares = std::find(std::begin(singular_of), std::end(singular_of), id) != std::end(singular_of);
    EXPECT_EQ(suffix_match(suffix_text(id, 1), -1, 1, nullptr), shares ? id - 1 : id) << id;
  }
}

TEST(SuffixText, GivesBothFormsWithinTheIds) {
  EXPECT_EQ(Text(suffix_text(177, 0)), "STREET");
  EXPECT_EQ(Text(suffix_text(177, 1)), "ST");
  EXPECT_EQ(Text(suffix_text(1, 1)), "ALY");
  EXPECT_EQ(Text(suffix_text(207, 0)), "WELLS");
  // 0 and 208 lie right beside the valid range of 1 to 207; outside it the answer is null, not an
  // empty text.
  for (const int id : {0, 208, -1}) {
    EXPECT_EQ(suffix_text(id, 0), nullptr) << id;
    EXPECT_EQ(suffix_text(id, 1), nullptr) << id;
  }
}

TEST(UnitDesignatorMatch, FindsTheLongestSpelling) {
  // SUITE bounded to 4 characters is SUIT, which is no accepted spelling, so id and count are both
  // 0. The number sign is no designator to this function either; classify_words gives it a class
  // of its own.
  const MatchCase cases[] = {
      {"STE 100", -1, 0, 21, 3}, {"STE 100", -1, 1, 0, 3}, {"APARTMENTS", -1, 0, 1, 9}, {"APTS", -1, 0, 1, 3},
      {"apt", -1, 1, 1, 3},      {"PH", -1, 1, 13, 2},     {"PENTHOUSE", -1, 1, 13, 9}, {"KEY", -1, 1, 8, 3},
      {"#", -1, 0, 0, 0},        {"SUITE", 4, 0, 0, 0},    {"FL2", -1, 0, 5, 2},        {"", -1, 0, 0, 0},
      {"UPPR", -1, 1, 24, 4},
  };
  for (const MatchCase& c : cases) {
    int matched = -1;
    EXPECT_EQ(unit_designator_match(c.text, c.length, c.whole, &matched), c.id) << c.text;
    EXPECT_EQ(matched, c.matched) << c.text;
  }
  // Unlike the suffixes, no two designators share a short form, so both forms of each id have to
  // lead back to that same id.
  for (int id = 1; id <= UNIT_DESIGNATOR_COUNT; ++id) {
    EXPECT_EQ(unit_designator_match(unit_designator_text(id, 0), -1, 1, nullptr), id) << id;
    EXPECT_EQ(unit_designator_match(unit_designator_text(id, 1), -1, 1, nullptr), id) << id;
  }
}

TEST(UnitDesignatorText, GivesBothFormsAndTheNumberFlag) {
  EXPECT_EQ(Text(unit_designator_text(21, 0)), "SUITE");
  EXPECT_EQ(Text(unit_designator_text(21, 1)), "STE");
  EXPECT_EQ(unit_designator_text(0, 1), nullptr);
  EXPECT_EQ(unit_designator_text(25, 0), nullptr);

  const int without_number[] = {2, 6, 9, 11, 12, 13, 15, 17, 24};
  // The loop starts below and ends above the valid ids 1 to 24, so it also fixes the answer 0 for
  // -1, 0 and 25.
  for (int id = -1; id <= 25; ++id) {
    const bool expected =
        std::find(std::begin(without_number), std::end(without_number), id) != std::end(without_number);
    EXPECT_EQ(unit_designator_without_number(id), expected ? 1 : 0) << id;
  }
}

}  // namespace
}  // namespace zemmitt::suffix_unit_words_cases
