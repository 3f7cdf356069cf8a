/*
 * Assembles the lookup engine from its stages and takes it apart again; the lookup work itself is
 * mostly passed on to those stages. The constructor creates the shared work areas first, then
 * hands them by reference to each stage, so a stage must be created after everything it is given.
 * Where a stage needs a later one, or the engine itself, it gets a callback that finds its target
 * when called. Those callbacks capture this, so the engine must stay at one address for its whole
 * life.
 */
#include "lookup/zip5.h"

#include "control/address_component_builder.h"
#include "control/format_analyzer.h"
#include "control/last_line/last_line_stage.h"
#include "control/last_line_check.h"
#include "control/line_kind/line_kind_stage.h"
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
#include "street/search/directory_name_text.h"
#include "street/secondary/secondary_stage.h"
#include "street/street_stage.h"
#include "support/fixed_text.h"

namespace {

// Runs in the constructor's initializer list, so the options must be set before the engine is
// constructed.
StreetAnalysisLimits LimitsOfOptions() {
  if (lookupOptions.Get(Option::kExtendedSearch) != 0) return {10, 20};
  return {9, 9};
}

}  // namespace

ZIP5::ZIP5() : limits_(LimitsOfOptions()) {
  OcrSubstitutionMap();
  // The database gets a pointer to an engine whose other parts do not exist yet.
  database_ = std::make_unique<AmsDatabase>(this);
  textTable_ = std::make_unique<InputTextTable>();
  searchStep_ =
      std::make_unique<DirectorySearchStep>(lookupOptions.Get(Option::kCompactLists) != 0, database_.get(), nullptr);
  afbuf_ = std::make_unique<AFBUF>();
  bfbuf_ = std::make_unique<BFBUF>();
  formatAnalyzer_ = std::make_unique<FormatAnalyzer>(database_.get(), afbuf_.get(), textTable_.get(), searchStep_.get());
  // Borrowed: the format analyzer owns the lexicon, and this plain pointer is good only as long as
  // the analyzer lives.
  lexicon_ = formatAnalyzer_->lexicon.get();
  lineDesignators_ = std::make_unique<LineDesignatorAnalyzer>(
      textTable_.get(), lexicon_, lookupOptions.Get(Option::kCompactLists) != 0 ? formatAnalyzer_.get() : nullptr);
  street_ = std::make_unique<StreetStage>(StreetStageInputs{
      *this, *database_, *searchStep_, *textTable_, *lexicon_, *afbuf_, *bfbuf_, *formatAnalyzer_, *lineDesignators_,
      lookupContext,
      [this](std::int32_t zip, std::int32_t addOn, const std::string& primary, const std::string& secondary,
             std::int32_t designatorCode) { return DpvConfirms(zip, addOn, primary, secondary, designatorCode); }});
  // The callback reads street_ at the time of the call, so the street stage must still exist
  // whenever the last-line stage completes a house number.
  lastLine_ = std::make_unique<LastLineStage>(LastLineStageInputs{
      *database_, *searchStep_, *textTable_, *afbuf_, *bfbuf_, lookupContext,
      [this](HouseNumberCompletion& completion) { return street_->CompleteHouseNumber(completion); }});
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
  // Takes the extraneous-text stage by reference, which is why that one is created just before.
  resultFinishing_ = std::make_unique<ResultFinishingStage>(
      ResultFinishingStageInputs{*database_, InputWords(*textTable_), *lexicon_, *formatAnalyzer_, *afbuf_, *bfbuf_,
                                 StreetWorkspace(), BinaryWorkspace(), lineForm, *extraneousText_, lookupContext,
                                 streetNameStart, previousStreetNameStart, previousStreetNameLength});
  // Stays null without extended search, so code that reads it must test it first.
  if (lookupOptions.Get(Option::kExtendedSearch) != 0) optionFour_ = std::make_unique<OptionFourRecord>();
  FillUnitWordList();
  // The firm-line callback goes through resultFinishing_, which the destructor releases before
  // this builder; the builder must not call it while being destroyed.
  componentBuilder_ = std::make_unique<AddressComponentBuilder>(
      database_.get(), AddressComponentBuilderInputs{*afbuf_, *bfbuf_, *textTable_, lookupContext, BinaryWorkspace(),
                                                     [this] { return IsFirmLineUsed(); }});
  componentBuilder_->SetLexiconList(lexicon_);
  urbanization_ = std::make_unique<PuertoRicoUrbanization>(
      PuertoRicoUrbanizationInputs{*searchStep_, *textTable_, *lexicon_, *afbuf_, lookupContext});
  // Created late because it holds references to the line designators, the component builder, the
  // last-line stage and the line-kind stage.
  secondControl_ = std::make_unique<SecondControlStep>(
      SecondControlStepInputs{*database_, *textTable_, *lexicon_, *afbuf_, *bfbuf_, BinaryWorkspace(),
                              StreetWorkspace(), CandidateMatcher(), *lineDesignators_, WordSpanTable(),
                              *componentBuilder_, lookupContext, *lastLine_, *lineKind_, secondarySeen,
                              [this](vqm::LookupData* data) { return CompleteNineDigitZip(data); }, *this},
      MilitaryLineSearchInputs{*database_, *searchStep_, *textTable_, *lexicon_, *afbuf_, *bfbuf_, BinaryWorkspace(),
                               CandidatePool(), StreetWorkspace(), lookupContext, *this});
  // A separate call, made once secondControl_ itself is set.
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
  // Goes first, since it refers to several of the stages released below.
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
  // The analyzer's release just above took the lexicon with it, so the borrowed pointer is cleared
  // rather than left dangling.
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

// The name is ignored and the innermost open timer stops, so calls must nest: after starting A and
// then B, a stop naming A closes B.
void ZIP5::StopTiming(const char*) { lookupContext.stepTimer.Stop(); }

// Writes the letter only for kinds 0, 2 and 3. With any other kind, 1 for example, recordType
// keeps the caller's value, so the caller must give it one beforehand. Unit text matters for kind
// 0 alone: 'H' with it, 'S' without.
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

// Nothing made here is kept by the engine: the returned markers are dropped and the classifier
// ends with the function. The calls matter only for what they leave elsewhere. The classifier
// works on the format analyzer's own request and word searches, so the analyzer must exist.
void ZIP5::LearnSharedWordData() {
  static_cast<void>(PoBoxMarkers::Shared(database_.get()));
  FormatAnalyzer& analyzer = *formatAnalyzer_;
  const StreetWordClassifier classifier(textTable_.get(), &analyzer.request, analyzer.lexicon.get(), database_.get(),
                                        searchStep_.get(), &analyzer.wordSearches);
}

bool ZIP5::IsFirmLineUsed() const { return resultFinishing_->IsFirmLineUsed(); }

bool ZIP5::HasSuffixEntry(const WordAlternative& w, int mode) const { return extraneousText_->HasSuffixEntry(w, mode); }

int ZIP5::a_control_processor(void* lines) { return lastLine_->a_control_processor(lines); }

void ZIP5::RestoreCityFromLocators() { lastLine_->RestoreCityFromLocators(); }

void ZIP5::FractionAfter(char* out, int position) const { ocrDetail_->FractionAfter(out, position); }

// Resets position and length together for the street name, suffix and predirectional, so no span
// keeps a length from one reading with a position from another. The previous street name's start
// and length are left as they are.
void ZIP5::ClearStreetSpanWords() {
  streetNameStart = streetNameLength = 0;
  suffixPosition = suffixLength = 0;
  predirectionalPosition = predirectionalLength = 0;
}
