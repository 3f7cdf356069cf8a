// CNcoaLinkReverse9Table::Lookup on a written rv9.esd of 1,000,000 records:
// three records for each of 333,334 keys (even keys from 1000 on), asked in
// a scattered order, one key in ten absent (an odd key), with the file's
// pages warm. Run on one thread and on every core the process may use.
//
//   lookups_per_core  lookups per second per thread (wall clock); the goal is
//                     at least 1,000,000, the same on N threads as on one
//   entries           records returned per lookup (2.7 expected)

#include <benchmark/benchmark.h>
#include <sched.h>

#include <deque>
#include <stdexcept>
#include <string>

#include "ncoalinkserver/NcoaLinkReverse9Table.h"
#include "testing/ncoalink_files.h"
#include "testing/tempdir.h"

namespace {

constexpr std::uint32_t kRecords = 1000000;
constexpr std::uint32_t kPerKey = 3;
constexpr std::uint32_t kFirstKey = 1000;
constexpr std::uint32_t kKeyStep = 2;
constexpr std::uint32_t kKeys = (kRecords + kPerKey - 1) / kPerKey;

struct Reverse9File {
  Reverse9File() {
    const std::string path = dir.Join("rv9.esd");
    testkit::WriteReverse9File(path, testkit::Reverse9SpreadGenerator({kRecords, kPerKey, kFirstKey, kKeyStep}));
    if (table.Open(path).IsError()) throw std::runtime_error("rv9.esd did not open");
    // Warm every page.
    std::deque<NcoaLink::CNcoaLinkReverse9Entry> entries;
    for (std::uint32_t k = 0; k < kKeys; ++k) table.Lookup(kFirstKey + k * kKeyStep, entries);
    if (entries.size() != kRecords) throw std::runtime_error("rv9.esd does not hold the written records");
  }
  testkit::TempDir dir;
  NcoaLink::CNcoaLinkReverse9Table table;
};

const Reverse9File& File() {
  static const Reverse9File file;
  return file;
}

// The n-th key asked: scattered over the file, every tenth one absent.
std::uint32_t AskedKey(std::uint64_t n) {
  const auto k = static_cast<std::uint32_t>((n * 2654435761u) % kKeys);
  return kFirstKey + k * kKeyStep + (n % 10 == 9 ? 1 : 0);
}

void BM_Reverse9Lookup(benchmark::State& state) {
  const Reverse9File& file = File();
  std::uint64_t n = static_cast<std::uint64_t>(state.thread_index()) * 7919;
  std::uint64_t entries = 0;
  std::deque<NcoaLink::CNcoaLinkReverse9Entry> out;
  for (auto _ : state) {
    out.clear();
    file.table.Lookup(AskedKey(n++), out);
    entries += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["lookups_per_core"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kAvgThreads);
  state.counters["entries"] = benchmark::Counter(static_cast<double>(entries) / static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kAvgThreads);
}

int UsableCores() {
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

}  // namespace

BENCHMARK(BM_Reverse9Lookup)->Threads(1)->Threads(UsableCores())->UseRealTime();

BENCHMARK_MAIN();
