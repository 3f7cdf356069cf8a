// IMoravex::GetReverse9List through libMoravex.so (opened with dlopen as a
// host opens it) on a written data set of 1,000,000 decoded records, three
// per key, every field present, one asked key in ten absent; and the time
// of the first LoadDataTables of the process and of a second object's.
//
//   lookups_per_core  lookups per second per thread (wall clock); the goal is
//                     at least 200,000
//   records           records returned per lookup (2.7 expected)
//   first_load_ms     the process's first LoadDataTables; goal below 250
//   second_load_ms    a second object's LoadDataTables; goal below 1

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sched.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "moravex/IMoravex.h"
#include "testing/ncoalink_files.h"
#include "testing/tempdir.h"

namespace {

// Builds one large data set on disk, loads the engine from its shared library and measures keyed
// lookups and table loading. The first call of Set does all the preparation in the MoravexSet
// constructor: it writes the records, opens the library, creates two objects and times their
// loads. Both benchmarks then share that one instance, so the load figures are already fixed when
// either loop starts. The lookup threads all call the same IMoravex object, each with its own
// result list. AskedSetKey relies on the key layout that SetRecord writes, so the two must change
// together.
constexpr std::uint32_t kSetRecords = 1000000;
constexpr std::uint32_t kSetPerKey = 3;
constexpr std::uint32_t kSetFirstKey = 100000000;
constexpr std::uint32_t kSetKeyStep = 2;
// Rounds up so that a partly filled last key counts: (1000000 + 2) / 3 = 333334, and key index
// 333333 holds a single record.
constexpr std::uint32_t kSetKeys = (kSetRecords + kSetPerKey - 1) / kSetPerKey;

// Texts from small vocabularies, as in real data most texts repeat.
testkit::NcoaDetailRecord SetRecord(std::uint32_t ordinal) {
  static const char* const kStreets[] = {"MAIN", "OAK", "PINE", "MARTIN LUTHER KING JR", "ELM", "1ST", "BROADWAY"};
  static const char* const kSuffixes[] = {"ST", "AVE", "BLVD", "RD", "WAY"};
  static const char* const kUnits[] = {"APT", "STE", "UNIT", ""};
  static const char* const kDirections[] = {"", "N ", "SE", "W "};
  testkit::NcoaDetailRecord r;
  const std::uint32_t k = ordinal / kSetPerKey;
  r.key = kSetFirstKey + k * kSetKeyStep;
  r.recordType = "SHFR"[ordinal % 4];
  r.preDirectional = kDirections[k % 4];
  r.postDirectional = kDirections[(k / 4) % 4];
  r.primaryLow = std::to_string(100 + (k % 997) * 2);
  r.primaryHigh = std::to_string(198 + (k % 997) * 2);
  r.primaryOddEven = "BEO"[k % 3];
  r.unitDesignator = kUnits[ordinal % 4];
  r.secondaryLow = std::to_string(ordinal % 50);
  r.secondaryHigh = std::to_string(ordinal % 50 + 10);
  r.secondaryOddEven = 'B';
  r.streetName = std::string(kStreets[k % 7]) + (k % 11 == 0 ? "" : " " + std::to_string(k % 3001));
  r.suffix = kSuffixes[k % 5];
  r.carrierRoute = "C" + std::to_string(100 + k % 899);
  r.lastLineNumber = "L" + std::to_string(10000 + k % 20000);
  r.addonLow = static_cast<std::uint16_t>(k % 10000);
  r.addonHigh = static_cast<std::uint16_t>(k % 10000);
  return r;
}

struct MoravexSet {
  MoravexSet() {
    testkit::NcoaDataSet set;
    // The position sits behind a shared pointer so that copies of the lambda continue one sequence
    // instead of each starting again at record 0.
    auto next = std::make_shared<std::uint32_t>(0);
    set.records = [next](testkit::NcoaDetailRecord& out) {
      if (*next >= kSetRecords) return false;
      out = SetRecord((*next)++);
      return true;
    };
    for (int n = 0; n < 20000; n += 2) {
      const std::string lln = "L" + std::to_string(10000 + n);
      set.cityStateLines.push_back({lln, "WA", "CITY " + std::to_string(n)});
    }
    set.zipCities = {{"10000", "NY", "NEW YORK"}, {"10001", "NY", "NEW YORK"}};
    set.urbanizations = {{"100000000", "URB UNO"}};
    testkit::WriteNcoaDataSet(dir.path(), set);

    // RTLD_NOW resolves the library's functions here, so no lazy binding falls into the timed
    // calls.
    library = ::dlopen(OSTREL_LIB_MORAVEX, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) throw std::runtime_error(::dlerror());
    createSettings = reinterpret_cast<ITolvaneSettings* (*)()>(::dlsym(library, "CreateTolvaneSettings"));
    createMoravex = reinterpret_cast<IMoravex* (*)(ITolvaneSettings*)>(::dlsym(library, "CreateMoravex"));
    moravex = Create();
    firstLoadMs = TimedLoadMs(*moravex);
    // The first object stays loaded while the second one loads, so the second figure is that of a
    // load beside a live object.
    auto second = Create();
    secondLoadMs = TimedLoadMs(*second);
  }

