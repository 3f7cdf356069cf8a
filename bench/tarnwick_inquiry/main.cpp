// tarnwick's address inquiry as a host makes it (z4adrinq of libtarnwick.so,
// opened with dlopen) over the data set of Zemmitt's inquiry benchmark
// (testing/sample_bench.h: seed 40, more than 100,000 ZIP+4 records, 200
// inquiries of each kind) written as tarnwick's directory tree with its DPV
// tables, asked the inquiry file of that benchmark. The same run times
// libZemmitt.so's z4adrinq (dlopen) on the AMS rendering of the set, so
// that the two figures come from one machine and one moment.
//
//   BM_WriteSample             both renderings written
//   BM_Inquiry/dpv:0|1         one thread, DPV off and on: per_second,
//                              zemmitt_per_second and speed_vs_zemmitt
//                              (goal: 1 or more on one core; run it under
//                              taskset -c 0)
//   BM_InquiryThreads/threads:N  N threads on a pool of eight interfaces,
//                              DPV off: per_second, vs_one_thread (against
//                              BM_Inquiry/dpv:0) and vs_one_thread_real
//                              (against threads:1 of this benchmark, both
//                              over real time; goal at 2: 1.8, at 8: 7),
//                              cpu_us_per_inquiry (each thread's CPU time
//                              an inquiry, averaged over the threads) and
//                              cpu_vs_one_thread (that against threads:1;
//                              1 when the threads cost each other nothing)
//   BM_StreetsPerZip           one thread, DPV off, on data sets of one
//                              seed with 1, 4 and 16 times the streets per
//                              ZIP Code (each written by both renderers),
//                              the sets asked in turns: for each set Nx,
//                              per_second_Nx, zemmitt_per_second_Nx,
//                              speed_vs_zemmitt_Nx and (4x, 16x)
//                              time_vs_1x_Nx, the time per inquiry against
//                              the 1x set's (goal: 1.5 or less at 16)
//   BM_RecordSet100k           one thread, DPV off, on the set of the
//                              command-line sample tools' seed 3, 100,000
//                              records and 3,000 inquiries, written by both
//                              renderers: per_second, zemmitt_per_second
//                              and speed_vs_zemmitt (goal: 1 or more)
//   BM_Open                    z4opencfg with DPV on, eight interfaces
//   BM_InterfaceMemory         resident bytes one more lookup interface
//                              takes: eight interfaces against one, each
//                              having answered inquiries
// The one-thread figures are inquiries per CPU second of the asking thread
// (the machine may be shared), the two libraries asked in turns of a
// quarter of a second each (12 turns each on the bench set, 8 on each
// streets set, the sets in turns as well), so that other work on the
// machine sways every figure alike; the threads' figures are per second of
// real time. Counter answered: the share of inquiries that got their
// expected class.
#include "tarnwick/tarnwick.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sample_inquiry_block.h"
#include "testing/environment.h"
#include "testing/sample_bench.h"
#include "testing/sample_tarnwick.h"
#include "testing/tempdir.h"
#include "z4_library.h"
#include "zemmitt_bench_set.h"

