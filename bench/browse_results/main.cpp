// The browse result list of one city's streets: 10,000 street items (named
// from the street corpus's words, so their texts come from the string table
// as in a browse) made, filed into the city's street name index and sorted
// by the result list. Prints the median time of one build and sort (goal:
// under 20 ms); releasing the city's trees afterwards is not timed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "addressbrowsing/StateCityItems.h"
#include "addressbrowsing/StreetInfo.h"
#include "addressbrowsing/ZipQuery.h"
#include "addressbrowsing/ZipQueryResults.h"
#include "matchinglogic/MatchingModule.h"
#include "parsing/SemanticStringTable.h"
#include "testing/corpus_folder.h"
#include "testing/street_corpus.h"

namespace {

namespace AB = AddressBrowsing;
namespace DF = AddressMatching::DataFiles;
namespace ML = AddressMatching::MatchingLogic;

constexpr int kStreets = 10000;
constexpr std::array<std::string_view, 12> kFirst = {"OAK", "MAPLE",  "CEDAR", "PINE",  "ELM",   "BIRCH",
                                                     "ASH", "WILLOW", "MAIN",  "STATE", "WATER", "LAKE"};

// The corpus's Address.cas opened once, and the key lists of the names.
struct BenchData {
  BenchData() {
    module = std::make_shared<ML::CMatchingModule>();
    files.Open(*module, false);
    const testkit::StreetCorpus& corpus = files.corpus;
    const auto* table = AddressMatching::Parsing::GetSemanticStringTable();
    // Names of three and four words of the corpus's streets.
    std::vector<std::string> words;
    for (const auto& area : corpus.cas.financeAreas)
      for (const auto& street : area.streets) words.push_back(street.name);
    for (int i = 0; i < kStreets; ++i) {
      std::string name = words[static_cast<std::size_t>(i) % words.size()] + " " +
                         std::string(kFirst[(static_cast<std::size_t>(i) / words.size()) % kFirst.size()]);
      DF::CNormStringKeyList keys;
      if (table != nullptr) table->NormalizeToKeyList(name, keys);
      names.push_back(keys);
    }
  }

  testkit::CorpusFolder files{400};
  std::shared_ptr<ML::CMatchingModule> module;
  std::vector<DF::CNormStringKeyList> names;
};

BenchData& Data() {
  static BenchData data;
  return data;
}

// One build: the street items made and filed, then listed and sorted. The
// city is handed back, so that its release is not timed.
std::shared_ptr<AB::CCityInfo> BuildAndSort(const std::shared_ptr<AB::CZipQuery>& query) {
  auto city = std::make_shared<AB::CCityInfo>();
  auto& results = *query->GetResults();
  results.EmptyItems();
  results.m_filledBySearch = false;
  int id = 0;
  for (const DF::CNormStringKeyList& keys : Data().names) {
    DF::CFinPlusStreetKey key;
    key.Set(++id, 1);
    auto street = std::make_shared<AB::CStreetInfo>(keys, key, city.get());
    city->m_streetNameIndex->Insert(street->GetStreetName(), street);
    results.AddItem(street);
  }
  results.Build(*query);
  return city;
}

// Releases the city's trees and the listed items.
void Release(const std::shared_ptr<AB::CZipQuery>& query, std::shared_ptr<AB::CCityInfo>& city) {
  query->GetResults()->EmptyItems();
  city.reset();
}

void BM_BuildAndSortStreets(benchmark::State& state) {
  auto query = std::make_shared<AB::CZipQuery>(Data().module);
  for (auto _ : state) {
    auto city = BuildAndSort(query);
    state.PauseTiming();
    Release(query, city);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kStreets);
}
BENCHMARK(BM_BuildAndSortStreets)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  auto query = std::make_shared<AB::CZipQuery>(Data().module);
  std::vector<double> times;
  int count = 0;
  for (int run = 0; run < 21; ++run) {
    const auto start = std::chrono::steady_clock::now();
    auto city = BuildAndSort(query);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    count = query->GetResults()->m_count;
    Release(query, city);
  }
  std::sort(times.begin(), times.end());
  std::printf("build and sort of %d street items of one city: %.2f ms median of 21 (goal: under 20 ms)\n", count,
              times[times.size() / 2]);
  return 0;
}
