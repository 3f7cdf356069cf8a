// The per-address pipeline of the matching module: the match proper and the
// steps that follow it.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "CaughtErrors.h"
#include "MatchTypes.h"
#include "datafiles/ELotFile.h"
#include "datafiles/LastLineInfo.h"
#include "datafiles/RDIFile.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/DrillDownLogic.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/ParsedInputPreparation.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"

namespace AddressMatching::MatchingLogic {

namespace {

using ErrorHandling::CGenericError;

// Fixed label stamped on the error records of both MatchAddressImp and ProcessAddress; it does not
// follow the position of the code that threw.
constexpr std::int32_t kMatchAttemptsLine = 1852;
// A result with this type carries the type to judge by in SavedMatchType, which
// BuildSuggestionList reads instead.
constexpr std::int32_t kNoMatchType = 17;
constexpr std::int32_t kHighRiseRecordType = 2;
constexpr std::size_t kMostSuggestions = 10;
constexpr const char* kSuiteAddedFootnote = "A";

// Match types whose failed match lists suggestions: 0, 2, 3, 10 and above
// 16.
bool PipelineListsSuggestions(std::int32_t matchType) {
  return matchType == 0 || matchType == 2 || matchType == 3 || matchType == 10 || matchType > 16;
}

// The outcomes of a match with one answer: with or without an add-on range.
bool PipelineIsMatchedOutcome(std::int32_t outcome) {
  return outcome == CCASSAnswerStack::Matched || outcome == CCASSAnswerStack::NoAddOn;
}

// A non-empty add-on does not count while AddOnSuppressed is set, so both fields have to be tested
// together.
bool PipelineHasUsableAddOn(const CMatchingOutput& output) {
  return output.AddOnSuppressed == 0 && !output.AddOn.empty();
}

// The delivery line of a delivery-point alternate followed by the unit.
std::string PipelineAlternateLine(const DPAlternates::DPAltEntry& entry, const std::string& secondary) {
  // Empty fields still get their separator: number 12, street OAK, suffix ST and unit APT 4
  // without directionals give "12  OAK ST  APT 4", with two blanks where a directional is absent.
  const std::string fields[] = {entry.PrimaryNumber, entry.Predirectional,  entry.StreetName,
                                entry.Suffix,        entry.Postdirectional, secondary};
  std::string line;
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    if (i != 0) line += ' ';
    line += fields[i];
  }
  return line;
}

}  // namespace

CMatcherServices CMatchingModule::Services(DataFiles::CCityStateDataInterface& cityState) const {
  // The second member starts out empty-initialised; MatchAddressImp fills in the DPV and DSF2
  // pointers for the readers that exist.
  return CMatcherServices{cityState, {}};
}

