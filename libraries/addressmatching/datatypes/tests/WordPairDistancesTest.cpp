#include <gtest/gtest.h>

#include <string>

#include "datatypes/WordPairDistances.h"

namespace {

using AddressMatching::DataTypes::CWordPairDistances;

std::string NumberedWord(int i) {
  std::string word = "W";
  word += std::to_string(i);
  return word;
}

// A pair is found only as it was kept: the same two words in the same order
// with the same transposition setting.
TEST(WordPairDistancesTest, FindsOnlyTheKeptPair) {
  CWordPairDistances pairs;
  int distance = -1;
  EXPECT_FALSE(pairs.Find("MAPLE", "MAPEL", true, distance));
  pairs.Keep("MAPLE", "MAPEL", true, 1);
  pairs.Keep("", "OAK", false, 3);
  struct Case {
    const char* first;
    const char* second;
    bool transposition;
    int found;  // -1: not found
  };
  const Case cases[] = {
      {"MAPLE", "MAPEL", true, 1},  {"MAPLE", "MAPEL", false, -1}, {"MAPEL", "MAPLE", true, -1},
      {"MAPL", "EMAPEL", true, -1}, {"MAPLEM", "APEL", true, -1},  {"MAPLE", "MAPLE", true, -1},
      {"", "OAK", false, 3},        {"OAK", "", false, -1},        {"", "", false, -1},
  };
  for (const Case& c : cases) {
    distance = -1;
    EXPECT_EQ(pairs.Find(c.first, c.second, c.transposition, distance), c.found != -1) << c.first << "/" << c.second;
    EXPECT_EQ(distance, c.found) << c.first << "/" << c.second;
  }
}

TEST(WordPairDistancesTest, LongWordsAreNotKeptAndNewPairsReplaceOld) {
  CWordPairDistances pairs;
  const std::string longest(CWordPairDistances::kLongestWord, 'A');
  const std::string tooLong(CWordPairDistances::kLongestWord + 1, 'A');
  pairs.Keep(longest, longest, true, 0);
  pairs.Keep(tooLong, "A", true, 30);
  int distance = -1;
  EXPECT_TRUE(pairs.Find(longest, longest, true, distance));
  EXPECT_EQ(distance, 0);
  EXPECT_FALSE(pairs.Find(tooLong, "A", true, distance));
  // Many more pairs than slots: the last one is always found, with its own
  // distance, whichever pair it pushed out.
  for (int i = 0; i < 5000; ++i) {
    const std::string word = NumberedWord(i);
    pairs.Keep(word, "W", false, i);
    ASSERT_TRUE(pairs.Find(word, "W", false, distance)) << word;
    EXPECT_EQ(distance, i);
  }
  int found = 0;
  for (int i = 0; i < 5000; ++i) {
    distance = -1;
    if (pairs.Find(NumberedWord(i), "W", false, distance)) {
      EXPECT_EQ(distance, i);
      ++found;
    }
  }
  EXPECT_GT(found, 0);
  EXPECT_LT(found, 5000);
}

}  // namespace
