// The Address.cas writer and reader on a data set of a million ZIP+4 records:
// one finance area of 200 streets of 50 locations with 100 records each, every
// street in a ZIP Code of its own.
//
//   BM_WriteMillionRecords   the writer building the file in memory
//   BM_DecodeZipPlus4Records ZIP+4 records decoded per second by the walk
//   BM_FindZipPlus4Record    single-record lookups by ZIP Code and add-on

#include <benchmark/benchmark.h>

#include <string>

#include "datafiles/Plus4FileInterface.h"
#include "platform/text.h"
#include "testing/address_cas.h"
#include "testing/address_cas_phonetic.h"
#include "testing/tempdir.h"

namespace {

namespace DF = AddressMatching::DataFiles;

constexpr int kStreets = 200;
constexpr int kLocations = 50;
constexpr int kRecords = 100;

// Builds only the description of the data set. Each location carries a function that produces its
// records when called, so the returned model does not hold the million records themselves.
testkit::AddressCas MillionRecords() {
  testkit::AddressCas cas;
  testkit::UseEnginePhoneticKeys(cas);
  testkit::CasFinanceArea area;
  static const char* kNames[] = {"MAIN", "OAK", "PINE", "ELM", "CEDAR", "MAPLE", "LAKE", "HILL"};
  for (int s = 0; s < kStreets; ++s) {
    testkit::CasStreet street;
    street.name = std::string(kNames[s % 8]) + " " + std::to_string(s) + " ST";
    for (int l = 0; l < kLocations; ++l) {
      testkit::CasLocation location;
      // Street s gets ZIP Code 10000 + s, so 10000 to 10199 are in use; BM_FindZipPlus4Record
      // rebuilds the ZIP Code by the same sum.
      location.zip = 10000 + s;
      // l is captured by value because the function is kept in the location and can run after the
      // loop variable is gone.
      location.generateRecords = [l](testkit::CasPlus4Sink& sink) {
        testkit::CasPlus4Record r;
        r.carrierRoute = "C001";
        r.financeNumber = 123456;
        r.nameKeys = testkit::CasKeys("MAIN ST");
        for (int i = 0; i < kRecords; ++i) {
          // Location 3, record 7 gives add-on 307 and house numbers 614 to 615. A street's add-ons
          // thus run from 0 to 4999 without gap or overlap, as long as the factor 100 equals
          // kRecords.
          const int low = 100 * l + i;
          r.addOnLow = low;
          r.addOnHigh = low;
          r.primary = testkit::CasRange{std::to_string(2 * low), std::to_string(2 * low + 1), 0};
          r.type = i % 10 == 0 ? 'H' : 'S';
          if (r.type == 'H') r.secondary = testkit::CasRange{"1", "20", 0};
          sink.Add(r);
          // r is reused for the next record, so the range set for an H record (i = 0, 10, 20...)
          // must be cleared or the S records after it would carry it too.
          r.secondary.reset();
        }
      };
      street.locations.push_back(location);
    }
    area.streets.push_back(street);
  }
  cas.financeAreas.push_back(area);
  return cas;
}

struct OpenedFile {
  OpenedFile() : written(testkit::WriteAddressCas(MillionRecords())) {
    const std::string path = dir.WriteFile("Address.cas", written.bytes);
    FileHandling::CFileLocation location;
    location.SetFullPath(platform::NarrowToWide(path));
    ErrorHandling::CGenericError error;
    reader.Open(error, location, false);
    if (error.IsError()) throw error;
  }
  // Members are destroyed in reverse order, so the reader goes before the temporary folder that
  // holds its file.
  testkit::TempDir dir;
  testkit::WrittenAddressCas written;
  DF::CPlus4FileInterface reader;
};

// Both reading benchmarks call this before their timed loop, so building and opening the file is
// not timed.
OpenedFile& File() {
  static OpenedFile file;
  return file;
}

class Counter : public DF::CPlus4FilterInterface {
 public:
  void Filter(const DF::CPlus4Data& record) override { sum += record.addOnLow; }
  std::int64_t sum = 0;
};

void BM_WriteMillionRecords(benchmark::State& state) {
  const testkit::AddressCas cas = MillionRecords();
  for (auto _ : state) {
    testkit::WrittenAddressCas written = testkit::WriteAddressCas(cas);
    benchmark::DoNotOptimize(written.bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * kStreets * kLocations * kRecords);
}
BENCHMARK(BM_WriteMillionRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DecodeZipPlus4Records(benchmark::State& state) {
  OpenedFile& file = File();
  const testkit::CasFinanceLayout& area = file.written.layout.financeAreas[0];
  Counter counter;
  std::size_t n = 0;
  for (auto _ : state) {
    // The remainder picks the street and the quotient the location: n = 0 to 199 read location 0
    // of each street, and n = 200 goes on to location 1 of street 0.
    const testkit::CasStreetLayout& street = area.streets[n % kStreets];
    const testkit::CasLocationLayout& location = street.locations[(n / kStreets) % kLocations];
    ++n;
    DF::CLocationMinusKey key;
    // The key takes the block's offset from the area's zip4Area, not the position the layout
    // gives.
    key.SetIds(static_cast<std::int32_t>(location.block - area.zip4Area), static_cast<std::int32_t>(location.blockLength));
    key.SetFinanceKey({0, 0});
    file.reader.VisitZipPlus4Records(key, counter);
  }
  benchmark::DoNotOptimize(counter.sum);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_DecodeZipPlus4Records);

void BM_FindZipPlus4Record(benchmark::State& state) {
  OpenedFile& file = File();
  DF::CPlus4Data out;
  int n = 0;
  for (auto _ : state) {
    const int street = n % kStreets;
    // Steps of 37 spread the lookups over a street's 5000 add-ons: n = 200 asks street 0 for 7400
    // % 5000 = 2400.
    const int addOn = (n * 37) % (kLocations * kRecords);
    ++n;
    benchmark::DoNotOptimize(file.reader.FindZipPlus4Record(10000 + street, addOn, out, true));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindZipPlus4Record);

}  // namespace

BENCHMARK_MAIN();
