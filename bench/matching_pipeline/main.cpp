// The matching module's per-record driver as a batch task runs it: 10,000
// addresses of a generated street corpus (its Address.cas and DPV.cas in a
// temporary folder) through ProcessRecord with DPV on, one record per
// iteration on one thread. Reports records per second (items_per_second);
// goal on one core: 25,000 records per second. The baseline copies the
// input record alone.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "datafiles/DataFileInfo.h"
#include "filehandling/FileLocation.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/MatchingPrefs.h"
#include "platform/text.h"
#include "testing/address_cas.h"
#include "testing/address_cas_phonetic.h"
#include "testing/dpv_cas.h"
#include "testing/street_corpus.h"
#include "testing/tempdir.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace FileIDs = DataFileInfo::FileIDs;

constexpr std::size_t kRecordCount = 10000;
constexpr std::size_t kGeneratedStreets = 2000;

struct PipelineBenchData {
  PipelineBenchData() {
    testkit::StreetCorpus corpus = testkit::BuildStreetCorpus(kGeneratedStreets);
    testkit::UseEnginePhoneticKeys(corpus.cas);
    const std::string folder = dir.MakeDir("data");
    dir.WriteFile("data/Address.cas", testkit::WriteAddressCas(corpus.cas).bytes);
    dir.WriteFile("data/DPV.cas", testkit::WriteDpvCas(testkit::BuildStreetCorpusDpv(corpus)).bytes);
    FileHandling::CFileLocation location;
    location.SetDirectory(platform::NarrowToWide(folder));
    FileHandling::CFileLocation address = location;
    address.SetFileName(platform::NarrowToWide("Address.cas"));
    loaded = !module.InitDataFileByType(address, FileIDs::AddressFile).IsError() &&
             !module.InitDataFileByType(location, FileIDs::Dpv).IsError();
    for (std::size_t i = 0; inputs.size() < kRecordCount && !corpus.addresses.empty(); ++i) {
      const testkit::StreetCorpusAddress& a = corpus.addresses[i % corpus.addresses.size()];
      ML::CMatchingInput input;
      input.AddressLine1 = a.line1;
      input.AddressLine2 = a.line2;
      input.LastLine = a.lastLine;
      inputs.push_back(input);
    }
    prefs.CASING = 0;
    prefs.dpvEnabled = true;
  }

  testkit::TempDir dir;
  ML::CMatchingModule module;
  std::vector<ML::CMatchingInput> inputs;
  ML::CMatchingPrefs prefs;
  bool loaded = false;
};

PipelineBenchData& BenchData() {
  static PipelineBenchData data;
  return data;
}

void CopyInputOnly(benchmark::State& state) {
  PipelineBenchData& data = BenchData();
  std::size_t i = 0;
  for (auto _ : state) {
    ML::CMatchingInput input = data.inputs[i];
    benchmark::DoNotOptimize(input);
    i = i + 1 == data.inputs.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CopyInputOnly);

void ProcessRecord(benchmark::State& state) {
  PipelineBenchData& data = BenchData();
  if (!data.loaded) {
    state.SkipWithError("the corpus did not open");
    return;
  }
  std::size_t i = 0;
  std::size_t coded = 0;
  for (auto _ : state) {
    ML::CMatchingOutput output;
    data.module.ProcessRecord(data.inputs[i], 5, data.prefs, output);
    coded += output.DPVCoded != 0 ? 1 : 0;
    benchmark::DoNotOptimize(output.MatchCodeWord);
    i = i + 1 == data.inputs.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["dpv_coded_share"] = static_cast<double>(coded) / static_cast<double>(state.iterations());
}
BENCHMARK(ProcessRecord);

}  // namespace

BENCHMARK_MAIN();
