// LACSLink conversions over a written data set of 10,000 old rural-route
// addresses, the tables preloaded into memory, one core.
//
//   BM_Convert: Convert of an old address to its new street address;
//     goal at least 50,000 conversions per second.
//   BM_NotFound: Convert of a key absent from the presence table;
//     goal at least 200,000 keys per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "addons/lacslink/lookup.h"
#include "addons/lacslink/preload_data.h"
#include "engine/data_file_registry.h"
#include "engine/lookup_options.h"
#include "engine/ncoalink_file_sets.h"
#include "lacslink_sample_set.h"
#include "testing/tempdir.h"

namespace {

constexpr int kBenchAddresses = 10000;
constexpr int kReverseNineOption = 68;

struct BenchLacsSet {
  testkit::TempDir dir;
  tarnwicktest::LacsLinkSample sample;
  std::unique_ptr<lacs::PreloadData> preloaded;
};

BenchLacsSet& Set() {
  static BenchLacsSet* set = [] {
    auto* made = new BenchLacsSet;
    made->sample = tarnwicktest::MakeLacsLinkSample(kBenchAddresses);
    tarnwicktest::WriteLacsLinkSample(made->sample, made->dir.path());
    lookupOptions.Set(kReverseNineOption, 1);
    SetLacsLinkFolder(made->dir.path() + "/");
    ncla::UseLacsLinkFileNames();
    lacs::Lookup::ResetState();
    made->preloaded = std::make_unique<lacs::PreloadData>(lacs::PreloadData::kInMemory);
    if (!made->preloaded->CheckTables()) std::fprintf(stderr, "the written set is incomplete\n");
    made->preloaded->PreloadHints();
    { const lacs::Lookup header(false, true); }
    return made;
  }();
  return *set;
}

template <bool Converting>
void Run(benchmark::State& state) {
  BenchLacsSet& set = Set();
  const auto& addresses = Converting ? set.sample.converting : set.sample.absent;
  std::size_t next = 0;
  std::int64_t wrong = 0;
  for (auto _ : state) {
    const auto& a = addresses[next];
    next = (next + 1) % addresses.size();
    lacs::Lookup lookup(false, true);
    const bool converted = lookup.Convert(a.line, "", "", "", a.zip, nullptr);
    if (converted != Converting) ++wrong;
    benchmark::DoNotOptimize(lookup.GetOutput());
  }
  state.counters["per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["wrong"] = static_cast<double>(wrong);
  state.counters["goal"] = Converting ? 50000 : 200000;
}

void BM_Convert(benchmark::State& state) { Run<true>(state); }
void BM_NotFound(benchmark::State& state) { Run<false>(state); }

BENCHMARK(BM_Convert);
BENCHMARK(BM_NotFound);

}  // namespace

BENCHMARK_MAIN();