namespace {

constexpr char kPoolInterfaces = '8';

using Clock = std::chrono::steady_clock;

// The CPU seconds this thread has used: the one-thread figures are taken
// over them, so that another process on the core does not count against
// either library.
double ThreadSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct InquiryBenchData {
  testkit::TempDir zemmittDir;
  testkit::TempDir tarnwickDir;
  zemmittbench::ZemmittBenchSet zemmittSet;
  testkit::TarnwickSample tarnwickSample;
  std::unique_ptr<tarnwicktest::SampleOpenPaths> tarnwickPaths;
  std::unique_ptr<Z4Library> tarnwick;
  std::unique_ptr<Z4Library> zemmitt;
  std::string tarnwickOpenAs;  // how the library is open now, "" closed
  double oneThreadPerSecond = 0;
  // BM_InquiryThreads/threads:1: inquiries per second of real time.
  double oneThreadRealPerSecond = 0;
  // BM_InquiryThreads/threads:1: CPU seconds an inquiry took.
  double oneThreadCpuPerInquiry = 0;
};

InquiryBenchData& BenchData() {
  static InquiryBenchData data;
  return data;
}

const std::vector<testkit::SampleInquiry>& Inquiries() { return BenchData().zemmittSet.inquiries; }

void WriteBenchSets() {
  InquiryBenchData& data = BenchData();
  data.zemmittSet = zemmittbench::WriteZemmittBenchSet(data.zemmittDir);
  data.tarnwickSample = testkit::WriteTarnwickSample(data.tarnwickDir, "data", testkit::SampleBenchDescription());
  data.tarnwickPaths = std::make_unique<tarnwicktest::SampleOpenPaths>(data.tarnwickSample.folders);
}

// The sets, written first when no run wrote them yet (a filter may leave
// out BM_WriteSample).
InquiryBenchData& WrittenBenchData() {
  if (!BenchData().tarnwickPaths) WriteBenchSets();
  return BenchData();
}

// Either library (re)opened over its rendering; false when it refuses.
// tarnwick stays open between the runs that open it the same way.
bool OpenTarnwick(bool dpv, char interfaces, bool again = false) {
  InquiryBenchData& data = WrittenBenchData();
  if (!data.tarnwick) data.tarnwick = std::make_unique<Z4Library>(OSTREL_LIB_TARNWICK);
  const std::string openAs = std::string(dpv ? "dpv " : "") + interfaces;
  if (!again && data.tarnwickOpenAs == openAs) return true;
  data.tarnwick->close();
  data.tarnwickOpenAs.clear();
  Z4OPEN_PARM parm = tarnwicktest::SampleOpenBlock(*data.tarnwickPaths, dpv, interfaces);
  if (data.tarnwick->open(&parm) != 0) return false;
  data.tarnwickOpenAs = openAs;
  return true;
}

bool OpenZemmitt(bool dpv) {
  InquiryBenchData& data = WrittenBenchData();
  if (!data.zemmitt) data.zemmitt = std::make_unique<Z4Library>(OSTREL_LIB_ZEMMITT);
  data.zemmitt->close();
  Z4OPEN_PARM parm = zemmittbench::ZemmittBenchOpenBlock(data.zemmittSet, dpv);
  return data.zemmitt->open(&parm) == 0;
}

struct BenchTally {
  std::int64_t asked = 0;
  std::int64_t answered = 0;
};

// Inquiry i (of the endless round) through an export, its input lines
// alone (with DPV open, each library asks what it asks by default); the
// block's affinity slot is kept.
void BenchAsk(int (*inquire)(ZIP4_PARM*), ZIP4_PARM* parm, std::size_t i, BenchTally& tally) {
  const testkit::SampleInquiry& q = Inquiries()[i % Inquiries().size()];
  const std::int32_t slot = tarnwicktest::AffinitySlotOf(*parm);
  zemmittbench::FillBenchInquiry(parm, q);
  tarnwicktest::SetAffinitySlot(*parm, slot);
  inquire(parm);
  ++tally.asked;
  tally.answered += parm->retcc == zemmittbench::BenchExpectedCode(q.answer);
}

void TarnwickAsk(ZIP4_PARM* parm, std::size_t i, BenchTally& tally) {
  BenchAsk(BenchData().tarnwick->inquire, parm, i, tally);
}

// The two libraries are asked in turns of a fixed CPU time each on this
// thread, so that a change in what else the machine runs sways both
// figures alike.
constexpr int kTurns = 12;
constexpr double kTurnSeconds = 0.25;
// Each set: two seconds of each library.
constexpr int kSetTurns = 8;

// Asks one inquiry a call; counts what it asked and the CPU time of its
// turns.
struct TurnTaker {
  std::function<void()> ask;
  std::int64_t asked = 0;
  double seconds = 0;

