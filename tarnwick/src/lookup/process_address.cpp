// The address processing of one lookup: the input loaded, the first
// control step (or its saved results for a repeated input), the nine-digit
// ZIP Code path, the format analysis line by line with its early stop, the
// Puerto Rico urbanization, the second control step and the directory
// facts of the assigned ZIP Code.
#include <algorithm>

#include "control/address_component_builder.h"
#include "database/open/ams_database.h"
#include "database/open/unit_word_list.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "result/addons/result_addons_stage.h"
#include "result/record/result_finishing_stage.h"
#include "support/fixed_text.h"

namespace {

// Each step of the format analysis analyses one line: the input has at
// most twelve, so the bound is never what ends a walk.
constexpr int kMostFormatSteps = 32;
constexpr int kFirstUrbanizationSkippedGroup = 2;
constexpr int kUrbanizationFormat = 14;
constexpr int kUrbanizationFormatBecomes = 16;
constexpr int kStrongFormatValue = 18;
// The binary match's flag bytes cleared with its pass word.
constexpr std::size_t kPassFlagBytes = 3;
constexpr int kCompleteLastLineClass = 3;
constexpr std::int32_t kAddressRecordTypeBits = 0x3F;
constexpr std::int32_t kHighriseDefaultType = 33;

bool OptionOn(Option position) { return lookupOptions.Get(position) != 0; }

// A (kind, value) pair of kind 0, 2 or 3 valued 18 or more: the line
// holds a delivery address form strong enough to end the analysis.
bool HoldsStrongDeliveryFormat(const ::WordGroup& group) {
  const int count = std::min<int>(group.formatCount, static_cast<int>(group.formats.size()));
  for (int i = 0; i < count; ++i) {
    const auto& format = group.formats[static_cast<std::size_t>(i)];
    if ((format[0] == 0 || format[0] == 2 || format[0] == 3) && format[1] >= kStrongFormatValue) return true;
  }
  return false;
}

}  // namespace

bool ZIP5::ProcessAddress(vqm::LookupData* data, std::int32_t) {
  lookupContext.nineDigitHandled = 0;
  if (data == nullptr || data->lines.count == 0 || !LoadLookupInput(data)) return false;
  lookupContext.currentResult = &data->result;
  ClearDataError();
  Bfbuf().ClearRecordTypeWords();
  BinaryMatchWorkspace& binary = BinaryWorkspace();
  binary.pass = 0;
  std::fill_n(binary.spareBytes.begin(), kPassFlagBytes, std::uint8_t{0});
  StreetWorkspace().runningPairValues = {};
  if (RunFirstControlStep(data) != 0) {
    ClearStreetSpanWords();
  } else {
    if (RunNineDigitPath(data)) return true;
    AnalyseFormats();
    if (Afbuf().puerto_rico != 0) RunUrbanizationStep();
    PointPresetStreet(*data);
    b_control_processor(data);
  }
  NoteDirectoryFacts();
  LookupResult& result = data->result;
  if (result.assignedCodes.deliveryPoint < 0 && !OptionOn(Option::kFirmNamesStreamed) &&
      !OptionOn(Option::kPartialDirectory)) {
    result.assignedCodes.zip4 = 0;
    result.recordTypeCode = 0;
    if (result.nonDeliverable == 0) Bfbuf().match.record_type_code = 0;
  }
  return true;
}

bool ZIP5::LoadLookupInput(vqm::LookupData* data) { return Candidates().ScanLines(data->lines); }

int ZIP5::RunFirstControlStep(vqm::LookupData* data) {
  if (data->recheck[0] == 0) {
    Bfbuf().match.city_first = -1;
    Bfbuf().match.city_second = -1;
    Bfbuf().match.code.Init(nullptr, 0);
    const int code = a_control_processor(&data->lines);
    Afbuf().SaveLineResults();
    data->result.SaveCityNameFlags();
    return code;
  }
  Afbuf().RestoreLineResults();
  data->result.RestoreCityNameFlags();
  RestoreCityFromLocators();
  return 0;
}

// The nine-digit ZIP Code path of an input whose last line is complete
// and gives one ZIP Code with its nine digits; true when it answered the
// lookup so that the analysis need not run.
bool ZIP5::RunNineDigitPath(vqm::LookupData* data) {
  const AFBUF& a = Afbuf();
  LookupResult& result = data->result;
  if (OptionOn(Option::kNineDigitRules) && a.zip != 0 && a.zip_spans.count == 1 && a.nine_digit_text.size() > 8 &&
      a.line_class == kCompleteLastLineClass) {
    lookupContext.nineDigitHandled = ComponentBuilder().NineDigitZipProcessor(a.nine_digit_start, 0) ? 1 : 0;
    if (lookupContext.nineDigitHandled != 0) ResultFinishing().CopyLinesIntoResult(data);
  }
  if (result.nineDigit.secondLineFlag != 0) LeaveNineDigitPath(data);
  if (lookupContext.nineDigitHandled == 0) return false;
  FinishNineDigitAnswer(data);
  return DpvAnswerConfirms(result.dpv.Confirmation());
}

