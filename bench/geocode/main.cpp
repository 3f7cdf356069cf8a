// The geographic lookup on a Geocode.cas that the builder writes from
// 1,000,000 ZIP+4 lines (1,000 ZIP Codes in 100 prefixes, 10 sectors of 100
// add-ons each), on one thread.
//
//   BM_LookupSorted  one lookup of a ZIP+4 of the file, the codes taken in
//                    ascending order. Goal: 500,000 lookups per second
//                    (items_per_second).
//   BM_LookupRandom  the same codes in a random order. Goal: 30,000 lookups
//                    per second.
//   BM_Build         writing the file from its lines (one iteration), for
//                    reference.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "geodata/GeoDataImp.h"
#include "geodata/GeocodeBuilder.h"
#include "platform/text.h"
#include "testing/geocode_cas.h"
#include "testing/tempdir.h"

namespace {

namespace gc = testkit::geocode;

// Generates geocode lines, builds a file from them and times lookups in it as well as the build.
// Bench fills the lines and codes on first use, and Written builds the file once on top of that.
// RunLookups opens the file and goes round a list of codes, either in file order or shuffled.
// BM_Build writes the same path again from the same lines, so its time leaves out generating them.
constexpr int kBenchZips = 1000;
constexpr int kBenchSectors = 10;
constexpr int kBenchSegments = 100;

std::string BenchDigits(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

struct BenchFile {
  testkit::TempDir dir;
  std::string path = dir.Join("Geocode.cas");
  std::vector<std::string> lines;
  std::vector<std::string> codes;
};

// ZIP Codes 10000, 10007, ... spread over 100 prefixes; each ZIP+4 with a
// point, a route and a block.
void FillBenchLines(BenchFile& f) {
  for (int z = 0; z < kBenchZips; ++z) {
    // Ten codes 7 apart share a prefix, and prefixes lie 800 apart: z = 9 gives 10063, z = 10
    // gives 10800 and z = 999 gives 89263. The codes therefore rise with z.
    const std::string zip = BenchDigits(10000 + (z / 10) * 800 + (z % 10) * 7, 5);
    for (int sector = 0; sector < kBenchSectors; ++sector) {
      for (int segment = 0; segment < kBenchSegments; ++segment) {
        // Sector 1 starts at 0700 and sector 9 ends at 6399. Add-ons rise within a ZIP Code, so
        // the codes are generated in ascending order, which BM_LookupSorted relies on.
        const std::string addOn = BenchDigits(sector * 7 * 100 + segment, 4);
        gc::GeoLine line;
        line.zip = zip;
        line.addOnLow = addOn;
        line.route = "C" + BenchDigits(1 + segment % 20, 3);
        line.location = "R";
        line.latitude = std::to_string(30.0 + z * 0.01 + segment * 0.0001);
        line.longitudeWest = std::to_string(80.0 + sector * 0.01);
        line.state = "34";
        line.county = BenchDigits(z % 999 + 1, 3);
        line.tract = BenchDigits(1000 + sector, 6);
        line.block = BenchDigits(2000 + segment, 4);
        line.msa = "35620";
        f.lines.push_back(gc::BuilderLine(line));
        f.codes.push_back(zip + addOn);
      }
    }
  }
}

BenchFile& Bench() {
  static BenchFile file;
  // The initialiser of a local static runs once, so later calls return the file already filled.
  static const bool filled = [] {
    FillBenchLines(file);
    return true;
  }();
  (void)filled;
  return file;
}

void WriteBenchFile(BenchFile& f) {
  GeoData::US::GeocodeBuilder builder;
  if (builder.Create(f.path, {}).IsError()) std::abort();
  std::string prefix;
  for (const std::string& line : f.lines) {
    const std::string code = GeoData::US::GeocodeBuilder::CodeOfLine(line);
    // A new three-digit prefix, such as 108 after 100, ends the group before it, and PartialPass
    // must run before the first line of the new group is added. The first line meets an empty
    // prefix and only records its own; the last group is left to Finish.
    if (code.compare(0, 3, prefix) != 0) {
      if (!prefix.empty() && builder.PartialPass().IsError()) std::abort();
      prefix = code.substr(0, 3);
    }
    if (builder.AddLine(line, code).IsError()) std::abort();
  }
  if (builder.Finish().IsError()) std::abort();
}

const BenchFile& Written() {
  static const bool written = [] {
    WriteBenchFile(Bench());
    return true;
  }();
  (void)written;
  return Bench();
}

void RunLookups(benchmark::State& state, const std::vector<std::string>& codes) {
  const BenchFile& f = Written();
  GeoData::US::GeoDataImp geo;
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(f.path));
  if (geo.OpenFile(location).IsError()) {
    state.SkipWithError("cannot open the file");
    return;
  }
  std::size_t at = 0, found = 0;
  for (auto _ : state) {
    const auto record = geo.Lookup(codes[at]);
    // Only a record for the full nine digits counts as found, so a less precise answer lowers
    // found_zip4 below 1.
    found += record != nullptr && record->CodeLength == 9 ? 1 : 0;
    benchmark::DoNotOptimize(record);
    if (++at == codes.size()) at = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["found_zip4"] = static_cast<double>(found) / static_cast<double>(std::max<std::size_t>(1, state.iterations()));
}

void BM_LookupSorted(benchmark::State& state) { RunLookups(state, Written().codes); }

void BM_LookupRandom(benchmark::State& state) {
  static const std::vector<std::string> shuffled = [] {
    std::vector<std::string> codes = Written().codes;
    // The fixed seed gives repeated runs of one build the same order, so their times can be
    // compared.
    std::mt19937 random(43);
    std::shuffle(codes.begin(), codes.end(), random);
    return codes;
  }();
  RunLookups(state, shuffled);
}

void BM_Build(benchmark::State& state) {
  BenchFile& f = Bench();
  for (auto _ : state) WriteBenchFile(f);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f.lines.size()));
}

}  // namespace

BENCHMARK(BM_LookupSorted);
BENCHMARK(BM_LookupRandom);
BENCHMARK(BM_Build)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