  double PerSecond() const { return seconds > 0 ? static_cast<double>(asked) / seconds : 0; }
  void TakeATurn() {
    const double start = ThreadSeconds();
    double now = start;
    while (now - start < kTurnSeconds) {
      for (int k = 0; k < 16; ++k, ++asked) ask();
      now = ThreadSeconds();
    }
    seconds += now - start;
  }
};

void TakeTurns(TurnTaker& zemmitt, TurnTaker& tarnwick, int turns) {
  for (int turn = 0; turn < turns; ++turn) {
    zemmitt.TakeATurn();
    tarnwick.TakeATurn();
  }
}

void BM_WriteSample(benchmark::State& state) {
  for (auto _ : state) WriteBenchSets();
  state.counters["records"] = benchmark::Counter(static_cast<double>(BenchData().zemmittSet.records));
  state.counters["inquiries"] = benchmark::Counter(static_cast<double>(Inquiries().size()));
}
// Registered first: each set is measured in a process of its own, which
// must not inherit a library this process has opened.
void BM_StreetsPerZip(benchmark::State& state);
BENCHMARK(BM_StreetsPerZip)->Unit(benchmark::kSecond)->Iterations(1);
void BM_RecordSet100k(benchmark::State& state);
BENCHMARK(BM_RecordSet100k)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_WriteSample)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Inquiry(benchmark::State& state) {
  const bool dpv = state.range(0) != 0;
  if (!OpenZemmitt(dpv)) {
    state.SkipWithError("libZemmitt.so does not open the AMS rendering");
    return;
  }
  if (!OpenTarnwick(dpv, kPoolInterfaces)) {
    BenchData().zemmitt->close();
    state.SkipWithError("libtarnwick.so does not open its rendering");
    return;
  }
  auto tarnwickParm = std::make_unique<ZIP4_PARM>();
  auto zemmittParm = std::make_unique<ZIP4_PARM>();
  std::memset(tarnwickParm.get(), 0, sizeof *tarnwickParm);
  std::memset(zemmittParm.get(), 0, sizeof *zemmittParm);
  BenchTally tally, zemmittTally;
  TurnTaker zemmitt{[&] { BenchAsk(BenchData().zemmitt->inquire, zemmittParm.get(), static_cast<std::size_t>(zemmittTally.asked), zemmittTally); }};
  TurnTaker tarnwick{[&] { TarnwickAsk(tarnwickParm.get(), static_cast<std::size_t>(tally.asked), tally); }};
  for (auto _ : state) TakeTurns(zemmitt, tarnwick, kTurns);
  BenchData().zemmitt->close();
  if (!dpv) BenchData().oneThreadPerSecond = tarnwick.PerSecond();
  state.counters["per_second"] = tarnwick.PerSecond();
  state.counters["zemmitt_per_second"] = zemmitt.PerSecond();
  state.counters["speed_vs_zemmitt"] = tarnwick.PerSecond() / zemmitt.PerSecond();
  state.counters["answered"] = static_cast<double>(tally.answered) / static_cast<double>(tally.asked);
}
BENCHMARK(BM_Inquiry)->ArgName("dpv")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

void BM_InquiryThreads(benchmark::State& state) {
  if (state.thread_index() == 0 && !OpenTarnwick(false, kPoolInterfaces)) {
    state.SkipWithError("libtarnwick.so does not open its rendering");
  }
  auto parm = std::make_unique<ZIP4_PARM>();
  std::memset(parm.get(), 0, sizeof *parm);
  tarnwicktest::SetAffinitySlot(*parm, -1);
  BenchTally tally;
  std::size_t i = static_cast<std::size_t>(state.thread_index()) * 7919;
  const auto started = std::chrono::steady_clock::now();
  const double cpuStarted = ThreadSeconds();
  for (auto _ : state) TarnwickAsk(parm.get(), i++, tally);
  // The CPU time an inquiry took on this thread: unlike the real-time
  // rates it does not count the time other work on the machine held the
  // core, so that against one thread it shows what the threads cost each
  // other (1: nothing).
  const double cpuPerInquiry = (ThreadSeconds() - cpuStarted) / static_cast<double>(tally.asked > 0 ? tally.asked : 1);
  state.counters["cpu_us_per_inquiry"] = benchmark::Counter(cpuPerInquiry * 1e6, benchmark::Counter::kAvgThreads);
  if (state.threads() == 1) {
    BenchData().oneThreadCpuPerInquiry = cpuPerInquiry;
  } else if (const double one = BenchData().oneThreadCpuPerInquiry; one > 0) {
    state.counters["cpu_vs_one_thread"] = benchmark::Counter(cpuPerInquiry / one, benchmark::Counter::kAvgThreads);
  }
  // Summed over the threads and divided by the run's time.
  state.counters["per_second"] = benchmark::Counter(static_cast<double>(tally.asked), benchmark::Counter::kIsRate);
  const double one = BenchData().oneThreadPerSecond;
  if (one > 0) {
    state.counters["vs_one_thread"] =
        benchmark::Counter(static_cast<double>(tally.asked) / one, benchmark::Counter::kIsRate);
  }
  // Against one thread of this benchmark, timed the same way in the same
  // run, so that a machine shared with other work weighs on both figures.
  if (state.threads() == 1) {
    BenchData().oneThreadRealPerSecond =
        static_cast<double>(tally.asked) / std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  } else if (const double real = BenchData().oneThreadRealPerSecond; real > 0) {
    state.counters["vs_one_thread_real"] =
        benchmark::Counter(static_cast<double>(tally.asked) / real, benchmark::Counter::kIsRate);
  }
  state.counters["answered"] = benchmark::Counter(
      static_cast<double>(tally.answered) / static_cast<double>(tally.asked > 0 ? tally.asked : 1),
      benchmark::Counter::kAvgThreads);
  state.SetItemsProcessed(state.iterations());
}
// Each library's inquiries per second over its rendering of one data set,
// both on one thread over a fixed time, the sets written anew.
struct SetFigures {
  double tarnwick = 0;
  double zemmitt = 0;
};

