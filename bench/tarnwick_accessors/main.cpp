// The lookup library's directory accessors over a written directory of 5,000
// ZIP Codes (10 states of 50 cities of 10 ZIP Codes, each city with one
// segment), its images put in place as an open leaves them, one core:
//
//   BM_IsZipOnFile, BM_GetZipCities, BM_ResolveZipCity, BM_GetStateCityName
//   (with the city-name index, option 51), BM_FindSegmentForZip: one call
//   per ZIP Code (or city) in turn; goal at least 5 million calls/s each.
//   BM_BlockCacheHit: the current SCF's PO Box block asked again; goal at
//   least 20 million/s.
//   BM_EightThreadsSwitching: 8 threads, each with its own database object,
//   switching among 32 SCFs over 16 slots; reports loads, hits and null
//   answers per second (no goal).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "database/access/packed_code.h"
#include "database/open/ams_database.h"
#include "database/open/block_caches.h"
#include "database/open/directory_data.h"
#include "database/open/state_city_name_index.h"
#include "lookup/lookup_options.h"
#include "testing/directory_writer.h"
#include "written_images.h"

namespace {

// Ten states of 50 cities with 10 ZIP Codes each give the 5,000 numbers 10000 to 14999. The
// benchmarks wrap their counters at a literal 5000, so a change to any of these counts must be
// carried over there.
constexpr int kStates = 10;
constexpr int kCities = 50;
constexpr int kZipsPerCity = 10;
constexpr int kFirstZip = 10000;
// Twice the 16 slots made in LoadOnce, so the blocks asked for in BM_EightThreadsSwitching can't
// all be held at once.
constexpr int kScfs = 32;

// Numbers run without gaps, so a benchmark reaches each ZIP Code by counting up from kFirstZip.
// State 3, city 7, k 4 gives 10000 + (150 + 7) * 10 + 4 = 11574.
int ZipOf(int state, int city, int k) { return kFirstZip + ((state * kCities + city) * kZipsPerCity) + k; }

testkit::DirectoryDescription FiveThousandZips() {
  testkit::DirectoryDescription d;
  for (int s = 0; s < kStates; ++s) {
    testkit::DirectoryState state{"S" + std::to_string(s), {}};
    for (int c = 0; c < kCities; ++c) {
      testkit::DirectoryCity city;
      city.name = "CITY" + std::to_string(c);
      for (int k = 0; k < kZipsPerCity; ++k) city.zips.push_back(ZipOf(s, c, k));
      // Segment numbers start at 1 and run through all states to 500. A segment lists just the
      // city's first ZIP Code, which is why BM_FindSegmentForZip asks with k = 0.
      city.segments = {{static_cast<std::uint32_t>(s * kCities + c + 1), {city.zips.front()}}};
      state.cities.push_back(city);
      for (int k = 0; k < kZipsPerCity; ++k) d.zips.push_back({.zip = ZipOf(s, c, k), .cities = {{s, c, c, 0}}});
    }
    d.states.push_back(state);
  }
  // One PO Box ZIP Code per prefix, 20001, 20101 and so on to 23101. Their prefixes 200 to 231
  // stay clear of the city ZIP Codes, whose prefixes are 100 to 149.
  for (int i = 0; i < kScfs; ++i) {
    testkit::DirectoryPoBox box;
    box.body = std::vector<std::uint8_t>(400, 1);
    d.zips.push_back({.zip = (200 + i) * 100 + 1, .poBox = box});
  }
  return d;
}

void LoadOnce() {
  // The static's initializer runs once per process, so every benchmark can call this first and
  // still work when a filter runs it alone. The images and version are set in the shared
  // directoryData before the steps that take no arguments and build on it.
  static const bool loaded = [] {
    const auto files = testkit::DirectoryWriter(FiveThousandZips()).Files();
    DirectoryData& d = directoryData;
    d.outNdx = tarnwicktest::ImageOf(files.at("out/out.ndx"), tarnwicktest::ImageEnd::kExact);
    d.outChr = tarnwicktest::ImageOf(files.at("out/out.chr"), tarnwicktest::ImageEnd::kExact);
    d.outBin = tarnwicktest::ImageOf(files.at("out/out.bin"), tarnwicktest::ImageEnd::kExact);
    d.outZip = tarnwicktest::ImageOf(files.at("out/out.zip"), tarnwicktest::ImageEnd::kExact);
    d.pobNdx = tarnwicktest::ImageOf(files.at("pob/pob.ndx"), tarnwicktest::ImageEnd::kExact);
    d.pobBin = tarnwicktest::ImageOf(files.at("pob/pob.bin"), tarnwicktest::ImageEnd::kExact);
    d.formatVersion = 6;
    d.cycle = 11;
    lookupOptions.Set(Option::kCompactLists, 1);
    AmsDatabase::MapDirectorySections();
    BuildStateCityIndexAndSegmentMap();
    MakeBlockCacheSlots(16);
    MakeBlockCacheLocks();
    AmsDatabase engine(nullptr);
    AllocateBlockCaches(engine.ScfList());
    return true;
  }();
  (void)loaded;
}

// Fits only loops that make one call per iteration, since the iteration count stands for the call
// count.
void Rate(benchmark::State& state) {
  state.counters["calls_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_IsZipOnFile(benchmark::State& state) {
  LoadOnce();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(AmsDatabase::IsZipOnFile(kFirstZip + i));
    i = (i + 1) % 5000;
  }
  Rate(state);
}

void BM_GetZipCities(benchmark::State& state) {
  LoadOnce();
  RecordLocator records[10];
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(AmsDatabase::GetZipCities(kFirstZip + i, kAnyState, records, 10));
    i = (i + 1) % 5000;
  }
  Rate(state);
}

