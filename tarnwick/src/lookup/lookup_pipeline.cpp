// One whole lookup on the engine: resets, the pass under the time-out
// handler, the finishing after it, the second-pass decision, the
// standardization and output steps, the statistics and the time stamp.
#include <array>
#include <cstring>
#include <string>

#include "database/open/ams_database.h"
#include "database/open/directory_errors.h"
#include "lookup/engine_conversions.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/second_pass_rule.h"
#include "lookup/zip5.h"
#include "result/addons/result_addons_stage.h"
#include "result/inquiry/detail_record.h"
#include "result/inquiry/ocr_detail_record_stage.h"
#include "result/record/lookup_classification.h"
#include "result/record/result_finishing_stage.h"
#include "result/standardization/standardization_builder.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"
#include "street/search/word_span_match_table.h"
#include "support/fixed_text.h"
#include "support/mail_processing_timeout.h"

namespace {

// Passed to ApplyOptionFourHints, which RunPass calls under kExtendedSearch before the address is
// processed.
constexpr int kHintTextLimit = 800;
// FinishAfterPass stores this termination code when it withdraws an assigned ZIP Code that has no
// delivery point.
constexpr std::int32_t kTermZipUnconfirmed = 50;
constexpr int kLineClassPoBox = 2;

// Tests for nonzero, not for 1: Set stores whatever byte it is given, so a position holding 2
// counts as on here.
bool OptionSet(Option position) { return lookupOptions.Get(position) != 0; }

// The PO Box and rural-route blocks the lookup held, given back on every
// way out of the lookup: its end, its early ends and an exception.
class HeldBlocksRelease {
 public:
  // Keeps only a reference, so the database must outlive the guard. Copying is deleted because
  // each copy would release the blocks again.
  explicit HeldBlocksRelease(AmsDatabase& database) : database_(database) {}
  ~HeldBlocksRelease() { database_.ReleaseCurrentBlocks(); }
  HeldBlocksRelease(const HeldBlocksRelease&) = delete;
  HeldBlocksRelease& operator=(const HeldBlocksRelease&) = delete;

 private:
  AmsDatabase& database_;
};

// What the result's ratings read of the parse.
vqm::ParseValues ParseValuesOf(const AFBUF& a) {
  vqm::ParseValues parse;
  parse.hasInputZip = a.zip_present != 0;
  parse.hasInputZip4 = a.addon_read != 0;
  // Copies one byte fewer than the target holds and leaves its last byte untouched. The parsed ZIP
  // text must be at least that long.
  std::memcpy(parse.inputZipText.data(), a.zipText.data(), parse.inputZipText.size() - 1);
  return parse;
}

}  // namespace

// Stores the code twice, in the lookup's context and in the shared error state, so that
// ClearDataError can later tell whether the shared error is still the one recorded here.
void ZIP5::RecordDataError(std::int32_t code) {
  lookupContext.dataErrorCode = code;
  directoryErrorState.errorKind = code;
}

void ZIP5::ClearDataError() {
  const std::int32_t code = lookupContext.dataErrorCode;
  // Clears the shared error only while it still holds this lookup's code. If 5 was recorded here
  // and another step has since stored 7, the 7 stays and only the context's copy goes back to 0.
  if (code != 0 && directoryErrorState.errorKind == code) directoryErrorState.errorKind = 0;
  lookupContext.dataErrorCode = 0;
}

// Copies what the caller put into the result before the reset overwrites it. An input added here
// must also be put back in StoreLookupInputs, or it is lost at the start of each pass.
ZIP5::LookupInputs ZIP5::SaveLookupInputs(const LookupResult& result) const {
  LookupInputs inputs;
  inputs.urbanizationGiven = result.urbanizationGiven;
  inputs.thirdLineGiven = result.thirdLineGiven;
  inputs.noLastLineFields = result.noLastLineFields;
  inputs.lineOneGiven = result.lineOneGiven;
  inputs.thirdLineIndex = result.thirdLineIndex;
  for (std::size_t i = 0; i < DpvDetailRecord::kRequests.size(); ++i) {
    // The saved array is dense while the bytes in the DPV record are scattered: entry i belongs to
    // position kRequests[i], and StoreLookupInputs uses the same pairing on the way back.
    inputs.dpvRequests[i] = result.dpv.bytes[DpvDetailRecord::kRequests[i]];
  }
  inputs.rdiRequested = result.dpv.rdiRequested;
  return inputs;
}

