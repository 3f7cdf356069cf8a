// The LACSLink step of the per-address pipeline: an address the LACSLink
// engine converts is matched again in its new form. The step works on a copy
// of the output and takes it over only when every part of it completed.

#include <string>

#include "CaughtErrors.h"
#include "LinkStepTexts.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/DrillDownLogic.h"
#include "matchinglogic/ElementList.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/TextUtilities.h"

namespace AddressMatching::MatchingLogic {

namespace {

using ErrorHandling::CGenericError;

// Fixed label for this step's error records, not the position of the throwing code.
constexpr std::int32_t kLACSLinkStepLine = 1700;
constexpr std::int32_t kConvertedCode = 2;
constexpr std::int32_t kConvertedNewNumberCode = 4;
constexpr std::int32_t kRevisedByLACSResult = 9;

// Codes 2 and 4 both bring a new address and lead to a rematch; with other codes just the engine's
// answer is reported.
bool LACSLinkConverted(std::int32_t code) { return code == kConvertedCode || code == kConvertedNewNumberCode; }

// Within the ZIP Code element of the vanity block, the old add-on and ZIP
// Code replaced by the new ones as the two update preferences ask.
void LACSLinkUpdateVanityZip(const CMatchingPrefs& prefs, const CMatchingOutput& first, const CMatchingOutput& now,
                             std::string& block, CElementList& entries) {
  CElementEntry zip;
  if (!FindElement(OutputFieldIds::ZipCode, entries, zip)) return;
  std::string text = LinkElementText(block, zip);
  const std::string before = text;
  // With old add-on 1234 and new 5678, "30301-1234" becomes "30301-5678". An empty old add-on
  // replaces nothing, so no add-on is inserted where none stood.
  if (prefs.CT_UPDATE_VANITY_PLUS4_ZIP && first.AddOn != now.AddOn) {
    LinkReplaceFirst(text, first.AddOn, now.AddOn);
  }
  if (prefs.CT_UPDATE_VANITY_5DIGIT_ZIP && first.ZipCode != now.ZipCode) {
    LinkReplaceFirst(text, first.ZipCode, now.ZipCode);
  }
  // Without a change the block and its entries stay untouched.
  if (text == before) return;
  CElementList moved;
  ReplaceElementText(OutputFieldIds::ZipCode, text, block, entries, moved);
  entries = moved;
}

// Starts from the block as it was before the conversion and copies in the new elements the
// preferences allow, so the remaining text keeps the customer's form.
void LACSLinkVanityBlock(const CMatchingPrefs& prefs, const CMatchingOutput& first, CMatchingOutput& work) {
  std::string block = first.VanityAddressBlock;
  CElementList entries = first.VanityBlockEntries;
  auto copy = [&](int id) { CopyElementText(id, work.VanityAddressBlock, work.VanityBlockEntries, block, entries); };
  if (prefs.CT_STANDARDIZE_ADDRESS_LINES_WITHIN_VANITY_ADDRESS_BLOCK) {
    copy(OutputFieldIds::PrimaryAddressLine);
    copy(OutputFieldIds::SecondaryAddressLine);
  }
  if (prefs.CT_STANDARDIZE_CITY_STATE_WITHIN_VANITY_ADDRESS_BLOCK) {
    copy(OutputFieldIds::City);
    copy(OutputFieldIds::State);
  }
  // With both preferences on the whole element is taken from the new output; with one, just that
  // part is exchanged inside the old text.
  if (prefs.CT_UPDATE_VANITY_5DIGIT_ZIP && prefs.CT_UPDATE_VANITY_PLUS4_ZIP) {
    copy(OutputFieldIds::ZipCode);
  } else if (prefs.CT_UPDATE_VANITY_5DIGIT_ZIP || prefs.CT_UPDATE_VANITY_PLUS4_ZIP) {
    LACSLinkUpdateVanityZip(prefs, first, work, block, entries);
  }
  work.VanityAddressBlock = block;
  work.SetVanityElements(entries);
}

}  // namespace

// Asks the engine for a conversion, rebuilds the input from it and matches again, up to three
// times. An error already set by an earlier step, a disabled preference or an engine that is not
// ready makes this a no-op.
void CMatchingModule::DoLACSLinkProcessing(CGenericError& error, CDrillDownLogic& drill,
                                           Parsing::CAddressBlockParser& parser, const CMatchingInput& input,
                                           const CMatchingPrefs& prefs, CMatchingOutput& output,
                                           CCASSAnswerStack& stack) {
  ILACSLinkEngine* engine = engines_.lacsLink.get();
  if (error.IsError() || !prefs.lacsLinkEnabled || engine == nullptr || !engine->IsInitialised()) return;
  try {
    CMatchingOutput converted;
    const CGenericError engineError = engine->Process(input, output, converted, dataFiles_);
    if (engineError.IsError()) {
      error = engineError;
      return;
    }
    if (!LACSLinkConverted(converted.LACSLinkResultCode)) {
      // Nothing converted: the output only gains the engine's answer.
      std::string footnote = converted.LACSLinkFootnote;
      std::string indicator = converted.LACSLinkIndicator;
      output.LACSLinkFootnote = std::move(footnote);
      output.LACSLinkIndicator = std::move(indicator);
      output.SetLACSLinkResultCode(converted.LACSLinkResultCode);
      return;
    }
    CMatchingOutput work = output;
    // The rematches overwrite work, so the state before the conversion is kept for the comparisons
    // of extra data, CMRA flag, unit and ZIP Code below.
    const CMatchingOutput first = output;
    const bool keepUnit = CheckPoundUnit(input, prefs, first);
    CMatchingInput rebuilt;
    BuildLACSLinkInput(input, parser, prefs, first, converted, rebuilt, stack, keepUnit);
    CMatchingInput withUnit;
    // The variant with the unit is needed only if rebuilt lacks it. Both are built before the
    // first rematch, which is handed the same parser and stack.
    if (!keepUnit) BuildLACSLinkInput(input, parser, prefs, first, converted, withUnit, stack, true);
    auto rematch = [&](const CMatchingInput& in) {
      // Failures go to the caller's error and end the step; since matching writes to work, output
      // still holds the former answer.
      const CGenericError failed = RematchAddress(prefs, drill, parser, in, work, stack);
      if (failed.IsError()) error = failed;
      return !failed.IsError();
    };
    if (!rematch(rebuilt)) return;

    const std::string& extra = first.ExtraInfo;
    if (work.FormatDPVFootnotes() == "A1" && !extra.empty() && prefs.KEEP_EXTRA_PRIMARY_DATA == 1) {
      std::string* line = nullptr;
      std::string* outLine = nullptr;
      if (LinkHoldsAfterStart(rebuilt.AddressLine2, extra)) {
        line = &rebuilt.AddressLine2;
        outLine = &work.AddressLine2;
      } else if (LinkHoldsAfterStart(rebuilt.AddressLine1, extra)) {
        line = &rebuilt.AddressLine1;
        outLine = &work.AddressLine1;
      }
      if (line != nullptr) {
        *line = Parsing::TrimmedCopy(LinkRemoveAll(*line, extra));
        if (!rematch(rebuilt)) return;
        *outLine = outLine->empty() ? extra : *outLine + " " + extra;
      }
    }
    // The new address turned out to be a CMRA without a PMB number while the old one had a unit
    // that was left out, so the match is repeated with the unit.
    if (first.DPVCMRA != 'Y' && work.DPVCMRA == 'Y' && work.PMBNumber.empty() && !keepUnit &&
        !first.UnitNumber.empty()) {
      if (!rematch(withUnit)) return;
    }
    if (prefs.addressBlock) LACSLinkVanityBlock(prefs, first, work);
    // Set after the last rematch, which would otherwise be free to overwrite them.
    work.ResultCode = kRevisedByLACSResult;
    work.LACSLinkFootnote = converted.LACSLinkFootnote;
    work.LACSLinkIndicator = converted.LACSLinkIndicator;
    work.SetLACSLinkResultCode(converted.LACSLinkResultCode);
    output = std::move(work);
  } catch (...) {
    error = ReportCaughtException("DoLACSLinkProcessing", kLACSLinkStepLine);
  }
}

}  // namespace AddressMatching::MatchingLogic
