// Delimited records through libTolvane.so's batch interface on one thread,
// as a host runs them: the sample data set written to a temporary folder,
// 10,000 stage records (or the count given as the first argument) in blocks
// of 1,000; a second argument names a file that receives the output records
// of both runs (to compare two builds). Prints:
//   - records per second through Update (goal: 18,000);
//   - the same records again in recoding mode 0 with the code words the
//     first run stored, so that every confirmed record reuses its result;
//   - the record set's parse and format alone in MB per second of input
//     (goal: 100), timed alternately with a plain split of the same text
//     into the same values (the baseline).

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "testing/stage_test.h"
#include "testing/tempdir.h"
#include "tolvane/ITolvaneBatch.h"
#include "usbatch/DelimRecord.h"

namespace {

constexpr int kBlock = 1000;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

std::vector<std::string> Blocks(const std::vector<std::string>& records) {
  std::vector<std::string> blocks;
  for (std::size_t first = 0; first < records.size(); first += kBlock) {
    std::string block;
    for (std::size_t i = first; i < records.size() && i < first + kBlock; ++i) {
      if (i > first) block += '\n';
      block += records[i];
    }
    blocks.push_back(std::move(block));
  }
  return blocks;
}

std::unique_ptr<ITolvaneBatch> MakeBatch(void* library, const std::string& folder, const std::string& logs,
                                         const char* inputs, const char* outputs, int recodingMode) {
  auto createSettings = reinterpret_cast<ITolvaneSettings* (*)()>(::dlsym(library, "CreateTolvaneSettings"));
  auto createBatch = reinterpret_cast<ITolvaneBatch* (*)(ITolvaneSettings*)>(::dlsym(library, "CreateTolvaneBatch"));
  ITolvaneSettings* settings = createSettings();
  settings->SetStringProperty(7294, folder.c_str());
  settings->SetBoolProperty(7322, true);
  settings->SetStringProperty(7323, logs.c_str());
  std::unique_ptr<ITolvaneBatch> batch(createBatch(settings));
  delete settings;
  if (!batch || batch->PrepareTask() != 0 || batch->SetIntProperty(202, kBlock) != 0 ||
      batch->SetIntProperty(251, recodingMode) != 0 || batch->SetStringProperty(200, inputs) != 0 ||
      batch->SetStringProperty(201, outputs) != 0 || batch->ValidateProperties() != 0) {
    return nullptr;
  }
  return batch;
}

// Runs the blocks; the output records, or none when a block failed.
bool RunBlocks(ITolvaneBatch& batch, const std::vector<std::string>& blocks, std::vector<std::string>& outputs) {
  outputs.clear();
  for (const std::string& block : blocks) {
    IKvString* text = nullptr;
    if (batch.Update(block.c_str(), &text) != 0 || text == nullptr) return false;
    outputs.emplace_back(text->GetString());
    delete text;
  }
  return true;
}

// The record set's parse and format of every block.
std::size_t ParseAndFormat(const std::vector<std::string>& blocks) {
  USImplementation::CVokraDelimRecord record;
  record.SetBatchCapacity(kBlock);
  record.SetInputFieldList("FLD_ADDRESSLINE1\tFLD_ADDRESSLINE2\tFLD_LASTLINE");
  record.SetOutputFieldList("FLD_LASTLINE\tFLD_ADDRESSLINE2\tFLD_ADDRESSLINE1");
  std::size_t total = 0;
  std::string out;
  for (const std::string& block : blocks) {
    const int records = record.ParseInput(block, nullptr);
    for (int slot = 0; slot < records; ++slot) record.InitOutputFromInput(slot);
    record.FormatOutput(out, nullptr);
    total += out.size();
  }
  return total;
}

// The plain baseline: the same values cut out and joined in the other order.
std::size_t PlainSplitAndJoin(const std::vector<std::string>& blocks) {
  std::size_t total = 0;
  std::vector<std::string> values;
  std::string out;
  for (const std::string& block : blocks) {
    out.clear();
    std::size_t start = 0;
    while (start <= block.size()) {
      std::size_t end = block.find('\n', start);
      if (end == std::string::npos) end = block.size();
      values.clear();
      std::size_t from = start;
      for (;;) {
        const std::size_t tab = block.find('\t', from);
        if (tab == std::string::npos || tab > end) {
          values.emplace_back(block, from, end - from);
          break;
        }
        values.emplace_back(block, from, tab - from);
        from = tab + 1;
      }
      if (!out.empty()) out += '\n';
      for (std::size_t k = values.size(); k-- > 0;) {
        out += values[k];
        if (k > 0) out += '\t';
      }
      start = end + 1;
    }
    total += out.size();
  }
  return total;
}

// The output blocks of both runs, one block a line group, to the file named.
bool WriteOutputs(const char* path, const std::vector<std::string>& outputs, const std::vector<std::string>& reused) {
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) return false;
  for (const std::vector<std::string>* run : {&outputs, &reused}) {
    for (const std::string& block : *run) std::fprintf(file, "%s\n", block.c_str());
  }
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000;
  testkit::TempDir dir;
  const std::string folder = dir.MakeDir("data");
  const std::string logs = dir.MakeDir("logs");
  const testkit::SampleDataSet set = testkit::WriteSampleDataSet(folder, 3000);
  const std::vector<testkit::StageCase> cases = testkit::BuildStageCases(set, count);
  std::vector<std::string> records;
  for (const testkit::StageCase& c : cases) records.push_back(c.line1 + "\t" + c.line2 + "\t" + c.lastLine);
  const std::vector<std::string> blocks = Blocks(records);

