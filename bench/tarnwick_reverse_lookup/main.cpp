// The ZIP+4 reverse lookup over a written directory of 2,000 ZIP Codes
// (10000-11999), opened in memory with option position 48, one core. Each
// ZIP Code has four streets (one of them an alias of the first), whose
// records carry an add-on of their own, a bin of range records and a
// holdout bin with a firm; the reverse index names them for five add-ons.
//
//   BM_LookupAndResults: Lookup plus GetResults for random ZIP+4 codes of
//   the directory; goal at least 50,000 lookups per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "database/open/ams_database.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "lookup/lookup_options.h"
#include "memory_directory.h"
#include "testing/directory_writer.h"

namespace {

// The ZIP Codes divide into kZips / kZipsPerCity = 2 cities. ReverseLookupDirectory lists exactly
// two cities and the prefixes 100 to 119, so a larger kZips needs more of both.
constexpr int kFirstZip = 10000;
constexpr int kZips = 2000;
constexpr int kZipsPerCity = 1000;

struct AddOnEntry {
  std::uint16_t addOn;
  std::uint16_t ordinal;
};
// Add-on 1234 has two entries that differ in their ordinal. The benchmark draws an entry, not an
// add-on, so 1234 comes up in about two of six lookups.
constexpr AddOnEntry kAddOns[] = {{1234, 0}, {1234, 3}, {1235, 1}, {1301, 0}, {1302, 2}, {2016, 1}};

// House numbers and add-ons are written here with hexadecimal digits that read as decimal: 0x1234
// is the add-on that kAddOns gives as plain 1234. A decimal literal in these fields would be a
// different number.
testkit::DirectoryStreetBlock ZipStreets() {
  testkit::StreetRecord record{.suffix = 1, .preDirectional = 1};
  record.ranges = {{.numbers = testkit::GrossNumbers0(0x101, 0x199), .addOn = 0x1234, .flags = 0x32},
                   {.numbers = testkit::GrossNumbers0(0x201, 0x299), .flags = 0x12,
                    .subRanges = {{0x201, 0x249, 0x10, 0x20, 0x35}, {0x251, 0x299, 0x20, 0x00, 0x36}}},
                   {.numbers = testkit::GrossNumbers0(0x300, 0x300), .frm = true,
                    .holdouts = {{.addOn = 0x1301, .secondaryLow = "1", .secondaryHigh = "20", .designator = 0x88},
                                 {.addOn = 0x1302, .firm = true, .firmName = "ACME"}}},
                   {.numbers = testkit::GrossNumbers0(0x100, 0x999), .addOn = 0x2010, .flags = 0x31}};
  // The alias keeps the suffix and directional of the copied record, but its ranges are replaced
  // as a whole. Its add-on 0x9000 is not in kAddOns, so no timed lookup asks for it.
  testkit::StreetRecord alias = record;
  alias.flags = 0x80;
  alias.nameType = 3;
  alias.ranges = {{.numbers = testkit::GrossNumbers0(0x100, 0x299), .addOn = 0x9000}};
  testkit::DirectoryStreetBlock block;
  block.routes = {{1200, 1299, 0x3001, 0}};
  // The full record stands four times, twice under OAK, so its add-ons repeat within each ZIP
  // Code.
  block.streets = {{{{"MAIN"}}, {record}}, {{{"OAK"}}, {record, record}}, {{{"PINE"}}, {record}},
                   {{{"ELM"}}, {alias}}};
  return block;
}

testkit::DirectoryDescription ReverseLookupDirectory() {
  testkit::DirectoryDescription d;
  d.states = {{"PA",
               {{.name = "FIRST", .zips = {}}, {.name = "SECOND", .zips = {}}}}};
  const testkit::DirectoryStreetBlock block = ZipStreets();
  for (int i = 0; i < kZips; ++i) {
    const int zip = kFirstZip + i;
    // The city is entered twice, in the city's own list and in the ZIP Code's pair below, and both
    // use i / kZipsPerCity: 10999 falls in city 0 and 11000 in city 1.
    d.states.front().cities[static_cast<std::size_t>(i / kZipsPerCity)].zips.push_back(zip);
    d.zips.push_back({.zip = zip, .cities = {{0, i / kZipsPerCity}}, .streets = testkit::DirectoryStreetData{.block = block}});
    // ZIP Code 10000 with add-on 1234 gives the key 100001234; nine digits fit in 32 bits. Since
    // kAddOns is in ascending order, the entries come out sorted by key, with the two for 1234
    // side by side.
    for (const AddOnEntry& e : kAddOns)
      d.reverseEntries.push_back({.zip4 = static_cast<std::uint32_t>(zip) * 10000u + e.addOn, .ordinal = e.ordinal,
                                  .district = 3});
  }
  // The split entries belong to ZIP Code 19999, outside the range the benchmark draws from.
  d.splitCounties = {{.zip = 19999, .addOn = 1, .fallback = 3, .value = 5, .low = "1", .high = "99"}};
  d.splitDistricts = {{.zip = 19999, .addOn = 1, .fallback = 14, .value = 18, .low = "1", .high = "99"}};
  d.splitStatesByRange = {{.zip = 19999, .addOn = 2, .fallback = 42, .value = 42, .low = "1", .high = "9"}};
  d.scfStates = {{100, 43}, {101, 43}, {102, 43}, {103, 43}, {104, 43},
                 {105, 43}, {106, 43}, {107, 43}, {108, 43}, {109, 43},
                 {110, 43}, {111, 43}, {112, 43}, {113, 43}, {114, 43},
                 {115, 43}, {116, 43}, {117, 43}, {118, 43}, {119, 43}};
  return d;
}

// The directory is static because the library may call the benchmark function more than once. The
// option is set before the directory is built, so that it is in force at opening.
AmsDatabase& OpenOnce() {
  static std::optional<tarnwicktest::MemoryDirectory> directory;
  if (!directory) {
    lookupOptions.Set(Option::kReverseLookup, 1);
    directory.emplace(ReverseLookupDirectory());
  }
  return directory->Database();
}

void BM_LookupAndResults(benchmark::State& state) {
  OpenOnce();
  if (DatabaseStatus.load() != kStatusOpen) {
    state.SkipWithError("the directory did not open");
    return;
  }
  AmsDatabase engine(nullptr);
  Zip4ReverseLookup& walker = *engine.ReverseLookup();
  // The fixed seed repeats the same sequence of codes in each call of the function. The
  // distributions include their upper bound, hence the - 1.
  std::mt19937 random(78);
  std::uniform_int_distribution<int> zips(0, kZips - 1);
  std::uniform_int_distribution<std::size_t> addOns(0, std::size(kAddOns) - 1);
  std::uint64_t records = 0;
  for (auto _ : state) {
    // Each code drawn is one of the reverse entries, so the loop measures no lookups of unknown
    // codes. The drawing itself is inside the timed loop and counts towards the time.
    const std::uint32_t zip4 = static_cast<std::uint32_t>(kFirstZip + zips(random)) * 10000u + kAddOns[addOns(random)].addOn;
    walker.Lookup(zip4, false);
    records += walker.GetResults().size();
  }
  state.counters["lookups_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["records_per_lookup"] =
      static_cast<double>(records) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["goal_per_second"] = 50000;
}

BENCHMARK(BM_LookupAndResults);

}  // namespace

BENCHMARK_MAIN();