// Must run after ResetForPass, which returns these members to their initial values. The sequence
// number and the standardize switch come from the context, so both passes of one lookup carry the
// same ones.
void ZIP5::StoreLookupInputs(LookupResult& result, const LookupInputs& inputs, std::int32_t callerWord) const {
  result.pipeline.inquirySequence = lookupContext.inquirySequence;
  result.pipeline.callerWord = callerWord;
  result.standardizedFlag = lookupContext.standardize;
  result.urbanizationGiven = inputs.urbanizationGiven;
  result.thirdLineGiven = inputs.thirdLineGiven;
  result.noLastLineFields = inputs.noLastLineFields;
  result.lineOneGiven = inputs.lineOneGiven;
  result.thirdLineIndex = inputs.thirdLineIndex;
  for (std::size_t i = 0; i < DpvDetailRecord::kRequests.size(); ++i) {
    result.dpv.bytes[DpvDetailRecord::kRequests[i]] = inputs.dpvRequests[i];
  }
  result.dpv.rdiRequested = inputs.rdiRequested;
}

// The rest of the street workspace is reset with the work objects, before
// any step reads it.
void ZIP5::ResetStreetMatchForLookup() {
  StreetWorkspace().runningPairValues = {};
  streetMatchedByte = 0;
}

// Clears the working state both passes build up, so the second starts without the first one's
// candidates and matches. AFBUF is not touched here; LookUpABL clears it, and only for a new
// lookup.
void ZIP5::ResetWorkObjects() {
  Bfbuf().Clear();
  CandidateMatcher().ResetForLookup();
  SearchStep().ResetSnapshots();
  lineForm.Reset();
  CandidatePool().Clear();
  StreetWorkspace().ResetForLookup();
  CandidateMatcher().ClearCandidates();
  BinaryWorkspace().Reset();
  // The codes of the kinds tried belong to one lookup: kept across lookups
  // they would fill the list and fail every later urbanization lookup.
  BinaryWorkspace().kindCodes.clear();
  WordSpanTable().Reset();
  CandidateMatcher().ClearSpanCopy();
  // The firm search area holds positions of this lookup's input only.
  firmSearchArea.prepared = 0;
  firmSearchArea.currentGroup = -1;
}

void ZIP5::LookUpABL(vqm::LookupData* data, std::int32_t callerWord, std::int32_t sequence, std::int32_t requestType,
                     DetailRecord* detail, std::int32_t mode, bool report) {
  // Declared first and so destroyed last: the blocks are released after the timer scope closes,
  // whichever return is taken.
  const HeldBlocksRelease release(Database());
  const StepTimer::Scope timer(lookupContext.stepTimer, "LookUpABL");
  lookupContext.lacsConversionKind = 0;
  lookupContext.currentData = data;
  lookupContext.currentResult = &data->result;
  LookupResult& result = data->result;
  // Switches these requests off before the inputs are saved, so the values put back after each
  // reset already reflect a call without DPV.
  if (lookupContext.dpvThisCall == 0) {
    for (const std::size_t request : {DpvDetailRecord::kHscRequest, DpvDetailRecord::kHsvRequest,
                                      DpvDetailRecord::kHsxRequest}) {
      result.dpv.SetRequested(request, false);
    }
  }
  const LookupInputs inputs = SaveLookupInputs(result);
  // Has to be read before the reset, which would wipe the caller's flag. The option overrides that
  // flag: with kStandardize on the value is 1 even if the caller left it 0.
  lookupContext.standardize = OptionSet(Option::kStandardize) ? 1 : result.standardizedFlag;
  Candidates().ResetScan();
  lookupContext.inquirySequence = sequence;
  ResetStreetMatchForLookup();
  // A zero first byte of recheck means a new lookup, and parse, street preset and names are all
  // cleared. Otherwise the lookup continues an earlier one: AFBUF and the preset stay, and the
  // result keeps its names.
  if (data->recheck[0] == 0) {
    // A new lookup has no street of an earlier pass.
    StreetWorkspace().preset.ResetAsNew();
    Afbuf().Clear();
    Afbuf().puerto_rico = 0;
    result.ResetForPass(false);
  } else {
    result.ResetForPass(true);
  }
  StoreLookupInputs(result, inputs, callerWord);
  // The text of code 0, written where the reset cannot clear it again.
  SetFixedText(result.pipeline.terminationText, TermcodeText(0));
  SearchStep().ForgetRepeatedSearches();
  ResetWorkObjects();
  // With the database not open, both passes and the output steps are skipped, but the result is
  // still reset and gets its time stamp.
  if (DatabaseStatus.load() == kStatusOpen) {
    // An early end leaves before the finishing, the output steps and the time stamp, so finishedAt
    // keeps the 0 the reset gave it.
    if (RunPass(data, mode, 0) == PassEnd::kEndedEarly) return;
    FinishAfterPass(data);
    // Asked once, after the first pass, so a lookup makes at most two passes.
    if (SecondPassWanted(result)) {
      if (RunSecondPass(data, mode, callerWord, inputs) == PassEnd::kEndedEarly) return;
    } else {
      result.pipeline.secondPass = 0;
    }
    StandardizeAndReport(data, requestType, detail, report);
  }
  result.pipeline.finishedAt = CurrentTimeMsec();
}

