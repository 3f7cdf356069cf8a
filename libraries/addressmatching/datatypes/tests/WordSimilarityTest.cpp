#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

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
  const std::string sixtyFour(64, 'A');
  EXPECT_EQ(calc.GetDistance(sixtyFour, sixtyFour + "B", true), 1);
  EXPECT_EQ(calc.GetAllocatedCells(), 0u);  // no matrix for an empty text or one of at most 64 bytes
  const std::string seventy(70, 'A');
  EXPECT_EQ(calc.GetDistance(seventy, "A", true), 69);
  EXPECT_EQ(calc.GetAllocatedCells(), 1024u);  // 142 cells needed, one step
  EXPECT_EQ(calc.GetDistance(seventy, seventy, true), 0);
  EXPECT_EQ(calc.GetAllocatedCells(), 5120u);  // 5,041 cells needed, four more steps
  EXPECT_EQ(calc.GetDistance(seventy, "AB", true), 69);
  EXPECT_EQ(calc.GetAllocatedCells(), 5120u);
  calc.FreeMatrix();
  EXPECT_EQ(calc.GetAllocatedCells(), 0u);
  EXPECT_EQ(calc.GetDistance(seventy, "AB", true), 69);
  EXPECT_EQ(calc.GetAllocatedCells(), 1024u);

  CEditDistance big(5000);
  EXPECT_EQ(big.GetDistance(seventy, "AC", true), 69);
  EXPECT_EQ(big.GetAllocatedCells(), 5000u);
}

// A straightforward table of the distance, kept here to check the
// calculator's two ways (one word per column up to 64 bytes, the matrix
// beyond): a swapped pair counts as alike at its second letter.
int TableDistance(const std::string& a, const std::string& b, bool swaps) {
  std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = static_cast<int>(i);
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool alike = a[i - 1] == b[j - 1] ||
                         (swaps && i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]);
      d[i][j] = std::min({d[i - 1][j - 1] + (alike ? 0 : 1), d[i - 1][j] + 1, d[i][j - 1] + 1});
    }
  }
  return d[a.size()][b.size()];
}

TEST(WordSimilarityTest, DistancesOfEveryLengthAgreeWithTheTable) {
  std::mt19937 random(69);
  CEditDistance calc(0);
  for (int n = 0; n < 6000; ++n) {
    const int letters = 2 + n % 5;
    const auto text = [&](std::size_t longest) {
      std::string t(std::uniform_int_distribution<std::size_t>(0, longest)(random), 'A');
      for (char& c : t) c = static_cast<char>('A' + std::uniform_int_distribution<int>(0, letters - 1)(random));
      return t;
    };
    // Lengths around the one-word limit of 64 on either side.
    const std::size_t longest = n % 4 == 0 ? 80 : (n % 4 == 1 ? 66 : 12);
    const std::string a = text(longest);
    std::string b = text(longest);
    if (n % 3 == 0 && a.size() > 2) {
      b = a;
      std::swap(b[n % (a.size() - 1)], b[n % (a.size() - 1) + 1]);
    }
    const bool swaps = n % 2 == 0;
    EXPECT_EQ(calc.GetDistance(a, b, swaps), TableDistance(a, b, swaps))
        << a << "/" << b << (swaps ? " with swaps" : "");
  }
}

TEST(WordSimilarityTest, ABoundedDistanceIsExactUpToItsLimit) {
  struct Case {
    const char* a;
    const char* b;
    bool swaps;
    int limit;
    int expected;
  };
  const Case cases[] = {
      {"KITTEN", "SITTING", true, 3, 3},   {"KITTEN", "SITTING", true, 2, 3},  {"KITTEN", "SITTING", true, 0, 1},
      {"AB", "BA", true, 1, 1},            {"AB", "BA", false, 1, 2},          {"AB", "BA", false, 5, 2},
      {"ABCD", "BADC", true, 2, 2},        {"ABCD", "BADC", false, 2, 3},      {"MAIN", "MAIN", true, 0, 0},
      {"", "ABC", true, 3, 3},             {"ABC", "", true, 2, 3},            {"", "", true, 0, 0},
      {"OAK", "OAKRIDGE", true, 4, 5},     {"OAK", "OAKRIDGE", true, 5, 5},    {"OAK", "OAKRIDGE", true, 9, 5},
      {"XXXXXX", "YYYYYY", true, 2, 3},    {"STREET", "STRET", true, -1, 1},   {"MAPLE RIDGE", "RIDGE MAPLE", true, -1, 8},
  };
  CEditDistance calc(0);
  for (const Case& c : cases) {
    const EditDistanceResult r = calc.ComputeWithin(c.a, c.b, c.swaps, c.limit);
    EXPECT_EQ(r.distance, c.expected) << c.a << "/" << c.b << " within " << c.limit;
    EXPECT_EQ(r.firstLength, static_cast<int>(std::string(c.a).size()));
    EXPECT_EQ(r.secondLength, static_cast<int>(std::string(c.b).size()));
  }
  EXPECT_EQ(calc.GetAllocatedCells(), 0u);  // short texts need no matrix
}

