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

#include "app/dp_key.h"
#include "app/engine_frame.h"
#include "app/engine_state.h"
#include "app/inquiry_frame.h"
#include "platform/ascii.h"
#include "testing/dpv_tables.h"
#include "testing/sample_ams.h"
#include "testing/sample_bench.h"
#include "testing/sha256.h"
#include "testing/tempdir.h"
#include "z4/z4.h"

namespace {

struct InquiryBenchData {
  testkit::TempDir dir;
  testkit::AmsSettings settings;
  std::vector<testkit::SampleInquiry> inquiries;
  std::string dpv_folder;
  std::int64_t records = 0;
};

InquiryBenchData& BenchData() {
  static InquiryBenchData data;
  return data;
}

testkit::Sha256Digest BenchPointDigest(const std::string& zip4, const std::string& primary) {
  zemmitt::dp_key* key = zemmitt::dp_key_create();
  zemmitt::dp_key_set_zip4(key, zip4.c_str());
  zemmitt::dp_key_set_primary(key, primary.c_str());
  zemmitt::dp_key_build(key);
  const std::uint64_t value = zemmitt::dp_key_value(key);
  zemmitt::dp_key_destroy(key);
  return testkit::KeyDigest(value);
}

// The delivery points of the answered inquiries: ZIP+4 and the leading
// number of line 1.
void WriteBenchDpv(InquiryBenchData& data) {
  testkit::DpvDataSet set;
  set.date = "20240110";
  set.length = std::size_t{1} << 16;
  for (const char* name : {"dphe.hsa", "dphe.hsc", "dphe.hsd", "dphe.hs1", "dphe.hs2", "dphe.hs3", "dphe.hs4",
                           "dphe.hsx", "dphe.hsy"}) {
    set.bitTables[name];
  }
  for (const testkit::SampleInquiry& q : data.inquiries) {
    if (q.answerZip == 0) continue;
    char zip4[10];
    std::snprintf(zip4, sizeof zip4, "%05u%04d", q.answerZip, q.answerAddon);
    const std::string primary = q.line1.substr(0, q.line1.find(' '));
    if (!platform::ascii::IsDigitWord(primary)) continue;
    const testkit::Sha256Digest d = BenchPointDigest(zip4, primary);
    set.bitTables["dphe.hsa"].push_back(d);
    set.bitTables["dphe.hs1"].push_back(d);
  }
  data.dpv_folder = data.dir.MakeDir("dpv");
  testkit::WriteDpvDataSet(data.dpv_folder, set);
}

void WriteBenchSample() {
  InquiryBenchData& data = BenchData();
  const testkit::AmsSample sample = testkit::WriteAmsSample(data.dir, "data", testkit::SampleBenchDescription());
  data.settings = sample.settings;
  data.inquiries = sample.inquiries;
  data.records = sample.address.records;
  WriteBenchDpv(data);
}

// The open block of the written data set, its paths held by data.
Z4OPEN_PARM BenchOpenBlock(bool dpv) {
  Z4OPEN_PARM parm{};
  for (const auto& [name, folder] : BenchData().settings) {
    const char* text = folder.c_str();
    if (name == "ADDRESS1") parm.config.address1 = text;
    if (name == "ADDRINDEX") parm.config.addrindex = text;
    if (name == "CITYSTATE") parm.config.citystate = text;
    if (name == "CROSSREF") parm.config.crossref = text;
  }
  parm.config.dpvpath = BenchData().dpv_folder.c_str();
  parm.ewsflag = parm.elotflag = parm.llkflag = parm.stelnkflag = parm.abrstflag = 'N';
  parm.dpvflag = dpv ? 'Y' : 'N';
  parm.rsvd2[0] = parm.rsvd2[1] = 'N';
  return parm;
}

bool BenchOpen(bool dpv) {
  const std::lock_guard<std::mutex> hold(zemmitt::engine_api_lock());
  zemmitt::frame_remove();
  Z4OPEN_PARM parm = BenchOpenBlock(dpv);
  return zemmitt::frame_opencfg(&parm) == 0;
}

void BenchSetField(char* field, std::size_t size, const std::string& text) {
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

int BenchExpectedCode(testkit::SampleClass c) {
  switch (c) {
    case testkit::SampleClass::kExact: return 31;
    case testkit::SampleClass::kDefault: return 32;
    case testkit::SampleClass::kMultiple: return 22;
    case testkit::SampleClass::kNotFound: return 21;
  }
  return -1;
}

struct BenchTally {
  std::int64_t nread = 0;
  std::int64_t answered = 0;
};

// One inquiry as z4adrinq runs it, under the library's lock.
void BenchAsk(ZIP4_PARM* parm, const testkit::SampleInquiry& q, BenchTally& tally) {
  std::memset(parm, 0, sizeof *parm);
  BenchSetField(parm->iadl1, sizeof parm->iadl1, q.line1);
  BenchSetField(parm->iadl2, sizeof parm->iadl2, q.line2);
  BenchSetField(parm->ictyi, sizeof parm->ictyi, q.city);
  BenchSetField(parm->istai, sizeof parm->istai, q.state);
  BenchSetField(parm->izipc, sizeof parm->izipc, q.zip);
  BenchSetField(parm->iprurb, sizeof parm->iprurb, q.urbanization);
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
      benchmark::Counter(static_cast<double>(BenchData().records), benchmark::Counter::kAvgThreads);
  state.SetItemsProcessed(count);
}

void BM_WriteSample(benchmark::State& state) {
  for (auto _ : state) WriteBenchSample();
  state.counters["records"] = benchmark::Counter(static_cast<double>(BenchData().records));
  state.counters["inquiries"] = benchmark::Counter(static_cast<double>(BenchData().inquiries.size()));
}
BENCHMARK(BM_WriteSample)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Inquiry(benchmark::State& state) {
  if (!BenchOpen(state.range(0) != 0)) {
    state.SkipWithError("the written data set does not open");
    return;
  }
  const auto& inquiries = BenchData().inquiries;
  auto parm = std::make_unique<ZIP4_PARM>();
  BenchTally tally;
  std::size_t i = 0;
  for (auto _ : state) BenchAsk(parm.get(), inquiries[i++ % inquiries.size()], tally);
  BenchReport(state, tally, state.iterations());
}
BENCHMARK(BM_Inquiry)->ArgName("dpv")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_InquiryThreads(benchmark::State& state) {
  if (state.thread_index() == 0 && !BenchOpen(false)) state.SkipWithError("the written data set does not open");
  const auto& inquiries = BenchData().inquiries;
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
    const auto& inquiries = BenchData().inquiries;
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
