#pragma once
// A written directory whose word dictionary each case chooses, and an
// address block scanned and analysed over it by an analyzer of its own.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "accessor_fixture.h"
#include "control/format_analyzer.h"
#include "control/po_box_markers.h"
#include "database/access/directory_search_step.h"
#include "input_fixtures.h"
#include "lookup/afbuf.h"
#include "testing/tarnwick_word_dictionary.h"

namespace tarnwicktest {

using DictionaryWord = testkit::TarnwickDictionaryWord;

inline testkit::DirectoryDescription DictionaryDirectory(const std::vector<std::vector<DictionaryWord>>& lists) {
  testkit::DirectoryDescription d;
  d.states = {{"PA", {{.name = "PITTSBURGH", .zips = {15201}}}}};
  d.zips = {{.zip = 15201, .cities = {{0, 0, 0, 0}}}};
  testkit::AddTarnwickWordDictionary(d, testkit::TarnwickWordLists(lists));
  return d;
}

// Word tables: 0 suffixes, 1 directionals, 2 unit words, 3 unused, 4 box
// words, 5 route markers. The common-word ids are looked up once per
// process: every case that classifies street lines uses these tables, so
// the ids are theirs whichever case runs first.
inline std::vector<std::vector<DictionaryWord>> StreetWordTables() {
  std::vector<DictionaryWord> suffixes, directionals;
  std::uint8_t value = 1;
  for (const char* word : {"LN", "DR", "RD", "ST", "CIR", "TRL", "WAY", "AVE", "HWY", "ROAD"})
    suffixes.push_back({{word}, 1, 'N', value++});
  for (const char* word : {"E", "W", "N", "S", "SE", "SW", "NE", "NW"}) directionals.push_back({{word}, 12, 'N', value++});
  return {suffixes,
          directionals,
          {{{"APT"}, 2, 'N', 40}, {{"STE"}, 2, 'N', 41}},
          {{{"ZZZZ"}, 0, 0, 42}},
          {{{"BOX"}, 3, 'N', 43}},
          {{{"RR"}, 4, 'N', 44}, {{"HC"}, 4, 'N', 45}}};
}

// The directory in place; the PO Box markers learned anew over it.
struct WrittenDictionary {
  explicit WrittenDictionary(const std::vector<std::vector<DictionaryWord>>& lists) : images(DictionaryDirectory(lists)) {
    ReleasePoBoxFormMatcher();
  }
  ~WrittenDictionary() { ReleasePoBoxFormMatcher(); }
  WrittenImages images;
};

// A block scanned into its own table with an analyzer over it.
struct AnalysedBlock {
  explicit AnalysedBlock(const std::vector<std::string>& lines)
      : input(lines),
        afbuf(std::make_unique<AFBUF>()),
        step(false, nullptr, nullptr),
        analyzer(nullptr, afbuf.get(), input.table.get(), &step) {
    afbuf->Clear();
  }
  // Reset, then one call per line until the analysis ends; its last answer.
  int Analyse(bool skipSpecialRoutes = false) {
    analyzer.Reset();
    int answer = 0;
    for (int calls = 0; calls < 20 && (answer = analyzer.format_analysis(skipSpecialRoutes)) == 0; ++calls) {
    }
    return answer;
  }
  const WordGroup& Line(int g) const { return input.table->groups[static_cast<std::size_t>(g)]; }
  std::vector<std::pair<int, int>> Candidates(int g) const {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < Line(g).formatCount; ++i) out.emplace_back(Line(g).formats[static_cast<std::size_t>(i)][0], Line(g).formats[static_cast<std::size_t>(i)][1]);
    return out;
  }

  ScannedInput input;
  std::unique_ptr<AFBUF> afbuf;
  DirectorySearchStep step;
  FormatAnalyzer analyzer;
};

}  // namespace tarnwicktest
