#include "lookup/zip5.h"

#include "control/address_component_builder.h"
#include "control/format_analyzer.h"
#include "control/last_line/last_line_stage.h"
#include "control/last_line_check.h"
#include "control/line_kind/line_kind_stage.h"
#include "control/line_kind/military_line_search.h"
#include "control/line_kind/puerto_rico_urbanization.h"
#include "control/line_kind/second_control_step.h"
#include "control/po_box_markers.h"
#include "control/street_word_classifier.h"
#include "database/access/directory_accessors.h"
#include "database/open/unit_word_list.h"
#include "lookup/lookup_options.h"
#include "result/addons/result_addons_stage.h"
#include "result/inquiry/ocr_detail_record_stage.h"
#include "result/record/result_finishing_stage.h"
#include "result/standardization/extraneous_text_stage.h"
#include "street/candidates/street_candidate_stage.h"
#include "street/candidates/street_line_word_tests.h"
#include "street/numbers/house_number_stage.h"
#include "street/search/directory_name_text.h"
#include "street/search/street_name_end_stage.h"
#include "street/search/street_name_evaluation_stage.h"
#include "street/search/street_name_rule_tests.h"
#include "street/search/word_name_match_stage.h"
#include "street/secondary/secondary_stage.h"
#include "street/street_stage.h"
#include "support/fixed_text.h"

namespace {

StreetAnalysisLimits LimitsOfOptions() {
  if (lookupOptions.Get(Option::kExtendedSearch) != 0) return {10, 20};
  return {9, 9};
}

}  // namespace

