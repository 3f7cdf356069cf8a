// The classified bounds of text-range entries kept by their twenty codes:
// whatever the cache holds or evicts, it answers what splitting and
// classifying the bounds afresh gives, and a street walked again splits
// none of its bounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "lookup/zip5.h"
#include "street/ranges/text_range_bound_cache.h"
#include "street/ranges/text_range_bounds.h"
#include "street/ranges/text_range_stage.h"
#include "street/text_range_fixture.h"

namespace {

using tarnwicktest::TextNumberEngine;
using tarnwicktest::TextRangeEntry;

// The differences between two bounds, empty when they agree in every
// member the matchers read.
std::string BoundDifferences(const TextRangeBound& a, const TextRangeBound& b) {
  std::ostringstream out;
  if (a.segmentCount != b.segmentCount) out << " runs " << a.segmentCount << "/" << b.segmentCount;
  if (a.significantLength != b.significantLength) out << " length";
  if (a.varyingLetterIndex != b.varyingLetterIndex) out << " letter index";
  if (a.varyingDigitIndex != b.varyingDigitIndex) out << " digit index";
  if (a.hyphenFlag != b.hyphenFlag) out << " hyphen";
  for (std::size_t k = 0; k < a.runs.size(); ++k) {
    const TextBoundRun& x = a.runs[k];
    const TextBoundRun& y = b.runs[k];
    if (x.charClass != y.charClass || x.length != y.length || x.value != y.value || x.leadingZeros != y.leadingZeros)
      out << " run " << k;
  }
  return out.str();
}

std::string Differences(const ClassifiedTextBounds& a, const ClassifiedTextBounds& b) {
  std::string out = BoundDifferences(a.low, b.low) + BoundDifferences(a.high, b.high);
  if (a.pattern != b.pattern) out += " pattern";
  if (a.span != b.span) out += " span";
  return out;
}

// Bound pairs of every pattern, many more than the cache holds: numbers,
// prefixed numbers, suffixed letters, hyphen forms and letters, each with
// blank and '0' padding.
std::vector<std::vector<std::uint8_t>> ManyEntries(int count) {
  std::vector<std::vector<std::uint8_t>> entries;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(10 + i);
    const char pad = i % 2 == 0 ? ' ' : '0';
    const char letter = static_cast<char>('A' + i % 26);
    switch (i % 6) {
      case 0: entries.push_back(TextRangeEntry(n + "00", n + "98", pad)); break;
      case 1: entries.push_back(TextRangeEntry("N" + n + "00", "N" + n + "99", pad)); break;
      case 2: entries.push_back(TextRangeEntry(n + "A", n + "F", pad)); break;
      case 3: entries.push_back(TextRangeEntry(n + "-01", n + "-99", pad)); break;
      case 4: entries.push_back(TextRangeEntry(std::string(1, letter), "Z", pad)); break;
      default: entries.push_back(TextRangeEntry("1" + std::string(1, letter), n + "Z", pad)); break;
    }
  }
  return entries;
}

TEST(TextBoundCacheTest, HeldAndEvictedPairsAnswerAsComputedAfresh) {
  const std::vector<std::vector<std::uint8_t>> entries = ManyEntries(700);
  TextBoundCache cache(16);
  // Forwards, backwards and forwards again: pairs are found, evicted by
  // pairs of the same set and computed again.
  for (int round = 0; round < 3; ++round) {
    for (std::size_t j = 0; j < entries.size(); ++j) {
      const std::size_t i = round == 1 ? entries.size() - 1 - j : j;
      const std::string diff = Differences(cache.Classify(entries[i].data()), ClassifyTextBounds(entries[i].data()));
      EXPECT_EQ(diff, "") << "round " << round << " entry " << i;
    }
  }
  EXPECT_GT(cache.Computed(), entries.size());
}

// Entries that differ in one bound code only, at each of the twenty
// places and by 35 codes, each keep their own answer: in a cache of one
// set all of them meet in it.
TEST(TextBoundCacheTest, EntriesDifferingInAnyOneBoundCodeAreKeptApart) {
  const std::vector<std::uint8_t> base = TextRangeEntry("N1100", "N1199", '0');
  const std::string variants = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int k = 0; k < static_cast<int>(TextBoundCache::kBoundBytes); ++k) {
    std::vector<std::vector<std::uint8_t>> entries;
    for (const char c : variants) {
      entries.push_back(base);
      entries.back()[static_cast<std::size_t>(kTextLowBoundOffset + k)] = testkit::TarnwickCode(c);
    }
    TextBoundCache cache(1);
    for (int round = 0; round < 2; ++round) {
      for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(Differences(cache.Classify(entries[i].data()), ClassifyTextBounds(entries[i].data())), "")
            << "place " << k << " code " << variants[i] << " round " << round;
      }
    }
  }
}

// The engine's matching of a street's twenty entries, twice: the same
// answers, and no bound split the second time.
TEST(TextBoundCacheTest, AStreetMatchedAgainSplitsNoBoundAndAnswersAlike) {
  const std::vector<std::vector<std::uint8_t>> entries = ManyEntries(20);
  for (const std::string number : {"N1150", "12C", "1050", "13-15", "G"}) {
    TextNumberEngine text(number);
    ZIP5& engine = *text.engine;
    std::vector<std::vector<std::int32_t>> walks;
    std::vector<std::uint64_t> computed;
    for (int walk = 0; walk < 2; ++walk) {
      std::vector<std::int32_t> answers;
      for (const auto& entry : entries) {
        engine.TextRanges().textRangeMatch = TextRangeMatchState();
        std::int32_t pattern = 0, span = 0, choiceAdded = 0;
        const StreetSearchInput before = text.input;
        answers.push_back(engine.TextRanges().MatchTextRange(entry, pattern, span, text.input, choiceAdded, 0));
        answers.push_back(pattern);
        answers.push_back(span);
        answers.push_back(static_cast<std::int32_t>(engine.TextRanges().textRangeMatch.numericValues[0]));
        text.input = before;
      }
      walks.push_back(answers);
      computed.push_back(engine.TextRanges().textBoundCache.Computed());
    }
    EXPECT_EQ(walks[0], walks[1]) << number;
    int matched = 0;
    for (std::size_t i = 0; i < walks[0].size(); i += 4) matched += walks[0][i] != 0 ? 1 : 0;
    EXPECT_GE(matched, 1) << number;
    EXPECT_EQ(computed[0], entries.size()) << number;
    EXPECT_EQ(computed[1], computed[0]) << number;
  }
}

}  // namespace
