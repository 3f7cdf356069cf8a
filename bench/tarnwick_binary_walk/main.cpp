// ProcessStreetBinary over written streets in memory, one core, the same
// street walked again and again. Each street of n records (20, 200 and
// 1,264) cycles through eight code combinations (ST, AVE, N ST, S ST,
// NE ST, ST N, AVE N, ST S); record k covers house numbers
// 100 * (k / 8 + 1) to 100 * (k / 8 + 1) + 98, so each combination holds
// one record per block of a hundred.
//
//   BM_InRange/n: ST with a number of the middle block: one record of
//   level 18 takes it (status 0).
//   BM_OutOfSpan/n: ST with a number above every block: status 123 after
//   one pass.
//   BM_Ambiguous/n: ST with any predirectional: N ST, S ST and NE ST of the
//   number's block each take it (status 124).
//
// Each reports walks per second; goal at least 100,000 per core on the
// 200-record street.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "binary_walk_streets.h"
#include "lookup/zip5.h"
#include "street/binary/process_street_binary.h"
#include "testing/directory_writer.h"

namespace {

constexpr double kGoal = 1e5;
constexpr std::uint8_t kCombinations[8][3] = {
    {tarnwicktest::kWalkSt, 0, 0},
    {tarnwicktest::kWalkAve, 0, 0},
    {tarnwicktest::kWalkSt, tarnwicktest::kWalkN, 0},
    {tarnwicktest::kWalkSt, tarnwicktest::kWalkS, 0},
    {tarnwicktest::kWalkSt, tarnwicktest::kWalkNe, 0},
    {tarnwicktest::kWalkSt, 0, tarnwicktest::kWalkN},
    {tarnwicktest::kWalkAve, 0, tarnwicktest::kWalkN},
    {tarnwicktest::kWalkSt, 0, tarnwicktest::kWalkS},
};
const std::vector<int> kSizes = {20, 200, 1264};

std::uint32_t Bcd(std::uint32_t value) {
  std::uint32_t bcd = 0;
  for (int shift = 0; value > 0; shift += 4, value /= 10) bcd |= (value % 10) << shift;
  return bcd;
}

std::vector<testkit::StreetRecord> StreetOf(int n) {
  std::vector<testkit::StreetRecord> records;
  for (int k = 0; k < n; ++k) {
    const auto* c = kCombinations[k % 8];
    const auto low = static_cast<std::uint32_t>(100 * (k / 8 + 1));
    records.push_back(tarnwicktest::WalkRecord(c[0], c[1], c[2], Bcd(low), Bcd(low + 98),
                                               static_cast<std::uint16_t>(Bcd(static_cast<std::uint32_t>(k % 10000)))));
  }
  return records;
}

class Streets {
 public:
  Streets() {
    std::vector<testkit::DirectoryStreet> streets;
    for (const int n : kSizes) streets.push_back({{{"WALK" + std::to_string(n)}}, StreetOf(n)});
    const auto files = testkit::DirectoryWriter(tarnwicktest::WalkDirectory(streets)).Files();
    tarnwicktest::PlaceAssignmentStreets(files, tarnwicktest::ImageEnd::kSpareZero);
    engine.Database().SelectZipStreetHeader(tarnwicktest::kAssignmentZip);
  }
  ZIP5 engine;
};

Streets& TheStreets() {
  static Streets streets;
  return streets;
}

// The number of the middle block of a street of n records (four digits at
// most), or one above every block.
std::uint32_t MiddleNumber(int n) { return Bcd(static_cast<std::uint32_t>(100 * ((n / 8) / 2 + 1) + 50)); }

void Walk(benchmark::State& state, std::uint32_t number, std::vector<std::int32_t> pre, std::int32_t expected) {
  Streets& streets = TheStreets();
  ZIP5& engine = streets.engine;
  const auto street = static_cast<std::int32_t>(state.range(0));
  const int n = kSizes[static_cast<std::size_t>(street)];
  std::int32_t digits = 1;
  while ((number >> (4 * digits)) != 0) ++digits;
  StreetSearchInput input = tarnwicktest::WalkInput(digits, number, {tarnwicktest::kWalkSt}, pre, {});
  tarnwicktest::PrepareWalk(engine, input, street);
  BinaryMatchWorkspace& workspace = engine.BinaryWorkspace();
  std::int32_t result = 0;
  for (auto _ : state) {
    workspace.status = 0;
    ProcessStreetBinary step(engine, input, workspace, engine.CandidatePool(), engine.Database());
    result = workspace.resultCode;
    benchmark::DoNotOptimize(result);
  }
  if (result != expected) state.SkipWithError(("unexpected status " + std::to_string(result)).c_str());
  state.counters["records"] = n;
  state.counters["walks_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["goal_per_second"] = kGoal;
}

void BM_InRange(benchmark::State& state) {
  Walk(state, MiddleNumber(kSizes[static_cast<std::size_t>(state.range(0))]), {}, 0);
}
void BM_OutOfSpan(benchmark::State& state) { Walk(state, Bcd(99950), {}, 123); }
void BM_Ambiguous(benchmark::State& state) {
  Walk(state, MiddleNumber(kSizes[static_cast<std::size_t>(state.range(0))]), {tarnwicktest::kWalkAny}, 124);
}

}  // namespace

BENCHMARK(BM_InRange)->DenseRange(0, 2);
BENCHMARK(BM_OutOfSpan)->DenseRange(0, 2);
BENCHMARK(BM_Ambiguous)->DenseRange(0, 2);

BENCHMARK_MAIN();
