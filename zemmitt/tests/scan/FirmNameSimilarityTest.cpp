// Firm names compared by words, abbreviations and trailing business words.
#include "scan/firm_name_similarity.h"

#include <gtest/gtest.h>

#include <string>

#include "scan/similarity_score.h"

namespace zemmitt::firm_name_similarity_cases {
namespace {

TEST(FirmNameSimilarity, FollowsItsCaseTable) {
  const struct {
    const char* record;
    const char* input;
    int score;
  } cases[] = {
      {"ACME MFG", "ACME MFG", 100},
      // The trailing business word goes; words and joined forms agree, the
      // raw score is left out, and 100 becomes 99.
      {"ACME", "ACME INC", 99},
      {"ACME INC", "ACME", 99},
      {"ACME", "THE ACME CO", 99},
      {"ACME SYSTEM", "ACME", 99},
      {"ACME SYST", "ACME", 99},
      // Replacing a word by its abbreviation costs nothing.
      {"ACCTG ACME", "ACCOUNTING ACME", 99},
      {"MFG ACME", "MANUFACTURING ACME", 99},
      // A lone business word stays.
      {"INC", "INC", 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(firm_name_similarity(c.record, c.input), c.score) << c.record << " / " << c.input;
  }
}

TEST(FirmNameSimilarity, KeepsWordsThatAreNoBusinessWords) {
  // SYSTEMS is not a business word: the lists differ by one word.
  EXPECT_LT(firm_name_similarity("ACME SYSTEMS", "ACME"), 99);
  EXPECT_LT(firm_name_similarity("INC", "ACME"), 65);
}

TEST(FirmNameSimilarity, NoiseWordsOnlyLeaveAnEmptyWordList) {
  // No input words against two record words: distance 6 over 6, word score
  // 0, the joined score 0; the mean of raw and joined remains.
  const int raw = similarity_score("THE AND", "ACME WIDGETS");
  int expected = raw / 2;
  if (expected >= 66) --expected;
  EXPECT_EQ(firm_name_similarity("ACME WIDGETS", "THE AND"), expected);
}

TEST(FirmNameSimilarity, AnOverlongWordGivesZero) {
  const std::string longWord(65, 'X');
  EXPECT_EQ(firm_name_similarity(("ACME " + longWord).c_str(), "ACME"), 0);
  EXPECT_EQ(firm_name_similarity("ACME", ("ACME " + longWord).c_str()), 0);
  const std::string fits(64, 'X');
  EXPECT_GT(firm_name_similarity(("ACME " + fits).c_str(), ("ACME " + fits + " INC").c_str()), 90);
}

TEST(FirmNameSimilarity, MatchTakesSixtyFiveAndMore) {
  EXPECT_EQ(firm_names_match("ACME", "ACME INC"), 1);
  EXPECT_EQ(firm_names_match("ACME", "ZENITH BAKERY"), 0);
  EXPECT_EQ(firm_names_match(nullptr, nullptr), 1);
}

TEST(NoiseWord, FollowsItsCaseTable) {
  const struct {
    const char* text;
    int length;
    int noise;
  } cases[] = {
      {"THE", -1, 1}, {"&", -1, 1},     {"MRS", -1, 1},   {"MR", -1, 1},  {"MRSX", 3, 1},
      {"MRX", -1, 0}, {"THEE", -1, 0},  {"ACME", -1, 0},  {"", -1, 0},    {nullptr, -1, 0},
      {"ANDY", 3, 1}, {"ANDY", 0, 0},   {"Z", -1, 0},     {"B", -1, 0},   {"SIR", -1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_noise_word(c.text, c.length), c.noise) << (c.text != nullptr ? c.text : "(null)") << " " << c.length;
  }
}

}  // namespace
}  // namespace zemmitt::firm_name_similarity_cases
