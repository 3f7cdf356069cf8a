// Zemmitt's standardization pass as an inquiry runs it: the delivery lines
// and the last line of each generated address (testkit::GenerateAddressBlocks)
// through standardize_address in mode '2', one address per iteration, and,
// separately, the delivery lines alone (mode '3') and the last line alone
// (mode '4'). Reports addresses per second (items_per_second); goal on one
// core: 150,000 addresses per second for delivery lines and last line.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "lookup/engine_records.h"
#include "rules/standardize.h"
#include "support/strutil.h"
#include "testing/address_corpus.h"

namespace {

constexpr std::size_t kAddressCount = 4096;

// The parsed addresses as the inquiry fills them before the pass.
const std::vector<zemmitt::PARSED_ADDR>& Inputs() {
  static const std::vector<zemmitt::PARSED_ADDR> inputs = [] {
    std::vector<zemmitt::PARSED_ADDR> made;
    for (const testkit::AddressBlock& block : testkit::GenerateAddressBlocks(kAddressCount, 36)) {
      zemmitt::PARSED_ADDR parsed;
      std::memset(&parsed, 0, sizeof parsed);
      zemmitt::bounded_copy(parsed.adl1, block.deliveryLine.c_str(), sizeof parsed.adl1);
      zemmitt::bounded_copy(parsed.adl2, block.secondLine.c_str(), sizeof parsed.adl2);
      zemmitt::bounded_copy(parsed.city, block.city.c_str(), sizeof parsed.city);
      zemmitt::bounded_copy(parsed.statename, block.state.c_str(), sizeof parsed.statename);
      zemmitt::bounded_copy(parsed.zip, block.zip.c_str(), sizeof parsed.zip);
      zemmitt::bounded_copy(parsed.urbin, block.urbanization.c_str(), sizeof parsed.urbin);
      parsed.options = block.form == "military" ? 0x80 : 0x00;
      parsed.addon = -1;
      made.push_back(parsed);
    }
    return made;
  }();
  return inputs;
}

void RunPass(benchmark::State& state, char mode) {
  const std::vector<zemmitt::PARSED_ADDR>& inputs = Inputs();
  zemmitt::PARSED_ADDR parsed;
  std::size_t i = 0;
  for (auto _ : state) {
    std::memcpy(&parsed, &inputs[i], sizeof parsed);
    parsed.mode = mode;
    zemmitt::standardize_address(&parsed);
    benchmark::DoNotOptimize(parsed.namekey);
    i = i + 1 == inputs.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

// Copying the parsed address alone: the baseline of the loop.
void CopyOnly(benchmark::State& state) {
  const std::vector<zemmitt::PARSED_ADDR>& inputs = Inputs();
  zemmitt::PARSED_ADDR parsed;
  std::size_t i = 0;
  for (auto _ : state) {
    std::memcpy(&parsed, &inputs[i], sizeof parsed);
    benchmark::DoNotOptimize(parsed);
    i = i + 1 == inputs.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CopyOnly);

void DeliveryAndLastLine(benchmark::State& state) { RunPass(state, '2'); }
BENCHMARK(DeliveryAndLastLine);
void DeliveryLines(benchmark::State& state) { RunPass(state, '3'); }
BENCHMARK(DeliveryLines);
void LastLine(benchmark::State& state) { RunPass(state, '4'); }
BENCHMARK(LastLine);

}  // namespace

BENCHMARK_MAIN();