void BM_ResolveZipCity(benchmark::State& state) {
  LoadOnce();
  int i = 0;
  for (auto _ : state) {
    // Set again for each call, so none starts with a value left by the one before.
    std::int32_t slot = -1;
    benchmark::DoNotOptimize(AmsDatabase::ResolveZipCity(-1, slot, kFirstZip + i));
    i = (i + 1) % 5000;
  }
  Rate(state);
}

void BM_GetStateCityName(benchmark::State& state) {
  LoadOnce();
  std::string name;
  // Reserved outside the timed loop; the longest names, such as CITY49, have six characters.
  name.reserve(64);
  int i = 0;
  for (auto _ : state) {
    // The city goes first here, the state second: i = 123 asks for city 23 of state 2.
    benchmark::DoNotOptimize(AmsDatabase::GetStateCityName(i % kCities, i / kCities, name));
    i = (i + 1) % (kStates * kCities);
  }
  Rate(state);
}

void BM_FindSegmentForZip(benchmark::State& state) {
  LoadOnce();
  int i = 0;
  for (auto _ : state) {
    const int s = i / kCities, c = i % kCities;
    benchmark::DoNotOptimize(AmsDatabase::FindSegmentForZip(s, c, ZipOf(s, c, 0)));
    i = (i + 1) % (kStates * kCities);
  }
  Rate(state);
}

void BM_BlockCacheHit(benchmark::State& state) {
  LoadOnce();
  AmsDatabase db(nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(db.LoadPoBoxBlock(200));
  Rate(state);
  db.ReleaseCurrentBlocks();
}

void BM_EightThreadsSwitching(benchmark::State& state) {
  LoadOnce();
  std::uint64_t loads = 0, hits = 0, nulls = 0;
  for (auto _ : state) {
    // The counters carry on from round to round, so each round adds differences. They are read
    // before the threads start and after all have joined; the unsigned subtraction stays right
    // across one wraparound.
    const std::uint32_t loadsBefore = blockCaches.poBox.slots.back().loads;
    const std::uint32_t hitsBefore = blockCaches.poBox.slots.back().uses;
    std::atomic<std::uint64_t> none{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([&none, t] {
        AmsDatabase db(nullptr);
        for (int i = 0; i < 2000; ++i)
          if (db.LoadPoBoxBlock(200 + (i * 5 + t * 11) % kScfs) == nullptr) ++none;
        db.ReleaseCurrentBlocks();
      });
    }
    for (std::thread& thread : threads) thread.join();
    loads += blockCaches.poBox.slots.back().loads - loadsBefore;
    hits += blockCaches.poBox.slots.back().uses - hitsBefore;
    nulls += none.load();
  }
  state.counters["loads_per_second"] = benchmark::Counter(static_cast<double>(loads), benchmark::Counter::kIsRate);
  state.counters["hits_per_second"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kIsRate);
  state.counters["nulls_per_second"] = benchmark::Counter(static_cast<double>(nulls), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_IsZipOnFile);
BENCHMARK(BM_GetZipCities);
BENCHMARK(BM_ResolveZipCity);
BENCHMARK(BM_GetStateCityName);
BENCHMARK(BM_FindSegmentForZip);
BENCHMARK(BM_BlockCacheHit);
// The timed thread mostly waits in join, so its own CPU time would make the rates far too high;
// wall time covers the workers.
BENCHMARK(BM_EightThreadsSwitching)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