  // The settings object is destroyed when this returns, before LoadDataTables is called on the new
  // object.
  std::unique_ptr<IMoravex> Create() {
    std::unique_ptr<ITolvaneSettings> settings(createSettings());
    settings->SetStringProperty(7294, dir.path().c_str());
    settings->SetStringProperty(7323, dir.path().c_str());
    settings->SetBoolProperty(7322, true);
    std::unique_ptr<IMoravex> created(createMoravex(settings.get()));
    if (!created) throw std::runtime_error("CreateMoravex failed");
    return created;
  }

  static double TimedLoadMs(IMoravex& object) {
    const auto start = std::chrono::steady_clock::now();
    if (object.LoadDataTables() != 0) throw std::runtime_error("LoadDataTables failed");
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  // Declared before moravex and therefore destroyed after it, so the folder outlasts the object
  // that was pointed at it.
  testkit::TempDir dir;
  void* library = nullptr;
  ITolvaneSettings* (*createSettings)() = nullptr;
  IMoravex* (*createMoravex)(ITolvaneSettings*) = nullptr;
  std::unique_ptr<IMoravex> moravex;
  double firstLoadMs = 0;
  double secondLoadMs = 0;
};

MoravexSet& Set() {
  // The objects go and the folder is removed at exit; the library stays
  // loaded.
  static MoravexSet set;
  return set;
}

// Multiplying by a constant that shares no factor with kSetKeys visits every key index once in
// 333334 consecutive values of n. For n = 1 the index is 97119 and the key 100194238. For n = 9
// the index is 207403, and the added 1 gives the odd key 100414807, which no record has because
// written keys are even.
std::string AskedSetKey(std::uint64_t n) {
  const auto k = static_cast<std::uint32_t>((n * 2654435761u) % kSetKeys);
  return std::to_string(kSetFirstKey + k * kSetKeyStep + (n % 10 == 9 ? 1 : 0));
}

void BM_MoravexReverse9List(benchmark::State& state) {
  IMoravex& moravex = *Set().moravex;
  // Threads start 7919 steps apart so that they don't ask for the same keys in lockstep.
  std::uint64_t n = static_cast<std::uint64_t>(state.thread_index()) * 7919;
  std::uint64_t records = 0;
  std::unique_ptr<IKvReverse9List> list;
  for (auto _ : state) {
    // Making the key text is inside the timed loop and counts towards the lookup's cost.
    const std::string key = AskedSetKey(n++);
    if (moravex.GetReverse9List(key.c_str(), list) != 0) state.SkipWithError("lookup failed");
    records += list->GetCount();
  }
  state.counters["lookups_per_core"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kAvgThreads);
  state.counters["records"] = benchmark::Counter(static_cast<double>(records) / static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kAvgThreads);
}

void BM_MoravexLoadDataTables(benchmark::State& state) {
  const MoravexSet& set = Set();
  // The loop only satisfies the benchmark library; its own time means nothing, which is why one
  // iteration is registered.
  for (auto _ : state) benchmark::DoNotOptimize(set.firstLoadMs);
  state.counters["first_load_ms"] = set.firstLoadMs;
  state.counters["second_load_ms"] = set.secondLoadMs;
}

// Counts the cores in the process's affinity mask, not those of the machine, and falls back to one
// if the mask can't be read.
int MoravexUsableCores() {
  cpu_set_t cpus;
  return sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
}

}  // namespace

BENCHMARK(BM_MoravexLoadDataTables)->Iterations(1);
BENCHMARK(BM_MoravexReverse9List)->Threads(1)->Threads(MoravexUsableCores())->UseRealTime();
