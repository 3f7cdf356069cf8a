// DPV confirmations over a written data set of 20,000 delivery points in
// 2,000 ZIP+4 codes of ZIP Codes 15200-15299 and 07000-07099 (segments 15
// and 7), one core. Each query confirms a random written key or a key one
// house number away (half of them absent), with every attribute table and
// RDI asked.
//
//   BM_ConfirmWhole: QueryDeliveryPoint with attributes, whole mode;
//     goal at least 500,000 confirmations per second.
//   BM_ConfirmSplit: the same in split mode, the addresses grouped by
//     segment in runs of 1,000 (each run switches the segment once).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "addons/dpv/acquisition.h"
#include "dpv_table_set.h"
#include "lookup/zip_code_triple.h"
#include "testing/dpv_set_writer.h"
#include "testing/environment.h"
#include "testing/tempdir.h"

namespace {

constexpr int kZip4s = 2000;
constexpr int kPerZip4 = 10;
constexpr int kRun = 1000;

struct BenchAddress {
  std::string zip4;
  std::string primary;
};

// Addresses of one code stay consecutive, so code i starts at index i * kPerZip4. Even i goes to
// 152, odd i to 070, and the four-digit i keeps codes distinct: i = 203 gives 070, 01, 0203, or
// 070010203.
std::vector<BenchAddress> WrittenAddresses() {
  std::vector<BenchAddress> addresses;
  for (int i = 0; i < kZip4s; ++i) {
    char zip4[16];
    std::snprintf(zip4, sizeof zip4, "%s%02d%04d", i % 2 == 0 ? "152" : "070", (i / 2) % 100, i);
    // Only even house numbers, 100 to 118, are written, which leaves each odd neighbour absent.
    for (int n = 0; n < kPerZip4; ++n) addresses.push_back({zip4, std::to_string(100 + 2 * n)});
  }
  return addresses;
}

struct BenchSet {
  testkit::TempDir dir;
  std::vector<BenchAddress> written;
  std::vector<BenchAddress> queries;
};

// Built on the first call and shared by both benchmarks, so the written files must stay in place
// until the process ends; the set owns their directory.
BenchSet& Set() {
  static const std::unique_ptr<BenchSet> set = [] {
    auto made = std::make_unique<BenchSet>();
    made->written = WrittenAddresses();
    testkit::AddonDpvSet data;
    data.membershipBytes = 1u << 20;
    for (std::size_t i = 0; i < made->written.size(); ++i) {
      testkit::DpvPoint point;
      point.address = {made->written[i].zip4, made->written[i].primary, "", ""};
      if (i % 3 == 0) point.attributes = {"hsc", "hsv", "hsu"};
      data.points.push_back(point);
    }
    data.translations = {{152000000, 1}};
    data.segments = {0, 7, 15};
    // Takes the first address of every fifth code, 400 codes in all: i = 5 reads written[50],
    // which is 070020005.
    for (int i = 0; i < kZip4s; i += 5) data.rdi9.push_back(made->written[static_cast<std::size_t>(i) * kPerZip4].zip4);
    testkit::WriteAddonDpvSet(data, made->dir.Join("dpv"));
    // The fixed seed gives every run the same queries, keeping results comparable.
    std::mt19937 random(500000);
    for (int i = 0; i < 100000; ++i) {
      BenchAddress address = made->written[random() % made->written.size()];
      // Adding one turns a written even number into an absent odd one, 118 into 119, for about
      // half of the queries.
      if (random() % 2 == 0) address.primary = std::to_string(std::stoi(address.primary) + 1);
      made->queries.push_back(address);
    }
    return made;
  }();
  return *set;
}

// Copies nine ZIP+4 digits and the house number without a terminator, then requests every
// attribute.
DpvDetailRecord RecordOf(const BenchAddress& address) {
  DpvDetailRecord record;
  std::memcpy(record.zip4Text.data(), address.zip4.data(), 9);
  std::memcpy(record.primaryNumber.data(), address.primary.data(), address.primary.size());
  for (std::size_t request : DpvDetailRecord::kRequests) {
    record.SetRequested(request, true);
  }
  return record;
}

// The query records are built before the timed loop, so text conversion is not measured. On
// leaving, the acquisition is destroyed before the working directory and state guards, which were
// declared ahead of it.
void RunConfirmations(benchmark::State& state, bool split, const std::vector<BenchAddress>& queries) {
  BenchSet& set = Set();
  const tarnwicktest::DpvStateGuard guard;
  const testkit::ScopedWorkingDirectory cwd(set.dir.path());
  tarnwicktest::SetDpvTableOptions(split, false);
  dpv::SetDpvFolder(set.dir.Join("dpv/"));
  dpv::Acquisition acquisition;
  tarnwicktest::ReadRegisteredBlocks();
  if (!acquisition.Loaded()) {
    state.SkipWithError("the DPV set did not open");
    return;
  }
  std::vector<DpvDetailRecord> records;
  for (const BenchAddress& address : queries) records.push_back(RecordOf(address));
  std::size_t next = 0;
  std::int64_t confirmed = 0;
  for (auto _ : state) {
    // The query writes its answer into the record, so each iteration works on a fresh copy and the
    // prepared one can be reused after the wrap.
    DpvDetailRecord record = records[next];
    next = next + 1 == records.size() ? 0 : next + 1;
    acquisition.QueryDeliveryPoint(record, 1, false);
    char rdi = ' ';
    dpv::RdiLookup(ZipCodeTriple(15201, 1, 5, 0), rdi);
    confirmed += record.Confirmation() == 'Y' ? 1 : 0;
    benchmark::DoNotOptimize(record);
  }
  state.counters["confirmations_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The divisor is at least 1, so a run without iterations does not divide by zero.
  state.counters["confirmed_share"] =
      static_cast<double>(confirmed) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["goal_per_second"] = 500000;
}

void BM_ConfirmWhole(benchmark::State& state) { RunConfirmations(state, false, Set().queries); }

void BM_ConfirmSplit(benchmark::State& state) {
  // Runs of one segment, the segments alternating.
  std::vector<BenchAddress> grouped;
  const std::vector<BenchAddress>& queries = Set().queries;
  // Each window of 2,000 queries is passed over twice, first for 15, then for 07. Runs are
  // therefore about 1,000 long, not exactly, as the draw is random. The 100,000 queries make 50
  // windows and 100 runs, and wrapping from the last 07 run to the first 15 run switches the
  // segment too.
  for (std::size_t start = 0; start < queries.size(); start += 2 * kRun) {
    for (const char* prefix : {"15", "07"}) {
      for (std::size_t i = start; i < std::min(queries.size(), start + 2 * kRun); ++i) {
        if (queries[i].zip4.compare(0, 2, prefix) == 0) grouped.push_back(queries[i]);
      }
    }
  }
  RunConfirmations(state, true, grouped);
}

BENCHMARK(BM_ConfirmWhole);
BENCHMARK(BM_ConfirmSplit);

}  // namespace

BENCHMARK_MAIN();
