#pragma once
// The candidate ZIP Codes of a street match: the repairs of the street line
// a candidate's house number needs, each accepted street-name candidate
// looked up in the directory and matched by the binary street match over the
// readings of its number, the outcome and match detail of each candidate,
// the choice among a street-name entry's candidate ZIP Codes (with the DPV
// confirmations it asks for) and the anchors of the stored match on its
// line. The stage keeps the firm search's range block and the choice mode;
// everything else it works on is handed to it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <span>
#include <string>
#include <utility>

#include "lookup/lookup_context.h"
#include "street/candidates/street_match_records.h"

class AFBUF;
class AmsDatabase;
class BFBUF;
class BinaryMatchWorkspace;
class DirectorySearchStep;
class HouseNumberStage;
class InputTextTable;
class StreetCandidateMatcher;
class StreetLineWordTests;
class StreetNameWordReadings;
class StreetRecordCandidate;
class WordSpanMatchTable;
class ZIP5;
class Zip4AssignmentStage;
enum class RecordInputsEnd;
enum class RecordTypeVerdict;
struct AcceptedCandidateRun;
struct LexiconEntryList;
struct StreetCandidatePool;
struct StreetEvaluation;
struct StreetMatchOutcome;
struct StreetMatchWorkspace;
struct StreetNameEvaluation;
struct StreetSearchInput;
struct WordAlternative;
struct WordGroup;

// The engine's parts the candidate ZIP Codes read and fill.
struct StreetCandidateStageInputs {
  // The engine, for the steps of the street-name search the candidates
  // call (the street-name end, the screening and summaries of the accepted
  // candidates, the suffix confirmation), the DPV confirmation, the
  // secondary units and the engine's switches.
  ZIP5& engine;
  AmsDatabase& database;
  DirectorySearchStep& searchStep;
  InputTextTable& textTable;
  LexiconEntryList& lexicon;
  AFBUF& afbuf;
  BFBUF& bfbuf;
  StreetMatchWorkspace& streetWorkspace;
  BinaryMatchWorkspace& binaryWorkspace;
  StreetCandidatePool& candidatePool;
  StreetCandidateMatcher& candidateMatcher;
  AcceptedCandidateRun& acceptedRun;
  WordSpanMatchTable& wordSpanTable;
  Zip4AssignmentStage& zip4Assignment;
  HouseNumberStage& numbers;
  const StreetLineWordTests& wordTests;
  const StreetNameWordReadings& wordReadings;
  LookupContext& lookup;
};

class StreetCandidateStage {
 public:
  explicit StreetCandidateStage(StreetCandidateStageInputs inputs) : in_(std::move(inputs)) {}

  // Repairs of the street line.
  // Rewrites position w.first + k: its class, its first digit and packed
  // reading byte to the code; the word's kind.
  void OverridePosition(int k, int code, int cls, WordAlternative& w, int kind);
  // Under option kKeepInputCity, a slash in a four-character word at wordIndex becomes
  // the digit 7 or unrecognised, unless a fraction lies around it.
  void RepairSlashInWord(WordAlternative& w, int wordIndex);
  // A number word (class-13 value 1-19 or 91-99) as its digits: into the
  // evaluation's number text when target is set, else as its first number
  // span. 1 when converted, else 0.
  int NumberWordToDigits(const WordAlternative& w, StreetEvaluation& evaluation, bool target);
  // When a punctuation word follows the first number span, the later spans
  // of digits that end before it are removed with their values; the spans
  // are then four again.
  void DropNumericRecordsBeforeBreak(StreetEvaluation& evaluation);
  // Whether the street line is split at a street start beside word w of
  // group s (a and b the span [a - b, a] of the candidate): notes the start
  // and the split state in the binary-match workspace; true when it sets
  // the state to 2.
  bool CheckStreetStart(const WordAlternative& w, const ::WordGroup& s, bool f, int a, int b);

