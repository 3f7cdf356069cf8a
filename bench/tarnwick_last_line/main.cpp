// The last-line steps, one core, over address blocks from
// testkit::GenerateAddressBlocks and a directory written from the same
// blocks' cities, states and ZIP Codes, completed to 5,000 ZIP Codes.
//
//   BM_LastLineSteps: per block, the scan of its lines, the ZIP Code tokens
//   and digit readings, and for each token the state step and, when a state
//   stands, the city-state step; reports blocks per second (the goal of
//   the whole first control step is at least 50,000 last lines/s) and the
//   share of blocks whose city was decided.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "control/last_line/last_line_stage.h"
#include "database/open/ams_database.h"
#include "database/open/directory_data.h"
#include "database/open/state_city_name_index.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "testing/address_corpus.h"
#include "testing/directory_writer.h"
#include "testing/tarnwick_name_lists.h"
#include "written_images.h"

namespace {

// The fill in BuildDirectory stops at this count. It doesn't limit the ZIP Codes taken from the
// blocks themselves, so a larger set of blocks can exceed it.
constexpr std::size_t kZipCodes = 5000;
constexpr std::size_t kBlocks = 4096;

// The test for empty text is needed because all_of is true for an empty string. Lower-case
// letters, digits, periods and hyphens all fail, so a block with a city such as "ST. PAUL" adds
// nothing to the directory.
bool IsName(const std::string& text) {
  return !text.empty() && text.size() <= 28 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= 'A' && c <= 'Z') || c == ' '; });
}

// The state names stand in the same order as the states of the description, because BuildDirectory
// fills both in one loop. A state index therefore means the same state in either.
struct BenchDirectory {
  testkit::DirectoryDescription description;
  std::vector<std::uint8_t> stateNames;
};

// States, cities and ZIP Codes of the blocks, completed with further ZIP
// Codes in the hundreds of the cities already there.
BenchDirectory BuildDirectory(const std::vector<testkit::AddressBlock>& blocks) {
  std::map<std::string, std::map<std::string, std::set<std::int32_t>>> cities;
  std::set<std::int32_t> zips;
  for (const testkit::AddressBlock& block : blocks) {
    if (block.state.size() != 2 || !IsName(block.city) || block.zip.size() < 5) continue;
    const std::int32_t zip = std::stoi(block.zip.substr(0, 5));
    // The first block to name a ZIP Code decides its city; later blocks with the same code are
    // skipped, so no code is listed under two cities. The stoi above throws if the five characters
    // don't begin with a number.
    if (zip <= 0 || zips.count(zip) != 0) continue;
    cities[block.state][block.city].insert(zip);
    zips.insert(zip);
  }
  // A city's ZIP Codes span at most 16 hundreds.
  for (int round = 0; round < 16 && zips.size() < kZipCodes; ++round) {
    // Each round offers every city one more hundred, so the added codes spread over the cities
    // instead of filling up the first one. A city whose lowest code is 15237 gets the free codes
    // of 15200-15299 in round 0 and of 15300-15399 in round 1. Codes added in round 0 may become
    // the city's lowest, but they stay in the same hundred, so later rounds still count from
    // 15200.
    for (auto& [state, byCity] : cities) {
      for (auto& [city, cityZips] : byCity) {
        const std::int32_t hundred = *cityZips.begin() / 100 * 100 + 100 * round;
        for (std::int32_t k = 0; k < 100 && zips.size() < kZipCodes && hundred + k <= 99999; ++k) {
          if (zips.count(hundred + k) == 0 && (hundred + k) / 100 != *cityZips.begin() / 100 + 16) {
            zips.insert(hundred + k);
            cityZips.insert(hundred + k);
          }
        }
      }
    }
  }
  BenchDirectory out;
  testkit::DirectoryDescription& d = out.description;
  std::vector<testkit::TarnwickDirectoryGroup> stateGroups;
  std::map<int, std::set<int>> scfStates;
  int stateIndex = 0;
  // The indexes count in map order, the order in which states and cities are pushed. The pair
  // stored with each ZIP Code relies on this, so an entry skipped here without adjusting its index
  // would shift the pairs after it.
  for (const auto& [state, byCity] : cities) {
    testkit::DirectoryState s{state, {}};
    int cityIndex = 0;
    for (const auto& [city, cityZips] : byCity) {
      s.cities.push_back({.name = city, .zips = std::vector<std::int32_t>(cityZips.begin(), cityZips.end())});
      for (const std::int32_t zip : cityZips) {
        d.zips.push_back({.zip = zip, .cities = {{stateIndex, cityIndex}}});
        // The key is the first three digits: 15237 / 100 gives 152. The set keeps a state once,
        // however many of its ZIP Codes share the prefix.
        scfStates[zip / 100].insert(stateIndex);
      }
      ++cityIndex;
    }
    d.states.push_back(s);
    stateGroups.push_back(testkit::TarnwickDirectoryGroup::Names({state}));
    ++stateIndex;
  }
  // The codes were gathered state by state in name order, which is not numeric order, so they are
  // sorted here.
  std::sort(d.zips.begin(), d.zips.end(), [](const auto& x, const auto& y) { return x.zip < y.zip; });
  for (const auto& [scf, states] : scfStates) {
    // The stored count and the info list share the limit of 14. A prefix found in 16 states gets
    // the count 14 and the 14 lowest state indexes.
    testkit::DirectoryScf entry{scf, static_cast<std::uint8_t>(std::min<std::size_t>(states.size(), 14)), {}};
    for (const int s : states) {
      if (entry.info.size() < 14) entry.info.push_back(static_cast<std::uint8_t>(s));
    }
    d.scfs.push_back(entry);
  }
  out.stateNames = testkit::TarnwickGroupDirectory(stateGroups);
  return out;
}

