#pragma once
// An engine over an address block whose line above the last line is the
// matched address line (group 0 is the block's last line), for the tests of the extraneous text: the line's words by their
// text or place, dictionary matches added to words, and the result and
// anchors set up as the match leaves them.

#include <string>
#include <vector>

#include "last_line_fixture.h"
#include "lexicon_classes.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "result/standardization/extraneous_text_stage.h"
#include "street/candidates/street_match_workspace.h"
#include "support/fixed_text.h"

namespace tarnwicktest {

// A dictionary match: its code class, value byte and flags.
struct LexiconMark {
  int cls = 0;
  int value = 0;
  int flags = 0;
};

class ExtraneousLine {
 public:
  explicit ExtraneousLine(const std::string& line, const std::string& lastLine = "SPRINGFIELD IL 62701")
      : engine(std::vector<std::string>{lastLine, line}) {
    if (engine.TextTable().groupCount == 2) group = 1;
    engine.result->nineDigit.streetLine = group;
    engine.StreetWorkspace().wordGroup = group;
  }

  // The words of group g in reading order, one blank between two.
  std::string GroupText(int g) {
    const InputTextTable& t = engine.TextTable();
    const WordGroup& wg = t.groups[static_cast<std::size_t>(g)];
    std::string text;
    for (int i = wg.wordCount - 1; i >= 0; --i) {
      text += t.AlternativeText(&wg.words[static_cast<std::size_t>(i)]);
      if (i != 0) text += ' ';
    }
    return text;
  }
  int WordCount() { return group < 0 ? 0 : engine.TextTable().groups[static_cast<std::size_t>(group)].wordCount; }
  // The n-th word of the line in reading order (0 the first).
  const WordAlternative& At(int n) {
    static const WordAlternative none{};
    if (n < 0 || n >= WordCount()) {
      ADD_FAILURE() << "no word " << n;
      return none;
    }
    const WordGroup& wg = engine.TextTable().groups[static_cast<std::size_t>(group)];
    return wg.words[static_cast<std::size_t>(wg.wordCount - 1 - n)];
  }
  // The first word of the line (in reading order) with the text, skipping
  // `skip` earlier ones.
  const WordAlternative& W(const std::string& text, int skip = 0) {
    for (int n = 0; n < WordCount(); ++n) {
      if (engine.TextTable().AlternativeText(&At(n)) == text && skip-- == 0) return At(n);
    }
    static const WordAlternative none{};
    ADD_FAILURE() << "no word " << text;
    return none;
  }
  // Dictionary matches for a word, all at once.
  void Mark(const WordAlternative& word, const std::vector<LexiconMark>& marks) {
    if (word.length <= 0) {
      ADD_FAILURE() << "no word to mark";
      return;
    }
    LexiconEntryList& list = engine.Lexicon();
    WordAlternative& w = const_cast<WordAlternative&>(word);
    w.lexiconFirst = list.count;
    w.lexiconCount = 0;
    for (const LexiconMark& m : marks) {
      LexiconEntry entry;
      entry.score = 100;
      entry.length = w.length;
      entry.flags = m.flags;
      ++w.lexiconCount;
      list.Append(entry, LexiconCode{static_cast<std::uint8_t>(m.cls), 'N', static_cast<std::uint8_t>(m.value)});
    }
  }
  // A street line matched as record type `type` with primary number p
  // found at the word with that text.
  void MatchStreet(int type, const std::string& primary, const std::string& primaryWord = "") {
    engine.result->recordTypeCode = type;
    SetFixedText(engine.result->primaryNumber, primary);
    SetFixedText(engine.result->streetName, "MAIN");
    engine.StreetWorkspace().routeStarts[0] = W(primaryWord.empty() ? primary : primaryWord).first;
  }
  std::string Build() {
    firstFlag = secondFlag = 0;
    return engine.ExtraneousText().BuildExtraneousText(firstFlag, secondFlag);
  }
  StreetMatchWorkspace& Ws() { return engine.StreetWorkspace(); }
  SelectedStreetCandidate& Sel() { return engine.StreetWorkspace().selected; }
  LookupResult& R() { return *engine.result; }

  LastLineEngine engine;
  int group = -1;
  std::uint8_t firstFlag = 0;
  std::uint8_t secondFlag = 0;
};

}  // namespace tarnwicktest
