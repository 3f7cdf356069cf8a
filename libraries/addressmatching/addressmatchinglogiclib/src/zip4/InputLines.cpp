/*
 * Puts the input's own address lines, urbanization and firm into the output, cased by the
 * preferences. CopyInputLines takes them by their fixed place in the block, while
 * CopyInputLinesReordered takes them by the role the parser gave them. PlaceLeadingLines adds a
 * line that stands before the first one the parser took. FillUnmatchedOutput rebuilds the whole
 * output from the input and ends with CopyInputLines. Line1Entries and Line2Entries describe the
 * address line texts by offset and length, so text and entries have to change together.
 */
#include <string>

#include "datafiles/LastLineInfo.h"
#include "datafiles/Plus4Data.h"
#include "matchinglogic/ElementList.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/OutputCasing.h"
#include "matchinglogic/ParsedInputTerms.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "zip4/OutputFieldIds.h"

namespace AddressMatching::MatchingLogic {

namespace {

namespace CopyIds = OutputFieldIds;

// Block lines of the collected input: urbanization, firm, the two address
// lines (in the order the line-order option gave them), the last line.
namespace InputBlockLines {
constexpr int Urbanization = 0;
constexpr int Firm = 1;
constexpr int FirstAddress = 2;
constexpr int SecondAddress = 3;
}  // namespace InputBlockLines

int CopyKind(int kind, bool military) { return kind + (military ? CasingKinds::MilitaryWords : 0); }

std::string CopiedLine(const CMatchingPrefs& prefs, const CParsedAddressInterface& parser,
                       const DataFiles::CLastLineInterface& lastLine, int line, int kind) {
  std::string text;
  // A negative index and a line with a valued name entry in the last line both give empty text,
  // which callers treat as no line.
  if (line < 0 || lastLine.HasNameEntryWithValue(line)) return text;
  parser.GetLineText(text, line);
  ApplyOutputCasing(prefs, prefs.CASING, CopyKind(kind, LastLineTerms::IsMilitary(lastLine)), text);
  return text;
}

std::string CopiedFirm(const CMatchingPrefs& prefs, const CParsedAddressInterface& parser,
                       const DataFiles::CLastLineInterface& lastLine, int line) {
  std::string text;
  if (line < 0 || lastLine.HasNameEntryWithValue(line)) return text;
  parser.GetLineText(text, line);
  // Without this preference the firm keeps the writing of the input, whatever the general casing
  // says.
  if (prefs.UPDATECASE_BUSINESS) {
    ApplyOutputCasing(prefs, prefs.CASING, CopyKind(CasingKinds::Business, LastLineTerms::IsMilitary(lastLine)),
                      text);
  }
  return text;
}

CElementList WholeLine(const std::string& text) {
  // An empty line gets no element at all, not one of length zero.
  if (text.empty()) return {};
  return {{CopyIds::AddressBlock, 0, static_cast<int>(text.size())}};
}

std::string TrimmedUrbanization(CParsedAddressInterface& parser) {
  std::string text = ParsedTerms::GetUrbanizationText(parser);
  const std::size_t first = text.find_first_not_of(' ');
  // Text made only of blanks has to leave here, since substr would throw on the position npos.
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string FirstNonEmptyLine(const CParsedAddressInterface& parser, int from) {
  for (int line = from; line >= 0; --line) {
    std::string text;
    parser.GetLineText(text, line);
    if (!text.empty()) return text;
  }
  return std::string();
}

bool IsLineTextEmpty(const CParsedAddressInterface& parser, int line) {
  std::string text;
  parser.GetLineText(text, line);
  return text.empty();
}

void CZip4CandidateMatcher::CopyInputLines(const CParsedAddressInterface& parser,
                                           const DataFiles::CLastLineInterface& lastLine,
                                           const CMatchingPrefs& prefs, CMatchingOutput& output, bool /*uniqueZip*/) {
  output.Urbanization =
      CopiedLine(prefs, parser, lastLine, InputBlockLines::Urbanization, CasingKinds::Plain);
  const std::string second = CopiedLine(prefs, parser, lastLine, InputBlockLines::SecondAddress, CasingKinds::Street);
  const std::string first = CopiedLine(prefs, parser, lastLine, InputBlockLines::FirstAddress, CasingKinds::Street);
  // Without the option the block order is turned round: the first block line lands in AddressLine2
  // and the second in AddressLine1.
  if (prefs.lineOrderOption) {
    output.AddressLine1 = first;
    output.AddressLine2 = second;
  } else {
    output.AddressLine1 = second;
    output.AddressLine2 = first;
  }
  // The turned order would leave a single input line in AddressLine2 under an empty AddressLine1.
  // When PRIMARY_ADDRESS_OUTPUT is 0 it is moved up.
  if (!prefs.lineOrderOption && prefs.PRIMARY_ADDRESS_OUTPUT == 0 && output.AddressLine1.empty()) {
    output.AddressLine1 = first;
    output.AddressLine2.clear();
  }
  // The entries take their lengths from the texts, so they are built after casing and after the
  // last move.
  output.Line1Entries = WholeLine(output.AddressLine1);
  output.Line2Entries = WholeLine(output.AddressLine2);
  output.Business = CopiedFirm(prefs, parser, lastLine, InputBlockLines::Firm);
}

void CZip4CandidateMatcher::CopyInputLinesReordered(CParsedAddressInterface& parser,
                                                    const DataFiles::CLastLineInterface& lastLine,
                                                    const CMatchingPrefs& prefs, CMatchingOutput& output,
                                                    bool /*uniqueZip*/) {
  const bool military = LastLineTerms::IsMilitary(lastLine);
  std::string urbanization = TrimmedUrbanization(parser);
  ApplyOutputCasing(prefs, prefs.CASING, CopyKind(CasingKinds::Plain, military), urbanization);
  output.Urbanization = urbanization;
  auto roleText = [&](int line) {
    std::string text;
    // The parser's role may have no line; a negative index then gives an empty address line.
    if (line < 0) return text;
    parser.GetLineText(text, line);
    ApplyOutputCasing(prefs, prefs.CASING, CopyKind(CasingKinds::Street, military), text);
    return text;
  };
  // Both roles are read by the parser's current line numbers, so the lines may stand anywhere in
  // the block. With the option set the selected line comes first, otherwise the unit line does.
  const std::string primary = roleText(parser.GetSelectedLine());
  const std::string secondary = roleText(parser.GetUnitLine());
  output.AddressLine1 = prefs.lineOrderOption ? primary : secondary;
  output.AddressLine2 = prefs.lineOrderOption ? secondary : primary;
  output.Line1Entries = WholeLine(output.AddressLine1);
  output.Line2Entries = WholeLine(output.AddressLine2);
  output.DeliveryAddressLine = primary;
  output.DeliveryLineEntries = output.Line2Entries;
  output.Business = CopiedFirm(prefs, parser, lastLine, parser.GetLineOfKind(CopyIds::Business));
}

void CZip4CandidateMatcher::PlaceLeadingLines(const CMatchingPrefs& /*prefs*/, const CParsedAddressInterface& parser,
                                              bool /*military*/, CMatchingOutput& output) {
  int used = -1;
  for (int line = 0; line < parser.GetLineCount() && used == -1; ++line) {
    if (parser.IsLineTaken(line)) used = line;
  }
  if (used <= 0) return;
  const int firm = parser.GetLineOfKind(CopyIds::Business);
  const bool firmUsed = firm != -1 && parser.IsLineTaken(firm);
  const std::string leading = FirstNonEmptyLine(parser, used - 1);
  if (leading.empty() || (firm == used && !firmUsed)) return;
  // A lone AddressLine1 moves down to make room, so the leading text stays above it. If both lines
  // are filled, the leading text is dropped.
  if (output.AddressLine2.empty()) {
    output.AddressLine2 = std::move(output.AddressLine1);
    output.Line2Entries = std::move(output.Line1Entries);
    // A moved-from string has no promised content, and the test below relies on this line being
    // empty.
    output.AddressLine1.clear();
    output.Line1Entries.clear();
  }
  if (output.AddressLine1.empty()) {
    output.AddressLine1 = leading;
    output.Line1Entries = WholeLine(leading);
  }
}

void CZip4CandidateMatcher::FillUnmatchedOutput(const CMatchingPrefs& prefs, const CMatchingInput& input,
                                                CParsedAddressInterface& parser,
                                                const DataFiles::CLastLineInterface& lastLine,
                                                DataFiles::CCityStateDataInterface& cityState,
                                                CMatchingOutput& output) {
  // Clear would take the separator with it, so it is carried over.
  const std::string separator = output.LineSeparator;
  output.Clear();
  output.LineSeparator = separator;
  if (!parser.HasNoDeliveryLine()) {
    // The parser is put on its first alternative before the components are read from it, together
    // with an empty Plus4 record. An input without a delivery line skips both steps.
    parser.SelectFirstAlternative();
    FillRecordComponents(prefs, lastLine, parser, LastLineTerms::IsMilitary(lastLine), DataFiles::CPlus4Data(),
                         output, true);
  }
  FillUnmatchedLastLine(prefs, input, lastLine, cityState, output);
  // Runs last, so its urbanization, firm and address lines are the ones that stay.
  CopyInputLines(parser, lastLine, prefs, output, false);
}

}  // namespace AddressMatching::MatchingLogic
