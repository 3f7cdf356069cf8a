// Engines analysing at once share the PO Box markers, the street keyword
// table and (with option 38) the common street-word ids; the first ones
// fill them.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "control/street_keyword_table.h"
#include "control/street_word_classifier.h"
#include "format_analysis_fixture.h"
#include "lookup/lookup_options.h"
#include "lookup/zip5.h"

namespace {

using tarnwicktest::DictionaryWord;
using Candidates = std::vector<std::pair<int, int>>;

Candidates AnalyseOn(ZIP5& engine, const std::vector<std::string>& texts) {
  InputLines lines;
  tarnwicktest::AddLines(lines, texts);
  if (!engine.Candidates().ScanLines(lines)) return {{-1, -1}};
  engine.Afbuf().Clear();
  FormatAnalyzer& analyzer = engine.FormatAnalysis();
  analyzer.Reset();
  // A result of 0 means more lines are waiting and any other result ends the loop; the limit of
  // ten keeps a run that never finishes from hanging the test.
  for (int calls = 0; calls < 10 && analyzer.format_analysis(false) == 0; ++calls) {
  }
  Candidates out;
  const WordGroup& line = engine.TextTable().groups[1];
  for (int i = 0; i < line.formatCount; ++i) out.emplace_back(line.formats[static_cast<std::size_t>(i)][0], line.formats[static_cast<std::size_t>(i)][1]);
  return out;
}

TEST(FormatAnalysisThreadsTest, EightEnginesAnalyseAtOnce) {
  std::vector<std::vector<DictionaryWord>> tables = tarnwicktest::StreetWordTables();
  tables[0].push_back({{"PO BOX"}, 3, 'N', 1});
  const tarnwicktest::WrittenDictionary dictionary(tables);
  const std::uint8_t savedOption = lookupOptions.Get(Option::kProfileNineRules);
  // The option is shared by the whole process, so it is set before the first thread starts and put
  // back only after the join and the serial run.
  lookupOptions.Set(Option::kProfileNineRules, 1);
  const std::vector<std::string> blocks[] = {{"PITTSBURGH PA 15201", "PO BOX 12"},
                                             {"PITTSBURGH PA 15201", "123 MAIN ST"}};
  // The shared recogniser, table and ids are made by the first threads.
  std::vector<Candidates> results(16);
  // Both vectors get their full size before the threads start. Thread t writes only
  // keywordSizes[t], results[2t] and results[2t + 1], so no lock is needed.
  std::vector<std::size_t> keywordSizes(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < 8; ++t) {
    threads.emplace_back([&, t]() {
      keywordSizes[t] = StreetKeywordTable::Entry(StreetKeyword::kHighway).size() +
                        static_cast<std::size_t>(StreetKeywordTable::EnsureInitialised(0));
      ZIP5 engine;
      // Even threads begin with the box block and odd ones with the street block, so both kinds
      // meet the shared data early. Thread 3 puts the street block in results[6] and the box block
      // in results[7].
      for (std::size_t b = 0; b < 2; ++b) results[2 * t + b] = AnalyseOn(engine, blocks[(t + b) % 2]);
    });
  }
  for (std::thread& thread : threads) thread.join();
  Candidates expected[2];
  {
    // The reference run uses one fresh engine for both blocks after all threads have ended, when
    // the shared data is already filled.
    ZIP5 engine;
    for (int b = 0; b < 2; ++b) expected[b] = AnalyseOn(engine, blocks[b]);
  }
  lookupOptions.Set(Option::kProfileNineRules, savedOption);
  EXPECT_EQ(expected[0], (Candidates{{2, 24}}));
  EXPECT_EQ(expected[1], (Candidates{{0, 18}}));
  EXPECT_EQ(StreetWordClassifier::CommonWordIds().twoLetterSuffixes, (std::vector<std::int32_t>{0, 1, 2, 3}));
  for (std::size_t t = 0; t < 8; ++t) {
    EXPECT_EQ(keywordSizes[t], 7u);
    for (std::size_t b = 0; b < 2; ++b) EXPECT_EQ(results[2 * t + b], expected[(t + b) % 2]) << t << " " << b;
  }
}

}  // namespace
