#pragma once
// An engine whose parsed input is a scanned block, with lexicon entries of
// chosen codes given to words of its street line, its street-match
// workspace set up on that line, and the candidates the start selection
// made, as (word index, offset, kind).

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "input_fixtures.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/candidate_list.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_options.h"
#include "lookup/zip5.h"
#include "street/binary/street_search_input.h"
#include "street/street_stage.h"

namespace tarnwicktest {

// One lexicon entry given to word `word` of the street line.
struct StartEntry {
  int word = 0;
  int category = 0;
  int subcategory = 0;
  int detail = 0;
  int flags = 0;
  int length = 0;  // 0: the word's length
  int score = 100;
  int number = 0;  // the entry's number in its dictionary list
};

using Candidate = std::tuple<int, int, int>;  // word index, offset, kind

// Options set for a scope and put back after it.
class ScopedOptions {
 public:
  explicit ScopedOptions(const std::map<Option, int>& values) {
    for (const auto& [position, value] : values) {
      saved_[position] = lookupOptions.Get(position);
      lookupOptions.Set(position, static_cast<std::uint8_t>(value));
    }
  }
  ~ScopedOptions() {
    for (const auto& [position, value] : saved_) lookupOptions.Set(position, value);
  }
  ScopedOptions(const ScopedOptions&) = delete;
  ScopedOptions& operator=(const ScopedOptions&) = delete;

 private:
  std::map<Option, std::uint8_t> saved_;
};

struct StreetStartEngine {
  // Scans the block into the engine's table and gives the entries to the
  // words of line g.
  StreetStartEngine(const std::vector<std::string>& block, int g, const std::vector<StartEntry>& entries)
      : engine(std::make_unique<ZIP5>()), line(g) {
    InputLines lines;
    AddLines(lines, block);
    CandidateList scanner(&engine->TextTable());
    scanned = scanner.ScanLines(lines);
    LexiconEntryList& lexicon = engine->Lexicon();
    lexicon.count = 0;
    auto& words = engine->TextTable().groups[static_cast<std::size_t>(g)].words;
    for (auto& word : words) {
      word.lexiconCount = 0;
      word.lexiconFirst = 0;
    }
    // Entries of one word are appended together, in the order given.
    for (int w = 0; w < kMaxGroupWords; ++w) {
      for (const StartEntry& given : entries) {
        if (given.word != w) continue;
        WordAlternative& word = words[static_cast<std::size_t>(w)];
        if (word.lexiconCount == 0) word.lexiconFirst = lexicon.count;
        LexiconEntry entry;
        entry.flags = given.flags;
        entry.length = given.length == 0 ? word.length : given.length;
        entry.score = given.score;
        entry.entryNumber = given.number;
        lexicon.Append(entry, LexiconCode{static_cast<std::uint8_t>(given.category),
                                          static_cast<std::uint8_t>(given.subcategory),
                                          static_cast<std::uint8_t>(given.detail)});
        ++word.lexiconCount;
      }
    }
    engine->Afbuf().Clear();
    engine->Bfbuf().Clear();
    engine->Bfbuf().best[0] = 0;
    engine->StreetWorkspace().ResetForLookup();
  }

  // Sets the workspace up at word `startWord` of the line.
  std::int32_t Begin(int startWord = 0) {
    InputTextTable& table = engine->TextTable();
    const int position = table.groups[static_cast<std::size_t>(line)].words[static_cast<std::size_t>(startWord)].first;
    return engine->StreetWorkspace().BeginLine(position, engine->CandidateMatcher(), engine->BinaryWorkspace(), table,
                                               engine->Lexicon(), engine->Bfbuf());
  }

  std::vector<Candidate> Candidates() const {
    const StreetMatchWorkspace& ws = engine->StreetWorkspace();
    std::vector<Candidate> out;
    for (int i = 0; i < ws.entryCount; ++i) {
      const StreetNameCandidate& c = ws.entries[static_cast<std::size_t>(i)];
      out.emplace_back(c.wordIndex, c.start - c.word->first, c.kind);
    }
    return out;
  }

  std::unique_ptr<ZIP5> engine;
  StreetSearchInput input;
  int line = 0;
  bool scanned = false;
};

}  // namespace tarnwicktest
