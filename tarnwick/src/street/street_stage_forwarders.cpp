// The engine's ways into the street stage: its parts, for the engine's own
// steps and the stages it is given, and the street steps that callers outside
// the street folder run (the route walk, the SuiteLink step, the parsed input,
// the street-name search and the military line).
#include "lookup/zip5.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_line_word_tests.h"
#include "street/search/street_name_end_stage.h"
#include "street/search/street_name_evaluation_stage.h"
#include "street/search/street_name_rule_tests.h"
#include "street/search/word_name_match_stage.h"
#include "street/secondary/secondary_stage.h"
#include "street/street_stage.h"

// Passes calls on the engine to the sub-stage that does the work and hands back its answer
// unchanged. Each method reaches the stage through street_, directly or by way of Secondary(), so
// the engine must have its StreetStage before a caller uses one. Nothing is kept or converted
// here: pointers, references and numbers go on as given, and results returned through arguments
// land in the caller's own variables. The accessors give out the stage's single objects, not
// copies, so a change made through one is seen by the street steps too.
void ZIP5::RecordSecondaryValues(const std::uint8_t* low, const std::uint8_t* high, std::int32_t mode,
                                 std::uint8_t passOrKind7, bool slash, const StreetChoice& reading) {
  Secondary().RecordSecondaryValues(low, high, mode, passOrKind7, slash, reading);
}

void ZIP5::AssignSuiteLinkSecondary(const SecondaryGroupList& groups, std::string& suiteNumber,
                                    const std::string& suiteDesignator) {
  Secondary().AssignSuiteLinkSecondary(groups, suiteNumber, suiteDesignator);
}

// A const method that still returns a writable workspace: the constness of the engine does not
// reach through street_ to the stage it points at. The other const accessors with writable results
// rely on this too, so a const ZIP5 does not mean an unchanging street state.
StreetMatchWorkspace& ZIP5::StreetWorkspace() const { return street_->StreetWorkspace(); }

StreetCandidatePool& ZIP5::CandidatePool() const { return street_->CandidatePool(); }

BinaryMatchWorkspace& ZIP5::BinaryWorkspace() const { return street_->BinaryWorkspace(); }

WordSpanMatchTable& ZIP5::WordSpanTable() const { return street_->WordSpanTable(); }

CandidateList& ZIP5::Candidates() const { return street_->Candidates(); }

StreetCandidateMatcher& ZIP5::CandidateMatcher() const { return street_->CandidateMatcher(); }

TextRangeStage& ZIP5::TextRanges() const { return street_->TextRanges(); }

SecondaryStage& ZIP5::Secondary() const { return street_->Secondary(); }

Zip4AssignmentStage& ZIP5::Zip4Assignment() const { return street_->Zip4Assignment(); }

const StreetLineWordTests& ZIP5::WordTests() const { return street_->WordTests(); }

DirectoryNameComparison& ZIP5::DirectoryName() { return street_->DirectoryName(); }

// The stage behind street_ is not const even here, so the call picks its writable overload, and
// only the return type makes the result read-only.
const DirectoryNameComparison& ZIP5::DirectoryName() const { return street_->DirectoryName(); }

const StreetNameWordReadings& ZIP5::WordReadings() const { return street_->WordReadings(); }

bool ZIP5::IsFractionAt(int p) const { return street_->WordTests().IsFractionAt(p); }

int ZIP5::NumberWordToDigits(const WordAlternative& w, StreetEvaluation& evaluation, bool target) {
  return street_->StreetCandidates().NumberWordToDigits(w, evaluation, target);
}

std::int32_t ZIP5::CopySecondaryNumberList(BinaryMatchWorkspace& workspace, const AFBUF& afbuf) {
  return street_->StreetCandidates().CopySecondaryNumberList(workspace, afbuf);
}

void ZIP5::ResetBinaryPass(BinaryMatchWorkspace& workspace, StreetRecordCandidate& record, std::int32_t oneStreet) {
  street_->StreetCandidates().ResetBinaryPass(workspace, record, oneStreet);
}

void ZIP5::EvaluateRecordResult(StreetSearchInput& input, BinaryMatchWorkspace& workspace, std::int32_t& code,
                                std::uint8_t& level, std::int32_t zip) {
  street_->StreetCandidates().EvaluateRecordResult(input, workspace, code, level, zip);
}

void ZIP5::FillStreetMatchDetail(StreetMatchDetail& detail, StreetSearchInput& input,
                                 const StreetRecordCandidate& candidate, std::int32_t first, std::int32_t spanLength) {
  street_->StreetCandidates().FillStreetMatchDetail(detail, input, candidate, first, spanLength);
}

