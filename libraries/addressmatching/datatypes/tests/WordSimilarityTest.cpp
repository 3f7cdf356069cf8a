#include <gtest/gtest.h>

#include <string>

#include "datatypes/WordSimilarity.h"

namespace {

using namespace AddressMatching::DataTypes;

TEST(WordSimilarityTest, EditDistances) {
  struct Case {
    const char* a;
    const char* b;
    int withSwaps;
    int withoutSwaps;
  };
  const Case cases[] = {
      {"AB", "BA", 1, 2},           {"", "ABC", 3, 3},           {"ABC", "", 3, 3},
      {"MAIN", "MAIN", 0, 0},       {"MAIN", "MIAN", 1, 2},      {"KITTEN", "SITTING", 3, 3},
      {"STREET", "STRET", 1, 1},    {"ABCD", "BADC", 2, 3},      {"OAK", "OKA", 1, 2},
  };
  CEditDistance calc(0);
  for (const Case& c : cases) {
    EXPECT_EQ(calc.GetDistance(c.a, c.b, true), c.withSwaps) << c.a << "/" << c.b;
    EXPECT_EQ(calc.GetDistance(c.a, c.b, false), c.withoutSwaps) << c.a << "/" << c.b;
  }
  const EditDistanceResult r = calc.Compute("STRET", "STREAM", true);
  EXPECT_EQ(r.firstLength, 5);
  EXPECT_EQ(r.secondLength, 6);
  EXPECT_EQ(r.distance, 2);
}

TEST(WordSimilarityTest, TheMatrixGrowsInStepsAndIsKept) {
  CEditDistance calc(0);
  EXPECT_EQ(calc.GetDistance("", "ABC", true), 3);
  EXPECT_EQ(calc.GetAllocatedCells(), 0u);  // no matrix for an empty text
  const std::string forty(40, 'A');
  EXPECT_EQ(calc.GetDistance(forty, forty, true), 0);
  EXPECT_EQ(calc.GetAllocatedCells(), 2048u);  // 1,681 cells needed, two steps of 1,024
  EXPECT_EQ(calc.GetDistance("AB", "BA", true), 1);
  EXPECT_EQ(calc.GetAllocatedCells(), 2048u);
  calc.FreeMatrix();
  EXPECT_EQ(calc.GetAllocatedCells(), 0u);
  EXPECT_EQ(calc.GetDistance("AB", "BA", true), 1);
  EXPECT_EQ(calc.GetAllocatedCells(), 1024u);

  CEditDistance big(5000);
  EXPECT_EQ(big.GetDistance("AB", "AC", true), 1);
  EXPECT_EQ(big.GetAllocatedCells(), 5000u);
}

TEST(WordSimilarityTest, Abbreviations) {
  EXPECT_TRUE(IsAbbreviationOf("SUTE", "SUITE"));
  EXPECT_TRUE(IsAbbreviationOf("STE", "SUITE"));
  EXPECT_TRUE(IsAbbreviationOf("SUIT", "SUITE"));
  EXPECT_TRUE(IsAbbreviationOf("S", "SUITE"));
  EXPECT_TRUE(IsAbbreviationOf("SUITE", "SUITE"));
  EXPECT_FALSE(IsAbbreviationOf("TSE", "SUITE"));
  EXPECT_FALSE(IsAbbreviationOf("SEU", "SUITE"));
  EXPECT_FALSE(IsAbbreviationOf("SUITES", "SUITE"));
  EXPECT_FALSE(IsAbbreviationOf("ste", "SUITE"));
  EXPECT_FALSE(IsAbbreviationOf("", "SUITE"));
  EXPECT_FALSE(IsAbbreviationOf("S", ""));
}

TEST(WordSimilarityTest, LetterOrderScores) {
  struct Case {
    const char* word;
    const char* candidate;
    int score;
  };
  const Case cases[] = {
      {"STRET", "STREAM", 80}, {"STRET", "STREET", 100}, {"AVNUE", "ALLEY", 30}, {"MAIN", "OAK", 0},
      {"5TH", "FIFTH", 0},     {"FIFTH", "5TH", 0},      {"", "A", 0},          {"A", "", 0},
      {"A", "A", 100},         {"A", "AB", 100},         {"A", "ABCD", 50},
      // One step back still counts half: S, then R found at 2, then T one before it.
      {"SRT", "STR", 83},
  };
  for (const Case& c : cases) EXPECT_EQ(WordSimilarityScore(c.word, c.candidate), c.score) << c.word << "/" << c.candidate;
}

}  // namespace
