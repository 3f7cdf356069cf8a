// Zemmitt's SuiteLink queries on a set of 200,000 suite records written by
// the SuiteLink writer, on one core.
//
//   BM_WriteSet       the writer building the set (keys, digests, files)
//   BM_Query/cache    one query: ZIP+4, primary number and firm name set,
//                     then the query; half the firms are found by their
//                     whole name, a quarter by the vote of their words, a
//                     quarter not at all; with the record caches off (0)
//                     and on (1)
//   BM_PlainFind/cache  baseline: the suite file's search for the same
//                     whole-name digests alone, caches off and on

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "addons/dpv/dpv_key.h"
#include "addons/suitelink/suitelink_engine.h"
#include "testing/sha256.h"
#include "testing/slk_files.h"
#include "testing/tempdir.h"

namespace {

constexpr int kSuites = 200000;
constexpr int kQueries = 1 << 14;

struct SlkBenchQuery {
  std::string zip4;
  std::string primary;
  std::string firm;
  std::string digest;  // of the whole name
};

struct SlkBenchData {
  testkit::TempDir dir;
  std::string folder;
  std::vector<SlkBenchQuery> queries;
};

SlkBenchData& Data() {
  static SlkBenchData data;
  return data;
}

std::uint64_t SlkBenchKey(const std::string& zip4, const std::string& primary) {
  zemmitt::dp_key key{};
  zemmitt::dp_key_set_zip4(&key, zip4.c_str());
  zemmitt::dp_key_set_primary(&key, primary.c_str());
  zemmitt::dp_key_build(&key);
  return zemmitt::dp_key_value(&key);
}

const char* const kSlkBenchWords[] = {"ACME", "BAKERY", "CONSULTING", "DENTAL", "ELECTRIC", "FINANCIAL", "GROUP",
                                      "HOLDINGS", "INSURANCE", "JEWELERS", "KITCHEN", "LAW", "MEDICAL", "NURSERY"};

// Firm i: two words and a number, so that names differ.
std::string SlkBenchFirm(int i) {
  return std::string(kSlkBenchWords[i % 14]) + " " + kSlkBenchWords[(i / 14) % 14] + " " + std::to_string(i);
}

void WriteSlkBenchSet() {
  testkit::SlkDataSet set;
  SlkBenchData& data = Data();
  for (int z = 0; z < 1000; ++z) set.nines.push_back(std::to_string(100000000 + z * 17));
  set.noise = {"THE", "INC", "LLC", "OF", "AND"};
  set.normals = {{"COMPANY", "CO"}, {"CORPORATION", "CORP"}, {"ASSOCIATES", "ASSOC"}};
  for (int i = 0; i < kSuites; ++i) {
    const std::string zip4 = set.nines[static_cast<std::size_t>(i % 1000)];
    const std::string primary = std::to_string(100 + i / 1000);
    const std::uint64_t key = SlkBenchKey(zip4, primary);
    const std::string firm = SlkBenchFirm(i);
    // Tokens sort: the number first, then the two words.
    std::vector<std::string> words = {kSlkBenchWords[i % 14], kSlkBenchWords[(i / 14) % 14], std::to_string(i)};
    std::sort(words.begin(), words.end());
    const std::string name = words[0] + " " + words[1] + " " + words[2];
    const std::string secondary = std::to_string(i % 9000 + 1);
    if (i % 4 == 1) {
      // Found by the vote: two of three words name the suite.
      set.suites.push_back({testkit::SlkHashInput(key, words[0]), "STE", secondary});
      set.suites.push_back({testkit::SlkHashInput(key, words[2]), "STE", secondary});
    } else if (i % 4 != 3) {
      set.suites.push_back({testkit::SlkHashInput(key, name), "STE", secondary});
    }
    if (static_cast<int>(data.queries.size()) < kQueries && i % 11 == 0)
      data.queries.push_back({zip4, primary, firm, testkit::SlkSuiteKey(testkit::SlkHashInput(key, name))});
  }
  data.folder = testkit::WriteSlkFiles(data.dir, "slk", set);
}

void BM_WriteSet(benchmark::State& state) {
  for (auto _ : state) WriteSlkBenchSet();
}
BENCHMARK(BM_WriteSet)->Unit(benchmark::kSecond)->Iterations(1);

void* SlkBenchOpen(std::uint32_t options) {
  void* engine = reinterpret_cast<void*>(zemmitt::slk_interface(nullptr, zemmitt::kSlkCreate, 0, 0));
  zemmitt::slk_interface(engine, zemmitt::kSlkSetOptions, zemmitt::kSlkAllModules, options);
  zemmitt::slk_interface(engine, zemmitt::kSlkSetPath, zemmitt::kSlkAllModules,
                         reinterpret_cast<std::intptr_t>(Data().folder.c_str()));
  zemmitt::slk_interface(engine, zemmitt::kSlkOpen, zemmitt::kSlkAllModules, 0);
  return engine;
}

void BM_Query(benchmark::State& state) {
  void* engine = SlkBenchOpen(state.range(0) != 0 ? zemmitt::kSlkUseCache : 0);
  const std::vector<SlkBenchQuery>& queries = Data().queries;
  std::size_t i = 0;
  std::int64_t found = 0;
  for (auto _ : state) {
    const SlkBenchQuery& q = queries[i++ % queries.size()];
    zemmitt::slk_interface(engine, zemmitt::kSlkSetInput, zemmitt::kSlkZipInput, reinterpret_cast<std::intptr_t>(q.zip4.c_str()));
    zemmitt::slk_interface(engine, zemmitt::kSlkSetInput, zemmitt::kSlkPrimaryInput,
                           reinterpret_cast<std::intptr_t>(q.primary.c_str()));
    zemmitt::slk_interface(engine, zemmitt::kSlkSetInput, zemmitt::kSlkFirmInput, reinterpret_cast<std::intptr_t>(q.firm.c_str()));
    found += zemmitt::slk_interface(engine, zemmitt::kSlkQuery, 0, 0);
  }
  state.counters["found"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
  state.counters["queries/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  zemmitt::slk_interface(engine, zemmitt::kSlkDestroy, 0, 0);
}
BENCHMARK(BM_Query)->Arg(0)->Arg(1);

void BM_PlainFind(benchmark::State& state) {
  zemmitt::suite_file file;
  zemmitt::slk_module_set_options(&file.frame, state.range(0) != 0 ? zemmitt::kSlkUseCache : 0);
  zemmitt::slk_module_set_path(&file.frame, zemmitt::SlkMember::kSuite, Data().folder.c_str());
  zemmitt::slk_suite_open(&file);
  const std::vector<SlkBenchQuery>& queries = Data().queries;
  std::size_t i = 0;
  for (auto _ : state) {
    const SlkBenchQuery& q = queries[i++ % queries.size()];
    benchmark::DoNotOptimize(zemmitt::slk_suite_find(&file, reinterpret_cast<const unsigned char*>(q.digest.data())));
  }
  state.counters["finds/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  zemmitt::slk_suite_close(&file);
}
BENCHMARK(BM_PlainFind)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
