// Writing records of a 30-field table (about 500 bytes each) and reading
// single fields back.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "tables.h"
#include "testing/tempdir.h"

namespace {

// Builds a 30-field table and one prepared row of values. WriteRecords appends that row over and
// over, while ReadFields first stores 10,000 copies and then times single reads. Each benchmark
// makes its own Job, so the two share no table or folder.
struct Job {
  Job() {
    table = std::make_unique<ferrolin::MDTable>("MDTSEG", "seg");
    const char* types[] = {"A", "AN", "ZAN", "N", "DATE"};
    // The five widths add up to 85, so six rounds of them make 510 bytes of fields.
    const int widths[] = {40, 20, 8, 9, 8};
    std::string previous;
    for (int i = 0; i < 30; ++i) {
      const std::string name = "Field" + std::to_string(i);
      table->addField(ferrolin::createField(name, types[i % 5], widths[i % 5], i % 5 == 3 ? 2 : 0), previous);
      previous = name;
      texts.push_back(i % 5 == 2 ? "1234" : "Some text " + std::to_string(i));
    }
    // A second loop, because pointers taken from c_str() while texts was still growing could
    // dangle after a reallocation.
    for (int i = 0; i < 30; ++i) {
      const double number = i % 5 == 4 ? 1704412800.0 : i + 0.25;  // dates, numbers
      values.push_back(FieldValue{texts[static_cast<std::size_t>(i)].c_str(), number});
    }
    table->setBasePath(dir.Join("JOB"));
  }
  // Declared first, so removed after the table is closed.
  testkit::TempDir dir;
  std::unique_ptr<ferrolin::MDTable> table;
  std::vector<std::string> texts;
  std::vector<FieldValue> values;
};

void WriteRecords(benchmark::State& state) {
  Job job;
  job.table->open("w+");
  for (auto _ : state) job.table->writeRecord(job.values.data());
  job.table->close();
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * job.table->recordLength());
}
BENCHMARK(WriteRecords);

void ReadFields(benchmark::State& state) {
  Job job;
  job.table->open("w+");
  for (int i = 0; i < 10000; ++i) job.table->writeRecord(job.values.data());
  job.table->flush();
  std::int32_t record = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(job.table->readField("Field13", record)->getNumber());
    // Record numbers start at 1: 9999 steps to 10000, and 10000 % 10000 + 1 wraps back to 1.
    record = record % 10000 + 1;
  }
  job.table->close();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReadFields);

}  // namespace

BENCHMARK_MAIN();
