/*
 * Turns a chosen answer and the parsed input into the finished output texts: the address lines,
 * the last line, the firm line, the alternate input lines, the remainder and the dual line.
 * AssembleOutputAddress runs the steps in a fixed order, and they pass results on through
 * CMatchingOutput and one local CAssembledSecondary. BuildLineParts goes first, because the later
 * steps read the primary line and unit text it writes. A recovered PMB has to be in place before
 * the secondary texts are collected, since it decides which input line supplies the leftover
 * units.
 */
#include <string>

#include "datafiles/LastLineInfo.h"
#include "datafiles/Plus4Data.h"
#include "matchinglogic/AnswerCandidate.h"
#include "matchinglogic/ElementList.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/OutputCasing.h"
#include "matchinglogic/ParsedInputTerms.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/MatchingPrefs.h"
#include "zip4/OutputFieldIds.h"

namespace AddressMatching::MatchingLogic {

namespace {

namespace AssemblyIds = OutputFieldIds;

// Casing kinds of the assembled texts, before the military flag is added.
namespace AssemblyKinds {
constexpr int ComposedLine = 48;
constexpr int Remainder = 49;
constexpr int InputLine = 52;
constexpr int StreetInputLine = 56;
}  // namespace AssemblyKinds

// The kinds stay below 256, so the military flag in bit 8 never mixes with them: a military
// InputLine is 256 + 52 = 308.
int AssemblyKind(bool military, int kind) { return (military ? 1 << 8 : 0) + kind; }

std::string CasedLineText(const CMatchingPrefs& prefs, const CParsedAddressInterface& parser, int line, int kind) {
  std::string text;
  parser.GetLineText(text, line);
  ApplyOutputCasing(prefs, prefs.CASING, kind, text);
  return text;
}

// A CMRA answer without PMB whose extraneous text holds a '#': the words
// after the last '#' are the private mailbox.
void RecoverPmbFromExtraneous(CMatchingOutput& output) {
  // A PMB that is already set is never replaced; all three conditions must hold before anything in
  // the output changes.
  if (output.DPVCMRA != 'Y' || output.ExtraneousPMB.empty() || !output.PMBInfo.empty()) return;
  // With "APT 3 # 12" the mark is at 6, the cut gives " 12" and the trimming leaves "12".
  const std::size_t mark = output.ExtraneousPMB.rfind('#');
  if (mark == std::string::npos) return;
  std::string number = output.ExtraneousPMB.substr(mark + 1);
  const std::size_t first = number.find_first_not_of(' ');
  // When only blanks follow the mark, first is npos, and substr(npos) would throw; the empty
  // string takes its place.
  number = first == std::string::npos ? std::string() : number.substr(first);
  while (!number.empty() && number.back() == ' ') number.pop_back();
  // A '#' with nothing behind it leaves the extraneous text and the footnotes as they were.
  if (number.empty()) return;
  // SetPMB comes first because the two calls after it take no number and can only work from what
  // the output already holds.
  output.SetPMB(number);
  output.RemovePMBFromExtraneousPMB();
  output.AdjustCMRAPMBFootnote();
}

// Gives the lowest line the parser marks as firm, or -1 when there is none.
int FirmLineIndex(const CParsedAddressInterface& parser) {
  for (int line = 0; line < parser.GetLineCount(); ++line) {
    if (parser.IsFirmLine(line)) return line;
  }
  return -1;
}

// A firm answer shows the input's firm line; any other answer makes the
// block parser forget it (another parser has none to forget).
void TakeFirmLine(const CMatchingPrefs& prefs, CParsedAddressInterface& parser, bool military,
                  const CAnswerCandidate& answer, CMatchingOutput& output) {
  if (answer.Record.recordType == DataFiles::CPlus4Data::TypeF) {
    const int line = FirmLineIndex(parser);
    // The flag is 1 only for line indexes 2 and 3. A missing firm line (-1) gives 0 and leaves
    // FirmLine as it was.
    output.FirmLineFlag = (line == 2 || line == 3) ? 1 : 0;
    if (line != -1) output.FirmLine = CasedLineText(prefs, parser, line, AssemblyKind(military, AssemblyKinds::InputLine));
    return;
  }
  // This changes the parser itself, so the alternate lines, the remainder and the dual line
  // composed afterwards work on a block without a firm line.
  if (auto* block = dynamic_cast<Parsing::CAddressBlockParser*>(&parser)) block->SetFirmLine(-1);
}

// The first alternate input line: line 1 when the parse does not use it.
// A block has no line of its own for the firm: there, without such a line 1,
// a first line above the delivery line that the parse leaves unused and
// that is no part of the last line ("ACME CORP" over "151 MAIN ST") is
// taken, so that the block keeps the line as field input keeps its firm.
std::string FirstAlternateLine(const CMatchingPrefs& prefs, CParsedAddressInterface& parser,
                               const DataFiles::CLastLineInterface& lastLine, bool military) {
  const int kind = AssemblyKind(military, AssemblyKinds::InputLine);
  // The count is tested first, so IsInputLineUsed is not asked about a line past the end of a
  // short input.
  const auto unused = [&parser](int line) {
    return line < parser.GetLineCount() && !CZip4CandidateMatcher::IsInputLineUsed(parser, line);
  };
  if (unused(1)) return CasedLineText(prefs, parser, 1, kind);
  if (prefs.addressBlock && parser.GetSelectedLine() > 0 && unused(0) &&
      !CZip4CandidateMatcher::IsLastLineLike(parser, lastLine, 0)) {
    return CasedLineText(prefs, parser, 0, kind);
  }
  return std::string();
}

std::string SecondAlternateLine(const CMatchingPrefs& prefs, CParsedAddressInterface& parser,
                                const DataFiles::CLastLineInterface& lastLine, bool useSecondary, bool military) {
  const int kind = AssemblyKind(military, AssemblyKinds::StreetInputLine);
  // useSecondary is true only after text was read from the unit line, so the index is not -1 here.
  if (useSecondary) return CasedLineText(prefs, parser, parser.GetUnitLine(), kind);
  std::string joined;
  for (const int line : {2, 3}) {
    if (line >= parser.GetLineCount() || CZip4CandidateMatcher::IsInputLineUsed(parser, line)) continue;
    if (CZip4CandidateMatcher::IsLastLineLike(parser, lastLine, line)) continue;
    std::string text;
    parser.GetLineText(text, line);
    if (text.empty()) continue;
    // The blank goes only between two texts: "BLDG 4" and "REAR" give "BLDG 4 REAR", while a
    // single line gets no blank at either end.
    if (!joined.empty()) joined += ' ';
    joined += text;
  }
  // Casing runs once over the joined text, so the words of both lines are cased together.
  ApplyOutputCasing(prefs, prefs.CASING, kind, joined);
  return joined;
}

// Has two sources: a complete selected line lets the matcher build the dual line from the parse,
// otherwise the input line labelled as the dual line is shown as it was entered, apart from
// casing.
void TakeDualLine(const CMatchingPrefs& prefs, const DataFiles::CLastLineInterface& lastLine,
                  CParsedAddressInterface& parser, bool military, CMatchingOutput& output) {
  if (parser.IsSelectedLineComplete()) {
    CZip4CandidateMatcher::BuildDualAddressLine(prefs, lastLine, ParsedTerms::LacksStreetQualifier(parser), parser,
                                                military, output);
    return;
  }
  const int line = parser.GetLineOfKind(AssemblyIds::DualAddressLine);
  if (line == -1) return;
  output.DualAddressLine =
      CasedLineText(prefs, parser, line, AssemblyKind(military, AssemblyKinds::StreetInputLine));
  // The entry is made after casing, so its size is that of the final text.
  output.DualLineEntries = {{AssemblyIds::DualAddressLine, 0, static_cast<int>(output.DualAddressLine.size())}};
}

// The secondary texts of an answer: the unit part (the answer's unit) and
// the input's units it left over, combined.
struct CAssembledSecondary {
  // Each text goes with the element list that marks positions in it, so the two must change
  // together. This pair stays empty when the answer has no unit record.
  std::string unitPart;
  CElementList unitElements;
  // Holds units from the delivery line alone when the unit line is used, otherwise what the
  // general leftover search finds.
  std::string leftover;
  CElementList leftoverElements;
  // Serves the delivery line first, may then be rebuilt for the secondary line, and is moved out
  // at the end; do not read it after that.
  std::string combined;
  CElementList combinedElements;
};

// Fills the secondary texts and makes the combined one the output's
// secondary text; true when the parser's secondary line stands for the
// leftover units.
bool CollectAssembledSecondary(const CMatchingPrefs& prefs, CParsedAddressInterface& parser, bool military,
                               const CAnswerCandidate& answer, CMatchingOutput& output, CAssembledSecondary& s) {
  const int deliveryLine = parser.GetSelectedLine();
  const int secondaryLine = parser.GetUnitLine();
  std::string parsedSecondary;
  CElementList parsedSecondaryElements;
  // The text collected here only answers whether the unit line holds any secondary; it is not
  // copied to the output from here.
  if (secondaryLine != -1) {
    CZip4CandidateMatcher::CollectLineSecondary(prefs, secondaryLine, answer, parser, parsedSecondary,
                                                parsedSecondaryElements, true, output);
  }
  bool useSecondary = !prefs.inputLinesOption && !parsedSecondary.empty() && answer.UsesUnitLine(deliveryLine);
  // A CMRA answer still without a PMB goes to the general leftover search instead of keeping the
  // unit line apart.
  if (output.DPVCMRA == 'Y' && output.PMBInfo.empty()) useSecondary = false;
  // A used unit line is shown as the second alternate line, so only the delivery line is searched
  // for leftovers then. Without a delivery line they stay empty.
  if (!useSecondary) {
    CZip4CandidateMatcher::CollectLeftoverSecondary(prefs, answer, parser, s.leftover, s.leftoverElements, true,
                                                    output);
  } else if (deliveryLine != -1) {
    CZip4CandidateMatcher::CollectLineSecondary(prefs, deliveryLine, answer, parser, s.leftover, s.leftoverElements,
                                                true, output);
  }
  // Has to run before SecondaryText is copied below, so that the copy includes whatever this call
  // changes in the output.
  if (output.DPVFootnotes.find('C') != std::string::npos) output.ApplyCMRASecondaryAsPMB();
  // SecondaryText still holds the unit from BuildLineParts. Without a unit record it is not picked
  // up, and the assignment below replaces it.
  if (answer.HasUnitRecord()) {
    s.unitPart = output.SecondaryText;
    s.unitElements = output.SecondaryEntries;
  }
  CZip4CandidateMatcher::CopyLineWithExtra(s.unitPart, s.unitElements, s.leftover, s.leftoverElements, s.combined,
                                           s.combinedElements);
  ApplyOutputCasing(prefs, prefs.CASING, AssemblyKind(military, AssemblyKinds::ComposedLine), s.combined);
  // Copied rather than moved, because the delivery line is still to be built from s.combined.
  output.SecondaryText = s.combined;
  output.SecondaryEntries = s.combinedElements;
  return useSecondary;
}

// The delivery line (primary 495, secondary 496, the PMB 232 under
// PMB_OUTPUT 2, the extraneous PMB 558) and the secondary line (without the
// '#' units unless they count as secondary information; the PMB under
// PMB_OUTPUT 0).
void WriteDeliveryAndSecondaryLines(const CMatchingPrefs& prefs, CParsedAddressInterface& parser,
                                    const CAnswerCandidate& answer, CMatchingOutput& output, CAssembledSecondary& s) {
  // Written over the output's own line, which no step here reads.
  std::string& delivery = output.DeliveryAddressLine;
  CElementList& deliveryElements = output.DeliveryLineEntries;
  delivery.clear();
  deliveryElements.clear();
  AppendTrimmedElementWithChildren(AssemblyIds::PrimaryAddressLine, output.PrimaryAddressLine,
                                   output.PrimaryLineEntries, delivery, deliveryElements);
  AppendTrimmedElementWithChildren(AssemblyIds::SecondaryAddressLine, s.combined, s.combinedElements, delivery,
                                   deliveryElements);
  // PMB_OUTPUT 2 puts the mailbox here and 0 puts it on the secondary line below; with other
  // values it goes on neither.
  if (prefs.PMB_OUTPUT == 2 && !output.PMBInfo.empty()) {
    AppendTrimmedElement(AssemblyIds::PmbNumber, output.PMBInfo, delivery, deliveryElements);
  }
  // The leftover text is already part of s.combined, so an extraneous PMB found in it would appear
  // twice on the delivery line.
  if (!output.ExtraneousPMB.empty() && s.leftover.find(output.ExtraneousPMB) == std::string::npos) {
    AppendTrimmedElement(AssemblyIds::ExtraneousPmb, output.ExtraneousPMB, delivery, deliveryElements);
  }

  // Rebuilds s.combined with the '#' units left out, which is why the delivery line is written
  // first. SecondaryText was copied earlier and keeps them.
  if (!prefs.CT_OUTPUT_POUND_SIGN_SECONDARIES_AS_SECONDARYINFO) {
    std::string designated;
    CElementList designatedElements;
    CZip4CandidateMatcher::CollectLeftoverSecondary(prefs, answer, parser, designated, designatedElements, false,
                                                    output);
    CZip4CandidateMatcher::CopyLineWithExtra(s.unitPart, s.unitElements, designated, designatedElements, s.combined,
                                             s.combinedElements);
  }
  if (prefs.PMB_OUTPUT == 0 && !output.PMBInfo.empty()) {
    AppendTrimmedElement(AssemblyIds::PmbNumber, output.PMBInfo, s.combined, s.combinedElements);
  }
  output.SecondaryAddressLine = std::move(s.combined);
  output.SecondaryLineEntries = std::move(s.combinedElements);
}

// The parser's text beside the secondary, unless the secondary text holds it.
void TakeRemainder(const CMatchingPrefs& prefs, CParsedAddressInterface& parser, bool military,
                   CMatchingOutput& output) {
  std::string remainder;
  parser.GetSecondaryExtraText(remainder);
  ApplyOutputCasing(prefs, prefs.CASING, AssemblyKind(military, AssemblyKinds::Remainder), remainder);
  // Finding an empty text succeeds at position 0, so without the first test an empty remainder
  // would count as already shown and RemainderLine would keep its old value. "REAR" is skipped
  // when the secondary text is "APT 2 REAR".
  if (remainder.empty() || output.SecondaryText.find(remainder) == std::string::npos) {
    output.RemainderLine = remainder;
    output.AppendRemainder(remainder);
  }
}

}  // namespace

// The output text is cleared before the parts are read, so it must not be the same string as city,
// state or zipPlus4.
void CZip4CandidateMatcher::BuildLastLineText(const std::string& city, const std::string& state,
                                              const std::string& zipPlus4, std::string& text,
                                              CElementList& elements) {
  text.clear();
  elements.clear();
  elements.reserve(4);
  AppendTrimmedElement(AssemblyIds::City, city, text, elements);
  AppendTrimmedElement(AssemblyIds::State, state, text, elements);
  AppendTrimmedElement(AssemblyIds::ZipCode, zipPlus4, text, elements);
  // The entry for the whole line comes last, as its size is known only once the three parts are
  // in; with them it makes the four entries reserved above.
  elements.push_back({AssemblyIds::LastLine, 0, static_cast<int>(text.size())});
}

// Composes the parts that depend on the output's own fields and not on the parser. Without a unit
// number or designator, SecondaryText and its entries are left as they were.
void CZip4CandidateMatcher::BuildLineParts(const CMatchingPrefs& prefs, bool /*military*/, CMatchingOutput& output) {
  ComposePrimaryLine(prefs, output);
  if (!output.UnitNumber.empty() || !output.UnitDesignator.empty()) {
    std::string unit;
    CElementList elements;
    AppendUnitElements(output.UnitDesignatorCode, output.UnitDesignator, output.UnitNumber, unit, elements);
    output.SecondaryText = std::move(unit);
    output.SecondaryEntries = std::move(elements);
  }
  BuildLastLineText(output.City, output.State, output.GetZipPlus4Text(), output.LastLine, output.LastLineEntries);
}

void CZip4CandidateMatcher::AssembleOutputAddress(const CMatchingPrefs& prefs,
                                                  const DataFiles::CLastLineInterface& lastLine,
                                                  CParsedAddressInterface& parser, bool military,
                                                  const CAnswerCandidate& answer, CMatchingOutput& output) {
  BuildLineParts(prefs, military, output);
  RecoverPmbFromExtraneous(output);
  CAssembledSecondary secondary;
  const bool useSecondary = CollectAssembledSecondary(prefs, parser, military, answer, output, secondary);
  WriteDeliveryAndSecondaryLines(prefs, parser, answer, output, secondary);

  TakeFirmLine(prefs, parser, military, answer, output);
  // With inputLinesOption set, both alternate lines keep the values they had before the call.
  if (!prefs.inputLinesOption) {
    output.AlternateInputLine1 = FirstAlternateLine(prefs, parser, lastLine, military);
    output.AlternateInputLine2 = SecondAlternateLine(prefs, parser, lastLine, useSecondary, military);
  }
  // Has to follow the secondary step, because the remainder is compared with the final
  // SecondaryText.
  TakeRemainder(prefs, parser, military, output);
  TakeDualLine(prefs, lastLine, parser, military, output);
}

}  // namespace AddressMatching::MatchingLogic