TEST(WordSimilarityTest, LetterCountsBoundTheDistance) {
  struct Case {
    const char* a;
    const char* b;
    int bound;
  };
  const Case cases[] = {
      {"", "", 0},         {"ABC", "", 3},          {"", "AAB", 3},        {"AB", "BA", 0},
      {"AAB", "ABB", 1},   {"MAIN", "MAINE", 1},    {"OAK", "OKRA", 1},    {"ELM", "MAPLE", 2},
      {"AAAA", "B", 4},    {"ABAB", "BABA", 0},     {"XYZ", "ZZZZ", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CEditDistance::LetterCountBound(c.a, c.b), c.bound) << c.a << "/" << c.b;
    EXPECT_EQ(CEditDistance::LetterCountBound(c.b, c.a), c.bound) << c.b << "/" << c.a;
  }
}

TEST(WordSimilarityTest, SlotCountsBoundTheDistance) {
  struct Case {
    const char* a;
    const char* b;
    int bound;
  };
  const Case cases[] = {
      {"", "", 0},           {"ABC", "", 3},        {"AB", "BA", 0},           {"MAIN", "MAINE", 1},
      {"ELM", "MAPLE", 2},   {"XYZ", "ZZZZ", 3},    {"MC DONALD", "MCDONALD", 1},
      // Every byte other than a capital shares one slot.
      {"A1", "A2", 0},       {"a", "b", 0},         {"A B", "A-B", 0},         {"AB1", "AB", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CLetterCounts::Bound(CLetterCounts(c.a), CLetterCounts(c.b)), c.bound) << c.a << "/" << c.b;
    EXPECT_EQ(CLetterCounts::Bound(CLetterCounts(c.b), CLetterCounts(c.a)), c.bound) << c.b << "/" << c.a;
  }
  // Counts stop at 255: long runs of one letter never bound above their distance.
  const CLetterCounts many(std::string(260, 'A'));
  EXPECT_EQ(CLetterCounts::Bound(many, CLetterCounts(std::string(250, 'A'))), 5);
  EXPECT_EQ(CLetterCounts::Bound(many, CLetterCounts("")), 255);
  EXPECT_EQ(CLetterCounts::Bound(CLetterCounts(std::string(300, 'Q') + "AB"), many), 256);
}

// The bound over texts whose counts lie between the least and most of a set
// is the exact bound of one text, and never above the bound of any text of
// the set.
TEST(WordSimilarityTest, TheBoundWithinASetsCountsBoundsEveryTextOfTheSet) {
  struct Case {
    std::string text;
    std::vector<std::string> set;
    int bound;
  };
  const Case cases[] = {
      {"MAIN", {"MAIN"}, 0},
      {"MAIN", {"ELM"}, 3},
      {"MAIN", {"MAINE", "MAPLE", "MAIN"}, 0},
      {"ZZZ", {"MAINE", "MAPLE", "ELM"}, 3},
      // Letters every text of the set holds and the text lacks.
      {"XYZ", {"OAKS", "OAK", "OAKLAND"}, 3},
      {"OAK", {"OAKS", "OAK", "OAKLAND"}, 0},
      {"", {"AB", "BC"}, 1},
      // Counts stop at 255.
      {"QQQQ", {std::string(300, 'Q')}, 251},
  };
  for (const Case& c : cases) {
    const std::string& text = c.text;
    const std::vector<std::string>& set = c.set;
    CLetterCounts least(set.front());
    CLetterCounts most(set.front());
    for (const std::string& member : set) {
      least = CLetterCounts::Least(least, CLetterCounts(member));
      most = CLetterCounts::Most(most, CLetterCounts(member));
    }
    const int within = CLetterCounts::BoundWithin(CLetterCounts(text), least, most);
    EXPECT_EQ(within, c.bound) << text;
    for (const std::string& member : set) {
      EXPECT_LE(within, CLetterCounts::Bound(CLetterCounts(text), CLetterCounts(member))) << text << "/" << member;
    }
  }
}

