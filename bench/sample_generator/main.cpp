// The seeded sample generator at a million ZIP+4 ranges (250 cities of four
// ZIP Codes, 125 streets a ZIP Code, four blocks a street, and a thousand
// each of high-rises and firms besides the other kinds). Each step runs once
// per iteration; the goal is a few seconds for the model.
//
//   ranges     ranges of the model (about 1,010,000)
//   inquiries  inquiries drawn from it
//   records    ZIP+4 records written (the write step)

#include <benchmark/benchmark.h>

#include "testing/sample_ams.h"
#include "testing/sample_data.h"
#include "testing/tempdir.h"

namespace {

testkit::SampleDescription MillionRanges() {
  testkit::SampleDescription d;
  d.seed = 2024;
  d.cities = 250;
  d.zipsPerCity = 4;
  d.streetsPerZip = 125;
  d.blocksPerStreet = 4;
  d.highRises = 1000;
  d.firms = 1000;
  d.aliases = 500;
  d.poBoxRuns = 200;
  d.ruralRoutes = 50;
  d.highwayContracts = 50;
  d.generalDeliveries = 100;
  d.militaryBoxes = 100;
  d.puertoRicoStreets = 200;
  d.uniqueZips = 20;
  d.zipMoves = 20;
  d.sharedStreets = 20;
  d.inquiriesPerKind = 100;
  return d;
}

void BM_GenerateModel(benchmark::State& state) {
  std::size_t ranges = 0, inquiries = 0;
  for (auto _ : state) {
    const testkit::SampleModel m = testkit::GenerateSample(MillionRanges());
    ranges = m.ranges.size();
    inquiries = m.inquiries.size();
  }
  state.counters["ranges"] = static_cast<double>(ranges);
  state.counters["inquiries"] = static_cast<double>(inquiries);
}

void BM_RenderAms(benchmark::State& state) {
  const testkit::SampleModel m = testkit::GenerateSample(MillionRanges());
  for (auto _ : state) benchmark::DoNotOptimize(testkit::RenderAmsSample(m).addresses.size());
  state.counters["ranges"] = static_cast<double>(m.ranges.size());
}

void BM_WriteAmsFiles(benchmark::State& state) {
  const testkit::AmsDataSet set = testkit::RenderAmsSample(testkit::GenerateSample(MillionRanges()));
  std::int64_t records = 0;
  for (auto _ : state) {
    testkit::TempDir dir;
    testkit::AmsAddressFileStats stats;
    testkit::WriteAmsDataSet(dir, "data", set, &stats);
    records = stats.records;
  }
  state.counters["records"] = static_cast<double>(records);
}

BENCHMARK(BM_GenerateModel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenderAms)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteAmsFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
