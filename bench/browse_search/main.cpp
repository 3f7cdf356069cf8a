// The browse search as a dialog runs it on every keystroke: the typed
// fields prepared, the levels searched and the result list rebuilt and
// walked. Over the street corpus with 6,000 generated streets (3,000 of
// them in SPRINGFIELD IL) it types the state, then SPRINGFIELD and then
// MAGNOLIA RIDGE letter by letter, and separately a one-digit ZIP prefix
// into a fresh query. Prints the median time of a street keystroke once
// the city is read (goal: under 5 ms), of the keystroke that reads the
// city and of a one-digit ZIP prefix (goal: under 200 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "addressbrowsing/ZipQuery.h"
#include "addressbrowsing/ZipQueryResults.h"
#include "datafiles/DataFileInfo.h"
#include "filehandling/FileLocation.h"
#include "matchinglogic/MatchingModule.h"
#include "parsing/MatchingPrefs.h"
#include "platform/text.h"
#include "testing/address_cas.h"
#include "testing/address_cas_phonetic.h"
#include "testing/street_corpus.h"
#include "testing/tempdir.h"

namespace {

namespace AB = AddressBrowsing;
namespace ML = AddressMatching::MatchingLogic;

constexpr std::size_t kStreets = 6000;
constexpr const char* kCity = "SPRINGFIELD";
constexpr const char* kState = "IL";
constexpr const char* kStreet = "MAGNOLIA RIDGE";
constexpr int kRuns = 15;

// The corpus's Address.cas written and opened once.
struct BenchData {
  BenchData() {
    testkit::StreetCorpus corpus = testkit::BuildStreetCorpus(kStreets);
    testkit::UseEnginePhoneticKeys(corpus.cas);
    const std::string folder = dir.MakeDir("data");
    dir.WriteFile("data/Address.cas", testkit::WriteAddressCas(corpus.cas).bytes);
    module = std::make_shared<ML::CMatchingModule>();
    FileHandling::CFileLocation location;
    location.SetDirectory(platform::NarrowToWide(folder));
    location.SetFileName(platform::NarrowToWide("Address.cas"));
    module->InitDataFileByType(location, DataFileInfo::FileIDs::AddressFile);
  }

  testkit::TempDir dir;
  std::shared_ptr<ML::CMatchingModule> module;
};

BenchData& Data() {
  static BenchData data;
  return data;
}

std::shared_ptr<AB::CZipQuery> NewQuery() {
  auto query = std::make_shared<AB::CZipQuery>(Data().module);
  query->SetPrefs(std::make_shared<ML::CMatchingPrefs>());
  return query;
}

// One keystroke: the fields as typed so far searched, the list rebuilt and
// every entry's text read. The number of entries listed.
int Keystroke(AB::CZipQuery& query, const std::string& city, const std::string& street, const std::string& zip) {
  query.ClearInput();
  query.State = zip.empty() ? kState : "";
  query.City = city;
  query.StreetName = street;
  query.ZipCode = zip;
  query.PrepareAndSearch();
  query.ResetResults();
  int listed = 0;
  auto& results = *query.GetResults();
  while (results.HasNext()) {
    benchmark::DoNotOptimize(results.Next()->GetText(query));
    ++listed;
  }
  return listed;
}

double Milliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct TypingTimes {
  std::vector<double> cityRead;   // the keystroke that completes the city
  std::vector<double> street;     // each street keystroke after it
  int lastListed = 0;
};

// Types the city and then the street into a fresh query.
void TypeCityAndStreet(TypingTimes& times) {
  auto query = NewQuery();
  const std::string city = kCity;
  for (std::size_t n = 1; n <= city.size(); ++n) {
    const auto start = std::chrono::steady_clock::now();
    Keystroke(*query, city.substr(0, n), "", "");
    if (n == city.size()) times.cityRead.push_back(Milliseconds(start));
  }
  const std::string street = kStreet;
  for (std::size_t n = 1; n <= street.size(); ++n) {
    const auto start = std::chrono::steady_clock::now();
    times.lastListed = Keystroke(*query, city, street.substr(0, n), "");
    times.street.push_back(Milliseconds(start));
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_StreetKeystroke(benchmark::State& state) {
  auto query = NewQuery();
  Keystroke(*query, kCity, "", "");
  const std::string street = kStreet;
  std::size_t n = 0;
  for (auto _ : state) {
    n = n % street.size() + 1;
    Keystroke(*query, kCity, street.substr(0, n), "");
  }
}
BENCHMARK(BM_StreetKeystroke)->Unit(benchmark::kMillisecond);

void BM_OneDigitZipPrefix(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto query = NewQuery();
    state.ResumeTiming();
    Keystroke(*query, "", "", "6");
  }
}
BENCHMARK(BM_OneDigitZipPrefix)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  TypingTimes times;
  for (int run = 0; run < kRuns; ++run) TypeCityAndStreet(times);
  std::vector<double> zipTimes;
  int zipListed = 0;
  for (int run = 0; run < kRuns; ++run) {
    auto query = NewQuery();
    const auto start = std::chrono::steady_clock::now();
    zipListed = Keystroke(*query, "", "", "6");
    zipTimes.push_back(Milliseconds(start));
  }
  std::printf("street keystroke once the city is read: %.2f ms median of %zu (goal: under 5 ms); %d entries at the end\n",
              Median(times.street), times.street.size(), times.lastListed);
  std::printf("keystroke that reads the city's streets: %.2f ms median of %zu\n", Median(times.cityRead),
              times.cityRead.size());
  std::printf("one-digit ZIP prefix: %.2f ms median of %zu (goal: under 200 ms); %d entries\n", Median(zipTimes),
              zipTimes.size(), zipListed);
  return 0;
}