ZIP5::ZIP5() : limits_(LimitsOfOptions()) {
  OcrSubstitutionMap();
  database_ = std::make_unique<AmsDatabase>(this);
  textTable_ = std::make_unique<InputTextTable>();
  searchStep_ =
      std::make_unique<DirectorySearchStep>(lookupOptions.Get(Option::kCompactLists) != 0, database_.get(), nullptr);
  afbuf_ = std::make_unique<AFBUF>();
  bfbuf_ = std::make_unique<BFBUF>();
  formatAnalyzer_ = std::make_unique<FormatAnalyzer>(database_.get(), afbuf_.get(), textTable_.get(), searchStep_.get());
  lexicon_ = formatAnalyzer_->lexicon.get();
  lineDesignators_ = std::make_unique<LineDesignatorAnalyzer>(
      textTable_.get(), lexicon_, lookupOptions.Get(Option::kCompactLists) != 0 ? formatAnalyzer_.get() : nullptr);
  street_ = std::make_unique<StreetStage>(StreetStageInputs{
      *this, *database_, *searchStep_, *textTable_, *lexicon_, *afbuf_, *bfbuf_, *formatAnalyzer_, *lineDesignators_,
      lookupContext,
      [this](std::int32_t zip, std::int32_t addOn, const std::string& primary, const std::string& secondary,
             std::int32_t designatorCode) { return DpvConfirms(zip, addOn, primary, secondary, designatorCode); }});
  lastLine_ = std::make_unique<LastLineStage>(LastLineStageInputs{
      *database_, *searchStep_, *textTable_, *afbuf_, *bfbuf_, lookupContext,
      [this](HouseNumberCompletion& completion) { return street_->Numbers().CompleteHouseNumber(completion); }});
  lineKind_ = std::make_unique<LineKindStage>(LineKindStageInputs{
      *database_, *textTable_, *lexicon_, *afbuf_, *bfbuf_, BinaryWorkspace(), lookupContext,
      [this](std::int32_t zip, std::int32_t addOn, const std::string& primary, const std::string& secondary,
             std::int32_t designatorCode) { return DpvConfirms(zip, addOn, primary, secondary, designatorCode); },
      [this](int position) { return IsFractionAt(position); },
      [this](const std::uint8_t* low, const std::uint8_t* high, std::int32_t mode, std::uint8_t passOrKind7,
             bool slash, const StreetChoice& reading) {
        Secondary().RecordSecondaryValues(low, high, mode, passOrKind7, slash, reading);
      }});
  extraneousText_ = std::make_unique<ExtraneousTextStage>(ExtraneousTextStageInputs{
      InputWords(*textTable_), *lexicon_, *formatAnalyzer_, *afbuf_, StreetWorkspace(), BinaryWorkspace(),
      CandidateMatcher(), lineForm, lookupContext, streetNameLength, suffixPosition});
  resultFinishing_ = std::make_unique<ResultFinishingStage>(
      ResultFinishingStageInputs{*database_, InputWords(*textTable_), *lexicon_, *formatAnalyzer_, *afbuf_, *bfbuf_,
                                 StreetWorkspace(), BinaryWorkspace(), lineForm, *extraneousText_, lookupContext,
                                 streetNameStart, previousStreetNameStart, previousStreetNameLength});
  if (lookupOptions.Get(Option::kExtendedSearch) != 0) optionFour_ = std::make_unique<OptionFourRecord>();
  FillUnitWordList();
  componentBuilder_ = std::make_unique<AddressComponentBuilder>(
      database_.get(), AddressComponentBuilderInputs{*afbuf_, *bfbuf_, *textTable_, lookupContext, BinaryWorkspace(),
                                                     [this] { return IsFirmLineUsed(); }});
  componentBuilder_->SetLexiconList(lexicon_);
  urbanization_ = std::make_unique<PuertoRicoUrbanization>(
      PuertoRicoUrbanizationInputs{*searchStep_, *textTable_, *lexicon_, *afbuf_, lookupContext});
  secondControl_ = std::make_unique<SecondControlStep>(
      SecondControlStepInputs{*database_, *textTable_, *lexicon_, *afbuf_, *bfbuf_, BinaryWorkspace(),
                              StreetWorkspace(), CandidateMatcher(), *lineDesignators_, WordSpanTable(),
                              *componentBuilder_, lookupContext, *lastLine_, *lineKind_, secondarySeen,
                              [this](vqm::LookupData* data) { return CompleteNineDigitZip(data); }, *this},
      MilitaryLineSearchInputs{*database_, *searchStep_, *textTable_, *lexicon_, *afbuf_, *bfbuf_, BinaryWorkspace(),
                               CandidatePool(), StreetWorkspace(), lookupContext, *this});
  secondControl_->WireKindSearches();
  addons_ = std::make_unique<ResultAddonsStage>(ResultAddonsStageInputs{
      *database_, InputWords(*textTable_), *lexicon_, *formatAnalyzer_, *afbuf_, *bfbuf_, StreetWorkspace(),
      BinaryWorkspace(), Candidates(), Secondary(), *resultFinishing_, lookupContext,
      [this](vqm::LookupData& data, bool poBoxFlag) { return LacsQueryLine(data, poBoxFlag); },
      [this] { return CurrentDpvTables(); }, [this](const WordAlternative& w) { return IsSpelledDirectional(w); }});
  ocrDetail_ = std::make_unique<OcrDetailRecordStage>(
      OcrDetailRecordStageInputs{InputWords(*textTable_), *bfbuf_, lookupContext});
}

// Destruction runs in the order the engine lets go of its parts: the work
// areas, the input, the database, then the rest.
ZIP5::~ZIP5() {
  secondControl_.reset();
  urbanization_.reset();
  ocrDetail_.reset();
  addons_.reset();
  lineKind_.reset();
  lastLine_.reset();
  resultFinishing_.reset();
  extraneousText_.reset();
  street_.reset();
  componentBuilder_.reset();
  formatAnalyzer_.reset();
  lexicon_ = nullptr;
  bfbuf_.reset();
  afbuf_.reset();
  textTable_.reset();
  database_.reset();
  optionFour_.reset();
  searchStep_.reset();
  lineDesignators_.reset();
}

void ZIP5::StartTiming(const char* name) { lookupContext.stepTimer.Start(name); }

void ZIP5::StopTiming(const char*) { lookupContext.stepTimer.Stop(); }

void ZIP5::SetRecordTypeFromKind(char& recordType, bool hasUnitText) const {
  switch (bfbuf_->best[0]) {
    case 0:
      recordType = hasUnitText ? 'H' : 'S';
      break;
    case 2:
      recordType = 'P';
      break;
    case 3:
      recordType = 'R';
      break;
    default:
      break;
  }
}

