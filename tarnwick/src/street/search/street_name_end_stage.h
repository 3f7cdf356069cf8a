#pragma once
// Where the street name of a candidate ends and what follows it: the suffix
// and directional entries of the words at its end (collected, or searched in
// the dictionary for a word without entries), the directionals an unreadable
// or one-letter word may stand for, and the designator or street-name span
// the candidate matcher is told of. The stage keeps the best suffix word
// found; everything else it works on is handed to it.

#include <cstdint>
#include <functional>

class BinaryMatchWorkspace;
class FormatAnalyzer;
class InputTextTable;
class StreetCandidateMatcher;
class StreetLineWordTests;
struct LexiconEntryList;
struct StreetMatchWorkspace;
struct StreetNameCandidate;
struct StreetSearchInput;
struct WordAlternative;
struct ZipCandidate;

// The engine's parts the street-name end reads and fills.
struct StreetNameEndInputs {
  // The end trims the dictionary entries of the words it passes over.
  InputTextTable& textTable;
  const LexiconEntryList& lexicon;
  const StreetLineWordTests& wordTests;
  FormatAnalyzer& formatAnalyzer;
  StreetMatchWorkspace& streetWorkspace;
  BinaryMatchWorkspace& binaryWorkspace;
  StreetCandidateMatcher& candidateMatcher;
  // The span locators the end calls at a position (none while unset).
  const std::function<void(int)>& locateDesignatorSpan;
  const std::function<void(int)>& locateStreetNameSpan;
  // The street-name end the last candidate settled (0 none), which the
  // match detail reads.
  std::int32_t& streetNameEnd;
};

class StreetNameEndStage {
 public:
  explicit StreetNameEndStage(const StreetNameEndInputs& inputs) : in_(inputs) {}

  // A one-letter directional among the readings of the word's first
  // position is noted as the postdirectional alternative (none when it
  // reads as several). Answers 0.
  int NotePostdirectionalReading(const WordAlternative& w, StreetSearchInput& input);
  // The directionals an unreadable one-character word may stand for, by
  // its readings, as predirectional alternatives; their number.
  int AddUnreadablePredirectionals(const WordAlternative& w, int p, StreetSearchInput& input);
  // Where the street name of the candidate ends and what follows it: the
  // suffix and directional codes of the words at its end are collected, the
  // designator word noted, and the matcher told where the street-name or
  // designator span begins. Answers 0.
  int LocateStreetNameEnd(const StreetNameCandidate& name, StreetSearchInput& input, const ZipCandidate& zip);

  // The suffix codes (class 0) of the word's matches that start below the
  // limit position, at most 32: their number. A partial boulevard match
  // (value 98, flags 0xC) on a word starting with a possible B is noted
  // but not counted.
  int CollectSuffixEntries(const WordAlternative& w, int limit, StreetSearchInput& input);
  // The directional codes (class 1) of the word's matches that start where
  // the first does and score at least as well, at most 8: their number.
  int CollectDirectionalEntries(const WordAlternative& w, StreetSearchInput& input);
  // A dictionary search of the word from p to the next blank, adding the
  // suffix codes (class 0) of the unflagged matches scoring at least as
  // well as the first kept: the suffix count, 0 when the search fails or
  // finds nothing.
  int SearchSuffixWord(int p, const WordAlternative& w, StreetSearchInput& input);
  // What follows a suffix search of word x at the street name's end.
  enum class SearchedSuffixStep {
    kDirectionalBefore,  // look for a directional before the suffix
    kDirectionalWord,    // x is a directional word
    kStop,               // the street name's end is settled
    kWordBefore,         // look at the word before x
  };
  // Under the input's suffix-search flag, a word without dictionary matches
  // of more than one position is searched as a suffix (SearchSuffixWord);
  // its results are kept only for DA (codes 93 read as 98 when the input
  // prefers 98), XE and EUA, and the word becomes the best suffix.
  SearchedSuffixStep TakeSearchedSuffix(const WordAlternative& x, StreetSearchInput& input);

  // The best suffix word found at the street name's end: its first
  // position and its word index (both 0: none).
  std::int32_t bestSuffixPosition = 0;
  std::int32_t bestSuffixWord = 0;

 private:
  StreetNameEndInputs in_;
};
