#pragma once
// The evaluation of the matches the street-name search left for a
// street-name candidate: each match scored against the input and passed
// through the gate, the word rules and the level assignment; the accepted
// ones ordered and handed to the candidates' processing, and the summaries
// filled. The stage keeps nothing of its own.

#include <functional>

#include "lookup/input_words.h"
#include "lookup/lookup_context.h"
#include "street/search/street_name_evaluation.h"

class AFBUF;
class AmsDatabase;
class BFBUF;
class BinaryMatchWorkspace;
class DirectoryNameComparison;
class StreetLineWordTests;
class StreetNameRuleTests;
class StreetNameWordReadings;
struct LexiconEntryList;
struct StreetMatchSummary;
struct StreetMatchWorkspace;
struct StreetSearchInput;

// The candidates' processing of the accepted matches and the summaries
// after it (the candidates' MatchAcceptedCandidates): the call's answer.
using AcceptedMatchProcessing = std::function<int(StreetNameEvaluation& ev, StreetSearchInput& input,
                                                  StreetMatchSummary& summary, StreetMatchSummary& chosen)>;

// The engine's parts the street-name match evaluation reads and fills.
struct StreetNameEvaluationInputs {
  AmsDatabase& database;
  InputWords words;
  const LexiconEntryList& lexicon;
  const AFBUF& afbuf;
  const BFBUF& bfbuf;
  BinaryMatchWorkspace& binaryWorkspace;
  StreetMatchWorkspace& streetWorkspace;
  // The directory name of the match under test, set by the evaluation.
  DirectoryNameComparison& directoryName;
  const StreetNameWordReadings& wordReadings;
  const StreetLineWordTests& wordTests;
  StreetNameRuleTests& ruleTests;
  // The step timer.
  LookupContext& lookup;
  AcceptedMatchProcessing matchAcceptedCandidates;
};

class StreetNameEvaluationStage {
 public:
  explicit StreetNameEvaluationStage(const StreetNameEvaluationInputs& inputs) : in_(inputs) {}

  // Whether a match of the length fits street-name candidate a of the
  // workspace, given the words that follow: 0 no, 1 yes, 2 only as a
  // shorter name.
  int MatchFitsCandidate(int length, int a);
  // Refills the binary-match workspace's ZIP list for the accepted
  // street-name candidates of the evaluation.
  void RefillStreetZipList(const StreetNameEvaluation& ev);

  // The street-name match evaluation: the word rules of a match that
  // passed the gate, and the level assignment after them.
  MatchVerdict ApplyStreetNameWordRules(StreetNameEvaluation& ev);
  MatchVerdict ApplyAreaWordRules(const StreetNameEvaluation& ev) const;
  MatchVerdict ApplyNamedStreetRules(const StreetNameEvaluation& ev) const;
  MatchVerdict ApplySpanWordRules(StreetNameEvaluation& ev);
  // 0 the match is skipped (some for the rest of the lookup), else stored
  // or accepted without storing; input receives the two-directional flag.
  MatchVerdict AssignMatchLevel(StreetNameEvaluation& ev, StreetSearchInput* input);
  bool DigitNameAccepts(StreetNameEvaluation& ev, StreetSearchInput* input);
  bool NumberedNameRules(StreetNameEvaluation& ev, StreetSearchInput* input);
  void ApplyShortNameRules(StreetNameEvaluation& ev);
  MatchVerdict PlainCandidateLevel(StreetNameEvaluation& ev);
  bool SeveralZipsLevel(StreetNameEvaluation& ev);
  bool OwnZipLevel(StreetNameEvaluation& ev);
  bool IsRecreationRoadThree(const StreetNameEvaluation& ev) const;
  bool NeighbourWordAccepts(StreetNameEvaluation& ev);
  MatchVerdict OtherCandidateLevel(StreetNameEvaluation& ev);
  StreetNameEvidence CollectEvidence(const StreetNameEvaluation& ev) const;
  bool TakesStrongPath(const StreetNameEvaluation& ev, const StreetNameEvidence& x) const;
  MatchVerdict StrongPathLevel(StreetNameEvaluation& ev, const StreetNameEvidence& x);
  MatchVerdict SuffixCandidateLevel(StreetNameEvaluation& ev, const StreetNameEvidence& x);
  MatchVerdict WeakPathLevel(StreetNameEvaluation& ev);
  MatchVerdict VariantCandidateLevel(StreetNameEvaluation& ev);
  MatchVerdict VariantSpanLevel(StreetNameEvaluation& ev);
  // Puts the match's (street id, start position) on the skip list.
  MatchVerdict SkipForGood(const StreetNameEvaluation& ev);
  // Unreadable positions among count from start.
  int UnreadableFrom(int start, int count) const;
  int PositionClass(int p) const;
  bool ReadsEastOrWest(int p) const;

  // The evaluation of the matches the street-name search left for
  // candidate entryIndex of the workspace (the workspace's current entry):
  // accepted matches become ZIP Code candidates with a level, in order, and
  // the summaries are filled. The (street id, start position) pairs
  // rejected for good are kept on the workspace's skip list for the
  // lookup. 0 when a candidate was processed; the entry's result code when
  // none was; -6 when a match's ZIP Code has no street-name list; -1 for an
  // entry that is not a candidate of the line.
  int process_street_name_matches(int entryIndex, std::uint8_t earlierHit, std::uint8_t databaseFlag, int earlierLength,
                                  StreetMatchSummary& summary, StreetMatchSummary& chosen, StreetSearchInput& input,
                                  int earlierLevel);
  bool SetUpStreetNameEvaluation(StreetNameEvaluation& ev);
  int EvaluateStreetNameMatches(StreetNameEvaluation& ev, StreetSearchInput* input);
  bool TakeRememberedMatch(StreetNameEvaluation& ev);
  void RecordFirstMatch(const StreetNameEvaluation& ev);
  MatchVerdict ScoreStreetNameMatch(StreetNameEvaluation& ev);
  MatchVerdict WeakerMatchGate(StreetNameEvaluation& ev);
  bool StoreAcceptedMatch(StreetNameEvaluation& ev);
  void OrderAcceptedCandidates(StreetNameEvaluation& ev);
  int FinishStreetMatchSummaries(const StreetNameEvaluation& ev, const StreetMatchOutcome& outcome,
                                 StreetMatchSummary& summary, StreetMatchSummary& chosenSummary);
  // The first steps of processing the accepted candidate at order
  // position pos: the candidate's copy of the entry with its span as a
  // rule moved or shortened it, the candidate passed over outside the
  // input's ZIP Code, and the early stop against the best length found.
  CandidateScreen ScreenAcceptedCandidate(const StreetNameEvaluation& ev, int pos, bool& previousShortened,
                                          const StreetSearchInput& input, int lastProcessedStatus,
                                          StreetNameCandidate& copy);

 private:
  StreetNameEvaluationInputs in_;
};
