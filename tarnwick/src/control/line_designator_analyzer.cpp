// The line designator analyzer's line pass, second pass and mixed-format
// test.
#include "control/line_designator_analyzer.h"

#include <algorithm>

#include "control/format_analyzer.h"

namespace {

// Walks a line from its printed end, since words and positions are numbered from there, and looks
// for an element beside the street. AnalyzeLine takes each word's first lexicon code and hands the
// word to PoBoxAfterStreet, UnitDesignator or GeneralDelivery; a box or general-delivery hit ends
// the walk, a unit lets it go on. AnalyzeSecondLine and HasMixedFormats start from the format
// candidates, pairs of format and score, already in the table. Results stay in the public fields,
// so a caller has to read them before the next pass.
constexpr int kLeastDesignatorWords = 4;
constexpr int kMostFormatCandidates = 6;
constexpr int kGeneralDeliveryClass = 16;

int CandidateCount(const WordGroup& group) { return std::clamp(group.formatCount, 0, kMostFormatCandidates); }

bool IsStreetFormat(int format) { return format == 0 || format == 2 || format == 9; }

}  // namespace

LineDesignatorAnalyzer::LineDesignatorAnalyzer(InputTextTable* table_, LexiconEntryList* lexicon_,
                                               FormatAnalyzer* analyzer_)
    : table(table_), analyzer(analyzer_), lexicon(lexicon_) {}

// AnalyzeLine leaves unitText and position as they were, so after it unitText counts only when
// unitFound is set.
void LineDesignatorAnalyzer::Reset() {
  found = unitFound = foundElsewhere = secondPassMatched = 0;
  streetText.clear();
  boxText.clear();
  unitText.clear();
  generalDeliveryText.clear();
  position = 0;
}

const WordAlternative* LineDesignatorAnalyzer::WordOf(int g, int index) const {
  if (g < 0 || g >= kMaxWordGroups) return nullptr;
  const WordGroup& group = table->groups[static_cast<std::size_t>(g)];
  if (index < 0 || index >= group.wordCount || index >= kMaxGroupWords) return nullptr;
  return &group.words[static_cast<std::size_t>(index)];
}

const LexiconCode* LineDesignatorAnalyzer::CodeOf(const WordAlternative* w) const {
  if (w == nullptr || w->lexiconCount <= 0 || w->lexiconFirst < 0 || w->lexiconFirst >= lexicon->count) return nullptr;
  return lexicon->entries[static_cast<std::size_t>(w->lexiconFirst)].code;
}

bool LineDesignatorAnalyzer::Reads(int p, char ch) const {
  return p >= 0 && p < table->positionCount && table->CanReadAs(p, ch, true);
}

bool LineDesignatorAnalyzer::ReadsLetter(const WordAlternative* w, char ch) const {
  return w != nullptr && w->length == 1 && Reads(w->first, ch);
}

std::string LineDesignatorAnalyzer::TextBetween(int low, int high) const {
  if (low < 0 || high < low) return {};
  return table->PlainText(low, high);
}

// Positions run backwards through the print, so PO has its O at w.first and its P at w.first + 1.
// The pair counts only at word 2, as in PO BOX 45, where 45 is word 0 and BOX word 1.
bool LineDesignatorAnalyzer::IsPoPair(int g, const WordAlternative& w) const {
  if (w.index != 2) return false;
  if (w.length == 2 && Reads(w.first, 'O') && Reads(w.first + 1, 'P')) return true;
  return ReadsLetter(&w, 'P') && ReadsLetter(WordOf(g, 1), 'O');
}

bool LineDesignatorAnalyzer::IsSingleO(int g, const WordAlternative& w) const {
  const WordAlternative* before = WordOf(g, w.index + 1);
  return ReadsLetter(&w, 'O') && before != nullptr && before->length > 1;
}