// Runs one pass and tells the caller whether to go on. A time-out counts as kFinished, so
// FinishAfterPass still works on whatever was gathered; FinishPassResult may then have run partly
// or not at all, and later steps must cope with members still at their reset values.
ZIP5::PassEnd ZIP5::RunPass(vqm::LookupData* data, std::int32_t mode, std::uint8_t secondPass) {
  LookupResult& result = data->result;
  try {
    if (OptionSet(Option::kExtendedSearch)) ApplyOptionFourHints(data->lines, kHintTextLimit);
    BFBUF& b = Bfbuf();
    b.ClearRecordTypeWords();
    // Set before the address is processed, because the room and default rules depend on which pass
    // is running.
    result.pipeline.secondPass = secondPass;
    if (OptionSet(Option::kProfileNineRules) && data->lines.count == 0) return PassEnd::kEndedEarly;
    if (mode == 0) {
      // The qualified name calls ZIP5's own ProcessAddress without virtual dispatch; the
      // unqualified call below would reach an override in a derived class.
      ZIP5::ProcessAddress(data, 0);
    } else {
      ProcessAddress(data, mode);
    }
    // The nine-digit path has already dealt with the request, so the rest of the lookup is
    // skipped.
    if (lookupContext.nineDigitHandled != 0) return PassEnd::kEndedEarly;
    result.recordTypeCode = b.match.record_type_code;
    FinishPassResult(data);
  } catch (const MailProcessingTimeoutException&) {
    // The pass under way ends; the lookup goes on after it.
  }
  return PassEnd::kFinished;
}

// Moves the outcome of the match from the work buffers into the result. It runs inside the try
// block of RunPass, so a time-out can end it between any two steps. Some steps build on the one
// before: the alternate ZIP Codes are collected before they are checked, and the written state is
// noted before the change is tested.
void ZIP5::FinishPassResult(vqm::LookupData* data) {
  ResultFinishingStage& finishing = ResultFinishing();
  LookupResult& result = data->result;
  const AFBUF& a = Afbuf();
  finishing.MarkBareDesignator(false);
  Addons().SuiteLinkProcessing(data);
  result.SetRecordTypeLetter(lookupOptions);
  finishing.MarkZipDefaults();
  finishing.AssignCarrierRoute();
  if (OptionSet(Option::kPartialProfileRules)) finishing.ClearZipOnFile();
  result.SetScf(ParseValuesOf(a));
  finishing.CollectAlternateZips();
  result.alternateZipFlag = finishing.CheckAlternateZip() ? 1 : 0;
  finishing.AssignZipClass();
  result.financeNumber = Bfbuf().finance_number;
  result.pipeline.binaryMatchFlag = BinaryWorkspace().matchFlag;
  finishing.AssignCityKey();
  finishing.AssignUrbanizationKey();
  Addons().SetAddressTypeAfterLacs(lookupContext.lacsConversionKind);
  if (data->lines.count != 0) SetTheParsedInput(data);
  finishing.CheckComponentChange();
  finishing.CopyLineFormTexts();
  finishing.NoteWrittenState();
  result.stateChanged = finishing.IsStateChanged() ? 1 : 0;
  finishing.CheckCityMatched();
  finishing.CheckMagnetStreet();
  finishing.CheckCityOfZip();
  finishing.AssignCountyCode();
  finishing.AssignCongressionalDistrict();
  finishing.CheckAlternateCandidate();
  finishing.AssignUnitDesignator();
  result.pipeline.lineClass = a.line_class;
  result.nineDigit.firmLineUsed = finishing.IsFirmLineUsed() ? 1 : 0;
}