// The images go into the global directoryData, so a second call replaces the directory of the
// first. Both benchmarks call this before they create their engine.
void PlaceImages(const testkit::DirectoryDescription& d) {
  const auto files = testkit::DirectoryWriter(d).Files();
  DirectoryData& dd = directoryData;
  const std::pair<FileImage*, const char*> named[] = {
      {&dd.outNdx, "out/out.ndx"}, {&dd.outChr, "out/out.chr"}, {&dd.outBin, "out/out.bin"}, {&dd.outZip, "out/out.zip"}};
  for (const auto& [image, name] : named) *image = tarnwicktest::ImageOf(files.at(name));
  dd.cycle = static_cast<std::int8_t>(d.cycle);
  dd.formatVersion = static_cast<std::int8_t>(d.format);
  dd.newFormat = true;
  // These two calls take no arguments and work on the global state, so they come after the images
  // and format fields are set.
  AmsDatabase::MapDirectorySections();
  BuildStateCityIndexAndSegmentMap();
}

// One block through the last-line steps; true when a city was decided.
bool LastLine(ZIP5& engine, const testkit::AddressBlock& block) {
  InputLines lines;
  for (std::string line : block.lines) lines.AddLine(line.data(), static_cast<int>(line.size()));
  if (!engine.Candidates().ScanLines(lines)) return false;
  AFBUF& a = engine.Afbuf();
  a.Clear();
  int count = 0;
  engine.LastLine().FindZipTokens(count);
  const int tries = std::max(count, 1);
  for (int t = 0; t < tries; ++t) {
    a.ClearStateArea();
    a.cityAlternativeCount = 0;
    if (count > 0) {
      if (engine.LastLine().ReadZipDigits(a.zipTokens[static_cast<std::size_t>(t)].highest) < 0) continue;
      engine.LastLine().PackZipReadings();
    }
    const int r = engine.LastLine().FindStateCandidates(t);
    if (r < 0) return false;
    if (r != 0) continue;
    const int c = engine.LastLine().city_processor(nullptr);
    if (c != 0) return c > 0;
  }
  return false;
}

void BM_LastLineSteps(benchmark::State& state) {
  const std::vector<testkit::AddressBlock> blocks = testkit::GenerateAddressBlocks(kBlocks, 87);
  const BenchDirectory directory = BuildDirectory(testkit::GenerateAddressBlocks(40000, 87));
  PlaceImages(directory.description);
  ZIP5 engine;
  engine.LastLine().stateNames = directory.stateNames;
  std::size_t i = 0;
  std::int64_t decided = 0;
  std::int64_t done = 0;
  for (auto _ : state) {
    decided += LastLine(engine, blocks[i]) ? 1 : 0;
    ++done;
    i = (i + 1) % blocks.size();
  }
  state.SetItemsProcessed(done);
  state.counters["zips"] = static_cast<double>(directory.description.zips.size());
  state.counters["decided"] = done == 0 ? 0.0 : static_cast<double>(decided) / static_cast<double>(done);
}
BENCHMARK(BM_LastLineSteps)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// One block through the first control step; true when the lookup goes on.
bool ControlStep(ZIP5& engine, LookupResult& result, const testkit::AddressBlock& block) {
  InputLines lines;
  for (auto line = block.lines.rbegin(); line != block.lines.rend(); ++line) {
    std::string text = *line;
    lines.AddLine(text.data(), static_cast<int>(text.size()));
  }
  if (!engine.Candidates().ScanLines(lines)) return false;
  // Engine and result serve every block, so both buffers and the termination code are reset before
  // each control step.
  engine.Afbuf().Clear();
  engine.Bfbuf().Clear();
  result.terminationCode = 0;
  return engine.a_control_processor(&lines) == 0;
}

void BM_FirstControlStep(benchmark::State& state) {
  constexpr double kGoal = 50000.0;
  const std::vector<testkit::AddressBlock> blocks = testkit::GenerateAddressBlocks(kBlocks, 87);
  const BenchDirectory directory = BuildDirectory(testkit::GenerateAddressBlocks(40000, 87));
  PlaceImages(directory.description);
  ZIP5 engine;
  LookupResult result;
  engine.lookupContext.currentResult = &result;
  engine.LastLine().stateNames = directory.stateNames;
  std::size_t i = 0;
  std::int64_t goesOn = 0;
  std::int64_t done = 0;
  for (auto _ : state) {
    goesOn += ControlStep(engine, result, blocks[i]) ? 1 : 0;
    ++done;
    i = (i + 1) % blocks.size();
  }
  state.SetItemsProcessed(done);
  state.counters["goes_on"] = done == 0 ? 0.0 : static_cast<double>(goesOn) / static_cast<double>(done);
  state.counters["goal_per_s"] = kGoal;
  state.counters["per_s"] = benchmark::Counter(static_cast<double>(done), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FirstControlStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