// For 12 ELM ST PO BOX 45 with BOX as the class 3 word, w1 is PO and w2 is ST: boxText becomes PO
// BOX 45 and streetText 12 ELM ST. position moves to ST even when no format pair sets found.
bool LineDesignatorAnalyzer::PoBoxAfterStreet(int g, const WordAlternative& w1, const WordAlternative* w2) {
  const WordGroup& group = table->groups[static_cast<std::size_t>(g)];
  const WordAlternative& lastWord = group.words[0];
  const WordAlternative& firstWord = group.words[static_cast<std::size_t>(group.wordCount - 1)];
  boxText = TextBetween(lastWord.first, w1.LastPosition());
  if (w2 == nullptr) return true;
  position = w2->first;
  const int count = CandidateCount(group);
  for (int i = 0; i < count; ++i) {
    // A format 2 candidate needs a 0 or 9 right after it, the last wrapping round to the first:
    // with formats 9, 2 the 2 is followed by the 9. A lone 2 is its own follower and fails.
    if (group.formats[static_cast<std::size_t>(i)][0] != 2) continue;
    const int next = group.formats[static_cast<std::size_t>((i + 1) % count)][0];
    if (next == 0 || next == 9) {
      streetText = TextBetween(w2->first, firstWord.LastPosition());
      found = 1;
    }
  }
  return true;
}

// True means that w was taken as a unit designator, even when no format let it write unitText;
// AnalyzeLine then skips its remaining tests for w.
bool LineDesignatorAnalyzer::UnitDesignator(int g, const WordAlternative& w, const LexiconCode& k) {
  const WordAlternative* w1 = WordOf(g, w.index + 1);
  const WordAlternative* w2 = WordOf(g, w.index + 2);
  if (w1 == nullptr) return false;
  const bool unitCode =
      k.cls == 4 || (k.cls == 3 && w2 != nullptr && !Reads(w2->first, 'P') && ReadsLetter(w1, 'O') && w2->length > 1);
  if (!unitCode || w.index != 1 || w.length != 3) return false;
  if (IsPoPair(g, *w1) && !(w1->length > 3 && w1->kind == 0) && !IsSingleO(g, *w1)) return false;
  // Keeps the box of a line such as RTE 5 BOX 12 from becoming a unit; E, T, R is RTE read from
  // its last letter.
  if (w2 != nullptr && w2->index > 0 && w1->kind == 1 && w2->kind == 0 && w2->length == 3 && Reads(w2->first, 'E') &&
      Reads(w2->first + 1, 'T') && Reads(w2->first + 2, 'R'))
    return false;
  const WordGroup& group = table->groups[static_cast<std::size_t>(g)];
  const WordAlternative& word0 = group.words[0];
  const int count = CandidateCount(group);
  for (int i = 0; i < count; ++i) {
    const int format = group.formats[static_cast<std::size_t>(i)][0];
    if (format == 0 || format == 9 || (count == 1 && group.wordCount > 5)) {
      unitText = "# " + TextBetween(word0.first, word0.LastPosition());
      position = word0.first;
      found = unitFound = 1;
    }
  }
  return true;
}

void LineDesignatorAnalyzer::GeneralDelivery(int g, int e, const WordAlternative* w2) {
  const WordAlternative* word1 = WordOf(g, 1);
  const WordAlternative* word0 = WordOf(g, 0);
  generalDeliveryText = TextBetween(word0->first, word1 != nullptr ? word1->LastPosition() : word0->LastPosition());
  // With the coded word last and a word 2 present, the street is taken to share this line: in 100
  // MAIN ST GENERAL DELIVERY position goes to ST. Otherwise the next line has to show a street
  // format scoring at least 12.
  if (e != 0 || w2 == nullptr) {
    if (g + 1 >= table->groupCount || g + 1 >= kMaxWordGroups) return;
    if (analyzer != nullptr) analyzer->format_analysis(true);
    const WordGroup& next = table->groups[static_cast<std::size_t>(g + 1)];
    if (next.formatCount > 0 && IsStreetFormat(next.formats[0][0]) && next.formats[0][1] >= 12) {
      found = foundElsewhere = 1;
      position = next.words[0].first;
    }
    return;
  }
  found = foundElsewhere = 1;
  position = w2->first;
}

