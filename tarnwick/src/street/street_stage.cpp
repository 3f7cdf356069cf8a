/*
 * Builds the street sub-stages, wires them to one another and takes them down in a fixed order.
 * Work areas come first, then the candidate matcher, then the stages that are handed it, and the
 * street-name evaluation last. Where the other object already exists a stage gets it directly;
 * where control has to come back to the candidate stage it gets a callback through the owning
 * StreetStage. The two match workspaces are single objects lent to many of the stages, so what one
 * writes there another can read.
 */
#include "street/street_stage.h"

#include "lookup/candidate_list.h"
#include "lookup/input_words.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/binary_walk_state.h"
#include "street/binary/street_candidate_pool.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/candidates/accepted_candidate_run.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_line_word_tests.h"
#include "street/candidates/street_match_workspace.h"
#include "street/numbers/house_number_stage.h"
#include "street/ranges/text_range_stage.h"
#include "street/search/directory_name_comparison.h"
#include "street/search/street_name_end_stage.h"
#include "street/search/street_name_evaluation_stage.h"
#include "street/search/street_name_rule_tests.h"
#include "street/search/street_name_search_stage.h"
#include "street/search/street_name_start_stage.h"
#include "street/search/street_name_word_readings.h"
#include "street/search/word_name_match_stage.h"
#include "street/search/word_span_match_table.h"
#include "street/secondary/secondary_stage.h"

// The argument is passed by value, but the text table, the engine and the other engine parts in it
// are references, so the addresses taken below are those of the engine's own objects, which must
// outlive this one. The work areas are made in the initializer list because the body dereferences
// them at once.
StreetStage::StreetStage(StreetStageInputs in)
    : streetWorkspace_(std::make_unique<StreetMatchWorkspace>()),
      candidatePool_(std::make_unique<StreetCandidatePool>()),
      binaryWorkspace_(std::make_unique<BinaryMatchWorkspace>()),
      binaryWalk_(std::make_unique<BinaryWalkState>()),
      acceptedRun_(std::make_unique<AcceptedCandidateRun>()),
      wordSpanTable_(std::make_unique<WordSpanMatchTable>()),
      candidateList_(std::make_unique<CandidateList>(&in.textTable)) {
  // Comes before the other sub-stages: the text ranges, secondary units, house numbers, ZIP+4
  // assignment and candidate stage all dereference this pointer while they are being built.
  candidateMatcher_ = std::make_unique<StreetCandidateMatcher>(&in.engine, &in.bfbuf, &in.textTable, &in.lexicon,
                                                               streetWorkspace_.get(), &in.afbuf,
                                                               binaryWorkspace_.get(), &in.formatAnalyzer,
                                                               &in.lineDesignators);
  textRanges_ = std::make_unique<TextRangeStage>(*candidateMatcher_);
  secondary_ = std::make_unique<SecondaryStage>(SecondaryStageInputs{
      in.database, in.searchStep, InputWords(in.textTable), in.afbuf, *binaryWorkspace_, *candidatePool_,
      *candidateMatcher_, *streetWorkspace_, in.lookup, in.dpvConfirms});
  wordTests_ = std::make_unique<StreetLineWordTests>(InputWords(in.textTable));
  directoryName_ = std::make_unique<DirectoryNameComparison>(InputWords(in.textTable), *wordTests_);
  wordReadings_ = std::make_unique<StreetNameWordReadings>(InputWords(in.textTable), in.lexicon);
  numbers_ = std::make_unique<HouseNumberStage>(HouseNumberStageInputs{
      in.engine, in.textTable, in.lexicon, in.afbuf, *streetWorkspace_, *candidateMatcher_, *wordTests_});
  zip4Assignment_ = std::make_unique<Zip4AssignmentStage>(Zip4AssignmentInputs{
      in.database, in.afbuf, in.bfbuf, *binaryWorkspace_, *candidatePool_, *candidateMatcher_, *streetWorkspace_,
      in.lookup, *textRanges_, *secondary_,
      [this](const StreetSearchInput& input, std::int32_t pre, std::int32_t post, bool allowLonger) {
        // The ZIP+4 assignment and the candidate stage need each other, and the assignment is made
        // first. candidates_ is still null here; it is looked up through this at the moment of the
        // call, so the callback must not run before the next statement has finished.
        return candidates_->IsSuffixLetterDirectional(input, pre, post, allowLonger);
      }});
  candidates_ = std::make_unique<StreetCandidateStage>(StreetCandidateStageInputs{
      in.engine, in.database, in.searchStep, in.textTable, in.lexicon, in.afbuf, in.bfbuf, *streetWorkspace_,
      *binaryWorkspace_, *candidatePool_, *candidateMatcher_, *acceptedRun_, *wordSpanTable_, *zip4Assignment_,
      *numbers_, *wordTests_, *wordReadings_, in.lookup});
  MakeSearchStages(in);
}

