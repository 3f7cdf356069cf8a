#pragma once
// What the tests of the street-span steps share: scanned lines with the
// matcher and the buffers it works on, lexicon entries given to words by
// hand, and the choices' texts turned back into characters.

#include <memory>
#include <string>
#include <vector>

#include "control/format_analyzer.h"
#include "control/line_designator_analyzer.h"
#include "input_fixtures.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"

namespace tarnwicktest {

struct GivenEntry {
  LexiconCode code;
  int flags = 0;
  // Positions the entry covers; 0 for the whole word.
  int length = 0;
};

struct StreetSpanFixture {
  explicit StreetSpanFixture(const std::vector<std::string>& lines)
      : input(lines),
        afbuf(std::make_unique<AFBUF>()),
        bfbuf(std::make_unique<BFBUF>()),
        binary(std::make_unique<BinaryMatchWorkspace>()),
        workspace(std::make_unique<StreetMatchWorkspace>()),
        analyzer(std::make_unique<FormatAnalyzer>(nullptr, afbuf.get(), input.table.get(), nullptr)),
        lineAnalyzer(input.table.get(), &lexicon, nullptr),
        matcher(nullptr, bfbuf.get(), input.table.get(), &lexicon, workspace.get(), afbuf.get(), binary.get(),
                analyzer.get(),
                &lineAnalyzer) {}

  InputTextTable& Table() { return *input.table; }

  // The nth word (counting from 0 in table order) whose text is text.
  WordAlternative& Word(const std::string& text, int nth = 0) {
    for (int g = 0; g < Table().groupCount; ++g) {
      auto& group = Table().groups[g];
      for (int i = 0; i < group.wordCount; ++i) {
        if (Table().AlternativeText(&group.words[i]) == text && nth-- == 0) return group.words[i];
      }
    }
    ADD_FAILURE() << "no word " << text;
    static WordAlternative none;
    return none;
  }

  // Gives the word the entries, appended to the lexicon.
  WordAlternative& Give(const std::string& text, const std::vector<GivenEntry>& entries, int nth = 0) {
    WordAlternative& w = Word(text, nth);
    w.lexiconFirst = lexicon.count;
    w.lexiconCount = static_cast<int>(entries.size());
    for (const GivenEntry& e : entries) {
      LexiconEntry entry;
      entry.flags = e.flags;
      entry.length = e.length != 0 ? e.length : w.length;
      entry.score = 100;
      lexicon.Append(entry, e.code);
    }
    return w;
  }

  // Position of the first letter in reading order of the word.
  int LastOf(const std::string& text, int nth = 0) { return Word(text, nth).LastPosition(); }

  ScannedInput input;
  LexiconEntryList lexicon;
  std::unique_ptr<AFBUF> afbuf;
  std::unique_ptr<BFBUF> bfbuf;
  std::unique_ptr<BinaryMatchWorkspace> binary;
  std::unique_ptr<StreetMatchWorkspace> workspace;
  std::unique_ptr<FormatAnalyzer> analyzer;
  LineDesignatorAnalyzer lineAnalyzer;
  StreetCandidateMatcher matcher;
};

// A choice text (input codes, a run of readings marked) as characters.
inline std::string Readable(const std::string& codes) {
  std::string out;
  DecodeInputCodes(codes, out);
  return out;
}

}  // namespace tarnwicktest
