#include "lookup/zip5.h"

#include "control/address_component_builder.h"
#include "control/format_analyzer.h"
#include "control/last_line/last_line_stage.h"
#include "control/line_kind/line_kind_stage.h"
#include "control/last_line_check.h"
#include "control/po_box_markers.h"
#include "control/street_word_classifier.h"
#include "database/access/directory_accessors.h"
#include "database/open/unit_word_list.h"
#include "lookup/lookup_options.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "result/record/result_finishing_stage.h"
#include "result/standardization/extraneous_text_stage.h"
#include "street/candidates/accepted_candidate_run.h"
#include "street/candidates/street_line_word_tests.h"
#include "street/ranges/text_range_stage.h"
#include "street/search/directory_name_comparison.h"
#include "street/search/street_name_word_readings.h"
#include "street/secondary/secondary_stage.h"
#include "result/addons/result_addons_stage.h"
#include "result/inquiry/ocr_detail_record_stage.h"

namespace {

StreetAnalysisLimits LimitsOfOptions() {
  if (lookupOptions.Get(Option::kExtendedSearch) != 0) return {10, 20};
  return {9, 9};
}

}  // namespace

const std::map<char, char>& OcrSubstitutionMap() {
  static const std::map<char, char> map = {{'S', '5'}, {'I', '1'}, {'l', '1'}, {'O', '0'},
                                           {'B', '8'}, {'Z', '2'}, {'D', '0'}};
  return map;
}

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
  streetWorkspace_ = std::make_unique<StreetMatchWorkspace>();
  candidatePool_ = std::make_unique<StreetCandidatePool>();
  binaryWorkspace_ = std::make_unique<BinaryMatchWorkspace>();
  binaryWalk_ = std::make_unique<BinaryWalkState>();
  acceptedRun_ = std::make_unique<AcceptedCandidateRun>();
  wordSpanTable_ = std::make_unique<WordSpanMatchTable>();
  candidateList_ = std::make_unique<CandidateList>(textTable_.get());
  lineDesignators_ = std::make_unique<LineDesignatorAnalyzer>(
      textTable_.get(), lexicon_, lookupOptions.Get(Option::kCompactLists) != 0 ? formatAnalyzer_.get() : nullptr);
  candidateMatcher_ = std::make_unique<StreetCandidateMatcher>(this, bfbuf_.get(), textTable_.get(), lexicon_,
                                                               streetWorkspace_.get(),
                                                               afbuf_.get(), binaryWorkspace_.get(),
                                                               formatAnalyzer_.get(), lineDesignators_.get());
  textRanges_ = std::make_unique<TextRangeStage>(*candidateMatcher_);
  secondary_ = std::make_unique<SecondaryStage>(SecondaryStageInputs{
      *database_, *searchStep_, InputWords(*textTable_), *afbuf_, *binaryWorkspace_, *candidatePool_,
      *candidateMatcher_, *streetWorkspace_, lookupContext,
      [this](std::int32_t zip, std::int32_t addOn, const std::string& primary, const std::string& secondary,
             std::int32_t designatorCode) { return DpvConfirms(zip, addOn, primary, secondary, designatorCode); }});
  wordTests_ = std::make_unique<StreetLineWordTests>(InputWords(*textTable_));
  directoryName_ = std::make_unique<DirectoryNameComparison>(InputWords(*textTable_), *wordTests_);
  wordReadings_ = std::make_unique<StreetNameWordReadings>(InputWords(*textTable_), *lexicon_);
  zip4Assignment_ = std::make_unique<Zip4AssignmentStage>(Zip4AssignmentInputs{
      *database_, *afbuf_, *bfbuf_, *binaryWorkspace_, *candidatePool_, *candidateMatcher_, *streetWorkspace_,
      lookupContext, *textRanges_, *secondary_, lookupContext.dpvThisCall,
      [this](const StreetSearchInput& input, std::int32_t pre, std::int32_t post, bool allowLonger) {
        return IsSuffixLetterDirectional(input, pre, post, allowLonger);
      }});
  lastLine_ = std::make_unique<LastLineStage>(
      LastLineStageInputs{*database_, *searchStep_, *textTable_, *afbuf_, *bfbuf_, lookupContext,
                          [this](HouseNumberCompletion& completion) { return CompleteHouseNumber(completion); }});
  lineKind_ = std::make_unique<LineKindStage>(LineKindStageInputs{
      *database_, *textTable_, *lexicon_, *afbuf_, *bfbuf_, *binaryWorkspace_, lookupContext,
      [this](std::int32_t zip, std::int32_t addOn, const std::string& primary, const std::string& secondary,
             std::int32_t designatorCode) { return DpvConfirms(zip, addOn, primary, secondary, designatorCode); },
      [this](int position) { return IsFractionAt(position); },
      [this](const std::uint8_t* low, const std::uint8_t* high, std::int32_t mode, std::uint8_t passOrKind7,
             bool slash, const StreetChoice& reading) {
        secondary_->RecordSecondaryValues(low, high, mode, passOrKind7, slash, reading);
      }});
  extraneousText_ = std::make_unique<ExtraneousTextStage>(ExtraneousTextStageInputs{
      InputWords(*textTable_), *lexicon_, *formatAnalyzer_, *afbuf_, *streetWorkspace_, *binaryWorkspace_,
      *candidateMatcher_, lineForm, lookupContext, streetNameLength, suffixPosition});
  resultFinishing_ = std::make_unique<ResultFinishingStage>(
      ResultFinishingStageInputs{*database_, InputWords(*textTable_), *lexicon_, *formatAnalyzer_, *afbuf_, *bfbuf_,
                                 *streetWorkspace_, *binaryWorkspace_, lineForm, *extraneousText_, lookupContext,
                                 streetNameStart, previousStreetNameStart, previousStreetNameLength});
  locateDesignatorSpan = [this](int position) { candidateMatcher_->LocateDesignatorSpan(position); };
  locateStreetNameSpan = [this](int position) { candidateMatcher_->LocateStreetNameSpan(position); };
  if (lookupOptions.Get(Option::kExtendedSearch) != 0) optionFour_ = std::make_unique<OptionFourRecord>();
  FillUnitWordList();
  componentBuilder_ = std::make_unique<AddressComponentBuilder>(database_.get(), this);
  componentBuilder_->SetLexiconList(lexicon_);
  WireKindSearches();
  addons_ = std::make_unique<ResultAddonsStage>(ResultAddonsStageInputs{
      *database_, InputWords(*textTable_), *lexicon_, *formatAnalyzer_, *afbuf_, *bfbuf_, *streetWorkspace_,
      *binaryWorkspace_, *candidateList_, *secondary_, *resultFinishing_, lookupContext,
      [this](vqm::LookupData& data, bool poBoxFlag) { return LacsQueryLine(data, poBoxFlag); },
      [this] { return CurrentDpvTables(); }, [this](const WordAlternative& w) { return IsSpelledDirectional(w); }});
  ocrDetail_ = std::make_unique<OcrDetailRecordStage>(
      OcrDetailRecordStageInputs{InputWords(*textTable_), *bfbuf_, lookupContext});
}

