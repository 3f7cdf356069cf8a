// Zemmitt's DPV queries on tables of a million delivery points written by
// the AMS data writer, held in memory (option 0x08), on one core.
//
//   BM_WriteTables       the writer building the tables (keys, digests, files)
//   BM_QueryWithFootnotes  what z4Dpv and z4DpvGetFootnotes run under the
//                        library's lock: describe the delivery point, code 0,
//                        then the footnote text (goal: 250,000 queries/s);
//                        3 of 4 queries are delivery points of the tables
//   BM_PlainLookup       baseline: the engine's lookup of table 0 alone for
//                        the same points

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "addons/dpv/dpv_binding.h"
#include "addons/dpv/dpv_engine.h"
#include "addons/dpv/dpv_key.h"
#include "testing/dpv_tables.h"
#include "testing/sha256.h"
#include "testing/tempdir.h"
#include "zemmitt/zemmitt.h"

namespace {

// Writes a million computed delivery points as digests into table files, opens them in the engine
// and times two ways of asking for them. Points and queries both come from an index through the
// same arithmetic, so no list of points is kept. The temporary folder and the queries sit in one
// shared static object. The writing benchmark has to run first, because it also builds the queries
// and opens the tables that the two query benchmarks use.
constexpr int kPoints = 1000000;
constexpr int kQueries = 1 << 16;

struct BenchPoint {
  char zip[6];
  char addon[5];
  char primary[11];
};

// Point i: 100 primary numbers per ZIP+4, 100 ZIP+4 per ZIP Code.
BenchPoint PointOf(int i) {
  BenchPoint p{};
  const auto n = static_cast<unsigned>(i) % kPoints;
  // For i = 123456 the ZIP Code is 10012, the add-on 1034 and the primary number 212. Primary
  // numbers are the even values from 100 to 298, which leaves the odd ones for queries outside the
  // tables.
  std::snprintf(p.zip, sizeof p.zip, "%05u", 10000u + n / 10000u);
  std::snprintf(p.addon, sizeof p.addon, "%04u", 1000u + (n / 100u) % 100u);
  std::snprintf(p.primary, sizeof p.primary, "%u", 100u + 2u * (n % 100u));
  return p;
}

testkit::Sha256Digest BenchDigest(const BenchPoint& p) {
  zemmitt::dp_key* key = zemmitt::dp_key_create();
  const std::string zip4 = std::string(p.zip) + p.addon;
  zemmitt::dp_key_set_zip4(key, zip4.c_str());
  zemmitt::dp_key_set_primary(key, p.primary);
  // The build comes after both setters, since the value read next has to cover the ZIP+4 and the
  // primary number.
  zemmitt::dp_key_build(key);
  const std::uint64_t value = zemmitt::dp_key_value(key);
  zemmitt::dp_key_destroy(key);
  return testkit::KeyDigest(value);
}

struct BenchData {
  testkit::TempDir dir;
  std::vector<DPV_QUERY_REC> queries;
};

BenchData& Data() {
  static BenchData data;
  return data;
}

void WriteBenchTables() {
  testkit::DpvDataSet set;
  set.length = std::size_t{1} << 22;  // 32 bits a point
  // These references are held while more tables are added below, so the container must keep its
  // elements in place on insertion.
  auto& all = set.bitTables["dphe.hsa"];
  auto& second = set.bitTables["dphe.hsc"];
  auto& types = set.bitTables["dphe.hs1"];
  auto& types2 = set.bitTables["dphe.hs2"];
  // Subscripting alone enters the name in the set, with no digests under it.
  set.bitTables["dphe.hsd"];
  set.bitTables["dphe.hs3"];
  set.bitTables["dphe.hs4"];
  set.bitTables["dphe.hsx"];
  all.reserve(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    const testkit::Sha256Digest d = BenchDigest(PointOf(i));
    all.push_back(d);
    // Point 15 goes into hsa, hsc and hs2, point 7 into hsa and hs1. The hs1 and hs2 tables split
    // the points, 800,000 to 200,000.
    if (i % 3 == 0) second.push_back(d);
    (i % 5 == 0 ? types2 : types).push_back(d);
  }
  testkit::WriteDpvDataSet(Data().dir.path(), set);
}

void BuildQueries() {
  auto& queries = Data().queries;
  queries.resize(kQueries);
  // The multiplier scatters neighbouring queries over the tables: q = 1 gives point 435761. It
  // shares no factor with 1,000,000, so the 65,536 queries start from different points. The
  // product outgrows 32 bits, hence the 64-bit cast.
  for (int q = 0; q < kQueries; ++q) {
    // Every fourth query names a primary number between two of the tables'.
    const int i = static_cast<int>((static_cast<std::uint64_t>(q) * 2654435761u) % kPoints);
    BenchPoint p = PointOf(i);
    // For q = 3 the point is 307283, and its number 266 becomes 267, which no table point has.
    if (q % 4 == 3) std::snprintf(p.primary, sizeof p.primary, "%u", 101u + 2u * static_cast<unsigned>(i % 100));
    DPV_QUERY_REC& r = queries[static_cast<std::size_t>(q)];
    r = DPV_QUERY_REC{};
    std::snprintf(r.dline, sizeof r.dline, "%.10s MAIN ST", p.primary);
    // This copy and the next two take the size of the record's field, which must not exceed that
    // of the matching BenchPoint array.
    std::memcpy(r.primary, p.primary, sizeof r.primary);
    std::memcpy(r.zip, p.zip, sizeof r.zip);
    std::memcpy(r.addon, p.addon, sizeof r.addon);
    r.rec_type[0] = 'S';
    r.match_code[0] = 31;
    std::memcpy(r.carr_rt, "C001", 4);
  }
}

bool OpenBenchTables() {
  // The option is set before the open so that it is in force when the tables are read.
  zemmitt::call_dpv_interface(nullptr, zemmitt::kDpvSetOptions, -1, zemmitt::kTableInMemory);
  return zemmitt::dpv_open_tables(nullptr, -1, Data().dir.path().c_str()) != 0;
}

void BM_WriteTables(benchmark::State& state) {
  for (auto _ : state) WriteBenchTables();
  // Building the queries and opening the tables stay outside the timed loop; the open needs the
  // files the loop has just written.
  BuildQueries();
  if (!OpenBenchTables()) state.SkipWithError("the written tables do not open");
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_WriteTables)->Unit(benchmark::kSecond)->Iterations(1);

void BM_QueryWithFootnotes(benchmark::State& state) {
  const auto& queries = Data().queries;
  std::size_t q = 0;
  std::int64_t confirmed = 0;
  std::int64_t footnote_bytes = 0;
  for (auto _ : state) {
    const DPV_QUERY_REC& r = queries[q++ % queries.size()];
    confirmed += zemmitt::dpv_describe_query(nullptr, &r) == 'Y';
    // Takes no query of its own: the text belongs to the delivery point described just before, so
    // the order of the two calls matters.
    const char* footnotes = zemmitt::dpv_query_footnotes(nullptr);
    footnote_bytes += static_cast<std::int64_t>(std::strlen(footnotes));
    benchmark::DoNotOptimize(footnotes);
  }
  // Three of four queries name table points, so a confirmed share under one half means the timing
  // covers mostly misses.
  if (confirmed * 2 < state.iterations()) state.SkipWithError("too few points confirmed");
  state.counters["confirmed"] = benchmark::Counter(static_cast<double>(confirmed) / static_cast<double>(state.iterations()));
  state.counters["footnote_chars"] =
      benchmark::Counter(static_cast<double>(footnote_bytes) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QueryWithFootnotes);

void BM_PlainLookup(benchmark::State& state) {
  const auto& queries = Data().queries;
  std::size_t q = 0;
  std::int64_t found = 0;
  for (auto _ : state) {
    const DPV_QUERY_REC& r = queries[q++ % queries.size()];
    char zip4[10];
    std::memcpy(zip4, r.zip, 5);
    std::memcpy(zip4 + 5, r.addon, 4);
    // Five ZIP digits and four add-on digits fill the first nine bytes; the setter gets no length,
    // so the text needs its terminator.
    zip4[9] = '\0';
    zemmitt::call_dpv_interface(nullptr, zemmitt::kDpvSetZip4, reinterpret_cast<std::intptr_t>(zip4), 0);
    zemmitt::call_dpv_interface(nullptr, zemmitt::kDpvSetPrimary, reinterpret_cast<std::intptr_t>(r.primary), 0);
    found += zemmitt::call_dpv_interface(nullptr, zemmitt::kDpvLookup, 0, 0);
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainLookup);

}  // namespace

BENCHMARK_MAIN();