// Asks the inquiries of a set in their round through one library.
TurnTaker SetTaker(int (*inquire)(ZIP4_PARM*), const std::vector<testkit::SampleInquiry>& inquiries, ZIP4_PARM* parm) {
  std::memset(parm, 0, sizeof *parm);
  TurnTaker taker;
  taker.ask = [inquire, &inquiries, parm, next = std::size_t{0}]() mutable {
    zemmittbench::FillBenchInquiry(parm, inquiries[next++ % inquiries.size()]);
    inquire(parm);
  };
  return taker;
}

// Each set is measured in a process of its own, in which the libraries are
// loaded afresh, so that the set is the first directory they open. The
// processes of the sets take their turns one after another, each turn a
// turn of each library, so that the figures of every set come from the same
// moments of the machine, as those of the two libraries do.
enum class Refused : char { kNone = 0, kZemmitt = 2, kTarnwick = 3, kOther = 1 };
constexpr char kTakeTurn = 't';
constexpr char kTurnTaken = 'd';
constexpr char kReport = 'q';
constexpr std::array<int, 3> kStreetFactors{1, 4, 16};
// The command-line sample tools' set of 100,000 records.
constexpr std::uint64_t kRecordSetSeed = 3;
constexpr std::uint64_t kRecordSetRecords = 100000;
constexpr std::uint64_t kRecordSetInquiries = 3000;

bool WriteByte(int fd, char byte) { return ::write(fd, &byte, 1) == 1; }
bool ReadByte(int fd, char& byte) { return ::read(fd, &byte, 1) == 1; }

// In the set's process: answers the parent's commands until it asks for the
// figures. The first byte written says whether both libraries opened.
void ServeTurns(const testkit::SampleDescription& description, int commands, int replies) {
  const testkit::TempDir zemmittDir, tarnwickDir;
  const zemmittbench::ZemmittBenchSet zemmittSet = zemmittbench::WriteZemmittBenchSet(zemmittDir, description);
  const testkit::TarnwickSample sample = testkit::WriteTarnwickSample(tarnwickDir, "data", description);
  const tarnwicktest::SampleOpenPaths paths(sample.folders);
  Z4Library zemmitt(OSTREL_LIB_ZEMMITT);
  Z4OPEN_PARM zemmittOpen = zemmittbench::ZemmittBenchOpenBlock(zemmittSet, false);
  if (zemmitt.open(&zemmittOpen) != 0) {
    WriteByte(replies, static_cast<char>(Refused::kZemmitt));
    return;
  }
  Z4Library tarnwick(OSTREL_LIB_TARNWICK);
  Z4OPEN_PARM tarnwickOpen = tarnwicktest::SampleOpenBlock(paths, false, '1');
  if (tarnwick.open(&tarnwickOpen) != 0) {
    WriteByte(replies, static_cast<char>(Refused::kTarnwick));
    return;
  }
  auto zemmittParm = std::make_unique<ZIP4_PARM>();
  auto tarnwickParm = std::make_unique<ZIP4_PARM>();
  TurnTaker zemmittTaker = SetTaker(zemmitt.inquire, zemmittSet.inquiries, zemmittParm.get());
  TurnTaker tarnwickTaker = SetTaker(tarnwick.inquire, sample.inquiries, tarnwickParm.get());
  char command = 0;
  bool served = WriteByte(replies, static_cast<char>(Refused::kNone));
  while (served && ReadByte(commands, command) && command == kTakeTurn) {
    TakeTurns(zemmittTaker, tarnwickTaker, 1);
    served = WriteByte(replies, kTurnTaken);
  }
  const SetFigures figures{tarnwickTaker.PerSecond(), zemmittTaker.PerSecond()};
  if (served && command == kReport) served = ::write(replies, &figures, sizeof figures) == sizeof figures;
  tarnwick.close();
  zemmitt.close();
}