  // The add-on of a candidate ZIP's (add-on, primary number) pairs that DPV
  // confirms with the match's unit: the one confirmed pair's, or the first
  // in pair order when every pair shares the first one's number and several
  // are confirmed; 0 when none can be chosen or there are no pairs.
  std::int32_t ChooseConfirmedSecondary(const ZipCandidate& candidate);
  // Keeps the pairs whose add-on lies in the carrier route of the first
  // pair's add-on (in the lookup result's current ZIP Code); the first pair
  // always stays.
  void KeepPairsOfFirstRoute(std::list<std::pair<std::uint32_t, std::string>>& pairs);
  // Whether DPV confirms the candidate ZIP's answer; true without asking
  // while DPV is off or not ready. A confirmed answer becomes the binary
  // match's work record; pairs that confirm nothing clear the candidate.
  bool ConfirmZipCandidate(ZipCandidate& candidate);

  // Whether the ZIP candidate scoring may take a chosen candidate as the
  // single clear answer of the line (the unique result, stored at once):
  // the street span's words (the last is the span's last word), the
  // candidate, the format analyzer's and the workspace's veto words (the
  // input's secondary and the search over a list of ZIP Codes) and the
  // lexicon list.
  bool QualifiesStreetCandidate(std::span<const WordAlternative> streetSpan, const ZipCandidate& candidate,
                                std::int32_t formatVeto, std::int32_t workspaceVeto,
                                const LexiconEntryList& lexicon) const;

