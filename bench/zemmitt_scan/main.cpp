// Zemmitt's record scan on a ZIP+4 address file of 1,000,000 records written
// by the AMS writer (10,000 streets of 100 single-number records), on one
// core. Goal: 30,000 scans per second.
//
//   BM_Scan   one scan of a standardized exact street address (the parse
//             is copied in before each scan, since the winning pattern may
//             rewrite it); reports scans per second and the records read
//             per scan (nread)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/address_file.h"
#include "data/keys.h"
#include "lookup/engine_records.h"
#include "rules/standardize.h"
#include "scan/record_scan.h"
#include "support/config.h"
#include "support/strutil.h"
#include "testing/ams_address.h"
#include "testing/tempdir.h"

namespace {

// Writes an address file of generated streets, opens it and times record scans for addresses known
// to be in it. The streets are sorted by name key and handed to the writer one record at a time,
// then 4,096 queries are standardized from the same streets and numbers. All of this happens once,
// before timing starts, and is kept in a static object whose ready flag tells the benchmark
// whether the file opened. File, queries and match context have to agree on finance number, ZIP
// Code and city key.
constexpr int kScanBenchStreets = 10000;
constexpr int kScanBenchPerStreet = 100;
constexpr int kScanBenchQueries = 4096;
// The same number appears as the text "171234" where the queries and the match context are filled;
// change all three together.
constexpr std::uint32_t kScanBenchFinance = 171234;

const char* const kScanBenchSyllables[] = {"BA", "KE", "LI", "MO", "RU", "SA", "TE", "VI", "DO", "NU",
                                           "PA", "GE", "FI", "HO", "JU", "WA", "ZE", "CI", "LO", "MU"};

struct ScanBenchStreet {
  std::string name;
  std::uint8_t key[4];
};

struct ScanBenchData {
  testkit::TempDir dir;
  std::vector<ScanBenchStreet> streets;
  std::vector<zemmitt::PARSED_ADDR> queries;
  bool ready = false;
};

// Writes i as four base-20 digits, lowest first, with a syllable for each: 3 gives MOBABABA. Names
// are distinct for i below 160,000, and the largest value used is 9999 * 7 + 3 = 69996.
std::string ScanBenchName(int i) {
  std::string name;
  for (int k = 0; k < 4; ++k) {
    name += kScanBenchSyllables[i % 20];
    i /= 20;
  }
  return name;
}

void WriteScanBenchFile(ScanBenchData& data) {
  for (int i = 0; i < kScanBenchStreets; ++i) {
    ScanBenchStreet s{ScanBenchName(i * 7 + 3), {}};
    zemmitt::name_key(s.name.c_str(), s.key);
    data.streets.push_back(s);
  }
  // Sorting by key brings streets with equal keys together, which the grouping below depends on.
  // The name breaks ties, so the order is the same on each run.
  std::sort(data.streets.begin(), data.streets.end(), [](const ScanBenchStreet& a, const ScanBenchStreet& b) {
    const int order = std::memcmp(a.key, b.key, 4);
    return order != 0 ? order < 0 : a.name < b.name;
  });
  testkit::AmsAddressFileSpec spec;
  spec.partFolders = {data.dir.path() + "/data"};
  spec.indexFolder = data.dir.path() + "/data";
  // Streets whose name keys collide share their number keys: their records
  // go number by number, and the toggle byte of every record but the last
  // of a number tells the scan that the range goes on.
  std::size_t group = 0;
  // The current group is the streets from group up to, but not including, groupEnd; member counts
  // within it and j counts the house numbers.
  std::size_t groupEnd = 0;
  std::size_t member = 0;
  int j = 0;
  auto sameKey = [&data](std::size_t a, std::size_t b) {
    return std::memcmp(data.streets[a].key, data.streets[b].key, 4) == 0;
  };
  // Each call fills one record and returns true, or returns false once the streets are used up. A
  // group of streets A and B yields 100 A, 100 B, 102 A, 102 B and so on to 298 B.
  testkit::WriteAmsAddressFile(spec, [&](testkit::AmsAddressRecord& r) {
    if (group == data.streets.size()) return false;
    // Holds on the first call and whenever the last group is finished, as group has then caught up
    // with groupEnd.
    if (groupEnd <= group) {
      groupEnd = group + 1;
      while (groupEnd < data.streets.size() && sameKey(group, groupEnd)) ++groupEnd;
    }
    const ScanBenchStreet& s = data.streets[group + member];
    r = testkit::AmsAddressRecord{};
    r.finance = kScanBenchFinance;
    std::copy(s.key, s.key + 4, r.streetKey.begin());
    r.zip = "62701";
    r.primaryLow = std::to_string(100 + 2 * j);
    r.primaryHigh = r.primaryLow;
    r.streetName = s.name;
    r.suffix2 = "ST";
    r.addonHigh = static_cast<std::uint16_t>(1000 + j);
    r.carrierRoute = "C001";
    r.county = "167";
    r.lastLine = "C00001";
    r.groupToggle = group + member + 1 < groupEnd;
    if (++member == groupEnd - group) {
      member = 0;
      if (++j == kScanBenchPerStreet) {
        j = 0;
        group = groupEnd;
      }
    }
    return true;
  });
  // The open in Data() is given no paths, so both settings must be in place before it.
  zemmitt::config_set("ADDRESS1", -1, spec.partFolders[0].c_str(), -1);
  zemmitt::config_set("ADDRINDEX", -1, spec.indexFolder.c_str(), -1);
}

ScanBenchData& Data() {
  static ScanBenchData data;
  if (data.ready) return data;
  std::filesystem::create_directories(data.dir.path() + "/data");
  WriteScanBenchFile(data);
  if (zemmitt::address_file_op('O', nullptr, nullptr) != 0) return data;
  for (int q = 0; q < kScanBenchQueries; ++q) {
    // The product wraps at 32 bits, which is well defined for unsigned values: q = 1 picks street
    // 5761, q = 2 street 4226.
    const ScanBenchStreet& s = data.streets[static_cast<std::size_t>(q * 2654435761u % kScanBenchStreets)];
    zemmitt::PARSED_ADDR p{};
    p.mode = '3';
    p.addon = -1;
    // The numbers 100 to 298 are those written for every street, so each query has its record in
    // the file.
    const std::string line = std::to_string(100 + 2 * (q % kScanBenchPerStreet)) + " " + s.name + " ST";
    zemmitt::bounded_copy(p.adl1, line.c_str(), sizeof p.adl1);
    zemmitt::standardize_address(&p);
    // Mode '3' covers the delivery lines alone, so the ZIP Code and finance number are filled in
    // by hand.
    zemmitt::bounded_copy(p.zip, "62701", sizeof p.zip);
    // Six digits go into three bytes, two to a byte.
    zemmitt::pack_bcd(p.finance, 3, "171234", 6);
    data.queries.push_back(p);
  }
  // Set last, so a failed open leaves it false.
  data.ready = true;
  return data;
}

void BM_Scan(benchmark::State& state) {
  ScanBenchData& data = Data();
  if (!data.ready) {
    state.SkipWithError("the address file did not open");
    return;
  }
  auto parsed = std::make_unique<zemmitt::PARSED_ADDR>();
  auto match = std::make_unique<zemmitt::MATCH_CTX>();
  auto slots = std::make_unique<zemmitt::CANDIDATE_REC[]>(zemmitt::CANDIDATE_SLOTS);
  auto stack = std::make_unique<zemmitt::STACK_ENTRY[]>(zemmitt::RESPONSE_STACK_SIZE);
  zemmitt::MATCH_CTX& k = *match;
  // The context only borrows these arrays; the owning pointers above have to outlive the loop.
  k.slots = slots.get();
  k.stack = stack.get();
  zemmitt::pack_bcd(k.finlist[0], 3, "171234", 6);
  k.nfinance = 1;
  zemmitt::bounded_copy(k.zip, "62701", sizeof k.zip);
  zemmitt::bounded_copy(k.ziplist[0], "62701", sizeof k.ziplist[0]);
  k.zipcount = 1;
  // Same value as lastLine in the written records.
  zemmitt::bounded_copy(k.citykey, "C00001", sizeof k.citykey);
  k.zipscope = 'Y';
  std::size_t q = 0;
  std::int64_t read = 0;
  std::int64_t exact = 0;
  for (auto _ : state) {
    *parsed = data.queries[q];
    // Only the parse is renewed for each scan. The match context is set up once, so the loop
    // relies on its inputs surviving a scan.
    q = (q + 1) % data.queries.size();
    zemmitt::scan_address_records(parsed.get(), match.get());
    read += k.nread;
    exact += k.retcc == zemmitt::RESULT_EXACT ? 1 : 0;
  }
  state.SetItemsProcessed(state.iterations());
  // The counter flag divides by the iterations, so the plain sums go in. An exact figure below 1
  // means that some scans ended with another result.
  state.counters["nread"] = benchmark::Counter(static_cast<double>(read), benchmark::Counter::kAvgIterations);
  state.counters["exact"] = benchmark::Counter(static_cast<double>(exact), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Scan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
