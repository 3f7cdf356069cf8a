// The format analysis, one core, of address blocks from
// testkit::GenerateAddressBlocks over a written word dictionary of 2,000
// words: the words of the blocks (codes of several classes, as a directory
// gives its street words, suffixes, unit and box words, firm words and
// states), completed with numbered words. Each block is scanned once; each
// run copies its scanned table and analyses every line.
//
//   BM_FormatAnalysis: reports blocks analysed per second; goal at least
//   20,000/s.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "control/format_analyzer.h"
#include "database/access/directory_search_step.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/word_lists.h"
#include "lookup/afbuf.h"
#include "lookup/candidate_list.h"
#include "lookup/input_lines.h"
#include "testing/address_corpus.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_word_dictionary.h"
#include "written_images.h"

namespace {

constexpr std::size_t kDictionaryWords = 2000;
constexpr std::size_t kBlocks = 256;

// Upper-case words of letters and digits, at most 32 characters.
std::vector<std::string> WordsOf(const std::string& line) {
  std::vector<std::string> words(1);
  for (const char c : line) {
    const char u = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) {
      if (words.back().size() < 32) words.back().push_back(u);
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

const std::vector<testkit::AddressBlock>& Blocks() {
  static const std::vector<testkit::AddressBlock> blocks = testkit::GenerateAddressBlocks(kBlocks, 86);
  return blocks;
}

testkit::TarnwickWordDictionary Dictionary() {
  std::set<std::string> seen;
  for (const testkit::AddressBlock& block : testkit::GenerateAddressBlocks(4000, 87))
    for (const std::string& line : block.lines)
      for (const std::string& word : WordsOf(line))
        if (word.size() >= 2 && (word[0] < '0' || word[0] > '9')) seen.insert(word);
  std::vector<std::string> words(seen.begin(), seen.end());
  for (std::size_t i = 0; words.size() < kDictionaryWords; ++i) words.push_back("WORD" + std::to_string(i));
  words.resize(kDictionaryWords);
  // Classes in turn: street words, suffixes, unit words, box words, firm
  // words, states.
  constexpr std::uint8_t kClasses[][2] = {{0, 0}, {0, 0}, {1, 'N'}, {2, 'N'}, {3, 'N'}, {9, 'N'}, {6, 'N'}, {0, 5}};
  std::vector<testkit::TarnwickDictionaryWord> list;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto& c = kClasses[i % std::size(kClasses)];
    list.push_back({{words[i]}, c[0], c[1], static_cast<std::uint8_t>(i % 200)});
  }
  return testkit::TarnwickWordLists({list});
}

void PlaceDictionary() {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201}}}}};
  d.zips = {{.zip = 15201, .cities = {{0, 0, 0, 0}}}};
  testkit::AddTarnwickWordDictionary(d, Dictionary());
  const auto files = testkit::DirectoryWriter(d).Files();
  directoryData.outNdx = tarnwicktest::ImageOf(files.at("out/out.ndx"));
  directoryData.outChr = tarnwicktest::ImageOf(files.at("out/out.chr"));
  directoryData.outBin = tarnwicktest::ImageOf(files.at("out/out.bin"));
  AmsDatabase::MapDirectorySections();
  BuildWordGroupMap();
}

std::vector<std::unique_ptr<InputTextTable>> ScannedBlocks() {
  std::vector<std::unique_ptr<InputTextTable>> tables;
  for (const testkit::AddressBlock& block : Blocks()) {
    auto table = std::make_unique<InputTextTable>();
    CandidateList scanner(table.get());
    InputLines lines;
    for (std::string line : block.lines) lines.AddLine(line.data(), static_cast<int>(line.size()));
    if (scanner.ScanLines(lines)) tables.push_back(std::move(table));
  }
  return tables;
}

void BM_FormatAnalysis(benchmark::State& state) {
  PlaceDictionary();
  const auto tables = ScannedBlocks();
  auto work = std::make_unique<InputTextTable>();
  auto afbuf = std::make_unique<AFBUF>();
  DirectorySearchStep step(false, nullptr, nullptr);
  FormatAnalyzer analyzer(nullptr, afbuf.get(), work.get(), &step);
  std::size_t n = 0;
  std::int64_t entries = 0, candidates = 0;
  for (auto _ : state) {
    *work = *tables[n++ % tables.size()];
    afbuf->Clear();
    analyzer.Reset();
    for (int calls = 0; calls < 16 && analyzer.format_analysis(false) == 0; ++calls) {
    }
    entries += analyzer.lexicon->count;
    for (int g = 0; g < work->groupCount; ++g) candidates += work->groups[static_cast<std::size_t>(g)].formatCount;
    benchmark::DoNotOptimize(entries);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["blocks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["entries/block"] = static_cast<double>(entries) / static_cast<double>(state.iterations());
  state.counters["candidates/block"] = static_cast<double>(candidates) / static_cast<double>(state.iterations());
  state.counters["goal blocks/s"] = 20000;
}
BENCHMARK(BM_FormatAnalysis)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
