// The similarity score of two names.
#include "scan/similarity_score.h"

#include <gtest/gtest.h>

#include <string>

namespace zemmitt::similarity_score_cases {
namespace {

TEST(SimilarityScore, FollowsItsCaseTable) {
  const struct {
    const char* first;
    const char* second;
    int score;
  } cases[] = {
      {"MAIN", "MAIM", 75},
      {"MAIN", "MAINE", 73},
      {"MAINE", "MAIN", 73},
      {"SPRINGFIELD", "SPRINGFEILD", 82},
      {"Main", "MAIN", 25},
      {"", "ABC", 0},
      {"ABC", "", 0},
      {"", "", 100},
      {"XYZ", "ABC", 0},
      // Numbered county roads and state highways match exactly or not at all;
      // only the second text is looked at.
      {"COUNTY RD 6", "COUNTY RD 5", 0},
      {"COUNTY RD 5", "COUNTY RD 5", 100},
      {"COUNTY RX", "COUNTY RD", 89},
      {"OLD COUNTY RD", "NEW COUNTY RD", 0},
      {"COUNTY HIGHWAX", "COUNTY HIGHWAY", 93},
      {"COUNTY HIGHWAY 8", "COUNTY HIGHWAY 7", 0},
      {"STATE RD 2", "STATE RD 1", 0},
      {"STATE HIGHWAY 9", "STATE HIGHWAY 12", 0},
      {"STATE HIGHWAY 12", "STATE HWY 12", 67},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(similarity_score(c.first, c.second), c.score) << c.first << " / " << c.second;
  }
  EXPECT_EQ(similarity_score(nullptr, "ABC"), 0);
  EXPECT_EQ(similarity_score(nullptr, nullptr), 100);
}

TEST(SimilarityScore, ScoresTheFirstFiftyCharacters) {
  const std::string fifty(50, 'A');
  EXPECT_EQ(similarity_score((fifty + "XYZ").c_str(), (fifty + "QRSTUVW").c_str()), 100);
  EXPECT_EQ(similarity_score(std::string(200, 'B').c_str(), std::string(60, 'B').c_str()), 100);
  EXPECT_EQ(similarity_score((fifty + "X").c_str(), std::string(49, 'A').c_str()), 98);
  // Words past the fiftieth character do not make a numbered road.
  EXPECT_EQ(similarity_score(fifty.c_str(), (std::string(49, 'A') + "B COUNTY RD 5").c_str()), 98);
}

}  // namespace
}  // namespace zemmitt::similarity_score_cases
