/*
 * Checks an address against the DPV tables and settles what the result keeps of it. Run calls
 * Evaluate, which has Confirm build the query keys and look them up, then either goes back to the
 * input ZIP Code or assigns footnotes. Confirm leaves its texts in primary_, secondary_ and
 * designator_, which ComputeSecondaryDeliveryPoint reads afterwards, so that order must hold.
 * record_ refers to the record inside the result, so what a lookup writes there is in the result
 * at once.
 */
#include "result/addons/dpv_step.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "lookup/lookup_result.h"
#include "result/addons/dpv_step_footnotes.h"
#include "result/addons/dpv_step_rules.h"
#include "result/standardization/designator_free_secondaries.h"
#include "support/decimal_text.h"

namespace {

constexpr int kTypeRuralRoute = 20;

// Stops at the first NUL or at the width, so a completely filled field needs no terminator.
std::string FieldText(const char* field, std::size_t width) {
  const std::size_t length = ::strnlen(field, width);
  return std::string(field, length);
}

std::string TrimmedRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// A text longer than the field is cut, and no terminator is written.
template <std::size_t N>
void CopyBlankPadded(std::array<char, N>& field, std::string_view text) {
  field.fill(' ');
  std::memcpy(field.data(), text.data(), std::min(N, text.size()));
}

// Stops at the first non-digit: "12A45" gives 12, and an empty field gives 0.
int LeadingNumber(const char* text, std::size_t width) {
  int value = 0;
  for (std::size_t i = 0; i < width && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

DpvStep::DpvStep(int lineType, LookupResult& result, const InputTextTable* table, int wordGroup,
                 const int* recordType, DpvStepMatch& match)
    : DpvStep(std::make_unique<dpv::Acquisition>(0), nullptr, lineType, result, table, wordGroup, recordType, match) {}

DpvStep::DpvStep(dpv::Acquisition& tables, int lineType, LookupResult& result, const InputTextTable* table,
                 int wordGroup, const int* recordType, DpvStepMatch& match)
    : DpvStep(nullptr, &tables, lineType, result, table, wordGroup, recordType, match) {}

// Exactly one of own and shared is set. tables_ tests own_, not own, which has been moved from by
// then; this relies on own_ being declared before tables_. The result and the match are held by
// reference and must outlive the step.
DpvStep::DpvStep(std::unique_ptr<dpv::Acquisition> own, dpv::Acquisition* shared, int lineType,
                 LookupResult& result, const InputTextTable* table, int wordGroup, const int* recordType,
                 DpvStepMatch& match)
    : own_(std::move(own)),
      tables_(own_ != nullptr ? *own_ : *shared),
      table_(table),
      recordType_(recordType),
      record_(result.dpv),
      lineType_(lineType),
      wordGroup_(wordGroup),
      result_(result),
      match_(match) {}

int DpvStep::Run() {
  // Tables that are not loaded count as nothing to do; only a failed open answers 0.
  if (!tables_.Loaded()) return 1;
  if (tables_.DeliveryPointProbe() != nullptr && tables_.DeliveryPointProbe()->OpenFailed()) return 0;
  Evaluate();
  // Taken before the secondary number may replace the delivery point, so the check value keeps the
  // earlier one.
  result_.deliveryPointCheck = result_.assignedCodes.deliveryPoint;
  if (tables_.DetailTag()) ComputeSecondaryDeliveryPoint();
  return 1;
}

// Drops the add-on and delivery point along with the assigned ZIP Code, since they belong to that
// code and not to the one restored.
void DpvStep::RevertZip(int zip) {
  ZipCodeTriple& codes = result_.assignedCodes;
  codes.zip4 = 0;
  codes.deliveryPoint = -1;
  codes.zip = zip;
  codes.Normalize();
  result_.hasDeliveryPoint = 0;
  result_.deliveryPointCheck = -1;
}

void DpvStep::Evaluate() {
  Confirm();
  // Only 'N' can lead to a revert; any other confirmation, a blank included, goes straight to the
  // footnotes.
  if (record_.Confirmation() != 'N') return AssignFootnotes();
  const int inputZip = LeadingNumber(result_.inputZip.data(), 5);
  const DpvStepMatch& m = match_;
  // Either of the first two flags is enough alone. The conditional one also needs
  // revertConfirmation and either a match count or, without fallback, an alternate match.
  if (m.revert || m.secondRevert ||
      (m.conditionalRevert && m.revertConfirmation && (m.matchCount != 0 || (!m.fallback && m.alternateMatch)))) {
    RevertZip(inputZip);
    return;
  }
  const int zip = result_.assignedCodes.zip;
  const char letter = result_.recordTypeLetter;
  // Both reverts below need an input ZIP Code above 0 that differs from the assigned one;
  // otherwise there is nothing to go back to. A reverted address gets no footnotes here.
  const bool streetRevert = ::strnlen(result_.inputZip.data(), result_.inputZip.size()) >= 5 && m.matchLevel < 18 &&
                            m.matchKind == 104 && !m.alternateDesignator && inputZip > 0 && inputZip != zip &&
                            !m.furtherMatch1 && !m.furtherMatch2 && (letter == 'S' || letter == 'H' || letter == 'F');
  const bool routeRevert = recordType_ != nullptr && *recordType_ == kTypeRuralRoute && m.secondaryNumberText.empty() &&
                           m.routeKind == 2 && inputZip > 0 && inputZip != zip && !m.furtherMatch1;
  if (streetRevert || routeRevert) {
    RevertZip(inputZip);
    return;
  }
  AssignFootnotes();
}

void DpvStep::SetPrimaryField(const std::string& primary) { CopyBlankPadded(record_.primaryNumber, primary); }

void DpvStep::LookUp() {
  // A unique-ZIP address never reaches the step: the no-secondary-needed
  // flag is therefore clear.
  tables_.ConfirmUnderLock(record_, recordType_ != nullptr ? *recordType_ : 0, result_.uniqueZip == 1);
}

// An unconfirmed address skips the attribute queries and gets 'N' as its code-4 indicator.
void DpvStep::CompleteIndicators() {
  if (record_.Confirmation() == 'N') {
    record_.bytes[DpvDetailRecord::kCode4Letter] = 'N';
    return;
  }
  tables_.QueryAttributes(record_);
}

void DpvStep::Confirm() {
  char zip4[48];
  const std::size_t zipLength = ZeroFilledDecimalText(result_.assignedCodes.zip, 5, zip4);
  // The add-on is written right behind the ZIP digits, at the offset the first call returned.
  const std::size_t length = zipLength + ZeroFilledDecimalText(result_.assignedCodes.zip4, 4, zip4 + zipLength);
  CopyBlankPadded(record_.zip4Text, std::string_view(zip4, std::min<std::size_t>(length, 9)));
  route_ = FieldText(result_.carrierRoute.data(), result_.carrierRoute.size());
  if (IsDpvRequestCarrierRoute(route_)) {
    CopyBlankPadded(record_.carrierRouteCode, route_.substr(0, 4));
  } else {
    // This 'N' is blanked again further down if the address stays unconfirmed.
    record_.bytes[DpvDetailRecord::kHspResult] = 'N';
  }
  // PO box and rural route lines leave secondary_ and designator_ empty, so their unit key is
  // blank.
  if (lineType_ != kLinePoBox && lineType_ != kLineRuralRoute) BuildSecondaryTexts();
  record_.unitNumber.fill(' ');
  // A number too long for the field leaves it blank instead of being cut, as a cut number would be
  // a different unit. The dash is replaced only in the key; secondary_ keeps it.
  if (secondary_.size() <= record_.unitNumber.size()) {
    std::string text = secondary_;
    if (!text.empty() && text[0] == '-') text[0] = '0';
    CopyBlankPadded(record_.unitNumber, text);
  }
  record_.unitDesignator.fill(' ');
  if (designator_.size() <= record_.unitDesignator.size()) CopyBlankPadded(record_.unitDesignator, designator_);
  // With two or more alternatives that method does all the remaining work, attributes and RDI
  // included.
  if (ConfirmAlternatives()) return;

  primary_ = BuildPrimaryText();
  SetPrimaryField(primary_);
  LookUp();
  const bool retryMatch = match_.retryMatch[0] || match_.retryMatch[1] || match_.retryMatch[2];
  // The retries shorten a copy, so primary_ keeps the full number for the second retry and the
  // write-back.
  std::string shortened = primary_;
  if (result_.GetDpvStepFlag() != 0 && !retryMatch && record_.Confirmation() == 'N' && DropTrailingLetter(shortened)) {
    SetPrimaryField(shortened);
    LookUp();
    // A retry may confirm any record, but it is marked as a trailing-letter match only for an 'S'
    // record queried without a unit.
    if (record_.Confirmation() == 'Y' && result_.recordTypeLetter == 'S' && record_.KeyIsBlank()) {
      record_.retryConfirmed = true;
      record_.bytes[DpvDetailRecord::kConfirmationCopy] = 'Y';
    }
  }
  // Starts again from the full number, so at most one shortening is applied. This retry needs
  // match_.secondRetry in place of the step flag and does not look at retryMatch.
  shortened = primary_;
  if (record_.Confirmation() == 'N' && result_.recordTypeLetter == 'S' && match_.secondRetry && record_.KeyIsBlank() &&
      DropTrailingLetter(shortened)) {
    SetPrimaryField(shortened.substr(0, 10));
    LookUp();
    if (record_.Confirmation() == 'Y') {
      record_.retryConfirmed = true;
      record_.bytes[DpvDetailRecord::kConfirmationCopy] = 'Y';
    }
  }
  // An address that needs a unit but came without one drops from 'Y' to 'D'. The write-back of the
  // primary number below tests for 'Y', so it no longer applies then.
  if (record_.Confirmation() == 'Y' && result_.recordTypeLetter == 'S' && secondary_.empty() &&
      record_.hsrRequiresUnit) {
    record_.bytes[DpvDetailRecord::kConfirmation] = 'D';
    record_.bytes[DpvDetailRecord::kConfirmationCopy] = 'D';
  }
  if (record_.Confirmation() == 'N') record_.bytes[DpvDetailRecord::kHspResult] = ' ';
  CompleteIndicators();
  // Only an empty number is filled in. The NULs go in first because the copy adds no terminator.
  if (result_.primaryNumber[0] == '\0' && record_.Confirmation() == 'Y') {
    std::fill(result_.primaryNumber.begin(), result_.primaryNumber.end(), '\0');
    std::memcpy(result_.primaryNumber.data(), primary_.data(), std::min(primary_.size(), result_.primaryNumber.size()));
  }
  if (record_.rdiRequested) {
    char indicator = ' ';
    dpv::RdiLookup(result_.assignedCodes, indicator);
    result_.SetRdiIndicator(static_cast<std::uint8_t>(indicator));
  }
}

// Looks up each candidate in turn, once more without its trailing letter where allowed, and stops
// at the first 'Y'. With fewer than two candidates it changes nothing and answers false, so
// Confirm goes on. If none confirms, the record and primary_ keep the last one tried.
bool DpvStep::ConfirmAlternatives() {
  if (match_.alternativePrimaries.size() < 2) return false;
  const bool retryMatch = match_.retryMatch[0] || match_.retryMatch[1] || match_.retryMatch[2];
  for (const std::string& entry : match_.alternativePrimaries) {
    primary_ = TrimmedRight(entry);
    SetPrimaryField(primary_);
    LookUp();
    std::string shortened = primary_;
    if (!retryMatch && record_.Confirmation() == 'N' && DropTrailingLetter(shortened)) {
      // Unlike the retries in Confirm, this replaces primary_, so the shortened number is what
      // goes into the result.
      primary_ = shortened;
      SetPrimaryField(primary_);
      LookUp();
    }
    if (record_.Confirmation() == 'Y') {
      std::fill(result_.primaryNumber.begin(), result_.primaryNumber.end(), '\0');
      std::memcpy(result_.primaryNumber.data(), primary_.data(),
                  std::min(primary_.size(), result_.primaryNumber.size()));
      break;
    }
  }
  CompleteIndicators();
  if (record_.rdiRequested) {
    char indicator = ' ';
    dpv::RdiLookup(result_.assignedCodes, indicator);
    result_.SetRdiIndicator(static_cast<std::uint8_t>(indicator));
  }
  return true;
}

// The first text that is not empty wins. A PO box line tries the secondary number text before the
// formatted primary, a rural route line only after it. A leading dash becomes '0', so "-12" is
// queried as "012".
std::string DpvStep::BuildPrimaryText() const {
  std::string text = FieldText(result_.primaryNumber.data(), result_.primaryNumber.size());
  if (text.empty() && lineType_ == kLinePoBox) text = match_.secondaryNumberText;
  if (text.empty()) text = match_.formattedPrimaryText;
  if (text.empty() && (lineType_ == kLinePoBox || lineType_ == kLineRuralRoute)) text = match_.secondaryNumberText;
  if (!text.empty() && text[0] == '-') text[0] = '0';
  return text;
}

// Needs route_ to be set already, as the street branch tests its first character.
void DpvStep::BuildSecondaryTexts() {
  secondary_ = match_.secondaryNumberText;
  if (match_.alternateDesignator) {
    const std::string text = match_.alternateDesignatorText.substr(0, 6);
    designator_ = text.empty() || text[0] == ' ' ? std::string() : TrimmedRight(text);
  } else {
    char designator[6] = {};
    result_.GetUnitDesignator(designator);
    // At most five characters are read, so the zeroed sixth always ends the text.
    designator_ = TrimmedRight(std::string(designator, ::strnlen(designator, 5)));
  }
  if (lineType_ == kLineStreet) {
    // Without a designator, only a number that IsDesignatorFreeSecondary accepts is kept. Clearing
    // it here also opens the way for the unit text below.
    if (designator_.empty() && !secondary_.empty() && !IsDesignatorFreeSecondary(secondary_)) secondary_.clear();
    if (!match_.unitText.empty() && designator_.empty() && secondary_.empty() && (route_.empty() || route_[0] != 'R')) {
      // The first two characters are skipped: "# 12" gives number "12" with designator "#". A text
      // of two characters or fewer leaves the number empty but still sets "#".
      secondary_ = match_.unitText.size() > 2 ? match_.unitText.substr(2) : std::string();
      designator_ = "#";
      match_.unitCopies = {secondary_, designator_};
    }
    result_.SetUnitDesignator(designator_);
  }
  // Last resort for a line with neither part. It comes after the designator-free test, so that
  // test does not apply to this number.
  if (secondary_.empty() && designator_.empty() && match_.secondUnit && !match_.secondUnitText.empty() &&
      match_.secondUnitText[0] >= '0' && match_.secondUnitText[0] <= '9') {
    secondary_ = match_.secondUnitText;
  }
}

void DpvStep::AssignFootnotes() {
  DpvStepFootnoteInputs in;
  in.trailingLetter = record_.retryConfirmed;
  in.secondaryMissing = record_.hsrRequiresUnit;
  in.secondaryUnmatched = record_.unitDroppedRetry;
  // Looks at the key fields, so a secondary number too long for its field counts as blank here,
  // while the next flag looks at the match's own text.
  in.secondaryBlank = record_.KeyIsBlank();
  in.secondaryTextEmpty = match_.secondaryNumberText.empty();
  in.recordTypeCode = recordType_ != nullptr ? *recordType_ : 0;
  in.secondLookupFlag = match_.secondLookupFlag;
  in.alternateDesignator = match_.alternateDesignator;
  in.boxFlag = match_.boxFlag;
  in.pmb = result_.pmbKind != 0;
  AssignDpvStepFootnotes(in, result_);
}

// Replaces the delivery point only for a confirmed 'S' or 'R' record with a primary number. After
// a revert the confirmation is still 'N', so the cleared delivery point stays cleared.
void DpvStep::ComputeSecondaryDeliveryPoint() {
  const char confirmation = record_.Confirmation();
  const char letter = result_.recordTypeLetter;
  if (primary_.empty() || (letter != 'S' && letter != 'R') || match_.exclusionFlag) return;
  if (confirmation != 'Y' && confirmation != 'S' && confirmation != 'D') return;
  const std::optional<std::string> code = DeliveryPointCodeText(confirmation, secondary_, designator_, primary_);
  // Without a code the delivery point and its flag stay as they were.
  if (!code) return;
  result_.assignedCodes.deliveryPoint = SecondaryDeliveryPoint(result_.assignedCodes.deliveryPoint, *code);
  result_.assignedCodes.Normalize();
  result_.hasDeliveryPoint = 1;
}
