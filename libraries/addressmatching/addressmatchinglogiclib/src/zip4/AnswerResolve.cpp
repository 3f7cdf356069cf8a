/*
 * Turns the best candidate on the answer stack, or the bare input when nothing matched, into a
 * finished output. A found answer is filled, coded and confirmed, and may still be rejected, in
 * which case the output is cleared and the unmatched path runs. Both paths end in the same
 * finishing step, which assigns result or error codes and writes the lines and blocks. One shared
 * record carries the state between steps, including a second output in neutral formats that is
 * filled alongside the real one. The caller must set the outcome code first, because it decides
 * the path.
 */
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "datafiles/LastLineInfo.h"
#include "datafiles/Plus4Data.h"
#include "datatypes/WordSimilarity.h"
#include "matchinglogic/AnswerCandidate.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/DPVConfirmation.h"
#include "matchinglogic/DeliveryPointDigits.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/ParsedInputTerms.h"
#include "matchinglogic/RecordTypeCodes.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/MatchingPrefs.h"
#include "platform/ascii.h"
#include "platform/text.h"
#include "zip4/ChangeFlagBits.h"
#include "zip4/MatcherWordIds.h"

namespace AddressMatching::MatchingLogic {

namespace {

constexpr std::int32_t kNoResultType = 17;
constexpr int kUniqueZipParseForm = 5;
constexpr std::int32_t kBoxSecondaryResultType = 4;
constexpr int kDistanceWorkCells = 1024;
bool IsMatchedOutcome(std::int32_t status) { return status == 0 || status == 1; }

// The formats that write words as the data holds them: the plain output
// the DPV step and the street merge read.
CMatchingPrefs NeutralResolutionPrefs(const CMatchingPrefs& prefs) {
  CMatchingPrefs neutral = prefs;
  neutral.SUFFIX_FORMAT = 0;
  neutral.PREDIRECTIONAL_FORMAT = 0;
  neutral.POSTDIRECTIONAL_FORMAT = 0;
  neutral.POBOX_FORMAT = 0;
  neutral.HIGHWAYCONTRACT_FORMAT = 0;
  neutral.RURALROUTE_FORMAT = 0;
  // The pound sign format is the one unit format carried over from the caller. Any other becomes
  // 0.
  neutral.UNIT_DESIGNATOR_FORMAT =
      prefs.UNIT_DESIGNATOR_FORMAT == MatcherWords::kFormatPoundSign ? MatcherWords::kFormatPoundSign : 0;
  neutral.CT_OUTPUT_POUND_SIGN_SECONDARIES_AS_SECONDARYINFO = true;
  return neutral;
}

// Leaves out blanks and punctuation so that they do not count as edits: "O'Brien" becomes
// "OBRIEN". The cast is needed because isalnum is undefined for negative char values.
std::string LettersAndDigitsUpper(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) out += platform::ToUpperAscii(c);
  }
  return out;
}

// A weak, unconfirmed one-word street answer is kept only when its name is
// close to the input's: below two edits, or two with every directional and
// the suffix equal.
bool IsStreetNameTooFar(const CAnswerCandidate& best, CParsedAddressInterface& parser,
                        const CMatchingOutput& output) {
  // An answer that DPV coded, or whose score kind is 3 or more, is kept whatever its name looks
  // like.
  if (output.DPVCoded != 0 || best.LocationMatch.Score.kind >= 3) return false;
  if (best.LocationMatch.Score.wordCount != 1) return false;
  const std::string input = LettersAndDigitsUpper(ParsedTerms::GetStreetText(parser));
  const std::string answer = LettersAndDigitsUpper(output.StreetName);
  // With nothing to compare on one side, the answer is kept.
  if (input.empty() || answer.empty()) return false;
  DataTypes::CEditDistance distance(kDistanceWorkCells);
  const int edits = distance.GetDistance(input, answer, true);
  // "MAIN" against "MAINE" is one edit and stays. "OAK" against "ELM" is three and is rejected.
  // Exactly two edits pass only with a mismatch count of 0.
  if (edits < 2) return false;
  return !(edits == 2 && best.LocationMatch.GetMismatchCount() == 0);
}

// Keeps the leading zero, so 7 becomes "07".
std::string TwoDigits(std::int32_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", static_cast<int>(n));
  return text;
}