void ZIP5::FinishNineDigitAnswer(vqm::LookupData* data) {
  if (!CompleteNineDigitZip(data)) return;
  LookupResult& result = data->result;
  const bool highriseDefault = (result.recordTypeCode & kAddressRecordTypeBits) == kHighriseDefaultType &&
                               result.streetDefault == 0 && result.dpv.KeyIsBlank() && FixedText(result.numberText).empty();
  if (result.GetDpvFootnoteFlag("BB") != 0 && !highriseDefault) return;
  const char second = result.dpv.bytes[DpvDetailRecord::kHsxResult];
  if ((second == 'N' && result.recordTypeLetter == 'H') || result.recordTypeLetter != 'H') {
    LeaveNineDigitPath(data);
    result.pipeline.secondPass = 1;
  }
}

bool ZIP5::CompleteNineDigitZip(vqm::LookupData* data) {
  if (data == nullptr) return false;
  LookupResult& result = data->result;
  ResultFinishing().CopyLinesIntoResult(data);
  ResultFinishing().MarkBareDesignator(false);
  Addons().SuiteLinkProcessing(data);
  result.SetRecordTypeLetter(lookupOptions);
  ResultFinishing().AssignLacsIndicator();
  RunLacsLinkStep(data);
  if (result.IsHighriseZip4Listed() && result.dpvZipOnFile != 0) {
    result.assignedCodes.deliveryPoint = kHighriseDeliveryPoint;
    result.deliveryPointCopy = kHighriseDeliveryPoint;
  }
  if (!OptionOn(Option::kDpv) || lookupContext.dpvThisCall == 0) return false;
  StartTiming("DpvProcessing");
  Addons().DpvProcessing();
  StopTiming("DpvProcessing");
  return true;
}

// The nine-digit answer given up for the full analysis; the inquiry's
// inputs stay in the result.
void ZIP5::LeaveNineDigitPath(vqm::LookupData* data) {
  LookupResult& result = data->result;
  const LookupInputs inputs = SaveLookupInputs(result);
  const LookupPipelineFields kept = result.pipeline;
  ResetForNineDigitPath();
  StoreLookupInputs(result, inputs, kept.callerWord);
  result.pipeline.terminationText = kept.terminationText;
}

void ZIP5::AnalyseFormats() {
  std::int32_t puertoRicoState = -1;
  const bool puertoRico = DetectPuertoRico(1, puertoRicoState);
  FormatAnalyzer& analyzer = FormatAnalysis();
  analyzer.Reset();
  for (int steps = 0; steps < kMostFormatSteps; ++steps) {
    StartTiming("format_analysis");
    const int answer = analyzer.format_analysis(puertoRico);
    StopTiming("format_analysis");
    if (answer != 0) return;
    if (!puertoRico && OptionOn(Option::kProfileNineRules) && FormatAnalysisStopsEarly(steps + 1)) return;
  }
}

// After `steps` lines were analysed: the line just analysed holds a strong
// delivery form and the line above it gives no reason to go on.
bool ZIP5::FormatAnalysisStopsEarly(int steps) const {
  const InputTextTable& table = *textTable_;
  const int start = afbuf_->street_start;
  const int startGroup = start >= 0 && start < table.positionCount ? table.WordAt(start) : 0;
  const int g = startGroup + steps - 1;
  if (g < 0 || g >= table.groupCount || g >= kMaxWordGroups) return false;
  if (!HoldsStrongDeliveryFormat(table.groups[static_cast<std::size_t>(g)])) return false;
  const int next = g + 1;
  if (next >= table.groupCount || next >= kMaxWordGroups) return true;
  const ::WordGroup& above = table.groups[static_cast<std::size_t>(next)];
  if (above.status == 1) return false;
  const WordAlternative* leftmost = table.LastAlternative(next);
  if (leftmost != nullptr && (leftmost->kind == 1 || leftmost->kind == 3)) return false;
  return !IsUnitWordAt(next);
}

void ZIP5::RunUrbanizationStep() {
  StartTiming("HandlePuertoRicoUrbanization");
  AFBUF& a = Afbuf();
  a.code.Init(nullptr, 0);
  if (a.city.StateIndex() == PuertoRicoStateNumber()) HandlePuertoRicoUrbanization();
  InputTextTable& table = *textTable_;
  for (int g = kFirstUrbanizationSkippedGroup; g < table.groupCount && g < kMaxWordGroups; ++g) {
    ::WordGroup& group = table.groups[static_cast<std::size_t>(g)];
    const int count = std::min<int>(group.formatCount, static_cast<int>(group.formats.size()));
    int turned = 0;
    for (int i = 0; i < count; ++i) {
      auto& format = group.formats[static_cast<std::size_t>(i)];
      if (format[0] != kUrbanizationFormat) continue;
      format[0] = kUrbanizationFormatBecomes;
      format[1] = 0;
      ++turned;
    }
    group.formatCount -= turned;
  }
  StopTiming("HandlePuertoRicoUrbanization");
}

// The finance number is the value of the city's segment whose ZIP Code
// blocks hold the ZIP Code: the directory keeps no other.
void ZIP5::NoteDirectoryFacts() {
  const std::int32_t zip = lookupContext.currentResult->assignedCodes.zip;
  if (zip == 0) return;
  BFBUF& bf = Bfbuf();
  if (AmsDatabase::IsZipOnFile(zip) != 0) bf.OnFileFlag() = 1;
  std::int32_t city = -1, state = -1;
  if (AmsDatabase::FindZipCityByKey(zip, bf.match.code.code, &city, &state) != 0 || city < 0 || state < 0) return;
  if (lookupContext.currentResult->zipMoveMark == 0)
    bf.finance_number = AmsDatabase::FindSegmentForZip(state, city, zip);
}
