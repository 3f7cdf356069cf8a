#pragma once
// An engine over a scanned address block with a lookup result in place, as
// a match leaves them for the parsed-input step: lexicon entries given to
// words by hand, the street line, spans and marks set by the case. Blocks
// are given bottom line first (line 0 is the last line of the block).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input_fixtures.h"
#include "lexicon_classes.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/candidate_list.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"

namespace tarnwicktest {

struct ParsedInputEngine {
  explicit ParsedInputEngine(const std::vector<std::string>& block) : engine(std::make_unique<ZIP5>()) {
    InputLines lines;
    AddLines(lines, block);
    CandidateList scanner(&engine->TextTable());
    scanned = scanner.ScanLines(lines);
    engine->Lexicon().count = 0;
    for (auto& group : engine->TextTable().groups) {
      for (auto& word : group.words) word.lexiconCount = word.lexiconFirst = 0;
    }
    engine->Afbuf().Clear();
    engine->Bfbuf().Clear();
    engine->StreetWorkspace().ResetForLookup();
    engine->CandidateMatcher().ResetForLookup();
    engine->lookupContext.currentResult = &result;
  }
  ~ParsedInputEngine() { engine->lookupContext.currentResult = nullptr; }
  ParsedInputEngine(const ParsedInputEngine&) = delete;
  ParsedInputEngine& operator=(const ParsedInputEngine&) = delete;

  InputTextTable& Table() { return engine->TextTable(); }
  StreetMatchWorkspace& Workspace() { return engine->StreetWorkspace(); }

  // The nth word (in table order) whose text is text.
  WordAlternative& Word(const std::string& text, int nth = 0) {
    InputTextTable& t = Table();
    for (int g = 0; g < t.groupCount; ++g) {
      auto& group = t.groups[static_cast<std::size_t>(g)];
      for (int i = 0; i < group.wordCount; ++i) {
        WordAlternative& w = group.words[static_cast<std::size_t>(i)];
        if (t.AlternativeText(&w) == text && nth-- == 0) return w;
      }
    }
    ADD_FAILURE() << "no word " << text;
    static WordAlternative none;
    return none;
  }
  int First(const std::string& text, int nth = 0) { return Word(text, nth).first; }

  // Gives the word one lexicon entry of the code with its standard value.
  void Give(const std::string& text, int code, int value, int nth = 0, int flags = 0) {
    WordAlternative& w = Word(text, nth);
    LexiconEntryList& lexicon = engine->Lexicon();
    if (w.lexiconCount == 0) w.lexiconFirst = lexicon.count;
    ASSERT_EQ(w.lexiconFirst + w.lexiconCount, lexicon.count) << "entries of one word are given together";
    LexiconEntry entry;
    entry.length = w.length;
    entry.score = 100;
    entry.flags = flags;
    ASSERT_TRUE(lexicon.Append(entry, LexiconCode{static_cast<std::uint8_t>(code), 'N', static_cast<std::uint8_t>(value)}));
    ++w.lexiconCount;
  }

  // The street name span from the word's first position over length
  // positions (the word's own length for 0).
  void StreetName(const std::string& text, int length = 0, int nth = 0) {
    const WordAlternative& w = Word(text, nth);
    engine->streetNameStart = w.first;
    engine->streetNameLength = length != 0 ? length : w.length;
  }
  // The street line the match worked on, starting at the word.
  void MatchLine(const std::string& startWord, int nth = 0) {
    const WordAlternative& w = Word(startWord, nth);
    Workspace().wordGroup = Table().WordAt(w.first);
    Workspace().startPosition = w.first;
    Workspace().matchWordCount = Table().AlternativeCount(Workspace().wordGroup);
    engine->Afbuf().streetLinePosition = w.first;
  }

  const LoadedWordTables tables;
  std::unique_ptr<ZIP5> engine;
  LookupResult result;
  bool scanned = false;
};

}  // namespace tarnwicktest
