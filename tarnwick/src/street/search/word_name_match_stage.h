#pragma once
// The name matches of a word of the street line: the street-name codes of
// its own dictionary entries, a dictionary search over its text, the
// alternatives chosen by the shape of the word and its neighbours, and the
// fallback codes of a one-letter word, into the name or alternative list of
// a street evaluation. The stage keeps nothing of its own.

#include <functional>

#include "lookup/input_words.h"

class AFBUF;
class FormatAnalyzer;
class StreetLineWordTests;
struct LexiconEntry;
struct LexiconEntryList;
struct StreetEvaluation;
struct StreetEvaluationInput;
struct StreetMatchWorkspace;
struct WordAlternative;
struct WordGroup;

// The engine's parts the name matches of a word read and fill.
struct WordNameMatchInputs {
  InputWords words;
  const LexiconEntryList& lexicon;
  const StreetLineWordTests& wordTests;
  // The dictionary search of a word's text.
  FormatAnalyzer& formatAnalyzer;
  const AFBUF& afbuf;
  StreetMatchWorkspace& streetWorkspace;
  // A number word as its digits (the candidates' NumberWordToDigits).
  std::function<int(const WordAlternative& w, StreetEvaluation& evaluation, bool target)> numberWordToDigits;
};

class WordNameMatchStage {
 public:
  explicit WordNameMatchStage(const WordNameMatchInputs& inputs) : in_(inputs) {}

  // The street-name codes (class 1) of the word where a street name starts.
  // Appends the entry to the name list (8 entries): the new count, or 8 when
  // the list is full.
  int AddLexiconNameMatch(const WordAlternative& w, const LexiconEntry& entry, StreetEvaluation& evaluation);
  // A dictionary search over the packed text from p (at most 11 positions,
  // to a separator from the fourth on or the street-name span's end) into
  // the name list (type 2) or the alternative list (type 4), then the next
  // word's own entries: the list's count; -1 without the dictionary; the
  // search's status when it fails. Matches beyond a full list are dropped.
  int SearchStreetNameCodes(int p, const WordAlternative& w, int type, StreetEvaluation& evaluation);
  // The name matches of the word at p: its own entries, or a search for a
  // word of at most two letters without entries; 0 for a word of digits,
  // unrecognised characters or punctuation.
  int CollectWordNameMatches(int p, const ::WordGroup& group, StreetEvaluation& evaluation);
  // The name matches of the word at p, chosen by the shape of the word and
  // its neighbours: the word's own entries (a three-letter ALLEY-like entry
  // reaching the line's end skipped), a dictionary search, a number word,
  // the fallback codes or the fixed entry 21 of a short unrecognised word.
  // The name-match count; 0 when nothing was collected; 1 or 0 after a
  // search giving 4 or more (1 while fewer than 4 carry flag 4).
  int CollectAlternativeMatches(const StreetEvaluationInput& input, int p, const ::WordGroup& group,
                                StreetEvaluation& evaluation);
  // The name codes of a one-letter word at p: for an unrecognised position
  // the codes the reading table gives for its readings (the table lists
  // none), else the single code 21 (any directional), each with score 100.
  // The count; 0 for a word of more than one letter.
  int FallbackNameMatches(const WordAlternative& w, int p, StreetEvaluation& evaluation);

 private:
  int TakeWordNameEntries(const WordAlternative& w, StreetEvaluation& evaluation);
  int TakeLineEndTrimmedEntries(const WordAlternative& w, const ::WordGroup& group, StreetEvaluation& evaluation);
  int CollectLaterWordMatches(const WordAlternative& w, const ::WordGroup& group, StreetEvaluation& evaluation);
  bool SkipsNameCode(const WordAlternative& w, int p, int value, int length, int quality, bool puertoRico) const;

  WordNameMatchInputs in_;
};
