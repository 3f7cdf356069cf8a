#pragma once
// The street matching of a lookup: one object that owns the street
// sub-stages and their work areas (the street-match and binary-match
// workspaces, the binary walk, the candidate pool and list, the accepted
// candidates' run, the word-span table, the candidate matcher, the text
// ranges, the secondary units, the ZIP+4 assignment, the word tests, the
// directory name under test, the word readings, the house numbers, the
// candidate ZIP Codes and the street-name search stages). The engine hands it
// the parts of the lookup the street steps read and fill.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "lookup/lookup_context.h"

class AFBUF;
class AmsDatabase;
class BFBUF;
class BinaryMatchWorkspace;
class CandidateList;
class DirectoryNameComparison;
class DirectorySearchStep;
class FormatAnalyzer;
class HouseNumberStage;
class InputTextTable;
class LineDesignatorAnalyzer;
class SecondaryStage;
class StreetCandidateMatcher;
class StreetLineWordTests;
class StreetNameWordReadings;
class TextRangeStage;
class WordSpanMatchTable;
class StreetCandidateStage;
class StreetNameEndStage;
class StreetNameEvaluationStage;
class StreetNameRuleTests;
class StreetNameSearchStage;
class StreetNameStartStage;
class WordNameMatchStage;
class ZIP5;
class Zip4AssignmentStage;
struct AcceptedCandidateRun;
struct BinaryWalkState;
struct HouseNumberCompletion;
struct LexiconEntryList;
struct StreetCandidatePool;
struct StreetMatchWorkspace;
struct StreetNameCandidate;

// The engine's parts the street matching reads and fills.
struct StreetStageInputs {
  // The engine whose steps the candidate matcher calls back.
  ZIP5& engine;
  AmsDatabase& database;
  DirectorySearchStep& searchStep;
  InputTextTable& textTable;
  LexiconEntryList& lexicon;
  AFBUF& afbuf;
  BFBUF& bfbuf;
  FormatAnalyzer& formatAnalyzer;
  LineDesignatorAnalyzer& lineDesignators;
  LookupContext& lookup;
  DpvConfirmation dpvConfirms;
};

class StreetStage {
 public:
  explicit StreetStage(StreetStageInputs inputs);
  ~StreetStage();
  StreetStage(const StreetStage&) = delete;
  StreetStage& operator=(const StreetStage&) = delete;

  StreetMatchWorkspace& StreetWorkspace() { return *streetWorkspace_; }
  StreetCandidatePool& CandidatePool() { return *candidatePool_; }
  BinaryMatchWorkspace& BinaryWorkspace() { return *binaryWorkspace_; }
  BinaryWalkState& BinaryWalk() { return *binaryWalk_; }
  AcceptedCandidateRun& AcceptedRun() { return *acceptedRun_; }
  // The work table of a span of several words searched piece by piece.
  WordSpanMatchTable& WordSpanTable() { return *wordSpanTable_; }
  // The candidates of the input lines' scan.
  CandidateList& Candidates() { return *candidateList_; }
  StreetCandidateMatcher& CandidateMatcher() { return *candidateMatcher_; }
  // The matching of house numbers against the text ranges of type-2 street
  // records.
  TextRangeStage& TextRanges() { return *textRanges_; }
  // The secondary numbers and units of the street matching.
  SecondaryStage& Secondary() { return *secondary_; }
  // The tests of single words and positions of the street line.
  const StreetLineWordTests& WordTests() const { return *wordTests_; }
  // The directory name under test by the street-name match evaluation.
  DirectoryNameComparison& DirectoryName() { return *directoryName_; }
  const DirectoryNameComparison& DirectoryName() const { return *directoryName_; }
  // The readings and entries of single words the street-name rules ask for.
  const StreetNameWordReadings& WordReadings() const { return *wordReadings_; }
  // The house numbers beside a street-name candidate.
  HouseNumberStage& Numbers() { return *numbers_; }
  // For the last-line stage's number completion: the house numbers'
  // CompleteHouseNumber.
  int CompleteHouseNumber(HouseNumberCompletion& request);
  // The candidate ZIP Codes of a street match.
  StreetCandidateStage& StreetCandidates() { return *candidates_; }
  // The ZIP+4 assignment of a street match.
  Zip4AssignmentStage& Zip4Assignment() { return *zip4Assignment_; }
  // Where on the street line a street name may begin.
  StreetNameStartStage& StreetNameStarts() { return *streetNameStarts_; }
  // Where the street name of a candidate ends and what follows it.
  StreetNameEndStage& StreetNameEnds() { return *streetNameEnds_; }
  // The name matches of a word of the street line.
  WordNameMatchStage& WordNameMatches() { return *wordNameMatches_; }
  // The street-name search of a street-name candidate.
  StreetNameSearchStage& StreetNameSearch() { return *streetNameSearch_; }
  // The tests the street-name match evaluation asks of a match.
  StreetNameRuleTests& StreetNameRules() { return *streetNameRules_; }
  // The evaluation of the matches of a street-name candidate.
  StreetNameEvaluationStage& StreetNameMatchEvaluation() { return *streetNameEvaluation_; }

