// The address-block parser over the sample dictionary and City-State data
// set: 10,000 generated blocks of every delivery form, each loaded, its last
// line searched and resolved, its delivery line chosen and parsed and its
// readings and units walked, as the matching module prepares an address.
//
//   BM_ParseBlocks   the addresses as free-form blocks
//   BM_ParseFields   the same addresses as separate fields (with the repair
//                    of the two address lines)
//
// Counters: blocks per second on one thread, allocations and bytes
// allocated per address (counted by the replaced global operator new below,
// over the timed loop only), and the peak resident memory of the process
// (KiB).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "parsing/AddressBlockParser.h"
#include "parsing/TokenListProcessor.h"
#include "testing/address_corpus.h"
#include "testing/parser_harness.h"

// Every allocation passes through these counters, kept per thread (plain
// counters, so that counting costs next to nothing); the benchmarks read
// those of their own thread, which does all the parsing.
namespace {
thread_local std::uint64_t benchAllocationCount = 0;
thread_local std::uint64_t benchAllocatedBytes = 0;

void* CountedAllocation(std::size_t size, std::size_t alignment) {
  ++benchAllocationCount;
  benchAllocatedBytes += size;
  if (size == 0) size = 1;
  void* memory = nullptr;
  if (alignment <= alignof(std::max_align_t)) {
    memory = std::malloc(size);
  } else if (posix_memalign(&memory, alignment, size) != 0) {
    memory = nullptr;
  }
  return memory;
}

// Out of line, so the compiler does not pair the inlined free with a new.
[[gnu::noinline]] void CountedRelease(void* memory) noexcept { std::free(memory); }
}  // namespace

void* operator new(std::size_t size) {
  if (void* memory = CountedAllocation(size, 0)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  if (void* memory = CountedAllocation(size, static_cast<std::size_t>(alignment))) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size, 0); }
void operator delete(void* memory) noexcept { CountedRelease(memory); }
void operator delete[](void* memory) noexcept { CountedRelease(memory); }
void operator delete(void* memory, std::size_t) noexcept { CountedRelease(memory); }
void operator delete[](void* memory, std::size_t) noexcept { CountedRelease(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { CountedRelease(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { CountedRelease(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { CountedRelease(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { CountedRelease(memory); }

namespace {

namespace P = AddressMatching::Parsing;

constexpr std::size_t kBlocks = 10000;

struct Corpus {
  testkit::SampleAddressData data;
  std::vector<testkit::AddressBlock> blocks = testkit::GenerateAddressBlocks(kBlocks, 20261214);
};

// Made once, by the first benchmark, and kept to the end of the process.
Corpus& TheCorpus() {
  static Corpus corpus;
  return corpus;
}

double PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

// What the matching attempts read of a chosen line: every reading and every
// unit.
std::int64_t WalkReadings(P::CAddressBlockParser& parser) {
  std::int64_t seen = 0;
  if (!parser.SelectFirstAlternative()) return seen;
  do {
    ++seen;
    for (bool unit = parser.SelectFirstUnit(); unit; unit = parser.SelectNextUnit()) ++seen;
  } while (parser.SelectNextAlternative());
  return seen;
}

// Parses every address of the corpus per iteration; parse(harness, block)
// loads one address and chooses its delivery line.
template <class Parse>
void ParseCorpus(benchmark::State& state, Parse parse) {
  Corpus& corpus = TheCorpus();
  if (!corpus.data.Loaded()) {
    state.SkipWithError("the sample data did not load");
    return;
  }
  P::CTokenListProcessor processor;
  testkit::ParserHarness harness(processor, &corpus.data.cityState);
  std::int64_t blocks = 0;
  const std::uint64_t allocationsBefore = benchAllocationCount;
  const std::uint64_t bytesBefore = benchAllocatedBytes;
  for (auto _ : state) {
    for (const testkit::AddressBlock& block : corpus.blocks) {
      if (parse(harness, block)) benchmark::DoNotOptimize(WalkReadings(harness.Parser()));
      ++blocks;
    }
  }
  const double perAddress = blocks > 0 ? 1.0 / static_cast<double>(blocks) : 0.0;
  state.counters["blocks_per_second"] = benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsRate);
  state.counters["allocs_per_address"] =
      static_cast<double>(benchAllocationCount - allocationsBefore) * perAddress;
  state.counters["bytes_per_address"] = static_cast<double>(benchAllocatedBytes - bytesBefore) * perAddress;
  state.counters["peak_rss_kib"] = PeakResidentKiB();
}

void BM_ParseBlocks(benchmark::State& state) {
  ParseCorpus(state, [](testkit::ParserHarness& harness, const testkit::AddressBlock& block) {
    return harness.ParseBlockLines(block.lines);
  });
}
BENCHMARK(BM_ParseBlocks)->Unit(benchmark::kMillisecond);

void BM_ParseFields(benchmark::State& state) {
  ParseCorpus(state, [](testkit::ParserHarness& harness, const testkit::AddressBlock& b) {
    return harness.ParseFields({b.urbanization, b.firm, b.deliveryLine, b.secondLine,
                                b.city + " " + b.state + " " + b.zip});
  });
}
BENCHMARK(BM_ParseFields)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