void ZIP5::FinishAfterPass(vqm::LookupData* data) {
  ResultFinishingStage& finishing = ResultFinishing();
  LookupResult& result = data->result;
  AFBUF& a = Afbuf();
  BFBUF& b = Bfbuf();
  lookupContext.currentData = nullptr;
  finishing.NoteZip4Match();
  finishing.NoteClassOneWord();
  SetFixedText(result.pipeline.terminationText, TermcodeText(result.terminationCode));
  // Runs after each finished pass, and the guard in LookUpABL calls it once more, so it must
  // accept a call when nothing is held.
  Database().ReleaseCurrentBlocks();
  // A city taken from another state of the SCF is the street's, not the
  // last line's: the next inquiry does not reuse this last line.
  result.matchFlag = b.line_flag;
  result.pipeline.onFileIndicator = b.OnFileFlag() != 0 ? 1 : 0;
  const std::int32_t zip = result.assignedCodes.zip;
  // Without an assigned ZIP Code the flag keeps its reset value 0, which the next test treats like
  // a ZIP Code whose flag is 0.
  if (zip != 0) result.pipeline.zipCarrierRouteFlag = AmsDatabase::GetZipCarrierRouteFlag(zip);
  // A partial directory drops the match when the flag is 0. The result's on-file indicator was
  // taken above and does not follow the change made to the buffer here.
  if (OptionSet(Option::kPartialDirectory) && result.pipeline.zipCarrierRouteFlag == 0) {
    BinaryWorkspace().matchWord = 0;
    b.zip4MatchWord = 0;
    b.OnFileFlag() = 1;
    b.zip4_match_companion = -1;
  }
  // Classes 0 and 1 count in any case, class 2 only with kKeepInputCity. A class 2 line with
  // delivery point -1, not marked nonDeliverable, therefore loses its ZIP Code and gets code 50
  // with that option on and kPartialProfileRules off; with both off it keeps them.
  const bool unconfirmedClass =
      a.line_class == 0 || a.line_class == 1 || (a.line_class == kLineClassPoBox && OptionSet(Option::kKeepInputCity));
  // Negative means none, so delivery point 0 is a real one.
  const bool noDeliveryPoint = result.assignedCodes.deliveryPoint < 0;
  if (unconfirmedClass && !OptionSet(Option::kPartialProfileRules) && noDeliveryPoint && result.nonDeliverable == 0) {
    result.ClearAssignedZip();
    result.terminationCode = kTermZipUnconfirmed;
  }
  if (OptionSet(Option::kProfileNineRules)) {
    finishing.CheckUniqueZipDefault();
    // Comes after the ZIP Code may have been withdrawn, so it refines the code as changed above,
    // 50 included.
    finishing.RefineTerminationCode();
  }
  result.pipeline.cityStateZipInvalid = finishing.IsCityStateZipInvalid() ? 1 : 0;
  // Follows the cityStateZipInvalid test, which therefore still judges the city found. City entry
  // 0 is valid and -1 means none; the result and the parse are cleared together so that they
  // agree.
  if (result.assignedCodes.deliveryPoint < 0 && a.address_line_word == 0 && a.city.CityEntry() >= 0 &&
      a.city_only != 0) {
    result.cityName.fill('\0');
    result.ClearAssignedZip();
    a.city.SetCityEntry(-1);
    a.zip_input_word = 0;
  }
  finishing.AssignLacsIndicator();
  RunLacsLinkStep(data);
  // Sets all three delivery point members together, and before DPV processing, which then starts
  // from the highrise value.
  if (result.IsHighriseZip4Listed() && result.dpvZipOnFile != 0) {
    result.assignedCodes.deliveryPoint = kHighriseDeliveryPoint;
    result.hasDeliveryPoint = 1;
    result.deliveryPointCopy = kHighriseDeliveryPoint;
  }
  if (OptionSet(Option::kDpv) && lookupContext.dpvThisCall != 0) {
    StartTiming("DpvProcessing");
    Addons().DpvProcessing();
    StopTiming("DpvProcessing");
    // A second pass is made only under the same two DPV conditions, so this returns the byte to 0
    // once that pass is finished.
    if (result.pipeline.secondPass != 0) result.pipeline.secondPass = 0;
  }
}

