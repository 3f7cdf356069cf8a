// NumberRangeMatcher::Match, one core, each call on a candidate attached
// afresh as the walks attach each directory record:
//
//   BM_SingleNumbers: 12 against 12, 1234 against 1235, 12-A against 12A.
//   BM_NumericRanges: 1-99 against 50, 100-199 against 150 and 250.
//   BM_LetterRanges: 12A-12F against 12C, A-F against D.
//   BM_DoubtfulInputs: 10-19 against 1 with 2 or 7, 12A-12F against A12
//   (the rotated pass), 1-9 against 07 (leading zero).
//
// Each reports calls per second; goal at least 5 million per core.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "street/ranges/number_range_matcher.h"
#include "street/ranges/street_candidate.h"
#include "testing/tarnwick_directory.h"

namespace {

constexpr double kGoal = 5e6;

std::vector<std::uint8_t> FieldOf(const std::string& text) {
  std::vector<std::uint8_t> bytes = testkit::TarnwickCountedText(text);
  bytes.resize(8, 0);
  return bytes;
}

// A reading: one entry per position, "[27]" a position of alternatives.
std::array<std::uint8_t, 41> ReadingFor(const std::string& text, std::int32_t& positions) {
  std::array<std::uint8_t, 41> bytes{};
  std::size_t at = 0;
  positions = 0;
  for (std::size_t i = 0; i < text.size(); ++i, ++positions) {
    if (text[i] != '[') {
      bytes[at++] = testkit::TarnwickCode(text[i]);
      continue;
    }
    const std::size_t close = text.find(']', i);
    for (std::size_t j = i + 1; j < close; ++j)
      bytes[at++] = static_cast<std::uint8_t>(0x80 | testkit::TarnwickCode(text[j]) | (j + 1 == close ? 0x40 : 0));
    i = close;
  }
  return bytes;
}

struct Case {
  Case(const std::string& lowText, const std::string& highText, const std::string& input)
      : low(FieldOf(lowText)), high(FieldOf(highText)), hasHigh(!highText.empty()) {
    letters = ReadingFor(input, length);
    digits = letters;
  }
  std::vector<std::uint8_t> low, high;
  bool hasHigh;
  std::array<std::uint8_t, 41> letters{}, digits{};
  std::int32_t length = 0;
};

void Run(benchmark::State& state, std::vector<Case> cases) {
  const NumberRangeMatcher matcher;
  StreetCandidate candidate;
  std::size_t next = 0;
  std::uint64_t matched = 0;
  for (auto _ : state) {
    Case& c = cases[next];
    next = next + 1 == cases.size() ? 0 : next + 1;
    candidate.Reset();
    candidate.low.Attach(c.low.data());
    candidate.high.Attach(c.hasHigh ? c.high.data() : nullptr);
    std::uint8_t slash = 0;
    matched += matcher.Match(candidate, c.length, c.letters.data(), c.digits.data(), 0, slash) ? 1 : 0;
    benchmark::DoNotOptimize(candidate);
  }
  state.counters["calls_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["goal_per_second"] = kGoal;
  state.counters["matched"] = static_cast<double>(matched) / static_cast<double>(state.iterations());
}

void BM_SingleNumbers(benchmark::State& state) {
  Run(state, {{"12", "", "12"}, {"1234", "", "1235"}, {"12-A", "", "12A"}});
}
void BM_NumericRanges(benchmark::State& state) {
  Run(state, {{"1", "99", "50"}, {"100", "199", "150"}, {"100", "199", "250"}});
}
void BM_LetterRanges(benchmark::State& state) { Run(state, {{"12A", "12F", "12C"}, {"A", "F", "D"}}); }
void BM_DoubtfulInputs(benchmark::State& state) {
  Run(state, {{"10", "19", "1[27]"}, {"12A", "12F", "A12"}, {"1", "9", "07"}});
}

}  // namespace

BENCHMARK(BM_SingleNumbers);
BENCHMARK(BM_NumericRanges);
BENCHMARK(BM_LetterRanges);
BENCHMARK(BM_DoubtfulInputs);

BENCHMARK_MAIN();