// Destruction runs in the order the engine lets go of its parts: the work
// areas, the input, the database, then the rest.
ZIP5::~ZIP5() {
  ocrDetail_.reset();
  addons_.reset();
  lineKind_.reset();
  lastLine_.reset();
  zip4Assignment_.reset();
  wordReadings_.reset();
  directoryName_.reset();
  wordTests_.reset();
  resultFinishing_.reset();
  extraneousText_.reset();
  secondary_.reset();
  textRanges_.reset();
  candidateMatcher_.reset();
  componentBuilder_.reset();
  formatAnalyzer_.reset();
  lexicon_ = nullptr;
  candidateList_.reset();
  acceptedRun_.reset();
  binaryWalk_.reset();
  binaryWorkspace_.reset();
  wordSpanTable_.reset();
  candidatePool_.reset();
  streetWorkspace_.reset();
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

bool ZIP5::IsFractionAt(int p) const { return wordTests_->IsFractionAt(p); }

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
  secondary_->RecordSecondaryValues(low, high, mode, passOrKind7, slash, reading);
}

bool ZIP5::IsFirmLineUsed() const { return resultFinishing_->IsFirmLineUsed(); }

bool ZIP5::HasSuffixEntry(const WordAlternative& w, int mode) const { return extraneousText_->HasSuffixEntry(w, mode); }

void ZIP5::AssignSuiteLinkSecondary(const SecondaryGroupList& groups, std::string& suiteNumber,
                                    const std::string& suiteDesignator) {
  secondary_->AssignSuiteLinkSecondary(groups, suiteNumber, suiteDesignator);
}

int ZIP5::a_control_processor(void* lines) { return lastLine_->a_control_processor(lines); }

void ZIP5::RestoreCityFromLocators() { lastLine_->RestoreCityFromLocators(); }

int ZIP5::ClassifyZip(std::int32_t zip) { return lastLine_->ClassifyZip(zip); }

int ZIP5::MatchPoBox(int position) { return lineKind_->MatchPoBox(position); }

int ZIP5::MatchRuralRouteLine(int group) { return lineKind_->MatchRuralRouteLine(group); }

int ZIP5::MatchRuralRouteForZip(std::int32_t zip) { return lineKind_->MatchRuralRouteForZip(zip); }

int ZIP5::AddZipBlockKey(std::int32_t zip) { return lineKind_->AddZipBlockKey(zip); }

int ZIP5::MergeZipBlocks(std::span<const std::uint8_t> list) { return lineKind_->MergeZipBlocks(list); }

void ZIP5::FractionAfter(char* out, int position) const { ocrDetail_->FractionAfter(out, position); }

void ZIP5::ClearStreetSpanWords() {
  streetNameStart = streetNameLength = 0;
  suffixPosition = suffixLength = 0;
  predirectionalPosition = predirectionalLength = 0;
}
