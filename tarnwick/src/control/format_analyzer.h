#pragma once
// The format analysis decides, line by line, what each input line of an
// address block holds. Every word of a line is looked up in the directory's
// word dictionary (text 0 of the indexed text area, codes in out.bin); each
// accepted match becomes a lexicon entry of the word and a category, whose
// weights add up in seventeen line-format counters; the counters of a line
// turn into at most six (format, score) candidates kept in its word group,
// best first. A short line that reads as a PO Box marker is classified at
// once from the marker's learned result, and with option kProfileNineRules a line that
// fits a street-line word pattern.
//
// One analyzer serves one engine and one lookup at a time. The rules read
// the analyzer's current state (the word, the match under evaluation and
// the counters); its members are open so that the rules can be driven on
// hand-made entries.

#include <array>
#include <cstdint>
#include <memory>

#include "control/format_line_counters.h"
#include "control/word_search_memo.h"
#include "database/access/index_list.h"
#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"

class AFBUF;
class AmsDatabase;
class DirectorySearchStep;

inline constexpr int kAnalysedLines = 6;

// A directory match as the analysis reads it. endCode and startCode tell
// whether the last and the first covered position agree with the
// dictionary character (0), differ (1) or read '/' (2); slashCount counts
// covered positions that read only '/'.
struct FormatMatch {
  int endCode = 0;
  int startCode = 0;
  int slashCount = 0;
  int entryNumber = 0;
  int quality = 0;
  int qualityBound = 0;
  int length = 0;
  int flags = 0;
};

// The counters of the line under analysis stand in their own part.
class FormatAnalyzer : public FormatLineCounters {
 public:
  FormatAnalyzer(AmsDatabase* database, AFBUF* afbuf, InputTextTable* table, DirectorySearchStep* searchStep);
  ~FormatAnalyzer();
  FormatAnalyzer(const FormatAnalyzer&) = delete;
  FormatAnalyzer& operator=(const FormatAnalyzer&) = delete;

  // Empties the lexicon, clears the state and chooses the start line.
  void Reset();
  // Analyses the next line: 0 a line was analysed, 1 no line is left, 2 a
  // dictionary search failed or timed out (or the dictionary is missing).
  int format_analysis(bool skipSpecialRoutes);

  bool HasStrongCode1(const WordAlternative& w) const;
  bool HasStrongCode0(const WordAlternative& w) const;
  int HasLexiconCode(const WordAlternative& w, int cls, int mode, bool strict) const;

  // The rules applied to the match under evaluation.
  int CategorizeMatch(int startPosition);
  int CheckFlaggedMatch(bool classTwoMark);
  int CheckPartialMatch(const FormatMatch& match, bool& classTwoMark);
  int AcceptClassTwoMatch(const FormatMatch& match, bool& classTwoMark) const;
  bool IsLongWordBeforeNumber(const FormatMatch& match) const;
  bool FirstWordCanBeNumber() const;
  // Turns the current line's counters into its format candidates.
  void ScoreFormats();

  // The match's quality less 6 for each word boundary it crosses from the
  // current word (and once for a two-position match ending on a '/' of a
  // two-letter word); 0 once it falls to 6 or below.
  int DeductQuality(const FormatMatch& match) const;
  // Points the analyzer at word w of line g (for the rules on their own).
  void SelectWord(int g, int w);
  // Searches the word dictionary for the key (kind 2, limit 102, room for
  // 32 matches), leaving the matches in request.matches and their number in
  // matchCount: 0, or 1 when the search failed or the dictionary is missing.
  int SearchDictionary(const std::uint8_t* key, int length) { return RunSearch(key, length); }

  static const LexiconCode kFixedCodeN;  // (5, 'N', 11)
  static const LexiconCode kFixedCodeI;  // (5, 'I', 11)

  InputTextTable* table = nullptr;
  std::unique_ptr<LexiconEntryList> lexicon;
  AFBUF* afbuf = nullptr;
  AmsDatabase* database = nullptr;
  DirectorySearchStep* searchStep = nullptr;
  IndexList request{32};
  // The answers of the dictionary and word-table searches asked so far.
  WordSearchMemo wordSearches;
  std::uint8_t specialRoute = 0;
  LexiconEntry* nextEntry = nullptr;
  WordAlternative* word = nullptr;
  ::WordGroup* group = nullptr;
  int groupIndex = 0;
  int shape = 0;
  int startPosition = 0;
  int endPosition = 0;
  std::uint8_t markerFlag = 0;
  std::uint8_t pbpFound = 0;
  int pbpPosition = 0;

 private:
  int PrepareGroup();
  void FinishGroup(bool scoringSkipped);
  bool RecognisePoBox();
  // With option kProfileNineRules: the street-line word patterns.
  bool ClassifyStreetLine();
  int SearchGroupWords();
  void ChooseSpan();
  int SearchWord();
  int OrdinarySearch(int& evaluated);
  int ReadingOrderSearch(int& evaluated);
  int RunSearch(const std::uint8_t* key, int length);
  int EvaluateMatches();
  bool AcceptBelowThreshold(const FormatMatch& match, bool& classTwoMark);
  bool SkipCategory(int category, int digitPositions) const;
  void CountMatch(int category);
  void AddWeights(int category, bool withShape);
  void RecordEntry(const FormatMatch& match);
  bool AdvanceWord();
  int CategorizeClassThree();
  int CategorizeClassFive();
  bool HasEntryOfClasses(const WordAlternative& w, std::initializer_list<int> classes) const;
  const WordAlternative* WordAtIndex(int index) const;
  bool CanRead(int p, char ch) const;
  bool ReadsWord(const WordAlternative& w, const char* text) const;
  bool LineHasFormat(int g, std::initializer_list<int> formats) const;

  LexiconCode evaluatedCode_{};
  int countedScore_ = 0;
  int countedFirstLength_ = 0;
  int lastWordIndex_ = 0;
};

// The number of the count position entries from entries on whose class is
// the unrecognised one.
int CountUnrecognisedEntries(const InputPosition* entries, int count);

// Destroys the process-wide PO Box marker recogniser if it exists.
void ReleasePoBoxFormMatcher();