void LineDesignatorAnalyzer::AnalyzeLine(int g) {
  // Cleared before the early returns, so a bad index or a short line shows no marks of the line
  // before.
  found = unitFound = foundElsewhere = 0;
  boxText.clear();
  streetText.clear();
  generalDeliveryText.clear();
  if (g < 0 || g >= kMaxWordGroups) return;
  const WordGroup& group = table->groups[static_cast<std::size_t>(g)];
  const int n = std::min(group.wordCount, kMaxGroupWords);
  if (n < kLeastDesignatorWords) return;
  for (int e = 0; e < n; ++e) {
    const WordAlternative& w = group.words[static_cast<std::size_t>(e)];
    const LexiconCode* k = CodeOf(&w);
    if (k == nullptr) continue;
    const WordAlternative* w1 = WordOf(g, e + 1);
    const WordAlternative* w2 = WordOf(g, e + 2);
    if (k->cls == 3 && w1 != nullptr && IsPoPair(g, *w1)) {
      PoBoxAfterStreet(g, *w1, w2);
      return;
    }
    if (UnitDesignator(g, w, *k)) continue;
    const WordAlternative* word0 = WordOf(g, 0);
    if (e == 1 && k->cls == 5 && word0 != nullptr && word0->kind == 1 && n > 4 && w1 != nullptr &&
        w1->HasLexiconCode(*lexicon, 0, 1) != 0) {
      // This case writes no text, and the walk goes on, so a later word can still reach the box or
      // general-delivery branch.
      position = w1->first;
      found = 1;
      continue;
    }
    if (k->cls == kGeneralDeliveryClass && k->value == 1) {
      GeneralDelivery(g, e, w2);
      return;
    }
  }
}

void LineDesignatorAnalyzer::AnalyzeSecondLine(int g) {
  found = foundElsewhere = secondPassMatched = 0;
  generalDeliveryText.clear();
  if (table->groupCount <= 3 || g != 1) return;
  const WordGroup& line1 = table->groups[1];
  const WordGroup& line2 = table->groups[2];
  // Past this test both lines have at least one candidate, which the formats[0] reads below need.
  if (line1.formatCount <= 0 || line2.formatCount < line1.formatCount) return;
  if (line1.formats[0][0] != 8 || !IsStreetFormat(line2.formats[0][0])) return;
  secondPassMatched = 1;
  const LexiconCode* k = CodeOf(WordOf(1, 0));
  if (k == nullptr || k->cls != kGeneralDeliveryClass || k->value != 1) return;
  const WordAlternative* word0 = WordOf(1, 0);
  const WordAlternative* word1 = WordOf(1, 1);
  generalDeliveryText = TextBetween(word0->first, word1 != nullptr ? word1->LastPosition() : word0->LastPosition());
  found = foundElsewhere = 1;
}

bool LineDesignatorAnalyzer::HasMixedFormats(int g) const {
  if (g < 0 || g >= kMaxWordGroups) return false;
  const WordGroup& group = table->groups[static_cast<std::size_t>(g)];
  const int count = CandidateCount(group);
  if (group.wordCount <= 3 || count < 2) return false;
  bool counted[4] = {false, false, false, false};
  int groups = 0;
  bool threeCounted = false;
  for (int i = 0; i < count; ++i) {
    const int format = group.formats[static_cast<std::size_t>(i)][0];
    const int score = group.formats[static_cast<std::size_t>(i)][1];
    int kind = -1;
    if (format == 0 || format == 9) kind = 0;
    if (format == 1 || format == 2) kind = 1;
    if (format == 3) kind = 2;
    if (format == 8) kind = 3;
    // Order matters: formats 1 then 3 count as two kinds, but 3 then 1 as one, since a counted 3
    // shuts out formats 1 and 2.
    if (kind < 0 || counted[kind] || (threeCounted && (kind == 1 || kind == 2))) continue;
    // Beside a first candidate scoring 24, weak later ones are ignored: 0 with 24, 2 with 6 and 3
    // with 9 count the 0 and the 3, which makes two and answers true.
    if (groups != 0 && group.formats[0][1] == 24 && score < 7) continue;
    counted[kind] = true;
    ++groups;
    if (kind == 2) threeCounted = true;
  }
  return groups >= 2;
}
