// The word-list comparator: word spaces missing from the entry or the key,
// transpositions, the unreadable key character, the skip counters set by
// the hint, digit runs and the word-space flags.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "addons/dirsearch/comparators.h"
#include "directory_search_fixture.h"

namespace {

using dirsearch_test::Comparison;
using dse::DirectorySearchComparitor;
using dse::DirectorySearchComparitorList;
using dse::DirectorySearchComparitorOptimized;
using WordList = Comparison<DirectorySearchComparitorList>;

TEST(WordListComparatorTest, AKeySpaceMissingFromTheEntryCostsOne) {
  WordList run("MAIN ST", "MAINST", 777, 0, true);
  EXPECT_EQ(run.state.score, 35);
  EXPECT_EQ(run.state.idealScore, 36);
  EXPECT_EQ(run.state.spaceShifted, 1);
  EXPECT_EQ(run.state.edits, 1);
}

TEST(WordListComparatorTest, AnExtraEntrySpaceCostsOne) {
  WordList run("MAINST", "MAIN ST", 777, 0, true);
  EXPECT_EQ(run.state.score, 35);
  EXPECT_EQ(run.state.spaceShifted, 1);
  EXPECT_EQ(run.state.edits, 1);
}

TEST(WordListComparatorTest, WithoutWordRulesSpacesAreSubstituted) {
  WordList missing("MAIN ST", "MAINST", 0, 0, false);
  EXPECT_EQ(missing.state.spaceShifted, 0);
  EXPECT_LT(missing.state.score, 35);
}

TEST(WordListComparatorTest, TransposedLettersScoreAsMatches) {
  WordList on("MAIN", "MIAN", 0, 0, true);
  EXPECT_EQ(on.state.score, 24);
  EXPECT_EQ(on.state.transpositions, 1);
  EXPECT_EQ(on.state.edits, 0);
  WordList off("MAIN", "MIAN", 0, 0, false);
  EXPECT_EQ(off.state.score, 0);
  EXPECT_EQ(off.state.transpositions, 0);
  WordList digits("21", "12", 0, 0, true);
  EXPECT_EQ(digits.state.score, 0);
  EXPECT_EQ(digits.state.transpositions, 0);
}

TEST(WordListComparatorTest, TheHintSetsWhichSkipsAreAllowed) {
  struct Case {
    const char* key;
    const char* entry;
    std::int32_t hint;
    std::int32_t score;
  } cases[] = {
      {"MAIN", "MXAXIN", -2, 8},  // two entry skips
      {"MAIN", "MXAXIN", -1, -15},  // only one
      {"MAXIXN", "MAIN", 2, 8},   // two key skips
      {"MAXIXN", "MAIN", 1, 4},   // only one, the key left over
      {"MAXIN", "MAIN", 0, 0},    // none: two substitutions
      {"MAXIN", "MAIN", 777, 16}, // no hint: skips as they come
  };
  for (const auto& c : cases) {
    WordList run(c.key, c.entry, c.hint, 0, false);
    EXPECT_EQ(run.state.score, c.score) << c.key << " / " << c.entry << " hint " << c.hint;
  }
}

TEST(WordListComparatorTest, NoKeyIsSkippedInsideARunOfDigits) {
  WordList list("12534", "1234", 2, 0, true);
  EXPECT_EQ(list.state.score, 0);
  EXPECT_EQ(list.state.digitSubstitutions, 1);
  Comparison<DirectorySearchComparitorOptimized> optimized("12534", "1234", 2, 0);
  EXPECT_EQ(optimized.state.score, 16);
}

TEST(WordListComparatorTest, AWrongKeyCharacterBeforeAnUnreadableOneIsPassedOver) {
  // X where the entry has A, then "?" and I: the entry's A stands for both.
  WordList run("MX?N", "MAN", 1, 0, false);
  EXPECT_EQ(run.state.score, 6 + (6 - 8));
  EXPECT_EQ(run.state.idealScore, 12);
  EXPECT_EQ(run.state.edits, 1);
  EXPECT_EQ(run.state.keyIndex, 4);
}

TEST(WordListComparatorTest, AnEntrySpaceAtALetterIsLostAsASpaceNotAsALetter) {
  // MAI match (18), the space lost at N (-7, nothing ideal), then ST (12).
  WordList run("MAINST", "MAI ST", 0, 0, false);
  EXPECT_EQ(run.state.score, 18 - 7 + 12);
  EXPECT_EQ(run.state.idealScore, 30);
  EXPECT_EQ(run.state.entrySpaceSubstitutions, 1);
  EXPECT_EQ(run.state.substitutions, 0);
}

TEST(WordListComparatorTest, AReplacedKeySpaceIsFlaggedForThatComparisonOnly) {
  WordList run("AB CD", "ABXCD", 0, 0, true);
  EXPECT_EQ(run.state.keySpaceReplaced, 1);
  EXPECT_EQ(run.state.score, 12 - 7 + 12);
  run.entry = testkit::TarnwickCodes("AB CD");
  run.Run(0, 0);
  EXPECT_EQ(run.state.keySpaceReplaced, 0);
  EXPECT_EQ(run.state.score, 30);
}

// Generated keys and names over a few codes, so that matches, word spaces,
// digits, the unreadable key code and the name's any-code meet in every
// order; keys mostly of single codes, some with alternatives between them.
std::string GeneratedKey(std::mt19937& rng) {
  static constexpr char kSingles[] = "ABCDEFAB 12?";
  const std::size_t positions = 1 + rng() % 11;
  std::string key;
  for (std::size_t i = 0; i < positions; ++i) {
    if (rng() % 9 == 0) {
      key += rng() % 2 == 0 ? "[AE]" : "[BCD]";
    } else {
      key += kSingles[rng() % (sizeof kSingles - 1)];
    }
  }
  return key;
}

std::string GeneratedName(std::mt19937& rng, const std::string& key) {
  static constexpr char kCodes[] = "ABCDEFGHAB 12<";
  // Mostly the key's characters with a few changed, dropped or added.
  std::string name;
  for (const char c : key) {
    if (c == '[' || c == ']') continue;
    const std::uint32_t r = rng() % 10;
    if (r < 6) name += c == '?' ? 'A' : c;
    if (r == 6) name += kCodes[rng() % (sizeof kCodes - 1)];
    if (r == 7) name += std::string(1, kCodes[rng() % (sizeof kCodes - 1)]) + (c == '?' ? 'B' : c);
    if (r == 8 && (rng() & 1) != 0) name += kCodes[rng() % (sizeof kCodes - 1)];
  }
  if (name.empty() || name.size() > 40) name = "A";
  return name;
}

// Folds every outcome of a comparison the search reads afterwards into one
// value.
struct OutcomeDigest {
  std::uint64_t value = 14695981039346656037ull;
  std::int32_t scored = 0;
  std::int32_t ended = 0;
  void Add(std::int64_t x) {
    for (int i = 0; i < 8; ++i) {
      value ^= static_cast<std::uint64_t>(x >> (8 * i)) & 0xFF;
      value *= 1099511628211ull;
    }
  }
  template <typename Comparator>
  void Add(const Comparison<Comparator>& run) {
    const DirectorySearchMatchState& s = run.state;
    for (const std::int32_t x : {s.score, s.idealScore, s.keyIndex, s.edits, s.keySpaceReplaced, s.substitutions,
                                 s.transpositions, s.digitSubstitutions, s.entrySpaceSubstitutions, s.spaceShifted,
                                 s.entrySkips, s.keySkips, run.comparator.positionValue})
      Add(x);
    Add(s.text - run.entry.data());
    Add(s.span - s.firstSpan);
    Add(run.result ? 1 : 0);
    scored += s.score > 0 ? 1 : 0;
    ended += run.result ? 1 : 0;
  }
};

template <typename Comparator>
OutcomeDigest DigestOfGeneratedComparisons(bool wordRules) {
  static constexpr std::int32_t kHints[] = {-2, -1, 0, 1, 2, 777};
  std::mt19937 rng(131);
  OutcomeDigest digest;
  for (int i = 0; i < 20000; ++i) {
    const std::string key = GeneratedKey(rng);
    const std::string name = GeneratedName(rng, key);
    const std::int32_t hint = kHints[rng() % 6];
    const std::int32_t skips = rng() % 3 == 0 ? 2 : 0;
    const Comparison<Comparator> run(key, name, hint, skips, wordRules);
    digest.Add(run);
  }
  return digest;
}

// Outcomes recorded from the comparators as they stood before their walks
// were made shorter: a walk that takes any comparison another way than
// before changes the digest.
TEST(WordListComparatorTest, GeneratedComparisonsEndAsRecorded) {
  struct Expected {
    const char* comparator;
    OutcomeDigest (*digest)();
    std::uint64_t value;
    std::int32_t scored;
    std::int32_t ended;
  } const cases[] = {
      {"word list with rules", [] { return DigestOfGeneratedComparisons<DirectorySearchComparitorList>(true); },
       5244772102564545127ull, 8187, 11589},
      {"word list", [] { return DigestOfGeneratedComparisons<DirectorySearchComparitorList>(false); },
       10730022415735390957ull, 7595, 12070},
      {"optimized", [] { return DigestOfGeneratedComparisons<DirectorySearchComparitorOptimized>(false); },
       15363859110006024827ull, 7166, 12709},
      {"plain", [] { return DigestOfGeneratedComparisons<DirectorySearchComparitor>(false); },
       4400136663848047547ull, 6345, 6345},
  };
  for (const Expected& c : cases) {
    const OutcomeDigest digest = c.digest();
    EXPECT_EQ(digest.value, c.value) << c.comparator;
    EXPECT_EQ(digest.scored, c.scored) << c.comparator;
    EXPECT_EQ(digest.ended, c.ended) << c.comparator;
  }
}

}  // namespace
