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

#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/MatchingPrefs.h"
#include "testing/corpus_folder.h"
#include "testing/street_corpus.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;

constexpr std::size_t kRecordCount = 10000;
constexpr std::size_t kGeneratedStreets = 2000;

struct PipelineBenchData {
  PipelineBenchData() {
    const testkit::StreetCorpus& corpus = files.corpus;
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

  testkit::CorpusFolder files{kGeneratedStreets};
  ML::CMatchingModule module;
  bool loaded = files.Open(module);
  std::vector<ML::CMatchingInput> inputs;
  ML::CMatchingPrefs prefs;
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