// Runs one complete match: settings go to the stack and drill-down, the input is parsed,
// RunMatchAttempts fills the stack, and answer selection turns the stack into output. The link
// steps and the high-rise rematch reuse the same parser, drill-down and stack, so whatever a
// former run left there must be set afresh here.
CGenericError CMatchingModule::MatchAddressImp(const CMatchingInput& input, CDrillDownLogic& drill,
                                               Parsing::CAddressBlockParser& parser, CMatchingPrefs& prefs,
                                               CMatchingOutput& output, CCASSAnswerStack& stack) {
  CGenericError error;
  stack.Clear();
  stack.SetKeepAliasAddress(prefs.KEEP_ALIAS_ADDRESS);
  // RematchHighRise raises prefs.rematch around its second match, and this is where the flag
  // reaches the stack.
  stack.SetStreetsOnly(prefs.rematch);
  stack.SetSearchMode(prefs.MATCHING_LOGIC_LEVEL);
  drill.level = prefs.MATCHING_LOGIC_LEVEL;
  drill.input = input;

  // Built only when the host asked for the suggestion list.
  std::unique_ptr<CCASSAnswerStack> suggestions;
  if (prefs.suggestionListRequested) suggestions.reset(new CCASSAnswerStack);
  // Null when no list was asked for, which also drops a pointer left by a former run.
  drill.suggestionStack = suggestions.get();

  DataFiles::CCityStateFileInterface* cityState = dataFiles_.GetCityStateReader();
  const Parsing::CSemanticStringTable* table = Parsing::GetSemanticStringTable();
  parser.Reset();
  CParsedInputPreparation(cityState, table).PrepareParsedInput(input, parser, prefs, output);

  try {
    // A block without lines gets no attempt and leaves the stack empty, yet the selection below
    // still runs and fills the output.
    if (parser.GetLineCount() > 0) RunMatchAttempts(prefs, drill, parser, stack);
  } catch (...) {
    // The failure is kept, not returned at once, so that the output is still completed from
    // whatever the stack holds.
    error = ReportCaughtException("MatchAddressImp", kMatchAttemptsLine);
  }

  // Wired again because WireDrillDown runs only when a line is attempted; without this a block
  // with no lines would leave the pointers of an earlier match in place.
  drill.parsed = &parser;
  drill.stringTable = table;
  try {
    // The emptiness test has to come first, as the front candidate is what receives the alias
    // forms.
    if (!stack.IsEmpty() && stack.GetMatchStatus(parser) == CCASSAnswerStack::Matched) {
      drill.AddAliasForms(stack.GetFrontForUpdate(), false);
    }
    if (cityState != nullptr) {
      // Country keeps the value it had before answer selection; anything the selection writes
      // there is put back below.
      const std::string country = output.Country;
      // The adapters live in these optionals because services holds plain pointers to them, which
      // must stay valid through RunAnswerSelection.
      std::optional<CDPVReaderAdapter> dpv;
      std::optional<CDPVReaderAdapter> dsf2;
      CMatcherServices services = Services(*cityState);
      if (dataFiles_.GetDPVReader() != nullptr) services.dpv.dpv = &dpv.emplace(*dataFiles_.GetDPVReader());
      if (dataFiles_.GetDSFReader() != nullptr) services.dpv.dsf2 = &dsf2.emplace(*dataFiles_.GetDSFReader());
      CZip4CandidateMatcher::RunAnswerSelection(prefs, input, parser, parser.GetLastLineInfo(), stack, output,
                                                services);
      output.Country = country;
      // Stays inside the city-state check, since BuildSuggestionList dereferences that reader
      // without testing it.
      if (suggestions) BuildSuggestionList(prefs, parser, *suggestions, output);
    }
  } catch (...) {
    // The first failure wins: an error from the attempts is not replaced by one that follows from
    // it here.
    if (!error.IsError()) error = ReportCaughtException("MatchAddressImp", kMatchAttemptsLine);
  }
  // The suggestion stack dies with this call and lastLine pointed into an attempt's working copy,
  // so neither pointer may outlive the match. Both catch blocks fall through to here.
  drill.suggestionStack = nullptr;
  drill.lastLine = nullptr;
  return error;
}

// Writes the list only for a failed match with at least two candidates; in the other cases
// AddressSuggestionList is left as it was.
void CMatchingModule::BuildSuggestionList(const CMatchingPrefs& prefs, Parsing::CAddressBlockParser& parser,
                                          const CCASSAnswerStack& suggestions, CMatchingOutput& output) {
  if (!prefs.suggestionListRequested || output.MatchSucceeded != 0) return;
  // The saved type has to replace 17 before the test, because 17 is above 16 and would pass by
  // itself. With 17 and a saved type of 5 nothing is listed, with a saved type of 3 the list is
  // built.
  const std::int32_t matchType = output.MatchType == kNoMatchType ? output.SavedMatchType : output.MatchType;
  if (!PipelineListsSuggestions(matchType) || suggestions.Count() < 2) return;
  DataFiles::CCityStateFileInterface* cityState = dataFiles_.GetCityStateReader();
  std::string list;
  // Of 14 candidates the first 10 are looked at. One that yields an empty entry is skipped and not
  // made up for by the eleventh, so the list can be shorter.
  const int count = std::min(suggestions.Count(), static_cast<int>(kMostSuggestions));
  for (int i = 0; i < count; ++i) {
    std::string entry;
    CZip4CandidateMatcher::BuildSuggestionEntry(output, prefs, parser.GetLastLineInfo(), suggestions.GetAt(i),
                                                *cityState, entry);
    if (entry.empty()) continue;
    // Added before an entry once the list has text, so skipped entries leave no stray separator at
    // the start, middle or end.
    if (!list.empty()) list += prefs.suggestionSeparators[1];
    list += entry;
  }
  output.AddressSuggestionList = list;
}

// For callers with no use for the candidates afterwards: the stack lives for this one call.
CGenericError CMatchingModule::ProcessAddress(const CMatchingInput& input, CDrillDownLogic& drill,
                                              Parsing::CAddressBlockParser& parser, CMatchingPrefs& prefs,
                                              CMatchingOutput& output) {
  CCASSAnswerStack stack;
  return ProcessAddress(input, drill, parser, prefs, output, stack);
}