// Random texts of few letters (many equal letters and swaps) against the
// full computation: exact up to the limit, limit + 1 above it.
TEST(WordSimilarityTest, ABoundedDistanceAgreesWithTheFullOne) {
  std::mt19937 random(28);
  CEditDistance full(0);
  CEditDistance bounded(0);
  const auto text = [&random](std::size_t longest, char letters) {
    std::string t(std::uniform_int_distribution<std::size_t>(0, longest)(random), 'A');
    for (char& c : t) c = static_cast<char>('A' + std::uniform_int_distribution<int>(0, letters - 1)(random));
    return t;
  };
  for (int n = 0; n < 20000; ++n) {
    const char letters = static_cast<char>(2 + n % 4);
    const std::string a = text(n % 7 == 0 ? 300 : 14, letters);
    const std::string b = n % 5 == 0 ? a.substr(0, a.size() / 2) + text(4, letters) : text(14, letters);
    const bool swaps = n % 3 != 0;
    const int limit = n % 9;
    const int exact = full.GetDistance(a, b, swaps);
    EXPECT_LE(CEditDistance::LetterCountBound(a, b), exact) << a << "/" << b;
    EXPECT_LE(CLetterCounts::Bound(CLetterCounts(a), CLetterCounts(b)), CEditDistance::LetterCountBound(a, b))
        << a << "/" << b;
    EXPECT_EQ(bounded.ComputeWithin(a, b, swaps, limit).distance, exact <= limit ? exact : limit + 1)
        << a << "/" << b << " within " << limit << (swaps ? " with swaps" : "");
  }
}

// One pattern prepared for text after text (so that rows of an earlier text
// would show), against second texts of every length from empty to past the
// band's rows: every field as the bounded distance gives it.
TEST(WordSimilarityTest, APreparedPatternMeasuresAsTheBoundedDistance) {
  std::mt19937 random(64);
  CEditDistance bounded(0);
  CEditDistancePattern pattern;
  const auto text = [&random](std::size_t longest, char letters) {
    std::string t(std::uniform_int_distribution<std::size_t>(0, longest)(random), 'A');
    for (char& c : t) c = static_cast<char>('A' + std::uniform_int_distribution<int>(0, letters - 1)(random));
    return t;
  };
  int usable = 0;
  for (int n = 0; n < 3000; ++n) {
    const char letters = static_cast<char>(2 + n % 5);
    const std::string a = n % 11 == 0 ? text(70, letters) : text(20, letters);
    pattern.Prepare(a);
    EXPECT_EQ(pattern.IsUsable(), !a.empty() && a.size() <= CEditDistancePattern::kLongest) << a;
    if (!pattern.IsUsable()) continue;
    ++usable;
    for (int k = 0; k < 6; ++k) {
      const std::string b = k == 5 ? text(n % 13 == 0 ? 300 : 24, letters) + a : text(24, letters);
      const bool swaps = (n + k) % 3 != 0;
      const int limit = (n + k) % 10;
      const EditDistanceResult expected = bounded.ComputeWithin(a, b, swaps, limit);
      const EditDistanceResult found = pattern.Within(b, swaps, limit);
      EXPECT_EQ(found, expected) << a << "/" << b << " within " << limit << (swaps ? " with swaps" : "");
    }
  }
  EXPECT_GT(usable, 2500);
  struct Case {
    const char* a;
    const char* b;
    int limit;
    int expected;
  };
  const Case cases[] = {
      {"KITTEN", "SITTING", 3, 3}, {"KITTEN", "SITTING", 2, 3}, {"AB", "BA", 1, 1}, {"ABC", "", 2, 3},
      {"ABC", "", 3, 3},           {"OAK", "OAKRIDGE", 4, 5},   {"MAIN", "MAIN", 0, 0},
  };
  for (const Case& c : cases) {
    pattern.Prepare(c.a);
    EXPECT_EQ(pattern.Within(c.b, true, c.limit).distance, c.expected) << c.a << "/" << c.b << " within " << c.limit;
  }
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
  // Candidates on either side of 64 letters, where the working copy leaves
  // the stack: every letter of the word found, then the unused ones weigh.
  EXPECT_EQ(WordSimilarityScore("MAPLE", "MAPLE" + std::string(59, 'Z')), -90);
  EXPECT_EQ(WordSimilarityScore("MAPLE", "MAPLE" + std::string(60, 'Z')), -100);
  // Z found, A at the end, the last Z one step back: (2 + 2 + 2 + 1 - 68 / 3) / 8.
  EXPECT_EQ(WordSimilarityScore("MZAZ", "M" + std::string(70, 'Z') + "A"), -187);
}

