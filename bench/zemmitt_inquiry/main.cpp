// Zemmitt's address inquiry (what z4adrinq runs under the library's lock)
// over a generated sample data set of more than 100,000 ZIP+4 records in a
// temporary folder: the seeded generator's data and inquiry file (seed 40),
// every kind of inquiry in turn. The DPV tables hold the delivery points of
// the answered inquiries. Goal: 20,000 inquiries per second per core.
//
//   BM_WriteSample            the generator writing the data set
//   BM_Inquiry/dpv:0|1        one thread
//   BM_InquiryThreads/dpv:0   N threads on one engine: the library's lock
//                             serialises them (the figure is about one
//                             thread's, less the lock's cost)
//   BM_InquiryProcesses/N     N processes, one engine each: inquiries per
//                             second of all of them together (per core: the
//                             figure over N)
// Counters: nread, the records the scan read per inquiry; answered, the
// share of inquiries that got their expected class.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "exports/engine_frame.h"
#include "exports/inquiry_frame.h"
#include "lookup/engine_state.h"
#include "testing/tempdir.h"
#include "z4/z4.h"
#include "zemmitt_bench_set.h"

namespace {

using zemmittbench::BenchExpectedCode;

struct InquiryBenchData {
  testkit::TempDir dir;
  zemmittbench::ZemmittBenchSet set;
};

InquiryBenchData& BenchData() {
  static InquiryBenchData data;
  return data;
}

void WriteBenchSample() {
  InquiryBenchData& data = BenchData();
  data.set = zemmittbench::WriteZemmittBenchSet(data.dir);
}

bool BenchOpen(bool dpv) {
  const std::lock_guard<std::mutex> hold(zemmitt::engine_api_lock());
  zemmitt::frame_remove();
  Z4OPEN_PARM parm = zemmittbench::ZemmittBenchOpenBlock(BenchData().set, dpv);
  return zemmitt::frame_opencfg(&parm) == 0;
}

struct BenchTally {
  std::int64_t nread = 0;
  std::int64_t answered = 0;
};

// One inquiry as z4adrinq runs it, under the library's lock.
void BenchAsk(ZIP4_PARM* parm, const testkit::SampleInquiry& q, BenchTally& tally) {
  zemmittbench::FillBenchInquiry(parm, q);
  const std::lock_guard<std::mutex> hold(zemmitt::engine_api_lock());
  zemmitt::frame_address_inquiry(parm);
  tally.nread += zemmitt::engine_state().request.nread;
  tally.answered += parm->retcc == BenchExpectedCode(q.answer);
}

void BenchReport(benchmark::State& state, const BenchTally& tally, std::int64_t count) {
  const double n = static_cast<double>(count > 0 ? count : 1);
  state.counters["nread"] = benchmark::Counter(static_cast<double>(tally.nread) / n, benchmark::Counter::kAvgThreads);
  state.counters["answered"] =
      benchmark::Counter(static_cast<double>(tally.answered) / n, benchmark::Counter::kAvgThreads);
  state.counters["records"] =
      benchmark::Counter(static_cast<double>(BenchData().set.records), benchmark::Counter::kAvgThreads);
  state.SetItemsProcessed(count);
}

void BM_WriteSample(benchmark::State& state) {
  for (auto _ : state) WriteBenchSample();
  state.counters["records"] = benchmark::Counter(static_cast<double>(BenchData().set.records));
  state.counters["inquiries"] = benchmark::Counter(static_cast<double>(BenchData().set.inquiries.size()));
}
BENCHMARK(BM_WriteSample)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Inquiry(benchmark::State& state) {
  if (!BenchOpen(state.range(0) != 0)) {
    state.SkipWithError("the written data set does not open");
    return;
  }
  const auto& inquiries = BenchData().set.inquiries;
  auto parm = std::make_unique<ZIP4_PARM>();
  BenchTally tally;
  std::size_t i = 0;
  for (auto _ : state) BenchAsk(parm.get(), inquiries[i++ % inquiries.size()], tally);
  BenchReport(state, tally, state.iterations());
}
BENCHMARK(BM_Inquiry)->ArgName("dpv")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_InquiryThreads(benchmark::State& state) {
  if (state.thread_index() == 0 && !BenchOpen(false)) state.SkipWithError("the written data set does not open");
  const auto& inquiries = BenchData().set.inquiries;
  auto parm = std::make_unique<ZIP4_PARM>();
  BenchTally tally;
  std::size_t i = static_cast<std::size_t>(state.thread_index()) * 7919;
  for (auto _ : state) BenchAsk(parm.get(), inquiries[i++ % inquiries.size()], tally);
  BenchReport(state, tally, state.iterations());
}
BENCHMARK(BM_InquiryThreads)->Threads(2)->Threads(4)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Child process: its own engine, count inquiries for the given time.
[[noreturn]] void BenchChild(int index, std::chrono::milliseconds duration, int result_fd) {
  std::int64_t count = 0;
  if (BenchOpen(false)) {
    const auto& inquiries = BenchData().set.inquiries;
    auto parm = std::make_unique<ZIP4_PARM>();
    BenchTally tally;
    std::size_t i = static_cast<std::size_t>(index) * 7919;
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
      for (int k = 0; k < 64; ++k) BenchAsk(parm.get(), inquiries[i++ % inquiries.size()], tally);
      count += 64;
    }
  }
  const ssize_t written = ::write(result_fd, &count, sizeof count);
  _exit(written == sizeof count ? 0 : 1);
}

void BM_InquiryProcesses(benchmark::State& state) {
  const int processes = static_cast<int>(state.range(0));
  const auto duration = std::chrono::milliseconds(2000);
  std::int64_t total = 0;
  for (auto _ : state) {
    int fds[2];
    if (::pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    for (int p = 0; p < processes; ++p) {
      if (::fork() == 0) BenchChild(p, duration, fds[1]);
    }
    ::close(fds[1]);
    std::int64_t count = 0;
    while (::read(fds[0], &count, sizeof count) == sizeof count) total += count;
    ::close(fds[0]);
    while (::wait(nullptr) > 0) {
    }
    state.SetIterationTime(static_cast<double>(duration.count()) / 1000.0);
  }
  state.counters["per_process"] =
      benchmark::Counter(static_cast<double>(total) / processes, benchmark::Counter::kIsRate);
  state.SetItemsProcessed(total);
}
BENCHMARK(BM_InquiryProcesses)->Arg(1)->Arg(2)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