// Text that is empty or not all digits gives 0, so a partly numeric ZIP is not cut down to its
// leading digits.
std::int64_t ZipNumber(const std::string& zip) {
  return platform::ascii::AllDigits(zip) && !zip.empty() ? std::strtoll(zip.c_str(), nullptr, 10) : 0;
}

bool AssignsDeliveryPointWithoutDPV(const CMatchingPrefs& prefs, const CAnswerCandidate& best,
                                    const CMatchingOutput& output) {
  const std::int32_t type = best.Record.recordType;
  const std::int32_t result = output.MatchType;
  return prefs.dpvDataFlag && (type == DataFiles::CPlus4Data::TypeS || type == DataFiles::CPlus4Data::TypeR) &&
         output.LastLineFlag == 0 && result != 5 && !(result >= 11 && result <= 16) &&
         output.ZipPlus4Withdrawn == 0 && best.Record.addOnLow != -2;
}

// The id -1 stands for no directional and gives an empty text, which then compares equal to an
// empty output field.
std::string DirectionalForm(std::int32_t id) {
  return id == -1 ? std::string() : CZip4CandidateMatcher::FormatWordStandard(0, id, false);
}

// What one resolution carries from step to step.
struct CResolution {
  const CMatchingPrefs& prefs;
  CMatchingPrefs neutral;
  const CMatchingInput& input;
  Parsing::CAddressBlockParser& parser;
  const DataFiles::CLastLineInterface& lastLine;
  const CAnswerStackInterface& stack;
  CMatchingOutput& output;
  const CMatcherServices& services;
  bool military;
  CAnswerCandidate best;
  // Receives the same components as output, but written with the neutral formats.
  CMatchingOutput plain;
  // Set with fallbackTaken when DPV turns the answer down. Both live here because the output
  // itself is cleared before ResolveWithoutAnswer needs them.
  char savedConfirmation = ' ';
  bool fallbackTaken = false;
  bool matched = false;
};

// A null record means the components come from the street data of the best candidate. Both outputs
// are filled from the same source, so they differ only through their preferences.
void FillBothOutputs(CResolution& r, const DataFiles::CPlus4Data* record) {
  if (record != nullptr) {
    CZip4CandidateMatcher::FillRecordComponents(r.prefs, r.lastLine, r.parser, r.military, *record, r.output, true);
    CZip4CandidateMatcher::FillRecordComponents(r.neutral, r.lastLine, r.parser, r.military, *record, r.plain, true);
    return;
  }
  CZip4CandidateMatcher::FillStreetComponents(r.prefs, r.parser, r.best, r.military, &r.services.cityState, r.output,
                                              true);
  CZip4CandidateMatcher::FillStreetComponents(r.neutral, r.parser, r.best, r.military, &r.services.cityState,
                                              r.plain, true);
}

// One answer: filled, coded, confirmed. False when the answer gives way to
// the input (DPV fallback or a street name too far from the input's).
bool ResolveFoundAnswer(CResolution& r) {
  CMatchingOutput& out = r.output;
  r.stack.GetAnswerCopy(0, r.best);
  // The parser has to stand on the line reading this answer came from before the fill steps and
  // the name check read from it.
  r.parser.SetCursor(r.best.LinePosition.first, r.best.LinePosition.second);
  if (r.best.HasNoStreetLocation()) {
    const DataFiles::CPlus4Data record = r.best.Record;
    FillBothOutputs(r, &record);
    if (LastLineTerms::IsUniqueZip(r.lastLine) && ParsedTerms::GetParseForm(r.parser) == kUniqueZipParseForm) {
      out.SavedMatchType = kBoxSecondaryResultType;
    }
  } else {
    FillBothOutputs(r, nullptr);
  }
  CZip4CandidateMatcher::FillLastLine(r.prefs, r.lastLine, r.best, r.services.cityState, out);
  CZip4CandidateMatcher::AssignZip4Codes(r.prefs, r.best, &r.services.cityState, out);
  // Copied once AssignZip4Codes has run and before ConfirmDPV gets the output, so this holds the
  // code as assigned.
  out.CassZipPlus4 = out.AddOn;
  out.InputZipPlus4 = r.lastLine.GetAddOnText();
  // The snapshot has to be taken before ConfirmDPV, to show the output as it was without
  // confirmation.
  out.PreDSFState.Capture(out);
  CZip4CandidateMatcher::ConfirmDPV(r.input, r.prefs, r.best, r.parser, r.lastLine, r.plain, out,
                                    r.stack.GetSecondaryLineFlag(), r.services.dpv);
  out.AppendPBFootnote();
  out.AdjustCMRAPMBFootnote();
  if (out.AddOnSuppressed != 0) {
    // The code is saved before AddOn is cleared, so a suppressed add-on can still be read from
    // CassZipPlus4.
    out.CassZipPlus4 = out.AddOn;
    out.AddOn.clear();
    out.DeliveryPoint.clear();
    out.CheckDigit.clear();
    out.CassOrigDeliveryPoint.clear();
  } else if (AssignsDeliveryPointWithoutDPV(r.prefs, r.best, out)) {
    const std::int32_t point = CZip4CandidateMatcher::ComputeDeliveryPoint(out);
    out.DeliveryPoint = TwoDigits(point);
    // The check digit covers the ZIP, the add-on and the delivery point, so it is worked out from
    // the same point number that was just written.
    out.CheckDigit = std::to_string(CheckDigit3(r.best.number24, r.best.Record.addOnLow, point));
  }
  // The confirmation code is put aside here because FallBackToInput clears the output next.
  if (out.DPVFallback != 0) {
    r.fallbackTaken = true;
    r.savedConfirmation = out.DPVConfirmation;
    out.ClearStreetComponents();
    out.MatchType = kNoResultType;
    return false;
  }
  return !IsStreetNameTooFar(r.best, r.parser, out);
}