// Matches the address, then runs the steps that may replace the output, and last those that
// complete it. A failed match does not stop the steps. A step's error is returned ahead of the
// match's own.
CGenericError CMatchingModule::ProcessAddress(const CMatchingInput& input, CDrillDownLogic& drill,
                                              Parsing::CAddressBlockParser& parser, CMatchingPrefs& prefs,
                                              CMatchingOutput& output, CCASSAnswerStack& stack) {
  // The attempts' Clear keeps some of the stack's state within one address;
  // none of it may come from the address before.
  stack.Reset();
  CGenericError matchError = MatchAddressImp(input, drill, parser, prefs, output, stack);
  CGenericError stepError;
  try {
    MatchDeliveryPointAlternate(input, drill, parser, prefs, output, stack);
    RunLinkSteps(stepError, drill, parser, input, prefs, output, stack);
    const CGenericError rematchError = RematchHighRise(input, drill, parser, prefs, output, stack);
    // The rematch runs even after a failed link step, but its error counts only when the link
    // steps reported none.
    if (!stepError.IsError()) stepError = rematchError;
    // The completing steps come last because the alternate, link and rematch steps can replace the
    // whole output, and with it any lot, RDI or geographic data filled in earlier.
    CompleteStreetOutput(prefs, output);
    CompleteAfterSteps(input, prefs, output);
  } catch (...) {
    stepError = ReportCaughtException("ProcessAddress", kMatchAttemptsLine);
  }
  if (stepError.IsError()) return stepError;
  return matchError;
}

// LACSLink goes first, then SuiteLink, then LACSLink once more if a suite was added, since the
// address it looks up has changed. All share one error, and DoLACSLinkProcessing does nothing once
// it is set.
void CMatchingModule::RunLinkSteps(CGenericError& error, CDrillDownLogic& drill, Parsing::CAddressBlockParser& parser,
                                   const CMatchingInput& input, const CMatchingPrefs& prefs, CMatchingOutput& output,
                                   CCASSAnswerStack& stack) {
  std::string country = output.Country;
  DoLACSLinkProcessing(error, drill, parser, input, prefs, output, stack);
  output.Country = country;

  const std::int32_t jobStatus = output.JobFileStatusCode;
  DoSuiteLinkStep(error, drill, parser, input, prefs, output, stack);
  // Status bits from before the SuiteLink step stay set whatever the step leaves: 4 before and 1
  // after give 5.
  output.JobFileStatusCode |= jobStatus;

  if (output.SuiteLinkFootnote == kSuiteAddedFootnote) {
    country = output.Country;
    DoLACSLinkProcessing(error, drill, parser, input, prefs, output, stack);
    output.Country = country;
    // A conversion takes over a rematched output, so the footnote that led here is written back.
    output.SuiteLinkFootnote = kSuiteAddedFootnote;
  }
}

// Tries the alternate delivery point of a high-rise default answer together with the input's unit.
// Address blocks, last-line results and outputs lacking a primary number or unit text are left
// alone.
void CMatchingModule::MatchDeliveryPointAlternate(const CMatchingInput& input, CDrillDownLogic& drill,
                                                  Parsing::CAddressBlockParser& parser, const CMatchingPrefs& prefs,
                                                  CMatchingOutput& output, CCASSAnswerStack& stack) {
  const auto alternate = stack.GetDPAlternate();
  if (prefs.addressBlock || output.LastLineFlag != 0 || alternate == nullptr || !stack.GetHighRiseDefaultRecordFlag() ||
      output.PrimaryNumber.empty() || output.SecondaryText.empty()) {
    return;
  }
  CMatchingInput second = input;
  second.AddressLine2 = PipelineAlternateLine(*alternate, output.SecondaryText);
  second.AddressLine1.clear();
  second.LastLine = output.LastLine;
  CMatchingPrefs secondPrefs = prefs;
  // Preferences and output are separate copies, so an unsuccessful try leaves the first result
  // intact. The parser, drill-down and stack are shared and afterwards hold the state of this
  // second match.
  CMatchingOutput secondOutput;
  MatchAddressImp(second, drill, parser, secondPrefs, secondOutput, stack);
  if (PipelineHasUsableAddOn(secondOutput)) output = secondOutput;
}

