#pragma once
// The state of one evaluation of a street-name search's matches: what the
// caller hands in, what holds for the whole call, and the marks of the
// match under test. The evaluation steps (the gate, the word rules, the
// level assignment and the storing) read and write it.

#include <cstdint>
#include <vector>

#include "street/binary/street_record_facts.h"

struct DirectoryMatch;
struct StreetNameCandidate;
struct WordAlternative;

// What a step decides for the match under test.
enum class MatchVerdict {
  kGoOn,     // the next step looks at the match
  kSkip,     // the match is passed over
  kEndLoop,  // no later match of the list is evaluated
  kStore,    // the match is accepted and stored
  kNoStore,  // the match is accepted but not stored
};

// The threshold percentage of a matched length; lengths above 32 take the
// threshold of 32.
int StreetScoreThreshold(int length);
// The percentage score of a match of length L and score S.
int StreetPercentScore(int length, int score);

// The evidence marks a match's counts give a candidate that starts at a
// suffix or a directional word.
struct StreetNameEvidence {
  bool e1 = false, e2 = false, e3 = false, e4 = false, e5 = false, e6 = false, e7 = false, e8 = false, e9 = false;
  bool Any() const { return e1 || e2 || e3 || e4 || e5 || e6 || e7 || e8 || e9; }
};

struct StreetNameEvaluation {
  // The caller's arguments.
  int entryIndex = 0;
  std::uint8_t earlierHit = 0;
  std::uint8_t databaseFlag = 0;
  int earlierLength = 0;
  int earlierLevel = 0;

  // For the whole call.
  StreetNameCandidate* e = nullptr;
  const WordAlternative* a = nullptr;     // the candidate's word
  const WordAlternative* next = nullptr;  // the word before it as written; null when none
  int n = 0;  // words of the workspace's current group
  int g = 0;  // words of the group holding the start position
  std::int32_t inputZip = 0;
  std::int32_t matchZip = 0;
  bool personalName = false;
  bool firstUse = false;
  int matchCount = 0;
  int k = 0;  // matches taken
  int j = 0;  // matches accepted
  bool wordRulesReached = false;
  bool classificationMark = false;
  bool neighbourWordMark = false;
  bool orderingMark = false;

  // The match under test.
  DirectoryMatch* m = nullptr;
  int s = 0, smax = 0, d = 0, length = 0, flags = 0, percent = 0, threshold = 0;
  int fit = 0;  // how the length fits the candidate
  bool lengthBonus = false;
  bool weak = false;
  bool threeWord = false;
  bool eightPoint = false;
  bool suffixAfterSuffix = false;
  bool accept = false;
  bool directionalTail = false;
  bool processingMark = false;
  bool recordFound = false;
  bool twoWord = false;
  bool directionalPrefix = false;
  bool startMoved = false;
  int level = 1;
  int routeWordCount = 0;
  int startPosition = 0;  // the street name's start, as a rule may move it

  // Clears the marks of the match under test.
  void BeginMatch(DirectoryMatch* match);
};

// What the processing of the accepted candidates leaves for the summaries:
// the best binary-match percentage and length (0 when none), the best and
// the alternate record (what the summaries read of them), the best
// candidate (-1 none) and the candidates processed, in order.
struct StreetMatchOutcome {
  int bestPercent = 0;
  int bestLength = 0;
  StreetRecordFacts bestRecord;
  StreetRecordFacts alternateRecord;
  int bestCandidate = -1;
  std::vector<std::int32_t> processed;
  // The highest-ordering record seen, and the candidate processed last.
  StreetRecordFacts leadingRecord;
  int lastProcessed = -1;
};

// What the processing of the accepted candidates does with the next one.
enum class CandidateScreen {
  kProcess,  // the candidate goes to the directory lookup
  kNext,     // the candidate is passed over
  kStop,     // processing ends; the summaries follow
};

// The directory's first word of a street named after a person.
extern const char* const PersonalNameStreetWord;