  // The steps around the binary street match of a candidate ZIP Code.
  // Empties the search input and fills it again for the candidate: x is
  // set for a cross-referenced street, r to the Puerto Rico fall-back's
  // answer otherwise.
  void PrepareFirstCandidate(StreetSearchInput& input, const StreetNameCandidate& name, ZipCandidate& zip,
                             std::uint8_t& crossReferenced, std::uint8_t& rejected);
  // The house number read for the street's record types: numeric forms,
  // grid and text readings; the sum of the numeric spans and the grid and
  // text finders' answers.
  int EvaluateRecordTypes(ZipCandidate& zip, const StreetNameCandidate& name, StreetSearchInput& input);
  // The number forms of a later candidate ZIP when the line's number has
  // several: the matcher's span handed on again, and the forms read anew
  // over the candidate's street records.
  void ReadNumberFormsForCandidate(ZipCandidate& zip, const StreetNameCandidate& name, StreetSearchInput& input);
  // The Puerto Rico fall-back of an exact street match that left no house
  // number: the number is taken from the street-candidate matcher's first
  // choice. True when the candidate is to be rejected or was served.
  bool ChoiceRejects(std::int32_t exactFlag, StreetSearchInput& input, std::int32_t matchedLength);
  // The AFBUF's secondary numbers into the workspace; the bytes copied.
  std::int32_t CopySecondaryNumberList(BinaryMatchWorkspace& workspace, const AFBUF& afbuf);
  // A new pass of the binary match with the one-street value.
  void ResetBinaryPass(BinaryMatchWorkspace& workspace, StreetRecordCandidate& record, std::int32_t oneStreet);
  // Settles the chosen candidate after the binary match: the firm-name
  // search, the input ZIP's default add-on, the special add-ons 10000 and
  // 10002 and the record level that goes out (left as it is when no rule
  // gives one).
  void EvaluateRecordResult(StreetSearchInput& input, BinaryMatchWorkspace& workspace, std::int32_t& code,
                            std::uint8_t& level, std::int32_t zip);
  // Stores the outcome of the binary match in the candidate ZIP. The
  // street-name match list must hold at least one entry.
  void RecordCandidateOutcome(ZipCandidate& zip, const StreetSearchInput& input, std::uint8_t level);
  // Records the outcome of a candidate ZIP in its match detail: the
  // decided record, the number as entered and the matched range texts,
  // and the secondary unit (from the input, the record or the street
  // choice). first and spanLength give the street words the caller
  // accepted (0, 0 for none). The number text may lose a trailing
  // directional letter and gain its suffix.
  void FillStreetMatchDetail(StreetMatchDetail& detail, StreetSearchInput& input,
                             const StreetRecordCandidate& candidate, std::int32_t first, std::int32_t spanLength);
  // The house number's trailing letter is the street's directional (pre or
  // post); allowLonger accepts a number longer than its saved length.
  bool IsSuffixLetterDirectional(const StreetSearchInput& input, std::int32_t pre, std::int32_t post,
                                 bool allowLonger);
  // The binary match's pool entries as processed candidates: the first
  // into candidate zipIndex, each further one into a copy of it after the
  // accepted ones (copies counts them); each gets the entry's record code,
  // add-on and record, its outcome and its match detail, and is noted in
  // the name's chosen list and the outcome. Without entries, an ambiguous
  // match whose alternate record ranks as high as the leading one undoes
  // the processed count and the candidate's answer. Answers 0,
  // kPoolEndOfRecords when the pool is too full and one candidate was
  // processed, or -3 when it is too full otherwise or a copy would need a
  // 129th candidate ZIP.
  static constexpr std::int32_t kPoolEndOfRecords = 1;
  std::int32_t TakePoolEntries(StreetNameCandidate& name, std::int32_t zipIndex, StreetSearchInput& input,
                               std::int32_t& copies, StreetMatchOutcome& outcome);
  // The end of one accepted candidate: a failed lookup (result not 0)
  // leaves -6 for a time-out, else -12, in the workspace's result code;
  // otherwise the binary match's result code becomes the name's, and 105,
  // an ambiguous 124 (several processed, the alternate record of level 18
  // and ambiguous) and -9 to -1 end the processing. True when the
  // processing ends with code.
  bool FinishAcceptedCandidate(std::int32_t result, StreetNameCandidate& name, std::int32_t& code);
  // The time-out check before an accepted candidate: with a time-out check
  // that reports expiry the line's result code becomes 120 and
  // MailProcessingTimeoutException is thrown; without one, an expired
  // engine sets 120 too and answers true with the binary match's result
  // code.
  bool AcceptedCandidateTimedOut(std::int32_t& code);
  // The accepted candidates in order: each looked up in the directory
  // with its street's profile, its house number read for the street's
  // record types, checked against them and matched by the binary street
  // match over each reading; the outcome recorded in the candidate. True
  // when the call returns run.code at once; false when the summaries
  // follow.
  bool ProcessAcceptedCandidates(StreetNameEvaluation& ev, StreetSearchInput& input, AcceptedCandidateRun& run);
  // Phases 4 and 5 of the evaluation: the accepted candidates processed,
  // then the summaries filled; the call's answer.
  int MatchAcceptedCandidates(StreetNameEvaluation& ev, StreetSearchInput& input, StreetMatchSummary& summary,
                              StreetMatchSummary& chosen);
  // The candidate remembered from an earlier pass, taken without a new
  // match; true when the summaries follow at once.
  bool TakeRememberedCandidate(const StreetNameEvaluation& ev, AcceptedCandidateRun& run, std::int32_t index);
  // The directory lookup of the candidate (a redirected street id taken)
  // and the profile scan of its street; false when the candidate is to be
  // finished without a match.
  bool LookUpCandidateStreet(ZipCandidate& zip, StreetSearchInput& input, AcceptedCandidateRun& run);
  // The search inputs of the candidate's records: its house number read
  // for the street's record types and the street-candidate matcher's
  // choices compared. False when the candidate is passed over.
  bool PrepareRecordInputs(ZipCandidate& zip, StreetSearchInput& input, AcceptedCandidateRun& run);
  // The candidate's street, number and ZIP Code against the record types
  // the street holds; statuses 109, 110 and 125 in the binary-match
  // workspace; may set the candidate's level.
  RecordTypeVerdict RecordTypeGate(ZipCandidate& zip, StreetSearchInput& input, AcceptedCandidateRun& run);
  // The binary street match over each of the candidate's search inputs,
  // the best percentage kept and the answer recorded in the candidate.
  RecordInputsEnd MatchRecordInputs(StreetNameEvaluation& ev, ZipCandidate& zip, std::int32_t index,
                                    AcceptedCandidateRun& run);
  // After a binary street match that kept no record of the candidate's
  // street: the street as a whole through its selected record, whose
  // header record gives the street's default add-on. True when the header
  // gave it (the workspace's chosen candidate holds it, the match's status
  // and result code are 0, the result's street-default mark is set);
  // otherwise the workspace, the search input and the mark are as the
  // binary match left them.
  bool AssignCurrentStreetAfterWalk(StreetSearchInput& input);
  // The candidates the pool entries became (from place `first` of the
  // processed list on) take the candidate's processing mark and, at level
  // 12, the suffix their record confirms.
  void MarkPooledCandidates(const ZipCandidate& zip, std::size_t first, AcceptedCandidateRun& run);
  // The candidate takes the binary match's answer (code) for input R.
  void TakeCandidateAnswer(StreetNameCandidate& name, ZipCandidate& zip, std::int32_t index, std::int32_t code,
                           StreetSearchInput& r, AcceptedCandidateRun& run);
  // A candidate whose room the input's add-on confirmed (match flags 0x39
  // exactly) takes what the word-span table's evaluation from the
  // street-name entry's start reads of the line, for the candidate's own
  // ZIP Code; any other candidate keeps its span score cleared.
  void TakeSpanEntry(const StreetNameCandidate& name, ZipCandidate& zip);
  // The candidate's span score evaluated from what it took, once: the best
  // entry's score, 0 when no piece found a name.
  void SettleSpanScore(ZipCandidate& zip);
  // The candidate ZIP of street-name entry `entry` (its listed slots, at
  // most 128): scored, the best kept, ties broken by the preference tests
  // and by DPV. True when one was chosen (its add-on, ZIP Code, score and
  // slot in the outputs); false when the outputs name the best without a
  // clear choice (add-on 0). unique tells whether the chosen candidate is
  // the single clear answer.
  bool ChooseZipCandidate(int entry, std::int32_t& addOn, std::int32_t& zip, std::int32_t& score,
                          std::int32_t& slot, bool& unique);
  // The words of the line that the street-name entry's matched span
  // covers; empty for an entry outside the workspace or the table.
  std::span<const WordAlternative> StreetSpanWords(int entry);
  // The score of the candidate in slot k against the best slot b (-1 for
  // none yet); 0 with stop set when option kZipChoiceRules ends the choice at once.
  std::int32_t ScoreZipCandidate(int k, int b, bool& stop);
  // Fills the workspace's anchors of the stored entry on its line: the
  // selected-candidate block and its unit match, the suffix, directional
  // and postdirectional words, the numbers after the designators, the
  // match word count, and the result's street line and record codes.
  void RecordStreetMatchAnchors(const StreetNameCandidate& entry, std::int32_t line);
  void RecordStreetWordPositions(const WordAlternative& start, std::int32_t line);
  void RecordDesignatorNumbers(std::int32_t line);
  void RecordUnitMatch(const StreetMatchDetail& detail, std::int32_t line);