// Discards the rejected answer and sets the state that makes ResolveAnswer go on to the unmatched
// path. DPVFallback is set after the clear, for a rejected street name as well as for a DPV
// fallback.
void FallBackToInput(CResolution& r) {
  CZip4CandidateMatcher::ClearOutputKeepSeparator(r.output);
  r.matched = false;
  r.output.OutcomeCode = CCASSAnswerStack::NothingFound;
  r.output.MatchAttempted = 1;
  r.output.MatchSucceeded = 0;
  r.output.DPVFallback = 1;
  // FinishResolution still reads the best candidate, so it must not find the rejected one there.
  r.best = CAnswerCandidate();
}

void ResolveWithoutAnswer(CResolution& r) {
  CMatchingOutput& out = r.output;
  out.MatchAttempted = r.plain.MatchAttempted = 1;
  out.MatchSucceeded = r.plain.MatchSucceeded = 0;
  if (!r.parser.HasNoDeliveryLine()) {
    // No answer has chosen a reading of the line, so the first alternative is used.
    r.parser.SelectFirstAlternative();
    // An empty record sends the fill through the record path with no postal data behind it,
    // leaving the parsed input as the source.
    const DataFiles::CPlus4Data none;
    FillBothOutputs(r, &none);
  }
  CZip4CandidateMatcher::FillUnmatchedLastLine(r.prefs, r.input, r.lastLine, r.services.cityState, out);
  out.CheckDigit = std::to_string(CheckDigit(ZipNumber(out.ZipCode)));
  if (out.OutcomeCode == CCASSAnswerStack::LocationHint) out.Status5Flag = 1;
  out.PreDSFState.Capture(out);
  CZip4CandidateMatcher::SetNoMatchDPVFootnotes(r.prefs, r.parser, out);
  if (r.fallbackTaken) {
    // After a DPV fallback the saved confirmation code returns, unless the footnotes are exactly
    // "A1" or "A1M1", where it is left blank. A street name rejected by IsStreetNameTooFar does
    // not come here, because it does not set fallbackTaken.
    const std::string footnotes = out.FormatDPVFootnotes();
    out.SetDPVConfirmation(footnotes == "A1" || footnotes == "A1M1" ? ' ' : r.savedConfirmation);
  }
}

// Compares the directionals as entered, in standard form, with those in the output. An input "N"
// answered by "S" sets the bit, while two empty values do not. Case is ignored because the output
// may have been cased. The bits are added with OR, so other status bits stay.
void MarkChangedDirectionals(CResolution& r) {
  CMatchingOutput& out = r.output;
  if (!platform::EqualsNoCaseAscii(DirectionalForm(r.parser.GetPreDirectionalId()), out.PreDirectional)) {
    out.JobFileStatusCode |= ChangeBits::Predirectional;
  }
  if (!platform::EqualsNoCaseAscii(DirectionalForm(r.parser.GetPostDirectionalId()), out.PostDirectional)) {
    out.JobFileStatusCode |= ChangeBits::Postdirectional;
  }
}