void ZIP5::RunLacsLinkStep(vqm::LookupData* data) {
  StartTiming("LacsProcessing");
  Addons().LacsProcessing(data);
  StopTiming("LacsProcessing");
}

// Only gathers facts; SecondPassCalledFor decides. Without DPV in this call the key and indicator
// say nothing about the match, so the answer is no at once.
bool ZIP5::SecondPassWanted(const LookupResult& result) {
  if (!OptionSet(Option::kDpv) || lookupContext.dpvThisCall == 0) return false;
  SecondPassFacts facts;
  facts.secondPass = result.pipeline.secondPass;
  facts.classification = ClassifyLookupResult(result, nullptr);
  facts.keyBlank = result.dpv.KeyIsBlank();
  facts.secondaryEmpty = FixedText(result.numberText).empty();
  facts.secondIndicator = result.dpv.bytes[DpvDetailRecord::kHsxResult];
  return SecondPassCalledFor(facts);
}

// Repeats the match from a reset result and reset work objects, but on the AFBUF and street preset
// the first pass left. The names are cleared even if the lookup began as a recheck that kept them.
ZIP5::PassEnd ZIP5::RunSecondPass(vqm::LookupData* data, std::int32_t mode, std::int32_t callerWord,
                                  const LookupInputs& inputs) {
  LookupResult& result = data->result;
  result.ResetForPass(false);
  StoreLookupInputs(result, inputs, callerWord);
  ResetWorkObjects();
  result.pipeline.secondPass = 1;
  // The status is read again because it may have changed during the first pass. The caller then
  // goes on with the freshly reset result.
  if (DatabaseStatus.load() != kStatusOpen) return PassEnd::kFinished;
  if (RunPass(data, mode, 1) == PassEnd::kEndedEarly) return PassEnd::kEndedEarly;
  FinishAfterPass(data);
  return PassEnd::kFinished;
}

void ZIP5::StandardizeAndReport(vqm::LookupData* data, std::int32_t requestType, DetailRecord* detail, bool report) {
  if (OptionSet(Option::kStandardize)) {
    StartTiming("eStandardization");
    StandardizationBuilder::Build(*data, *this, 1, nullptr, 0);
    StopTiming("eStandardization");
  }
  // Follows the standardization, so the detail record is formatted from the result as that step
  // left it. A null detail means the caller wants no record.
  if (detail != nullptr) OcrDetail().FormatOutputFields(*detail, requestType);
  data->result.RateZipAgainstInput(ParseValuesOf(Afbuf()), vqm::EngineValues{});
  if (report) {
    data->ReportLookupStatistics();
    data->ReportSortStatistics();
  }
  // Remembers this lookup's street name span for the next lookup, before the span words are
  // cleared.
  previousStreetNameStart = streetNameStart;
  previousStreetNameLength = streetNameLength;
  ClearStreetSpanWords();
}

// The last Build argument is 1 here and 0 in the normal output step. The builder writes into a
// zero-filled buffer without being told its size, so the line and its end mark must fit in 128
// bytes.
std::string ZIP5::LacsQueryLine(vqm::LookupData& data, bool poBoxFlag) {
  constexpr std::size_t kLacsQueryLineSize = 128;
  std::array<char, kLacsQueryLineSize> line{};
  StandardizationBuilder::Build(data, *this, 1, nullptr, 1).BuildLacsLinkQueryLine(line.data(), poBoxFlag ? 1 : 0);
  return std::string(FixedText(line));
}
