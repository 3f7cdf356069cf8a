// The full build of the standardized output: the ZIP Code text, the copied
// input lines, the delivery line and the private-mailbox footnotes.

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "control/line_split_record.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "result/addons/lacs_lookup_output.h"
#include "result/standardization/standardization_builder.h"
#include "result/standardization/standardization_fields.h"
#include "support/decimal_text.h"
#include "support/fixed_text.h"

namespace {

constexpr std::size_t kStoredLineLimit = 127;
// The street-part texts the converted fields go to, besides the
// directionals and suffix the record names.
constexpr std::size_t kPrimaryNumberText = 0;
constexpr std::size_t kStreetNameText = 2;
constexpr std::size_t kUnitDesignatorText = 5;
constexpr std::size_t kSecondaryNumberText = 6;

}  // namespace

// "%05ld" of the ZIP, then the add-on in four digits and the delivery
// point in two when there is an add-on.
void StandardizationBuilder::StoreZipText() {
  const ZipCodeTriple& codes = result_->assignedCodes;
  char text[3 * kDecimalTextRoom];
  std::size_t n = ZeroFilledDecimalText(codes.zip, 5, text);
  if (codes.zip4 > 0) {
    n += ZeroFilledDecimalText(codes.zip4, 4, text + n);
    if (codes.deliveryPoint >= 0) ZeroFilledDecimalText(codes.deliveryPoint, 2, text + n);
  }
  Fields().zipText = text;
}

// Lines longer than 128 characters are cut at their 128th; the copies run
// in reverse order.
void StandardizationBuilder::CopyInputLines() {
  InputLines& input = lookupData_->lines;
  lineCount_ = input.count;
  lines_.assign(static_cast<std::size_t>(lineCount_), std::string());
  for (int i = 0; i < lineCount_; ++i) {
    const auto length = static_cast<std::size_t>(input.lengths[static_cast<std::size_t>(i)]);
    if (length > kStoredLineLimit + 1) input.LineAt(i)[kStoredLineLimit] = '\0';
    const char* line = input.LineAt(i);
    lines_[static_cast<std::size_t>(lineCount_ - 1 - i)].assign(line, ::strnlen(line, length));
  }
}

// A line that shows "PMB" while the private mailbox was not recognised
// turns the footnotes of a missing unit into those of a mailbox.
void StandardizationBuilder::AdjustPmbFootnotes(const std::string& line) {
  LookupResult& r = *result_;
  if (r.pmbKind != 0 || !HasPmbFootnote() || line.find("PMB") == std::string::npos) return;
  r.ReplaceDpvFootnote("R1", "RR");
  const DpvDetailRecord detail = r.dpv;
  if (!(r.recordTypeLetter == 'S' && Fields().pmbFromExtraText != 0 && detail.Confirmation() == 'S')) {
    r.ReplaceDpvFootnote("CC", "BB");
  }
  r.AddDpvFootnote("BB");
  r.ReplaceDpvFootnote("C1", "BB");
  if (r.GetDpvFootnoteFlag("CC") == 0) r.dpv.bytes[DpvDetailRecord::kConfirmation] = 'Y';
  Fields().pmbConfirmedIndicator = 'Y';
}

void StandardizationBuilder::BuildAll() {
  LookupResult& r = *result_;
  StandardizationFields& f = Fields();
  ClearStrings();
  cityReplaced_ = 0;
  StoreZipText();
  if (mode_ == 1) CopyInputLines();
  std::string line;
  const int composed = ComposeWithAlternateNames(line);
  AdjustPmbFootnotes(line);
  frozenLine_ = r.resultCode == 53 ? 1 : composed;
  SetFixedText(r.deliveryLine, line);
  r.footnoteConditions.deliveryLineBuilt = line.empty() ? 0 : 1;
  r.footnoteConditions.secondAddressFlag = DeliveryLineJoinsUnitLine() ? 1 : 0;
  if (FixedText(f.thirdLine) == FixedText(r.deliveryLine)) ClearFixedText(f.thirdLine);
  if (!FixedText(f.extraText).empty()) {
    std::string extra(FixedText(f.extraText));
    NormalizeOutputText(extra);
    SetFixedText(f.extraText, extra);
  }
  CopyDualAddressLines();
  BuildLastLine();
  BuildUrbanizationLine();
  if (mode_ == 1 && (r.assignedCodes.zip == 0 || r.assignedCodes.zip4 <= 0)) TrimUrbanizationLine();
  f.urbanizationText = std::string(FixedText(r.urbanizationOut));
  BuildSecondLine();
  if (mode_ == 1) AssignLineRoles();
  StoreUnitDesignatorTexts();
}

// Step 8: the lines of an address line that carried two address forms.
void StandardizationBuilder::CopyDualAddressLines() {
  LookupResult& r = *result_;
  StandardizationFields& f = Fields();
  const LineSplitRecord& split = *lineSplit_;
  if (split.multiGroup != 0) {
    if (split.found == 0) return;
    if (r.assignedCodes.deliveryPoint == -1) {
      if (lineCount_ >= 3) {
        SetFixedText(r.deliveryLine, lines_[static_cast<std::size_t>(lineCount_ - 3)]);
        SetFixedText(f.thirdLine, lines_[static_cast<std::size_t>(lineCount_ - 2)]);
      }
      return;
    }
  }
  if (split.found == 0 || split.hashUnitBuilt != 0 || r.assignedCodes.zip4 == 9999) return;
  if (split.useAlternate != 0) SetFixedText(f.thirdLine, split.alternateText);
  else if (f.routeText == "PO BOX") SetFixedText(f.thirdLine, split.streetSideText);
  else SetFixedText(f.thirdLine, split.boxSideText);
}

// A LACSLink-converted result keeps its converted address: the third line
// of a two-form address line and the second line are made here, and the
// converted fixed-width fields become the result's texts.
void StandardizationBuilder::CopyLacsLinkLines() {
  LookupResult& r = *result_;
  StandardizationFields& f = Fields();
  const LineSplitRecord& split = *lineSplit_;
  if (split.multiGroup != 0 && split.found != 0) SetFixedText(f.thirdLine, split.alternateText);
  lineCount_ = lookupData_->lines.count;
  BuildSecondLine();
  const lacs::LookupOutput& out = r.lacsOutput;
  std::array<std::string, LookupResultTexts::kCount>& texts = r.streetParts.texts;
  texts[kPrimaryNumberText] = std::string(out.primaryNumber.data(), out.primaryNumber.size());
  texts[LookupResultTexts::kPreDirection] = std::string(out.preDirectional.data(), out.preDirectional.size());
  texts[kStreetNameText] = std::string(FixedText(out.streetName));
  texts[LookupResultTexts::kSuffix] = std::string(out.suffix.data(), out.suffix.size());
  texts[LookupResultTexts::kPostDirection] = std::string(out.postDirectional.data(), out.postDirectional.size());
  texts[kUnitDesignatorText] = std::string(out.unitDesignator.data(), out.unitDesignator.size());
  texts[kSecondaryNumberText] = std::string(out.secondaryNumber.data(), out.secondaryNumber.size());
  f.cityText = std::string(FixedText(out.city));
  f.zipText = std::string(FixedText(out.zipCodes));
  f.stateText = std::string(out.state.data(), out.state.size());
  r.streetParts.marker = out.recordTypeLetter;
}
