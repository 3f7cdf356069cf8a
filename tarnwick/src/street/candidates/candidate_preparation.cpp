// The steps that make the search input and the binary-match workspace ready
// for the binary street match of one candidate ZIP Code: the search input
// emptied and filled again for the candidate, the Puerto Rico fall-back to
// the street-candidate matcher's first choice, the input's secondary
// numbers and the reset of a pass.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "lookup/afbuf.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/street_record_candidate.h"
#include "street/binary/street_search_input.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_records.h"
#include "street/candidates/street_match_workspace.h"

namespace {

constexpr std::int32_t kPreparedExactFlag = 0x80;
constexpr std::int32_t kPreparedEditedFlag = 0x08;
constexpr int kPreparedFormEntries = 4;
constexpr int kPreparedSuffixCodes = 8;
constexpr int kSecondaryEntryBytes = 4;
constexpr std::int32_t kShortestFallbackLength = 2;

// The search input as it stands before the candidate's readings.
void ClearCandidateInput(StreetSearchInput& input) {
  input.neighbourSuffix = 0;
  input.preDirectionalAlternativeCount = 0;
  input.postDirectionalAlternativeCount = 0;
  input.fractionMark = 0;
  input.numberAbsent = 0;
  input.formCount = 0;
  input.preDirectionalKeepOut = 0;
  input.alternativeSuffixTexts.clear();
  for (int i = 0; i < kPreparedSuffixCodes; ++i) input.suffixCodes[static_cast<std::size_t>(i)] = 0;
  input.ClearReadings();
  input.ClearGridReadings();
  input.hyphenFlag = 0;
  input.hyphenNextByte = 0;
  input.readings.assign(kPreparedFormEntries, NumberReading{});
  input.matchedOnOppositeSide = 0;
}

// The input has no house number of its own: no form, or one placeholder
// form of one digit standing for a missing number.
bool HasNoOwnNumber(const StreetSearchInput& input) {
  if (input.formCount == 0) return true;
  return input.formCount == 1 && input.numberAbsent == 1 && !input.readings.empty() &&
         input.readings.front().digitCount == 1;
}

// The street has records of numeric ranges: the record selection's
// street/highrise flag, or a numeric detail the profile scan met.
bool HasNumericRecords(const StreetSearchInput& input) {
  return input.streetHighriseFlag != 0 || input.hasHouseNumberSpans != 0;
}

// A numeric form of the number holds a reading of its digits.
bool HasNumericReading(const StreetSearchInput& input) {
  const std::size_t forms = static_cast<std::size_t>(std::max(input.formCount, 0));
  for (std::size_t i = 0; i < forms && i < input.readings.size(); ++i) {
    if (!input.readings[i].alternatives.empty()) return true;
  }
  return false;
}

}  // namespace

void ZIP5::PrepareFirstCandidate(StreetSearchInput& input, const StreetNameCandidate& name, ZipCandidate& zip,
                                 std::uint8_t& crossReferenced, std::uint8_t& rejected) {
  StreetMatchWorkspace& workspace = StreetWorkspace();
  const std::int32_t length = zip.searchEntry.keyIndex;
  const std::int32_t exact = zip.searchEntry.flags & kPreparedExactFlag;
  workspace.currentMatchedLength = length;
  workspace.currentExactFlag = exact;
  Zip4Assignment().SaveRecordTypeFlags(input);
  ClearCandidateInput(input);
  CandidateMatcher().ClearCandidates();
  if (input.crossReferencedStreet != 0) {
    crossReferenced = 1;
    LocateStreetNameEnd(name, input, zip);
    input.preDirectionalAlternativeCount = 0;
    EvaluateNumberForms(zip, name, input);
    return;
  }
  input.readings.front().unknownCount = 0;
  LocateStreetNameEnd(name, input, zip);
  EvaluateRecordTypes(zip, name, input);
  CandidateMatcher().CompareCandidates(workspace.wordGroup, name.start, name.matchedLength);
  CandidateMatcher().DropChoicesInSpan(name.start, length);
  rejected = ChoiceRejects(exact, input, length) ? 1 : 0;
}