  // What the street steps share besides their work areas.
  // The binary street match: the expiry flag read when no time-out check is
  // set (the street analysis and the accepted candidates read it too); the
  // accept-alternatives flag byte (read with option kDpv); the two flag
  // bytes of the control record (read by the suffix-only record test) and
  // of the format-analysis record (cleared when a record of suffix code 6
  // is met).
  std::uint8_t timeExpired = 0;
  std::uint8_t acceptAlternatives = 0;
  std::array<std::uint8_t, 2> controlRecordFlags{};
  std::array<std::uint8_t, 2> formatAnalysisFlags{};
  // The street-name end the last candidate settled (0 none).
  std::int32_t streetNameEnd = 0;
  // The workspace's preset street while the lookup has one (both re-check
  // bytes set), else null. Each engine keeps its own, so engines that run
  // at once never see each other's street.
  StreetNameCandidate* presetStreet = nullptr;
  // Street-matching bytes.
  std::uint8_t streetAnalysisByte = 0;
  std::uint8_t streetMatchedByte = 0;
  // Set by the street-record decoding; cleared when a span moves past a
  // punctuation word before its designator.
  std::uint8_t recordTextFlag = 0;
  // The street step's switches: only results whose two scores agree at
  // the exact level are taken (strict), and no pass over the ZIP Codes of
  // the last line's street bitmaps (list-three off).
  std::uint8_t strictByte = 0;
  std::uint8_t listThreeOff = 0;
  // The span locators the start rules call at a position: the street
  // candidate matcher's, unless replaced; none is called while unset.
  std::function<void(int)> locateDesignatorSpan;
  std::function<void(int)> locateStreetNameSpan;

 private:
  // The street-name search stages, made last: they are given the work
  // areas and sub-stages above.
  void MakeSearchStages(const StreetStageInputs& in);

  std::unique_ptr<StreetMatchWorkspace> streetWorkspace_;
  std::unique_ptr<StreetCandidatePool> candidatePool_;
  std::unique_ptr<BinaryMatchWorkspace> binaryWorkspace_;
  std::unique_ptr<BinaryWalkState> binaryWalk_;
  std::unique_ptr<AcceptedCandidateRun> acceptedRun_;
  std::unique_ptr<WordSpanMatchTable> wordSpanTable_;
  std::unique_ptr<CandidateList> candidateList_;
  std::unique_ptr<StreetCandidateMatcher> candidateMatcher_;
  std::unique_ptr<TextRangeStage> textRanges_;
  std::unique_ptr<SecondaryStage> secondary_;
  std::unique_ptr<StreetLineWordTests> wordTests_;
  std::unique_ptr<DirectoryNameComparison> directoryName_;
  std::unique_ptr<StreetNameWordReadings> wordReadings_;
  std::unique_ptr<HouseNumberStage> numbers_;
  std::unique_ptr<Zip4AssignmentStage> zip4Assignment_;
  std::unique_ptr<StreetCandidateStage> candidates_;
  std::unique_ptr<StreetNameStartStage> streetNameStarts_;
  std::unique_ptr<StreetNameEndStage> streetNameEnds_;
  std::unique_ptr<WordNameMatchStage> wordNameMatches_;
  std::unique_ptr<StreetNameSearchStage> streetNameSearch_;
  std::unique_ptr<StreetNameRuleTests> streetNameRules_;
  std::unique_ptr<StreetNameEvaluationStage> streetNameEvaluation_;
};