  ZIP5& Engine() const { return in_.engine; }
  AmsDatabase& Database() const { return in_.database; }
  DirectorySearchStep& SearchStep() const { return in_.searchStep; }
  InputTextTable& TextTable() const { return in_.textTable; }
  LexiconEntryList& Lexicon() const { return in_.lexicon; }
  AFBUF& Afbuf() const { return in_.afbuf; }
  BFBUF& Bfbuf() const { return in_.bfbuf; }
  StreetMatchWorkspace& StreetWorkspace() const { return in_.streetWorkspace; }
  BinaryMatchWorkspace& BinaryWorkspace() const { return in_.binaryWorkspace; }
  StreetCandidatePool& CandidatePool() const { return in_.candidatePool; }
  StreetCandidateMatcher& CandidateMatcher() const { return in_.candidateMatcher; }
  AcceptedCandidateRun& AcceptedRun() const { return in_.acceptedRun; }
  WordSpanMatchTable& WordSpanTable() const { return in_.wordSpanTable; }
  Zip4AssignmentStage& Zip4Assignment() const { return in_.zip4Assignment; }
  HouseNumberStage& Numbers() const { return in_.numbers; }
  const StreetLineWordTests& WordTests() const { return in_.wordTests; }
  const StreetNameWordReadings& WordReadings() const { return in_.wordReadings; }
  LookupContext& Lookup() const { return in_.lookup; }

  // The firm search's range block.
  std::array<std::int32_t, ZipCandidate::kRangeBlockWords> firmRangeBlock{};
  // The choice mode (the unit is taken from the street choice).
  std::uint8_t choiceMode = 0;

 private:
  int NumberWordDigits(const WordAlternative& w, int digits[2]) const;

  StreetCandidateStageInputs in_;
};