// When a high-rise record matched to its default and a street was also offered, matches again for
// the street and keeps that answer if it is the better supported one. An output with a secondary
// line, or with DPVNoStat at Y, is not tried.
CGenericError CMatchingModule::RematchHighRise(const CMatchingInput& input, CDrillDownLogic& drill,
                                               Parsing::CAddressBlockParser& parser, CMatchingPrefs& prefs,
                                               CMatchingOutput& output, CCASSAnswerStack& stack) {
  if (!prefs.dpvEnabled || !stack.WasStreetOffered() || output.GetRecordType() != kHighRiseRecordType ||
      output.MatchedToDefault == 0 || output.DPVNoStat == 'Y' || !output.SecondaryAddressLine.empty()) {
    return CGenericError();
  }
  const std::string lacsFootnote = output.LACSLinkFootnote;
  const std::string lacsIndicator = output.LACSLinkIndicator;
  const std::string suiteFootnote = output.SuiteLinkFootnote;
  // Set before the copy is taken so that the copy carries the flag into MatchAddressImp, and
  // lowered again afterwards so that later steps see normal preferences.
  prefs.rematch = true;
  CMatchingPrefs rematchPrefs = prefs;
  CMatchingOutput rematched;
  CGenericError error = MatchAddressImp(input, drill, parser, rematchPrefs, rematched, stack);
  prefs.rematch = false;
  // The new answer must be DPV coded, not flagged as no-stat and of the street match type;
  // otherwise the high-rise output stands. An accepted one is a different address and so goes
  // through LACSLink itself.
  if (rematched.DPVCoded != 0 && rematched.DPVNoStat != 'Y' && rematched.MatchType == kStreetMatchType) {
    output = rematched;
    DoLACSLinkProcessing(error, drill, parser, input, prefs, output, stack);
  }
  // The earlier LACSLink answer fills a gap only; a footnote from the new lookup is kept together
  // with its own indicator.
  if (!lacsFootnote.empty() && output.LACSLinkFootnote.empty()) {
    output.LACSLinkFootnote = lacsFootnote;
    output.LACSLinkIndicator = lacsIndicator;
  }
  if (!suiteFootnote.empty() && output.LastLineFlag == 0) output.SuiteLinkFootnote = suiteFootnote;
  return error;
}

// Lot and RDI data are assigned for matched outcomes only, with or without an add-on.
void CMatchingModule::CompleteStreetOutput(const CMatchingPrefs& prefs, CMatchingOutput& output) const {
  if (!PipelineIsMatchedOutcome(output.OutcomeCode)) return;
  CZip4CandidateMatcher::AssignLotAndRDI(prefs, dataFiles_.GetELotReader(), dataFiles_.GetRDIReader(), output);
}

// Three independent completions: the geographic record, the order of the address lines, and county
// and district for results that have only last-line data.
void CMatchingModule::CompleteAfterSteps(const CMatchingInput& input, const CMatchingPrefs& prefs,
                                         CMatchingOutput& output) {
  IGeographicEngine* geographic = engines_.geographic.get();
  if (prefs.geocodingRequested && geographic != nullptr && geographic->IsOpen() &&
      (output.Coded != 0 || PipelineHasUsableAddOn(output))) {
    auto record = geographic->FindRecord(output.GetZipPlus4Text());
    // A lookup without a record leaves the present GeoRecord in place instead of clearing it.
    if (record != nullptr) output.GeoRecord = std::move(record);
  }
  if (prefs.ForceAddressline1AsPrimaryOutput) output.ArrangeAddressLines(input.AddressLine1, input.AddressLine2);
  DataFiles::CPlus4FileInterface* zipPlus4 = dataFiles_.GetZipPlus4Reader();
  if (output.LastLineFlag != 0 && output.DPVCoded != 0 && output.CongressionalDistrict.empty() && zipPlus4 != nullptr) {
    // The text becomes a number, so "02139" is looked up as 2139, and an uncoded result is looked
    // up under 0.
    const std::int32_t zip = output.Coded != 0 ? std::atoi(output.ZipCode.c_str()) : 0;
    DataFiles::CPlus4Data record;
    if (zipPlus4->FindZipPlus4Record(zip, 0, record, false)) {
      CZip4CandidateMatcher::FillCountyAndDistrict(prefs, record, dataFiles_.GetCityStateReader(), output);
    }
  }
}

}  // namespace AddressMatching::MatchingLogic