// One set's process, seen from the parent: where it reads commands and
// writes replies.
struct SetProcess {
  pid_t pid = -1;
  int commands = -1;
  int replies = -1;
};

SetProcess StartSetProcess(const testkit::SampleDescription& description) {
  int commands[2], replies[2];
  if (::pipe(commands) != 0) return {};
  if (::pipe(replies) != 0) {
    ::close(commands[0]);
    ::close(commands[1]);
    return {};
  }
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(commands[1]);
    ::close(replies[0]);
    try {
      ServeTurns(description, commands[0], replies[1]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bench_tarnwick_inquiry: %s\n", e.what());
    }
    ::_exit(0);
  }
  ::close(commands[0]);
  ::close(replies[1]);
  if (child < 0) {
    ::close(commands[1]);
    ::close(replies[0]);
    return {};
  }
  return {child, commands[1], replies[0]};
}

// Asks for the figures (when told to) and ends the process.
bool EndSetProcess(SetProcess& set, bool report, SetFigures& figures) {
  if (set.pid < 0) return false;
  bool read = false;
  if (report && WriteByte(set.commands, kReport)) read = ::read(set.replies, &figures, sizeof figures) == sizeof figures;
  ::close(set.commands);
  ::close(set.replies);
  int status = 0;
  ::waitpid(set.pid, &status, 0);
  set.pid = -1;
  return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The figures of every set described, in their order.
template <std::size_t N>
Refused MeasureSets(const std::array<testkit::SampleDescription, N>& descriptions, std::array<SetFigures, N>& figures) {
  std::array<SetProcess, N> sets;
  Refused refused = Refused::kNone;
  for (std::size_t i = 0; i < sets.size(); ++i) sets[i] = StartSetProcess(descriptions[i]);
  for (const SetProcess& set : sets) {
    char opened = static_cast<char>(Refused::kOther);
    if (set.pid < 0 || !ReadByte(set.replies, opened)) opened = static_cast<char>(Refused::kOther);
    if (refused == Refused::kNone) refused = static_cast<Refused>(opened);
  }
  for (int turn = 0; turn < kSetTurns && refused == Refused::kNone; ++turn) {
    for (SetProcess& set : sets) {
      char taken = 0;
      if (!WriteByte(set.commands, kTakeTurn) || !ReadByte(set.replies, taken) || taken != kTurnTaken) {
        refused = Refused::kOther;
        break;
      }
    }
  }
  for (std::size_t i = 0; i < sets.size(); ++i) {
    if (!EndSetProcess(sets[i], refused == Refused::kNone, figures[i]) && refused == Refused::kNone)
      refused = Refused::kOther;
  }
  return refused;
}

// Measures the sets described once; false (the run marked skipped with the
// reason) when a set was refused or could not be measured.
template <std::size_t N>
bool MeasureSetsOnce(benchmark::State& state, const std::array<testkit::SampleDescription, N>& descriptions,
                     std::array<SetFigures, N>& figures) {
  Refused refused = Refused::kNone;
  for (auto _ : state) refused = MeasureSets(descriptions, figures);
  switch (refused) {
    case Refused::kNone:
      return true;
    case Refused::kZemmitt:
      state.SkipWithError("libZemmitt.so does not open the AMS rendering of a set");
      return false;
    case Refused::kTarnwick:
      state.SkipWithError("libtarnwick.so does not open its rendering of a set");
      return false;
    case Refused::kOther:
      break;
  }
  state.SkipWithError("a set could not be written or measured");
  return false;
}

void BM_StreetsPerZip(benchmark::State& state) {
  std::array<testkit::SampleDescription, kStreetFactors.size()> descriptions;
  for (std::size_t i = 0; i < kStreetFactors.size(); ++i)
    descriptions[i] = testkit::StreetsPerZipDescription(kStreetFactors[i]);
  std::array<SetFigures, kStreetFactors.size()> figures;
  if (!MeasureSetsOnce(state, descriptions, figures)) return;
  const double oneTimesSeconds = 1 / figures[0].tarnwick;
  for (std::size_t i = 0; i < kStreetFactors.size(); ++i) {
    const std::string x = std::to_string(kStreetFactors[i]) + "x";
    state.counters["per_second_" + x] = figures[i].tarnwick;
    state.counters["zemmitt_per_second_" + x] = figures[i].zemmitt;
    state.counters["speed_vs_zemmitt_" + x] = figures[i].tarnwick / figures[i].zemmitt;
    if (i > 0) state.counters["time_vs_1x_" + x] = (1 / figures[i].tarnwick) / oneTimesSeconds;
  }
}

void BM_RecordSet100k(benchmark::State& state) {
  const std::array<testkit::SampleDescription, 1> description{
      testkit::SampleDescriptionFor(kRecordSetSeed, kRecordSetRecords, kRecordSetInquiries)};
  std::array<SetFigures, 1> figures;
  if (!MeasureSetsOnce(state, description, figures)) return;
  state.counters["per_second"] = figures[0].tarnwick;
  state.counters["zemmitt_per_second"] = figures[0].zemmitt;
  state.counters["speed_vs_zemmitt"] = figures[0].tarnwick / figures[0].zemmitt;
}

BENCHMARK(BM_InquiryThreads)
    ->Threads(1)
    ->Threads(2)
    ->Threads(4)
    ->Threads(8)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0);