// The street-name evaluation stage reaches the same step through the callback StreetStage gave it,
// which does not pass here; a change made only in this forwarder would not reach the evaluation.
int ZIP5::MatchAcceptedCandidates(StreetNameEvaluation& ev, StreetSearchInput& input, StreetMatchSummary& summary,
                                  StreetMatchSummary& chosen) {
  return street_->StreetCandidates().MatchAcceptedCandidates(ev, input, summary, chosen);
}

// The choice comes back in five references besides the returned bool. They are not preset here, so
// after false the caller can rely on their values only as far as the candidate stage settles them.
bool ZIP5::ChooseZipCandidate(int entry, std::int32_t& addOn, std::int32_t& zip, std::int32_t& score,
                              std::int32_t& slot, bool& unique) {
  return street_->StreetCandidates().ChooseZipCandidate(entry, addOn, zip, score, slot, unique);
}

void ZIP5::RecordStreetMatchAnchors(const StreetNameCandidate& entry, std::int32_t line) {
  street_->StreetCandidates().RecordStreetMatchAnchors(entry, line);
}

int ZIP5::AddUnreadablePredirectionals(const WordAlternative& w, int p, StreetSearchInput& input) {
  return street_->StreetNameEnds().AddUnreadablePredirectionals(w, p, input);
}

int ZIP5::LocateStreetNameEnd(const StreetNameCandidate& name, StreetSearchInput& input, const ZipCandidate& zip) {
  return street_->StreetNameEnds().LocateStreetNameEnd(name, input, zip);
}

int ZIP5::AddLexiconNameMatch(const WordAlternative& w, const LexiconEntry& entry, StreetEvaluation& evaluation) {
  return street_->WordNameMatches().AddLexiconNameMatch(w, entry, evaluation);
}

int ZIP5::SearchStreetNameCodes(int p, const WordAlternative& w, int type, StreetEvaluation& evaluation) {
  return street_->WordNameMatches().SearchStreetNameCodes(p, w, type, evaluation);
}

// The leading :: takes the global WordGroup; in the parameter list of a ZIP5 member the plain name
// would be looked up in the class first.
int ZIP5::CollectAlternativeMatches(const StreetEvaluationInput& input, int p, const ::WordGroup& group,
                                    StreetEvaluation& evaluation) {
  return street_->WordNameMatches().CollectAlternativeMatches(input, p, group, evaluation);
}

int ZIP5::PositionClass(int p) const { return street_->StreetNameMatchEvaluation().PositionClass(p); }

bool ZIP5::ReadsEastOrWest(int p) const { return street_->StreetNameMatchEvaluation().ReadsEastOrWest(p); }

// start, count and cls are all plain ints, so a swapped pair compiles silently; keep them in the
// order the rule tests take them.
int ZIP5::CountPositionsOfClass(int start, int count, int cls) const {
  return street_->StreetNameRules().CountPositionsOfClass(start, count, cls);
}

bool ZIP5::RecordConfirmsSuffix(const WordAlternative& w, int cls) const {
  return street_->StreetNameRules().RecordConfirmsSuffix(w, cls);
}

// Returns the reference the rule tests give, without a copy, so it is valid only as long as the
// word it refers to.
const WordAlternative& ZIP5::WordBeside(const WordAlternative& w, int k) const {
  return street_->StreetNameRules().WordBeside(w, k);
}

// The two summaries have the same type, so the compiler cannot tell them apart: summary goes
// first, chosenSummary second, in the call as in the signature.
int ZIP5::FinishStreetMatchSummaries(const StreetNameEvaluation& ev, const StreetMatchOutcome& outcome,
                                     StreetMatchSummary& summary, StreetMatchSummary& chosenSummary) {
  return street_->StreetNameMatchEvaluation().FinishStreetMatchSummaries(ev, outcome, summary, chosenSummary);
}

// previousShortened and copy are non-const references to the caller's variables, which can come
// back changed; lastProcessedStatus goes in by value and brings nothing back.
CandidateScreen ZIP5::ScreenAcceptedCandidate(const StreetNameEvaluation& ev, int pos, bool& previousShortened,
                                              const StreetSearchInput& input, int lastProcessedStatus,
                                              StreetNameCandidate& copy) {
  return street_->StreetNameMatchEvaluation().ScreenAcceptedCandidate(ev, pos, previousShortened, input, lastProcessedStatus, copy);
}
