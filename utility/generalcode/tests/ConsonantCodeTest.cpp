#include <gtest/gtest.h>

#include <string>

#include "generalcode/ConsonantCode.h"

namespace {

using namespace GeneralCode;

TEST(ConsonantCodeTest, WordsNormaliseAndCode) {
  struct Case {
    std::string word;
    std::string normal;
    std::string code;
  };
  const Case cases[] = {
      {"MARTIN", "MRTN", "M635"},
      {"St. James", "STJMS", "S3252"},
      {"Lee", "L", "L"},
      {"Bookkeeping", "BKKPNG", "B22152"},
      {"SKSKSKSKSKSK", "SKSKSKSKSKSK", "S2222222"},  // twelve class-2 consonants: eight characters
      {"AEIOU aeiou", "", ""},
      {"", "", ""},
      {"Hwy", "HWY", "H"},         // H, W and Y have no class
      {"W 42nd", "W42ND", "W53"},  // nor do digits
      {"o'Neil-Smith", "NLSMTH", "N4253"},
      {"\tRoad\r\n", "RD", "RD"},
      {"Y", "Y", "Y"},
      {"Caf\xC3\xA9", "CF\xC3\xA9", "C1"},  // bytes outside ASCII are kept but have no class
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(NormaliseWord(c.word), c.normal);
    EXPECT_EQ(ConsonantCode(c.word), c.code);
  }
}

TEST(ConsonantCodeTest, WordsSpelledAlikeShareTheirCode) {
  EXPECT_EQ(ConsonantCode("Robert"), ConsonantCode("Rupert"));
  EXPECT_EQ(ConsonantCode("Smith"), ConsonantCode("Smyth"));
  EXPECT_NE(ConsonantCode("Smith"), ConsonantCode("Smart"));
}

}  // namespace
