// tarnwick's whole lookup (LookupTheAddress on one engine) over the z4
// benchmark data set (testing/sample_bench.h: seed 40, more than 100,000
// ZIP+4 records, 200 inquiries of each kind) rendered as a directory tree
// with its DPV, SuiteLink and LACSLink sets, opened with every street data
// file in memory. Goal: 20,000 lookups per second per core.
//
//   BM_Lookup/dpv:0|1     every inquiry in turn, DPV off or on for the call
//   BM_StatisticsHeld     the two statistics reports of a lookup, each made
//                         under its subject's lock
//   BM_BlockCacheHeld     one acquisition and release of a block cache's
//                         lock, as a PO Box or route lookup makes it
// Counters: lookups/s, "answered" the share of lookups that got the class
// their answer names (answers.txt), and for the held-lock cases the time per
// lookup.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "database/open/block_caches.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "opened_sample_directory.h"
#include "sample_lookup_answers.h"
#include "testing/sample_bench.h"
#include "testing/sample_tarnwick.h"
#include "testing/tempdir.h"

namespace {

constexpr double kGoalPerSecond = 20000;

struct LookupBenchData {
  LookupBenchData() : sample(testkit::WriteTarnwickSample(dir, "data", testkit::SampleBenchDescription())) {}
  testkit::TempDir dir;
  testkit::TarnwickSample sample;
  std::unique_ptr<tarnwicktest::OpenedSampleDirectory> directory;
  std::unique_ptr<vqm::AddressLookupInterface> engine;
};

LookupBenchData& BenchData() {
  static LookupBenchData data;
  return data;
}

// The directory open with its modules and the one engine, made once.
vqm::AddressLookupInterface& BenchEngine() {
  LookupBenchData& data = BenchData();
  if (!data.engine) {
    data.directory = std::make_unique<tarnwicktest::OpenedSampleDirectory>(data.sample, true, true);
    data.engine = std::make_unique<vqm::AddressLookupInterface>(0, 0);
  }
  return *data.engine;
}

std::unique_ptr<vqm::LookupData> BenchLookupData(const testkit::SampleInquiry& q) {
  auto data = std::make_unique<vqm::LookupData>();
  for (std::string text : tarnwicktest::SampleInquiryLines(q)) {
    data->lines.AddLine(text.data(), static_cast<int>(text.size()));
  }
  return data;
}

void BM_Lookup(benchmark::State& state) {
  vqm::AddressLookupInterface& engine = BenchEngine();
  const std::vector<testkit::SampleInquiry>& inquiries = BenchData().sample.inquiries;
  if (!BenchData().directory->IsOpen() || inquiries.empty()) {
    state.SkipWithError("the sample directory did not open");
    return;
  }
  engine.lookupContext.dpvThisCall = static_cast<std::uint8_t>(state.range(0));
  std::size_t next = 0;
  std::int64_t answered = 0;
  std::int32_t sequence = 0;
  for (auto _ : state) {
    const testkit::SampleInquiry& q = inquiries[next];
    auto data = BenchLookupData(q);
    engine.LookupTheAddress(data.get(), 0, ++sequence, 0, nullptr, 0);
    if (tarnwicktest::HasExpectedClass(q, data->result)) ++answered;
    benchmark::DoNotOptimize(data->result.assignedCodes.zip4);
    next = (next + 1) % inquiries.size();
  }
  engine.lookupContext.dpvThisCall = 1;
  state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["goal/s"] = kGoalPerSecond;
  state.counters["answered"] =
      state.iterations() == 0 ? 0 : static_cast<double>(answered) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Lookup)->ArgName("dpv")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The statistics of one finished lookup: both reports take their
// subject's lock for the count.
void BM_StatisticsHeld(benchmark::State& state) {
  vqm::AddressLookupInterface& engine = BenchEngine();
  const std::vector<testkit::SampleInquiry>& inquiries = BenchData().sample.inquiries;
  if (inquiries.empty()) return;
  auto data = BenchLookupData(inquiries.front());
  engine.LookupTheAddress(data.get(), 0, 1, 0, nullptr, 0);
  for (auto _ : state) {
    data->ReportSortStatistics();
    benchmark::DoNotOptimize(data->ReportLookupStatistics());
  }
  state.SetLabel("held per lookup: the time of one iteration");
}
BENCHMARK(BM_StatisticsHeld)->Unit(benchmark::kNanosecond);

// A block cache's lock taken and given back; a PO Box or route lookup
// takes it once per block it reads through the cache.
void BM_BlockCacheHeld(benchmark::State& state) {
  BenchEngine();
  TimedProcessMutex* lock = blockCaches.poBoxLock.get();
  if (lock == nullptr) {
    state.SkipWithError("the block caches have no lock");
    return;
  }
  for (auto _ : state) {
    lock->Acquire();
    lock->Release();
  }
  std::size_t boxKinds = 0;
  for (const testkit::SampleInquiry& q : BenchData().sample.inquiries) {
    if (q.kind == "pobox" || q.kind == "rural-route" || q.kind == "highway-contract") ++boxKinds;
  }
  state.counters["boxShare"] =
      static_cast<double>(boxKinds) / static_cast<double>(std::max<std::size_t>(1, BenchData().sample.inquiries.size()));
  state.SetLabel("held per lookup: the time of one iteration times boxShare");
}
BENCHMARK(BM_BlockCacheHeld)->Unit(benchmark::kNanosecond);

}  // namespace

// The engine and the open directory are let go before the written sample
// is removed.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  LookupBenchData& data = BenchData();
  data.engine.reset();
  data.directory.reset();
  return 0;
}
