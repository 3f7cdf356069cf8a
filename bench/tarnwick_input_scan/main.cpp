// The input scan of the lookup library on generated address blocks, on one
// core: each block's lines are added to the input lines, normalised and
// scanned into one reused table. Goal: 100,000 blocks per second.
//
//   BM_ScanBlocks   one block per iteration; reports blocks per second

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "lookup/candidate_list.h"
#include "lookup/input_lines.h"
#include "lookup/input_text_table.h"
#include "testing/address_corpus.h"

namespace {

constexpr std::size_t kScanBenchBlocks = 4096;
constexpr std::uint32_t kScanBenchSeed = 79;

const std::vector<testkit::AddressBlock>& Blocks() {
  static const std::vector<testkit::AddressBlock> blocks = testkit::GenerateAddressBlocks(kScanBenchBlocks, kScanBenchSeed);
  return blocks;
}

void BM_ScanBlocks(benchmark::State& state) {
  const std::vector<testkit::AddressBlock>& blocks = Blocks();
  const auto table = std::make_unique<InputTextTable>();
  CandidateList scanner(table.get());
  InputLines lines;
  std::string text;
  std::size_t next = 0;
  std::size_t readable = 0;
  for (auto _ : state) {
    const testkit::AddressBlock& block = blocks[next];
    next = (next + 1) % blocks.size();
    lines.Clear();
    for (const std::string& line : block.lines) {
      text = line;
      lines.AddLine(text.data(), static_cast<int>(text.size()));
    }
    lines.Normalize();
    scanner.ResetScan();
    if (scanner.ScanLines(lines)) ++readable;
    benchmark::DoNotOptimize(table->positionCount);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["readable"] = benchmark::Counter(static_cast<double>(readable) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_ScanBlocks);

}  // namespace

BENCHMARK_MAIN();
