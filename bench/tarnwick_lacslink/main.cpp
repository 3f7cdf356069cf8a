// LACSLink conversions over a written data set of 10,000 old rural-route
// addresses, the tables preloaded into memory, one core. The argument is
// the number of addresses to a ZIP+4 range: the address change expands the
// whole range of a code's ZIP+4 into its delivery points.
//
//   BM_Convert/n: Convert of an old address to its new street address;
//     goal at least 50,000 conversions per second.
//   BM_NotFound/n: Convert of a key absent from the presence table;
//     goal at least 200,000 keys per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "addons/lacslink/lookup.h"
#include "addons/lacslink/preload_data.h"
#include "database/data_files/data_file_registry.h"
#include "database/data_files/file_mapper_tables.h"
#include "database/data_files/ncoalink_file_sets.h"
#include "lacslink_sample_set.h"
#include "lookup/lookup_options.h"
#include "testing/tempdir.h"

namespace {

constexpr int kBenchAddresses = 10000;

struct BenchLacsSet {
  testkit::TempDir dir;
  tarnwicktest::LacsLinkSample sample;
  std::unique_ptr<lacs::PreloadData> preloaded;
};

// The set of that range width, written and preloaded when another one was
// in use.
BenchLacsSet& Set(int perRange) {
  static std::unique_ptr<BenchLacsSet> active;
  static int activeWidth = 0;
  if (active && activeWidth == perRange) return *active;
  active.reset();
  auto made = std::make_unique<BenchLacsSet>();
  made->sample = tarnwicktest::MakeLacsLinkSample(kBenchAddresses, testkit::AddonDigest::kSha1, perRange);
  tarnwicktest::WriteLacsLinkSample(made->sample, made->dir.path());
  lookupOptions.Set(Option::kLacsReverseNine, 1);
  // As the LACSLink start in memory does: every table, the reverse-nine
  // file too, is then a memory image.
  ncla::ForceMemoryImages();
  ncla::ClearDataFileRegistry();
  ncla::ClearFileImages();
  SetLacsLinkFolder(made->dir.path() + "/");
  ncla::UseLacsLinkFileNames();
  lacs::Lookup::ResetState();
  made->preloaded = std::make_unique<lacs::PreloadData>(lacs::PreloadData::kInMemory);
  if (!made->preloaded->CheckTables()) std::fprintf(stderr, "the written set is incomplete\n");
  made->preloaded->PreloadHints();
  { const lacs::Lookup header(false, true); }
  active = std::move(made);
  activeWidth = perRange;
  return *active;
}

template <bool Converting>
void Run(benchmark::State& state) {
  BenchLacsSet& set = Set(static_cast<int>(state.range(0)));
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

BENCHMARK(BM_Convert)->Arg(20)->Arg(100);
BENCHMARK(BM_NotFound)->Arg(20);

}  // namespace

BENCHMARK_MAIN();
