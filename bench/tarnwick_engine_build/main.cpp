// The lookup engine, one core:
//
//   BM_Construction: building one engine (its database facade, input table,
//   buffers, the 1,264-candidate pool and the workspaces); the destruction
//   is not timed. Goal: under 20 ms.
//   BM_Destruction: destroying one engine, for comparison.
//   BM_BufferClears: AFBUF::Clear and BFBUF::Clear of a used engine, as
//   every lookup starts. Goal: under 20 microseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "lookup/zip5.h"

namespace {

constexpr double kConstructionGoalMs = 20.0;
constexpr double kClearGoalUs = 20.0;

void BM_Construction(benchmark::State& state) {
  for (auto _ : state) {
    auto engine = std::make_unique<ZIP5>();
    benchmark::DoNotOptimize(engine.get());
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["ms_per_engine"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["goal_ms"] = kConstructionGoalMs;
}

void BM_Destruction(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<ZIP5>();
    state.ResumeTiming();
    engine.reset();
  }
  state.counters["ms_per_engine"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BufferClears(benchmark::State& state) {
  ZIP5 engine;
  AFBUF& afbuf = engine.Afbuf();
  BFBUF& bfbuf = engine.Bfbuf();
  for (auto _ : state) {
    afbuf.zip = 12345;
    bfbuf.best[0] = 2;
    afbuf.Clear();
    bfbuf.Clear();
    benchmark::DoNotOptimize(afbuf.zip);
    benchmark::DoNotOptimize(bfbuf.best);
  }
  state.counters["us_per_clear"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["goal_us"] = kClearGoalUs;
}

}  // namespace

BENCHMARK(BM_Construction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Destruction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BufferClears)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