void ZIP5::LearnSharedWordData() {
  static_cast<void>(PoBoxMarkers::Shared(database_.get()));
  FormatAnalyzer& analyzer = *formatAnalyzer_;
  const StreetWordClassifier classifier(textTable_.get(), &analyzer.request, analyzer.lexicon.get(), database_.get(),
                                        searchStep_.get(), &analyzer.wordSearches);
}

void ZIP5::RecordSecondaryValues(const std::uint8_t* low, const std::uint8_t* high, std::int32_t mode,
                                 std::uint8_t passOrKind7, bool slash, const StreetChoice& reading) {
  Secondary().RecordSecondaryValues(low, high, mode, passOrKind7, slash, reading);
}

bool ZIP5::IsFirmLineUsed() const { return resultFinishing_->IsFirmLineUsed(); }

bool ZIP5::HasSuffixEntry(const WordAlternative& w, int mode) const { return extraneousText_->HasSuffixEntry(w, mode); }

void ZIP5::AssignSuiteLinkSecondary(const SecondaryGroupList& groups, std::string& suiteNumber,
                                    const std::string& suiteDesignator) {
  Secondary().AssignSuiteLinkSecondary(groups, suiteNumber, suiteDesignator);
}

int ZIP5::a_control_processor(void* lines) { return lastLine_->a_control_processor(lines); }

void ZIP5::RestoreCityFromLocators() { lastLine_->RestoreCityFromLocators(); }

// Street: the street stage's parts.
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

int ZIP5::MatchAcceptedCandidates(StreetNameEvaluation& ev, StreetSearchInput& input, StreetMatchSummary& summary,
                                  StreetMatchSummary& chosen) {
  return street_->StreetCandidates().MatchAcceptedCandidates(ev, input, summary, chosen);
}

bool ZIP5::ChooseZipCandidate(int entry, std::int32_t& addOn, std::int32_t& zip, std::int32_t& score,
                              std::int32_t& slot, bool& unique) {
  return street_->StreetCandidates().ChooseZipCandidate(entry, addOn, zip, score, slot, unique);
}

void ZIP5::RecordStreetMatchAnchors(const StreetNameCandidate& entry, std::int32_t line) {
  street_->StreetCandidates().RecordStreetMatchAnchors(entry, line);
}

// The forwarders to the street stage's street-name search stages.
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

int ZIP5::CollectAlternativeMatches(const StreetEvaluationInput& input, int p, const ::WordGroup& group,
                                    StreetEvaluation& evaluation) {
  return street_->WordNameMatches().CollectAlternativeMatches(input, p, group, evaluation);
}

int ZIP5::PositionClass(int p) const { return street_->StreetNameMatchEvaluation().PositionClass(p); }

bool ZIP5::ReadsEastOrWest(int p) const { return street_->StreetNameMatchEvaluation().ReadsEastOrWest(p); }

int ZIP5::CountPositionsOfClass(int start, int count, int cls) const {
  return street_->StreetNameRules().CountPositionsOfClass(start, count, cls);
}

bool ZIP5::RecordConfirmsSuffix(const WordAlternative& w, int cls) const {
  return street_->StreetNameRules().RecordConfirmsSuffix(w, cls);
}

const WordAlternative& ZIP5::WordBeside(const WordAlternative& w, int k) const {
  return street_->StreetNameRules().WordBeside(w, k);
}

int ZIP5::FinishStreetMatchSummaries(const StreetNameEvaluation& ev, const StreetMatchOutcome& outcome,
                                     StreetMatchSummary& summary, StreetMatchSummary& chosenSummary) {
  return street_->StreetNameMatchEvaluation().FinishStreetMatchSummaries(ev, outcome, summary, chosenSummary);
}

CandidateScreen ZIP5::ScreenAcceptedCandidate(const StreetNameEvaluation& ev, int pos, bool& previousShortened,
                                              const StreetSearchInput& input, int lastProcessedStatus,
                                              StreetNameCandidate& copy) {
  return street_->StreetNameMatchEvaluation().ScreenAcceptedCandidate(ev, pos, previousShortened, input, lastProcessedStatus, copy);
}

void ZIP5::FractionAfter(char* out, int position) const { ocrDetail_->FractionAfter(out, position); }

void ZIP5::ClearStreetSpanWords() {
  streetNameStart = streetNameLength = 0;
  suffixPosition = suffixLength = 0;
  predirectionalPosition = predirectionalLength = 0;
}
