// The SuiteLink engine on a SuiteLink.cas of 200,000 suite records over 100
// ZIP prefixes, written by the SuiteLink writer, on one thread.
//
//   BM_ProcessRecord  one ProcessRecord call for a firm of two to four words
//                     at a high-rise: half are found by their whole name, a
//                     quarter by the vote of their words, and a quarter ask
//                     at a ZIP+4 without suite data. Goal: at least 15,000
//                     calls per second (items_per_second).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "matchinglogic/MatchingOutput.h"
#include "platform/text.h"
#include "suitelink/SuiteLinkEngine.h"
#include "testing/suitelink_cas.h"
#include "testing/tempdir.h"

namespace {

namespace SL = Ostrel::SuiteLinkLib;
using AddressMatching::MatchingLogic::CMatchingOutput;

// Builds one SuiteLink file of generated firms and times an engine answering firm queries against
// it. Data writes the records and the queries in the same pass over the firms, so a query is tied
// to the records of its own firm, or to their absence. The result stays in a function-local static
// that repeated runs of the benchmark share. Each run opens its own engine on the file before the
// timed loop and then goes round the queries in order.
constexpr std::size_t kBenchRecords = 200000;
constexpr std::size_t kBenchQueries = 4096;

const char* const kBenchWords[] = {"ACME",    "BAKERY",   "CONSULTING", "DENTAL",  "ELECTRIC", "FINANCIAL",
                                   "GROUP",   "HOLDINGS", "INSURANCE",  "JEWELERS", "KITCHEN", "LAW",
                                   "MEDICAL", "NURSERY",  "OPTICAL",    "PARTNERS", "REALTY",  "SERVICES"};
constexpr std::size_t kBenchWordCount = sizeof kBenchWords / sizeof kBenchWords[0];

struct BenchQuery {
  CMatchingOutput answer;
  std::string firm;
};

struct BenchData {
  testkit::TempDir dir;
  std::string path;
  std::vector<BenchQuery> queries;
};

// Pads on the left: 104 at width 7 gives 0000104. The min keeps the unsigned subtraction from
// wrapping when the number is wider than the field; such a number comes back whole.
std::string BenchPadded(std::size_t value, std::size_t width) {
  const std::string digits = std::to_string(value);
  return std::string(width - std::min(width, digits.size()), '0') + digits;
}

// Building b: ZIP prefix b % 100; 50 firms a building.
BenchData& Data() {
  static BenchData data;
  // The path is set as the last step, so a non-empty one means that both the file and the queries
  // are ready.
  if (!data.path.empty()) return data;
  testkit::SuiteLinkCas file;
  file.noiseWords = {"AND", "INC", "LLC", "OF", "THE"};
  file.substitutions = {{"COMPANY", "CO"}, {"CORPORATION", "CORP"}};
  // Counts records, not firms: twelve firms in a row give 15 records, so this takes about 160,000
  // firms in 3,200 buildings.
  for (std::size_t firm = 0; file.records.size() < kBenchRecords; ++firm) {
    const std::size_t building = firm / 50;
    const std::string zip = BenchPadded(building % 100 * 1000 + building / 100 % 1000, 5);
    const std::string addOn = BenchPadded(1000 + building / 100000, 4);
    const std::string primary = std::to_string(100 + firm % 50);
    // Firm 54 is in building 1 at number 104: 01000, 1000 and 0000104 join to 16 digits, and the
    // factor adds three zeros. Keys of the highest ZIP prefixes exceed a signed 64-bit integer but
    // fit the unsigned one.
    const std::uint64_t key = std::stoull(zip + addOn + BenchPadded(std::stoul(primary), 7)) * 1000;
    const auto zip4 = static_cast<std::uint32_t>(std::stoul(zip + addOn));
    if (file.zip4s.empty() || file.zip4s.back() != zip4) file.zip4s.push_back(zip4);
    std::vector<std::string> words;
    // At most four steps of 5 among 18 words never meet, so no firm repeats a word: firm 1 takes
    // words 7, 12 and 17.
    for (std::size_t w = 0; w < 2 + firm % 3; ++w) words.push_back(kBenchWords[(firm * 7 + w * 5) % kBenchWordCount]);
    std::sort(words.begin(), words.end());
    std::string joined;
    for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
    const std::string number = std::to_string(firm % 9000 + 1);
    const int prefix = static_cast<int>(building % 100);
    const std::size_t kind = firm % 4;
    // Kind 1 stores each word as a record with the same key and suite, so its whole name is not
    // stored; kind 3 stores nothing.
    if (kind == 1) {
      for (const std::string& word : words) file.records.push_back({prefix, key, word, "STE", number});
    } else if (kind != 3) {
      file.records.push_back({prefix, key, joined, "STE", number});
    }
    // Multiples of 7 run through the kinds 0, 3, 2, 1, which gives 1,024 queries of each.
    if (data.queries.size() < kBenchQueries && firm % 7 == 0) {
      BenchQuery query;
      query.answer.ZipCode = zip;
      // Kind 3 asks at an add-on without suite data.
      query.answer.AddOn = kind == 3 ? "9999" : addOn;
      query.answer.PrimaryNumber = primary;
      query.answer.PreDSFState.MatchType = 2;
      query.firm = "The " + joined + ", Inc.";
      data.queries.push_back(query);
    }
  }
  // Buildings do not come in ZIP order: 99 gives 99000 and 100 goes back to 00001. The sort must
  // also precede unique, which drops only neighbouring duplicates.
  std::sort(file.zip4s.begin(), file.zip4s.end());
  file.zip4s.erase(std::unique(file.zip4s.begin(), file.zip4s.end()), file.zip4s.end());
  const std::vector<std::uint8_t> bytes = testkit::WriteSuiteLinkCas(file).bytes;
  data.path = data.dir.WriteFile("SuiteLink.cas", std::string(bytes.begin(), bytes.end()));
  return data;
}

void BM_ProcessRecord(benchmark::State& state) {
  BenchData& data = Data();
  SL::SuiteLinkEngine engine;
  ::FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(data.path));
  if (engine.Init(location).IsError()) {
    state.SkipWithError("the written file does not open");
    return;
  }
  std::size_t i = 0;
  std::int64_t found = 0;
  for (auto _ : state) {
    const BenchQuery& query = data.queries[i++ % data.queries.size()];
    // Fresh objects keep one answer from reaching the next call; building them is part of the
    // measured time.
    SL::SuiteLinkResult result;
    ErrorHandling::CGenericError error;
    engine.ProcessRecord(error, query.firm, query.answer, result);
    found += result.code == 1 ? 1 : 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["found_share"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ProcessRecord);

}  // namespace

BENCHMARK_MAIN();