int ZIP5::EvaluateRecordTypes(ZipCandidate& zip, const StreetNameCandidate& name, StreetSearchInput& input) {
  int sum = 0;
  if (HasNumericRecords(input)) {
    EvaluateNumberForms(zip, name, input);
    sum += ReadNumericForms(zip, name, input);
  }
  if (input.statistics.gridSeen != 0) sum += FindGridHouseNumber(zip, name, input);
  if (input.statistics.textSeen != 0) sum += FindTextHouseNumber(zip, name, input);
  // What the record-type gate reads: a number was read for the numeric
  // records, or for the grid or text records.
  input.flagBytes[StreetSearchInput::kNumberReadFlagByte] = HasNumericReading(input) ? 1 : 0;
  input.flagBytes[StreetSearchInput::kOtherReadFlagByte] = input.gridReadingCount > 0 || input.textLength > 0 ? 1 : 0;
  return sum;
}

void ZIP5::ReadNumberFormsForCandidate(ZipCandidate& zip, const StreetNameCandidate& name, StreetSearchInput& input) {
  EvaluateNumberForms(zip, name, input);
  if (HasNumericRecords(input)) ReadNumericForms(zip, name, input);
}

bool ZIP5::ChoiceRejects(std::int32_t exactFlag, StreetSearchInput& input, std::int32_t matchedLength) {
  if (Afbuf().puerto_rico == 0) return false;
  if ((exactFlag & kPreparedExactFlag) == 0 || (exactFlag & kPreparedEditedFlag) != 0) return false;
  if (!HasNoOwnNumber(input) || input.gridLength != 0 || input.textLength != 0) return false;
  if (matchedLength <= kShortestFallbackLength) return false;
  StreetCandidateMatcher& matcher = CandidateMatcher();
  if (matcher.choices.empty() || !input.FillFromText(matcher.choices.front().text)) return true;
  if (input.suffixTextMark == 1 && lookupContext.currentResult != nullptr)
    lookupContext.currentResult->suffixTextFlag = 1;
  const StreetChoice& first = matcher.choices.front();
  if (first.spareFlag != 0 && !first.text.empty()) {
    matcher.ApplyFirstChoice(input);
    return true;
  }
  StreetMatchWorkspace& workspace = StreetWorkspace();
  if (workspace.choiceValueGuard == 0) workspace.choiceValue = first.spareNumber;
  matcher.ClearCandidates();
  return true;
}

std::int32_t ZIP5::CopySecondaryNumberList(BinaryMatchWorkspace& workspace, const AFBUF& afbuf) {
  BinaryMatchWorkspace::SecondaryNumberList& list = workspace.secondaryNumbers;
  list.present = afbuf.secondary_present;
  if (list.present == 0) return 0;
  list.value = afbuf.secondary_value;
  // Only entries the AFBUF holds whole are copied.
  const std::int32_t held = static_cast<std::int32_t>(afbuf.secondary_entries.size()) / kSecondaryEntryBytes;
  list.count = afbuf.secondary_count < 0 ? 0 : (afbuf.secondary_count < held ? afbuf.secondary_count : held);
  const std::size_t bytes = static_cast<std::size_t>(list.count) * kSecondaryEntryBytes;
  list.bytes.assign(afbuf.secondary_entries.begin(), afbuf.secondary_entries.begin() + static_cast<std::ptrdiff_t>(bytes));
  return static_cast<std::int32_t>(bytes);
}

void ZIP5::ResetBinaryPass(BinaryMatchWorkspace& workspace, StreetRecordCandidate& record, std::int32_t oneStreet) {
  workspace.primaryLowText[0] = 0;
  workspace.primaryHighText[0] = 0;
  record.ClearFlag();
  workspace.oneStreet = oneStreet;
  workspace.ChosenCandidate().Reset();
  workspace.ClearFirmMode();
}
