// The semantic string table over the sample dictionary, with 100,000 street
// words added so that the buckets hold realistic numbers of texts.
//
//   BM_LoadTable        loading the table from its file
//   BM_LookupToken      classifying words (known, abbreviated, unknown, numbers)
//   BM_GetTokenForKey   cached tokens of text keys and of number keys

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "datafiles/StringTableFile.h"
#include "parsing/SemanticStringTable.h"
#include "platform/text.h"
#include "testing/address_cas.h"
#include "testing/sample_dictionary.h"
#include "testing/tempdir.h"

namespace {

namespace DF = AddressMatching::DataFiles;
namespace P = AddressMatching::Parsing;

// Writes a string table file once and measures loading it and querying the loaded table.
// TheDictionary builds the file on first use and keeps it for the whole process, while each call
// of Load opens it again and returns a separate table owned by the caller. The two query
// benchmarks load their table before the loop, so only the queries are timed. Load returns null
// when opening or loading fails.
struct Dictionary {
  testkit::TempDir dir;
  std::string path;

  Dictionary() {
    testkit::CasStringTable strings = testkit::SampleDictionary();
    for (int i = 0; i < 100000; ++i) {
      std::string word;
      // Writes i in base 26, lowest digit first, padded with A to six letters: 0 gives AAAAAA and
      // 27 gives BBAAAA. The words are all different because 100,000 is below 26 to the sixth
      // power.
      for (int n = i; word.size() < 6; n /= 26) word += static_cast<char>('A' + n % 26);
      strings.words.push_back(word);
    }
    const testkit::WrittenAddressCas written = testkit::WriteStringTableFile(strings, true);
    path = dir.WriteFile("StringTable.cas", written.bytes);
  }

  std::unique_ptr<P::CSemanticStringTable> Load() const {
    DF::CStringTableFile file(false, true);
    ErrorHandling::CGenericError error;
    FileHandling::CFileLocation location;
    location.SetFullPath(platform::NarrowToWide(path));
    file.Open(error, location);
    auto table = std::make_unique<P::CSemanticStringTable>();
    // The open reports through error, so the table is only read from a file that opened.
    if (!error.IsError()) error = table->Load(file);
    return error.IsError() ? nullptr : std::move(table);
  }
};

const Dictionary& TheDictionary() {
  static const Dictionary dictionary;
  return dictionary;
}

void BM_LoadTable(benchmark::State& state) {
  const Dictionary& d = TheDictionary();
  for (auto _ : state) {
    // The table is destroyed at the end of each pass, so the measured time includes freeing it as
    // well as opening the file.
    auto table = d.Load();
    if (table == nullptr) state.SkipWithError("the table did not load");
    benchmark::DoNotOptimize(table);
  }
}
BENCHMARK(BM_LoadTable)->Unit(benchmark::kMillisecond);

void BM_LookupToken(benchmark::State& state) {
  const auto table = TheDictionary().Load();
  const std::vector<std::string> words = {"MAIN", "AVE", "STREET", "N", "NE", "APT", "QWERTY", "12", "21ST", "BOX"};
  std::size_t i = 0;
  for (auto _ : state) {
    // Each pass starts from a fresh token, so nothing from the previous word carries over;
    // constructing it and setting its text are part of the measured time.
    P::CParseToken token;
    token.SetText(words[i++ % words.size()]);
    benchmark::DoNotOptimize(table->LookupToken(token, true));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_LookupToken);

void BM_GetTokenForKey(benchmark::State& state) {
  const auto table = TheDictionary().Load();
  std::vector<DF::CNormStringKey> keys;
  for (const char* word : {"MAIN", "AVE", "STREET", "N", "12", "21ST"}) {
    DF::CNormStringKey key;
    // Keys are resolved beforehand through the same table that is queried later, which keeps the
    // word search out of the timing.
    table->LookupWordKey(word, key);
    keys.push_back(key);
  }
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(table->GetTokenForKey(keys[i++ % keys.size()]));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_GetTokenForKey);

}  // namespace

BENCHMARK_MAIN();