  void* library = ::dlopen(BATCH_RECORDS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot open the library: %s\n", ::dlerror());
    return 1;
  }
  auto batch = MakeBatch(library, folder, logs, "FLD_ADDRESSLINE1\tFLD_ADDRESSLINE2\tFLD_LASTLINE",
                         "FLD_ADDRESSLINE1\tFLD_ADDRESSLINE2\tFLD_CITY\tFLD_STATE\tFLD_ZIPCODE\tFLD_CASSDATE", 1);
  if (!batch) {
    std::fprintf(stderr, "the batch could not be set up\n");
    return 1;
  }
  std::vector<std::string> outputs;
  auto start = Clock::now();
  if (!RunBlocks(*batch, blocks, outputs)) {
    std::fprintf(stderr, "an update failed\n");
    return 1;
  }
  double seconds = Seconds(start);
  double rate = static_cast<double>(records.size()) / seconds;
  std::printf("update: %zu records in %.3f s: %.0f per second on one thread, capacity %d (goal 18000): %s\n",
              records.size(), seconds, rate, kBlock, rate >= 18000 ? "met" : "not met");

  // The standardized records with their stored words, run again in mode 0.
  auto reuse = MakeBatch(library, folder, logs,
                         "FLD_ADDRESSLINE1\tFLD_ADDRESSLINE2\tFLD_CITY\tFLD_STATE\tFLD_ZIPCODE\tFLD_CASSDATE",
                         "FLD_SKIPPED_CERTIFY\tFLD_ZIPCODE", 0);
  std::vector<std::string> reused;
  start = Clock::now();
  if (!reuse || !RunBlocks(*reuse, outputs, reused)) {
    std::fprintf(stderr, "the reuse run failed\n");
    return 1;
  }
  seconds = Seconds(start);
  std::size_t skipped = 0;
  for (const std::string& block : reused) {
    for (std::size_t at = 0; at < block.size(); at = block.find('\n', at) + 1) {
      if (block[at] == '1') ++skipped;
      if (block.find('\n', at) == std::string::npos) break;
    }
  }
  if (argc > 2 && !WriteOutputs(argv[2], outputs, reused)) {
    std::fprintf(stderr, "the output records could not be written to %s\n", argv[2]);
    return 1;
  }
  std::printf("reuse (recoding mode 0): %zu records, %zu reused, in %.3f s: %.0f per second\n", records.size(),
              skipped, seconds, static_cast<double>(records.size()) / seconds);

  // Parse and format alone, alternating with the plain baseline.
  std::size_t bytes = 0;
  for (const std::string& block : blocks) bytes += block.size();
  double recordSeconds = 0;
  double plainSeconds = 0;
  std::size_t sink = 0;
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; ++round) {
    start = Clock::now();
    sink += ParseAndFormat(blocks);
    recordSeconds += Seconds(start);
    start = Clock::now();
    sink += PlainSplitAndJoin(blocks);
    plainSeconds += Seconds(start);
  }
  const double mb = static_cast<double>(bytes) * kRounds / (1024.0 * 1024.0);
  std::printf("parse and format: %.1f MB/s (goal 100): %s; plain split and join: %.1f MB/s (%zu)\n",
              mb / recordSeconds, mb / recordSeconds >= 100 ? "met" : "not met", mb / plainSeconds, sink % 10);
  batch.reset();
  reuse.reset();
  return 0;
}