void BM_Open(benchmark::State& state) {
  InquiryBenchData& data = BenchData();
  if (!OpenTarnwick(true, kPoolInterfaces)) {
    state.SkipWithError("libtarnwick.so does not open its rendering");
    return;
  }
  Z4OPEN_PARM parm = tarnwicktest::SampleOpenBlock(*data.tarnwickPaths, true, kPoolInterfaces);
  for (auto _ : state) {
    state.PauseTiming();
    data.tarnwick->close();
    state.ResumeTiming();
    if (data.tarnwick->open(&parm) != 0) {
      data.tarnwickOpenAs.clear();
      state.SkipWithError("libtarnwick.so does not open its rendering");
      return;
    }
  }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->Iterations(3);

// Resident bytes of the process.
double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0;
  double resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// Resident bytes after an open with the given interfaces, each of which
// answered every inquiry kind once (one thread per interface, each with
// its own slot).
double ResidentAfterUse(char interfaces) {
  if (!OpenTarnwick(false, interfaces, true)) return -1;
  std::vector<std::thread> threads;
  for (int t = 0; t < interfaces - '0'; ++t) {
    threads.emplace_back([t] {
      auto parm = std::make_unique<ZIP4_PARM>();
      std::memset(parm.get(), 0, sizeof *parm);
      tarnwicktest::SetAffinitySlot(*parm, t + 1);
      BenchTally tally;
      for (std::size_t i = 0; i < Inquiries().size(); i += 97) TarnwickAsk(parm.get(), i, tally);
    });
  }
  for (std::thread& thread : threads) thread.join();
  return ResidentBytes();
}

void BM_InterfaceMemory(benchmark::State& state) {
  double perInterface = 0;
  for (auto _ : state) {
    const double one = ResidentAfterUse('1');
    const double eight = ResidentAfterUse(kPoolInterfaces);
    if (one < 0 || eight < 0) {
      state.SkipWithError("libtarnwick.so does not open its rendering");
      return;
    }
    perInterface = (eight - one) / 7;
  }
  state.counters["bytes_per_interface"] = perInterface;
}
BENCHMARK(BM_InterfaceMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
