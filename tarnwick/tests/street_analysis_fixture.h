#pragma once
// A street line of an engine over a written directory for the street step:
// ZIP Code 15201 lists the streets OAK, MAIN ST and PARK AVE, 15203 lists
// MAIN ST and OAK, and 15213 has no street names. The last line is
// PITTSBURGH PA with the line's ZIP Code as the input's; the third ZIP
// list is off unless a test asks for it.

#include <algorithm>
#include <string>
#include <vector>

#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street/candidates/street_match_workspace.h"
#include "street_data_fixture.h"
#include "street_start_fixture.h"

namespace tarnwicktest {

inline testkit::DirectoryStreetBlock AnalysisStreetNames(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  testkit::DirectoryStreetBlock block;
  block.characterIndex = true;
  for (const std::string& name : names) block.streets.push_back({{{name}}, {{}}});
  return block;
}

inline testkit::DirectoryDescription AnalysisDirectory() {
  testkit::DirectoryDescription d;
  d.zips = {
      {.zip = 15201, .streets = testkit::DirectoryStreetData{.block = AnalysisStreetNames({"OAK", "MAIN ST", "PARK AVE"})}},
      {.zip = 15203, .streets = testkit::DirectoryStreetData{.block = AnalysisStreetNames({"MAIN ST", "OAK"})}},
      {.zip = 15213},
  };
  return d;
}

struct AnalysisLine {
  explicit AnalysisLine(const std::string& line, const std::vector<StartEntry>& entries = {},
                        std::int32_t zip = 15201)
      : data(AnalysisDirectory(), false), engine({"PITTSBURGH PA 15201", line}, 1, entries) {
    ZIP5& e = Engine();
    e.Bfbuf().match.zip = zip;
    e.Bfbuf().kind_flag_a = 1;
    e.Afbuf().zip = zip;
    e.Afbuf().zip_present = 1;
    e.listThreeOff = 1;
    e.lookupContext.currentResult = &result;
  }
  ZIP5& Engine() { return *engine.engine; }
  StreetMatchWorkspace& Workspace() { return Engine().StreetWorkspace(); }
  const WordGroup& Line() { return Engine().TextTable().groups[1]; }
  // The step at the line's start (the first position of its word 0).
  int Run() { return Engine().street_analysis(Line().words[0].first); }
  // An entry at the word of the text, of the kind (the workspace set up at
  // the line's last word first); its index, -1 when the line has no such
  // word.
  int AddEntry(const std::string& text, int kind) {
    if (began != 0) began = engine.Begin();
    const WordGroup& g = Line();
    for (int w = 0; w < g.wordCount; ++w) {
      const WordAlternative& word = g.words[static_cast<std::size_t>(w)];
      if (Engine().TextTable().PlainText(word.first, word.first + word.length - 1) != text) continue;
      const int count = Workspace().entryCount;
      Workspace().AddStreetNameCandidate(Engine().Lexicon(), word, 0, kind, false);
      return Workspace().entryCount > count ? count : -1;
    }
    return -1;
  }

  WrittenStreetData data;
  StreetStartEngine engine;
  LookupResult result{LookupOptions{}};
  std::int32_t began = -1;
};

}  // namespace tarnwicktest
