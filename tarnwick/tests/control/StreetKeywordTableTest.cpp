// The street keyword table in reversed six-bit form.
#include <gtest/gtest.h>

#include <string>

#include "control/street_keyword_table.h"
#include "database/access/six_bit_code.h"

namespace {

// Checks that the street keyword table holds each word as six-bit codes with its last letter
// first, and that the conversion appends to its output instead of replacing it. Codes encodes
// letters in the order given, without reversing them, so the expected strings are spelled
// backwards in the tests, such as "YWH" for HWY. Entry gives the coded form and Word the plain
// one, and both must have the same length.
std::string Codes(const char* letters) {
  std::string codes;
  for (const char* c = letters; *c != '\0'; ++c) codes.push_back(static_cast<char>(EncodeDirectoryCharacter(static_cast<unsigned char>(*c))));
  return codes;
}

TEST(StreetKeywordTableTest, EntriesHoldTheWordsLastLetterFirst) {
  EXPECT_EQ(StreetKeywordTable::EnsureInitialised(7), 7);
  const struct {
    StreetKeyword word;
    const char* plain;
    const char* reversed;
  } cases[] = {{StreetKeyword::kHwy, "HWY", "YWH"},       {StreetKeyword::kAvenue, "AVENUE", "EUNEVA"},
               {StreetKeyword::kPr, "PR", "RP"},          {StreetKeyword::kN, "N", "N"},
               {StreetKeyword::kWest, "WEST", "TSEW"},    {StreetKeyword::kCir, "CIR", "RIC"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_STREQ(StreetKeywordTable::Word(c.word), c.plain);
    EXPECT_EQ(StreetKeywordTable::Entry(c.word), Codes(c.reversed));
  }
  // Every entry holds its word once, also after further calls.
  StreetKeywordTable::EnsureInitialised(0);
  for (int i = 0; i < kStreetKeywordCount; ++i) {
    const auto word = static_cast<StreetKeyword>(i);
    EXPECT_EQ(StreetKeywordTable::Entry(word).size(), std::string(StreetKeywordTable::Word(word)).size());
  }
}

TEST(StreetKeywordTableTest, TheConversionAppendsBehindWhatTheTextHeld) {
  std::string text = Codes("XY");
  AppendReversedCode("", text);
  EXPECT_EQ(text, Codes("XY"));
  // Lower-case input gives the upper-case codes: "ave" adds those of EVA behind XY.
  AppendReversedCode("ave", text);
  EXPECT_EQ(text, Codes("XYEVA"));
}

}  // namespace
