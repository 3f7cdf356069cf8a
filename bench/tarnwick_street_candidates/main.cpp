// The street candidate matcher, one core, over the delivery lines of address
// blocks from testkit::GenerateAddressBlocks: each block is scanned and
// format-analysed once over a written word dictionary (street words,
// suffixes, unit and level designators); each pass resets the matcher for
// a lookup, locates the designator of the delivery line as the street
// search does and runs one street-matching pass over it.
//
//   BM_StreetCandidatePass: reports passes per second; goal at least
//   200,000/s.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "control/format_analyzer.h"
#include "control/line_designator_analyzer.h"
#include "database/access/directory_search_step.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/candidate_list.h"
#include "lookup/input_lines.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"
#include "testing/address_corpus.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_word_dictionary.h"
#include "written_images.h"

namespace {

// Builds a small word dictionary and a set of analysed address blocks, then times street matching
// alone over them. The dictionary goes into the global directoryData before any block is built.
// Each block keeps its own table, buffers, analyzers and matcher, while one workspace is shared by
// every matcher. Scanning and analysis happen in the block's constructor, outside the timed loop,
// so a pass must first clear what the previous pass left in that shared workspace.
constexpr std::size_t kBlocks = 256;

void PlaceDictionary() {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201}}}}};
  d.zips = {{.zip = 15201, .cities = {{0, 0, 0, 0}}}};
  // Spellings in one inner list share one entry and its numbers, so ST and STREET differ only in
  // text.
  testkit::AddTarnwickWordDictionary(
      d, testkit::TarnwickWordLists({{{{"ST", "STREET"}, 0, 'N', 3},
                                      {{"AVE", "AVENUE"}, 0, 'N', 4},
                                      {{"RD", "ROAD"}, 0, 'N', 5},
                                      {{"DR", "DRIVE"}, 0, 'N', 6},
                                      {{"LN", "LANE"}, 0, 'N', 7},
                                      {{"BLVD"}, 0, 'N', 8},
                                      {{"N", "NORTH"}, 1, 1, 2},
                                      {{"S", "SOUTH"}, 1, 1, 3},
                                      {{"APT"}, 2, 'N', 8},
                                      {{"STE", "SUITE"}, 2, 'N', 5},
                                      {{"UNIT"}, 2, 'N', 16},
                                      {{"FL", "FLOOR"}, 10, 'N', 1},
                                      {{"PO BOX"}, 3, 'N', 1}}}));
  const auto files = testkit::DirectoryWriter(d).Files();
  directoryData.outNdx = tarnwicktest::ImageOf(files.at("out/out.ndx"));
  directoryData.outChr = tarnwicktest::ImageOf(files.at("out/out.chr"));
  directoryData.outBin = tarnwicktest::ImageOf(files.at("out/out.bin"));
  // Neither call takes an argument: the three images must already be in directoryData when they
  // run.
  AmsDatabase::MapDirectorySections();
  BuildWordGroupMap();
}

// One scanned and analysed block with the matcher over it.
struct AnalysedBlock {
  // The workspace is borrowed and must outlive the block. If the scan fails, the constructor
  // returns early with scanned false and the delivery fields at 0.
  AnalysedBlock(const testkit::AddressBlock& block, StreetMatchWorkspace* workspace)
      : table(std::make_unique<InputTextTable>()),
        afbuf(std::make_unique<AFBUF>()),
        bfbuf(std::make_unique<BFBUF>()),
        binary(std::make_unique<BinaryMatchWorkspace>()),
        step(false, nullptr, nullptr),
        analyzer(std::make_unique<FormatAnalyzer>(nullptr, afbuf.get(), table.get(), &step)),
        designators(table.get(), analyzer->lexicon.get(), analyzer.get()),
        matcher(nullptr, bfbuf.get(), table.get(), analyzer->lexicon.get(), workspace, afbuf.get(), binary.get(),
                analyzer.get(), &designators) {
    CandidateList scanner(table.get());
    InputLines lines;
    // Each line is copied, which gives AddLine a writable buffer although the block is const.
    for (std::string line : block.lines) lines.AddLine(line.data(), static_cast<int>(line.size()));
    // At least one group is required because the delivery line is later read from groups by index.
    scanned = scanner.ScanLines(lines) && table->groupCount >= 1;
    if (!scanned) return;
    afbuf->Clear();
    analyzer->Reset();
    // Repeats while the analysis returns 0, for at most 16 calls; running out of calls is not
    // treated as a failure.
    for (int calls = 0; calls < 16 && analyzer->format_analysis(false) == 0; ++calls) {
    }
    for (int g = 0; g < table->groupCount; ++g) designators.AnalyzeLine(g);
    // The delivery line is the line before the last line.
    deliveryGroup = table->groupCount >= 2 ? table->groupCount - 2 : 0;
    // With three groups the delivery group is 1, with two or one it is 0. Its first word gives the
    // start position for both matching calls.
    deliveryStart = table->groups[static_cast<std::size_t>(deliveryGroup)].words[0].first;
  }

  // Members are initialised in this order and destroyed in reverse. The analyzer, designators and
  // matcher take raw pointers to members above them, so reordering would hand out pointers not yet
  // set.
  std::unique_ptr<InputTextTable> table;
  std::unique_ptr<AFBUF> afbuf;
  std::unique_ptr<BFBUF> bfbuf;
  std::unique_ptr<BinaryMatchWorkspace> binary;
  DirectorySearchStep step;
  std::unique_ptr<FormatAnalyzer> analyzer;
  LineDesignatorAnalyzer designators;
  StreetCandidateMatcher matcher;
  bool scanned = false;
  int deliveryGroup = 0;
  int deliveryStart = 0;
};

void BM_StreetCandidatePass(benchmark::State& state) {
  PlaceDictionary();
  // One workspace serves every block, as the engine's serves every lookup.
  auto workspace = std::make_unique<StreetMatchWorkspace>();
  // Blocks are held by pointer because step and designators are direct members whose addresses
  // other members keep; moving a block would leave those stale.
  std::vector<std::unique_ptr<AnalysedBlock>> blocks;
  for (const testkit::AddressBlock& block : testkit::GenerateAddressBlocks(kBlocks, 88)) {
    auto analysed = std::make_unique<AnalysedBlock>(block, workspace.get());
    if (analysed->scanned) blocks.push_back(std::move(analysed));
  }
  std::size_t n = 0;
  std::int64_t choices = 0;
  for (auto _ : state) {
    // Cycles through the kept blocks: with 256 of them, pass 256 is back at block 0.
    AnalysedBlock& b = *blocks[n++ % blocks.size()];
    StreetCandidateMatcher& m = b.matcher;
    m.ResetForLookup();
    // The span state lives in the shared workspace, so it still describes the previous block until
    // replaced here.
    workspace->spanState = StreetSpanState();
    m.ClearSpanCopy();
    workspace->wordGroup = b.deliveryGroup;
    m.LocateDesignatorSpan(b.deliveryStart);
    m.CompareCandidates(b.deliveryGroup, b.deliveryStart, 1);
    // The sum feeds choices/pass and gives the optimiser a result it cannot discard.
    choices += static_cast<std::int64_t>(m.choices.size());
    benchmark::DoNotOptimize(choices);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["passes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // An average per pass: 2,500 choices over 1,000 passes reports 2.5.
  state.counters["choices/pass"] = static_cast<double>(choices) / static_cast<double>(state.iterations());
  // Shown beside the measured rate for comparison only; missing it does not fail the run.
  state.counters["goal passes/s"] = 200000;
}
BENCHMARK(BM_StreetCandidatePass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
