// The LACSLink engine's Process on one thread, over a LACSLink.cas of
// 100,000 conversions (house numbers 1 to 100,000 of OLD RD in 12345, each
// converted to one house of a MAIN ST range in one of 1,000 ZIP+4 codes).
// Reports calls per second (items_per_second):
// - FilterRejection: addresses of another street, which the lookup filter
//   turns away (goal 200,000 per second);
// - Conversion: the converted addresses, each through the digit tables, the
//   candidate records, the address builder and the standardization of the
//   new address (goal 20,000 per second);
// - StandardizeOnly: the baseline, the matcher's standardization of the
//   address alone, which every Process call makes at least once.
// The standardization is the ZIP+4 candidate matcher's own.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "filehandling/FileLocation.h"
#include "lacslink/LACSLinkEngine.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "platform/text.h"
#include "testing/corpus_folder.h"
#include "testing/lacslink_cas.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace W = testkit::lacslink;

constexpr std::uint32_t kConversions = 100000;
constexpr std::uint32_t kZipPlus4Codes = 1000;

ML::CMatchingOutput BenchAddress(std::uint32_t house, const char* street) {
  ML::CMatchingOutput o;
  o.ZipCode = "12345";
  o.PrimaryNumber = std::to_string(house);
  o.StreetName = street;
  o.Suffix = "RD";
  o.CarrierRoute = "C001";
  o.MatchType = 14;
  o.PreDSFState.AddOn = "0001";
  o.PreDSFState.MatchType = 14;
  o.LACSCoded = 1;
  return o;
}

struct LacsLinkBenchData {
  LacsLinkBenchData() {
    // The standardization reads the word table of Address.cas: a matching
    // module opens the corpus's.
    if (!corpus.Open(module, false)) return;
    W::LacsLinkData d;
    d.lastLines = {{"C00001", "NY", "SPRINGFLD", "SPRINGFIELD"}};
    for (std::uint32_t z = 0; z < kZipPlus4Codes; ++z) {
      W::AddressRecord r;
      r.zip4 = 123450000 + z;
      r.primaryLow = "100";
      r.primaryHigh = "198";
      r.primaryOddEven = 'E';
      r.streetName = "MAIN";
      r.suffix = "ST";
      r.lastLineKey = "C00001";
      d.addresses.push_back(r);
    }
    // The key is the standardized line of each old address.
    ML::CMatchingPrefs prefs;
    prefs.SetCasing(0);
    for (std::uint32_t house = 1; house <= kConversions; ++house) {
      const ML::CMatchingOutput old = BenchAddress(house, "OLD");
      ML::CMatchingInput input;
      input.PrimaryNumber = old.PrimaryNumber;
      input.StreetName = old.StreetName;
      input.Suffix = old.Suffix;
      input.ZipCode = old.ZipCode;
      ML::CMatchingOutput standardized;
      ML::CZip4CandidateMatcher::Run(input, 14, prefs, standardized);
      const std::uint64_t zip4 = 123450000 + house % kZipPlus4Codes;
      const std::uint64_t digits = (house % 50) * 2;  // 100 + digits lies in the range
      d.conversions.push_back({"12345", standardized.AddressLine1, zip4 * 100 + digits});
      converting.push_back(old);
      rejected.push_back(BenchAddress(house, "NEW"));
    }
    d.lookupFilterSize = 1u << 21;
    d.digitTableSize = 1u << 21;
    const std::string path = corpus.files.WriteFile("LACSLink.cas", W::WriteLacsLinkCas(d));
    FileHandling::CFileLocation location;
    location.SetFullPath(platform::NarrowToWide(path));
    opened = !engine.Init(location).IsError();
  }

  testkit::CorpusFolder corpus;
  ML::CMatchingModule module{ML::CMatchingEngines{}};
  LACSLink::CLACSLinkEngine engine;
  std::vector<ML::CMatchingOutput> converting;
  std::vector<ML::CMatchingOutput> rejected;
  bool opened = false;
};

LacsLinkBenchData& BenchData() {
  static LacsLinkBenchData data;
  return data;
}

void RunProcess(benchmark::State& state, const std::vector<ML::CMatchingOutput>& addresses, int wanted) {
  LacsLinkBenchData& data = BenchData();
  if (!data.opened) {
    state.SkipWithError("the container did not open");
    return;
  }
  std::size_t i = 0;
  std::size_t hits = 0;
  const ML::CMatchingInput input;
  ML::CMatchingOutput converted;
  for (auto _ : state) {
    (void)data.engine.ProcessAddress(input, addresses[i], converted, nullptr);
    hits += converted.LACSLinkResultCode == wanted ? 1 : 0;
    i = i + 1 == addresses.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["expected_status_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void FilterRejection(benchmark::State& state) { RunProcess(state, BenchData().rejected, 1); }
BENCHMARK(FilterRejection);

void Conversion(benchmark::State& state) { RunProcess(state, BenchData().converting, 2); }
BENCHMARK(Conversion);

void StandardizeOnly(benchmark::State& state) {
  LacsLinkBenchData& data = BenchData();
  ML::CMatchingPrefs prefs;
  prefs.SetCasing(0);
  std::size_t i = 0;
  for (auto _ : state) {
    const ML::CMatchingOutput& a = data.converting[i];
    ML::CMatchingInput input;
    input.PrimaryNumber = a.PrimaryNumber;
    input.StreetName = a.StreetName;
    input.Suffix = a.Suffix;
    input.ZipCode = a.ZipCode;
    ML::CMatchingOutput out;
    ML::CZip4CandidateMatcher::Run(input, 14, prefs, out);
    benchmark::DoNotOptimize(out.AddressLine1);
    i = i + 1 == data.converting.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StandardizeOnly);

}  // namespace

BENCHMARK_MAIN();