void WriteAddressLines(CResolution& r) {
  CMatchingOutput& out = r.output;
  const bool uniqueZip = out.LastLineFlag != 0;
  const bool boxWithoutLine = IsBoxOrRouteResultType(out.MatchType) && !r.parser.IsSelectedLineComplete();
  // Lines are composed for a match, on request, or for a box or route whose selected line is
  // incomplete. A unique ZIP keeps its input lines in every case.
  if (!uniqueZip && (r.matched || r.prefs.INTERNAL_STANDARDIZE_UNCERTIFIED_ADDRESS || boxWithoutLine)) {
    CZip4CandidateMatcher::BuildAddressLines(r.prefs, out);
  } else if (r.prefs.inputLinesOption) {
    CZip4CandidateMatcher::CopyInputLinesReordered(r.parser, r.lastLine, r.prefs, out, uniqueZip);
  } else {
    CZip4CandidateMatcher::CopyInputLines(r.parser, r.lastLine, r.prefs, out, uniqueZip);
    if (uniqueZip) CZip4CandidateMatcher::ChooseUniqueZipDeliveryLine(r.parser, out);
  }
}

void FinishResolution(CResolution& r) {
  CMatchingOutput& out = r.output;
  CZip4CandidateMatcher::AssembleOutputAddress(r.prefs, r.lastLine, r.parser, r.military, r.best, out);
  if (r.prefs.zip4RawDataRequested) WriteZip4RawData(r.prefs, r.best, out);
  out.ResultCode = -1;
  // A matched answer whose ZIP+4 was withdrawn gets an error code instead of a result code.
  if (IsMatchedOutcome(out.OutcomeCode) && out.ZipPlus4Withdrawn == 0) {
    AssignResultCode(r.lastLine, r.stack, r.input, out);
  } else {
    CZip4CandidateMatcher::AssignErrorCode(r.prefs, r.input, r.parser, r.lastLine, r.stack, out);
  }
  MarkChangedDirectionals(r);
  WriteAddressLines(r);
  CZip4CandidateMatcher::BuildStandardAddressBlock(r.parser, r.matched, r.prefs, r.lastLine, r.input, out);
  CZip4CandidateMatcher::BuildVanityAddressBlock(r.parser, r.matched, r.prefs, r.lastLine, r.input, out);
  if (r.prefs.inputLinesOption) {
    CZip4CandidateMatcher::PlaceLeadingLines(r.prefs, r.parser, r.military, out);
    if (r.prefs.PRIMARY_ADDRESS_OUTPUT == 0 && out.AddressLine1.empty()) {
      out.AddressLine1 = std::move(out.AddressLine2);
      out.Line1Entries = std::move(out.Line2Entries);
      out.AddressLine2.clear();
      out.Line2Entries.clear();
    }
  }
  // Runs last and takes the neutral output as its second source, so both outputs must be filled by
  // now.
  out.CopyStreetComponents(r.prefs, &r.plain);
}

}  // namespace

// The separator is moved out before Clear and put back afterwards, so a reused output keeps the
// one it was given.
void CZip4CandidateMatcher::ClearOutputKeepSeparator(CMatchingOutput& output) {
  std::string separator = std::move(output.LineSeparator);
  output.Clear();
  output.LineSeparator = std::move(separator);
}

void CZip4CandidateMatcher::ResolveAnswer(const CMatchingPrefs& prefs, const CMatchingInput& input,
                                          Parsing::CAddressBlockParser& parser,
                                          const DataFiles::CLastLineInterface& lastLine,
                                          const CAnswerStackInterface& stack, CMatchingOutput& output,
                                          const CMatcherServices& services) {
  CResolution r{prefs,  NeutralResolutionPrefs(prefs),        input, parser, lastLine, stack, output, services,
                LastLineTerms::IsMilitary(lastLine), CAnswerCandidate(), CMatchingOutput()};
  // Reads the outcome code the caller left in the output. Codes 0 and 1 take the found path.
  r.matched = IsMatchedOutcome(output.OutcomeCode);
  output.MatchSucceeded = r.matched ? 1 : 0;
  output.MatchAttempted = 1;
  if (r.matched && !ResolveFoundAnswer(r)) FallBackToInput(r);
  // This is a second test and not an else, because FallBackToInput resets the flag. A rejected
  // answer then passes through both paths in one call.
  if (!r.matched) ResolveWithoutAnswer(r);
  FinishResolution(r);
}

}  // namespace AddressMatching::MatchingLogic