void StreetStage::MakeSearchStages(const StreetStageInputs& in) {
  // Both locators are set before the start and end stages are made, since those are handed them;
  // the other way round the stages would be given empty functions.
  locateDesignatorSpan = [this](int position) { candidateMatcher_->LocateDesignatorSpan(position); };
  locateStreetNameSpan = [this](int position) { candidateMatcher_->LocateStreetNameSpan(position); };
  streetNameStarts_ = std::make_unique<StreetNameStartStage>(
      StreetNameStartInputs{InputWords(in.textTable), in.lexicon, in.afbuf, *streetWorkspace_, *candidateMatcher_,
                            in.lookup, locateDesignatorSpan, locateStreetNameSpan});
  streetNameEnds_ = std::make_unique<StreetNameEndStage>(
      StreetNameEndInputs{in.textTable, in.lexicon, *wordTests_, in.formatAnalyzer, *streetWorkspace_,
                          *binaryWorkspace_, *candidateMatcher_, locateDesignatorSpan, locateStreetNameSpan,
                          streetNameEnd});
  wordNameMatches_ = std::make_unique<WordNameMatchStage>(WordNameMatchInputs{
      InputWords(in.textTable), in.lexicon, *wordTests_, in.formatAnalyzer, in.afbuf, *streetWorkspace_,
      [this](const WordAlternative& w, StreetEvaluation& evaluation, bool target) {
        return candidates_->NumberWordToDigits(w, evaluation, target);
      }});
  streetNameSearch_ = std::make_unique<StreetNameSearchStage>(StreetNameSearchInputs{
      in.database, in.searchStep, in.textTable, in.lexicon, in.afbuf, in.bfbuf, *streetWorkspace_});
  streetNameRules_ = std::make_unique<StreetNameRuleTests>(
      StreetNameRuleTestInputs{InputWords(in.textTable), in.lexicon, in.afbuf, *binaryWorkspace_, *streetWorkspace_,
                               *directoryName_, *wordReadings_, streetAnalysisByte});
  // Made last because it is given the rule tests built just above. Its callback closes the loop:
  // the evaluation hands accepted candidates to the candidate stage, which can change the input
  // and both summaries in place.
  streetNameEvaluation_ = std::make_unique<StreetNameEvaluationStage>(StreetNameEvaluationInputs{
      in.database, InputWords(in.textTable), in.lexicon, in.afbuf, in.bfbuf, *binaryWorkspace_, *streetWorkspace_,
      *directoryName_, *wordReadings_, *wordTests_, *streetNameRules_, in.lookup,
      [this](StreetNameEvaluation& ev, StreetSearchInput& input, StreetMatchSummary& summary,
             StreetMatchSummary& chosen) { return candidates_->MatchAcceptedCandidates(ev, input, summary, chosen); }});
}

// The sub-stages go before the work areas they were given.
StreetStage::~StreetStage() {
  streetNameEvaluation_.reset();
  streetNameRules_.reset();
  streetNameSearch_.reset();
  wordNameMatches_.reset();
  streetNameEnds_.reset();
  streetNameStarts_.reset();
  // From here on a callback that goes through candidates_ would meet a null pointer, so no
  // destructor that runs after this one may call it.
  candidates_.reset();
  zip4Assignment_.reset();
  numbers_.reset();
  wordReadings_.reset();
  directoryName_.reset();
  wordTests_.reset();
  secondary_.reset();
  textRanges_.reset();
  // The matcher was built on raw pointers to both workspaces and was itself lent to the stages
  // above, so its place is after those stages and before the workspaces.
  candidateMatcher_.reset();
  candidateList_.reset();
  acceptedRun_.reset();
  binaryWalk_.reset();
  binaryWorkspace_.reset();
  wordSpanTable_.reset();
  candidatePool_.reset();
  streetWorkspace_.reset();
}

int StreetStage::CompleteHouseNumber(HouseNumberCompletion& request) { return numbers_->CompleteHouseNumber(request); }