// The bound from lengths and letters: worked rows (lacking as the slot
// counts give it), then random words of few letters, where many letters
// repeat and the letter-order walk steps back, against the score itself.
TEST(WordSimilarityTest, TheLetterOrderBoundIsNeverBelowTheScore) {
  struct Case {
    const char* word;
    const char* candidate;
    int lacking;
    int bound;
  };
  const Case cases[] = {
      // MAIN lacks I and N in MAPLE: 2 letters count, 4 - 3/3 of 8 points.
      {"MAIN", "MAPLE", 2, 38},
      {"MAIN", "MAINE", 0, 100},
      {"STRET", "STREET", 0, 100},
      {"HILL", "RIDGE", 3, 0},    // first letters differ
      {"5TH", "5TH", 0, 100},     // digits score 0, yet the bound does not look at them
      {"", "A", 0, 0},
      {"A", "ABCDEFGHIJ", 0, 0},  // one letter counts, the penalty of nine outweighs it
      {"AB", "AXXXB", 0, 75},     // 4 - 3/3 of 4 points
      // A smaller lacking count only loosens the bound.
      {"MAIN", "MAPLE", 0, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WordSimilarityScoreBound(c.word, c.candidate, c.lacking), c.bound) << c.word << "/" << c.candidate;
    EXPECT_LE(WordSimilarityScore(c.word, c.candidate), c.bound) << c.word << "/" << c.candidate;
  }

  std::mt19937 random(85);
  auto randomWord = [&random] {
    std::string word(1 + random() % 9, 'A');
    for (char& c : word) c = static_cast<char>('A' + random() % 4);
    return word;
  };
  int tight = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::string word = randomWord();
    std::string candidate = randomWord();
    candidate[0] = word[0];
    int lacking = 0;
    for (char c = 'A'; c <= 'D'; ++c) {
      lacking += std::max<int>(0, static_cast<int>(std::count(word.begin(), word.end(), c) -
                                                   std::count(candidate.begin(), candidate.end(), c)));
    }
    const int score = WordSimilarityScore(word, candidate);
    const int bound = WordSimilarityScoreBound(word, candidate, lacking);
    ASSERT_LE(score, bound) << word << "/" << candidate;
    if (score == bound) ++tight;
  }
  // Often exact, so the bound rules out what it can.
  EXPECT_GT(tight, 2000);
}

TEST(WordSimilarityTest, LetterSetsCountTheLettersTheOtherLacks) {
  struct Case {
    const char* a;
    const char* b;
    int aOnly;
    int bOnly;
  };
  const Case cases[] = {
      {"", "", 0, 0},          {"ABC", "", 3, 0},    {"HILL", "HOLLOW", 1, 2},
      {"MAIN", "MAPLE", 2, 3}, {"AB1", "AB", 1, 0}, {"a", "b", 0, 0},
      {"AAAA", "B", 1, 1},     // repetitions count once
      {"ZYXWVUTSRQPONMLKJIHGFEDCBA-", "QZ", 25, 0},  // every letter and another byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CLetterSet(c.a).CountMissingFrom(CLetterSet(c.b)), c.aOnly) << c.a << "/" << c.b;
    EXPECT_EQ(CLetterSet(c.b).CountMissingFrom(CLetterSet(c.a)), c.bOnly) << c.a << "/" << c.b;
  }
  // Never above the distance: random texts of few letters.
  std::mt19937 random(26);
  CEditDistance full(0);
  for (int round = 0; round < 5000; ++round) {
    std::string a(random() % 8, 'A');
    std::string b(random() % 8, 'A');
    for (char& c : a) c = static_cast<char>('A' + random() % 5);
    for (char& c : b) c = static_cast<char>('A' + random() % 5);
    const int bound = std::max(CLetterSet(a).CountMissingFrom(CLetterSet(b)), CLetterSet(b).CountMissingFrom(CLetterSet(a)));
    ASSERT_LE(bound, full.GetDistance(a, b, true)) << a << "/" << b;
  }
}

}  // namespace
