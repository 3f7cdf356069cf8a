/*
 * Builds the multi-line address block, along with a list giving the id, offset and length of each
 * piece in it. Text enters through AppendElement or AppendTextWithElements, which keep block and
 * list in step, and FormatElementList turns the finished list into text. BuildStandardAddressBlock
 * decides between the standardized lines, the raw input parts and the input's own lines wrapped
 * around the standardized ones. AppendLastLineElements also serves CZip4CandidateMatcher::Run. The
 * block and its list must be cleared together, as the offsets are positions in that block.
 */
#include <string>

#include "datafiles/LastLineInfo.h"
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

namespace BlockIds = OutputFieldIds;

// A line for which the parser reports kind -1 is filed under the general address block id.
int BlockLineId(const CParsedAddressInterface& parser, int line) {
  const int kind = parser.GetKindOfLine(line);
  return kind == -1 ? BlockIds::AddressBlock : kind;
}

// An input line kept in the block: a firm line by the business casing rule,
// any other as a street line.
std::string CasedBlockLine(const CMatchingPrefs& prefs, bool military, int id, std::string text) {
  const int kind = id == BlockIds::Business ? CasingKinds::Business
                                            : CasingKinds::Street + (military ? CasingKinds::MilitaryWords : 0);
  ApplyFieldCasing(prefs, kind, text);
  return text;
}

// The walk over the input's own lines around the standardized part.
struct CBlockLineWalk {
  const CMatchingPrefs& prefs;
  const CParsedAddressInterface& parser;
  const CMatchingOutput& output;
  bool standardized;
  bool military;
  bool skipped = false;

  // Appends line i unless the standardized part stands for it.
  void Take(int line, std::string& block, CElementList& elements) {
    std::string text;
    parser.GetLineText(text, line);
    if (standardized && (CZip4CandidateMatcher::IsInputLineUsed(parser, line) || CZip4CandidateMatcher::IsOutputLine(text, output))) {
      skipped = true;
      return;
    }
    // An empty line is dropped once a line has been skipped, or at the top of the block unless
    // leading empty lines are kept. Elsewhere it stays and becomes an element of length 0.
    if (text.empty() && (skipped || (block.empty() && !prefs.keepLeadingEmptyLines))) return;
    const int id = BlockLineId(parser, line);
    AppendElement(output.LineSeparator, CasedBlockLine(prefs, military, id, text), block, elements, id);
  }
};

}  // namespace

void AppendElement(std::string_view separator, std::string_view piece, std::string& block, CElementList& elements,
                   int id) {
  // The list, not the block, decides on the separator: after a kept empty first line the block is
  // still empty, yet the next piece must start on a new line.
  if (!elements.empty()) block.append(separator);
  // The offset is taken after the separator and before the piece. With ACME in the block, a
  // two-character separator and 1 MAIN ST as the piece, the entry gets offset 6 and length 9.
  elements.push_back({id, static_cast<int>(block.size()), static_cast<int>(piece.size())});
  block.append(piece);
}

void AppendTextWithElements(std::string_view separator, std::string_view piece, const CElementList& pieceElements,
                            std::string& block, CElementList& elements) {
  if (piece.empty()) return;
  if (!elements.empty()) block.append(separator);
  // The piece's entries count from its own start, so they are shifted by the place where it lands:
  // with base 6, an entry at offset 2 is stored at 8.
  const int base = static_cast<int>(block.size());
  for (const CElementEntry& e : pieceElements) elements.push_back({e.id, e.offset + base, e.length});
  block.append(piece);
}

void CZip4CandidateMatcher::AppendLastLineElements(const CMatchingPrefs& prefs, const CMatchingOutput& output,
                                                   std::string& block, CElementList& elements) {
  const std::string& separator = output.LineSeparator;
  if (!output.Urbanization.empty()) {
    AppendElement(separator, output.Urbanization, block, elements, BlockIds::Urbanization);
  }
  if (!output.Business.empty()) AppendElement(separator, output.Business, block, elements, BlockIds::Business);
  if (!output.ExtraBlockLine.empty()) {
    AppendElement(separator, output.ExtraBlockLine, block, elements, BlockIds::AddressBlock);
  }
  // The lines and their entry lists are swapped together; entries paired with the other line's
  // text would point at the wrong characters.
  const bool swapped = prefs.lineOrderOption;
  const std::string& first = swapped ? output.AddressLine2 : output.AddressLine1;
  const CElementList& firstElements = swapped ? output.Line2Entries : output.Line1Entries;
  const std::string& second = swapped ? output.AddressLine1 : output.AddressLine2;
  const CElementList& secondElements = swapped ? output.Line1Entries : output.Line2Entries;
  // Room for every entry this adds: the three lines above and the pieces'.
  elements.reserve(elements.size() + 3 + firstElements.size() + secondElements.size() +
                   output.LastLineEntries.size());
  AppendTextWithElements(separator, first, firstElements, block, elements);
  AppendTextWithElements(separator, second, secondElements, block, elements);
  AppendTextWithElements(separator, output.LastLine, output.LastLineEntries, block, elements);
}

void CZip4CandidateMatcher::AppendInputParts(const CMatchingPrefs& prefs,
                                             const DataFiles::CLastLineInterface& lastLine,
                                             const CMatchingInput& input, const CMatchingOutput& output,
                                             std::string& block, CElementList& elements) {
  const bool military = LastLineTerms::IsMilitary(lastLine);
  const int lineKind = CasingKinds::Street + (military ? CasingKinds::MilitaryWords : 0);
  const int plainKind = CasingKinds::Plain + (military ? CasingKinds::MilitaryWords : 0);
  const std::string& separator = output.LineSeparator;
  auto appendCased = [&](std::string text, int kind, int id) {
    // Casing is applied before the test for empty, so a part that is empty afterwards gets neither
    // an element nor a separator.
    ApplyFieldCasing(prefs, kind, text);
    if (!text.empty()) AppendElement(separator, text, block, elements, id);
  };
  appendCased(input.Business, CasingKinds::Business, BlockIds::Business);
  appendCased(input.Urbanization, plainKind, BlockIds::Urbanization);
  appendCased(input.AddressLine1, lineKind, BlockIds::AddressLine1);
  // With this preference on and a ZIP token present in the last line, the output's last line takes
  // the place of the entered one. If the output's is empty, no last line is added.
  if (prefs.UPDATE_UNCORRECTED_5DIGIT_ZIP && !LastLineTerms::GetZipTokenText(lastLine).empty()) {
    appendCased(input.AddressLine2, lineKind, BlockIds::AddressLine2);
    if (!output.LastLine.empty()) AppendElement(separator, output.LastLine, block, elements, BlockIds::LastLine);
    return;
  }
  appendCased(input.AddressLine2, lineKind, BlockIds::AddressLine2);
  appendCased(input.GetLastLine(), plainKind, BlockIds::LastLine);
}

void CZip4CandidateMatcher::BuildStandardAddressBlock(const CParsedAddressInterface& parser, bool matched,
                                                      const CMatchingPrefs& prefs,
                                                      const DataFiles::CLastLineInterface& lastLine,
                                                      const CMatchingInput& input, CMatchingOutput& output) {
  // Set before the option test, so the output has its separator even when no block is wanted. The
  // appending functions read it from there.
  output.LineSeparator = LineSeparator(input);
  if (!prefs.addressBlockOption) return;
  const bool standardized = matched || prefs.INTERNAL_STANDARDIZE_UNCERTIFIED_ADDRESS;
  // The block is written over the output's own: no step of the walk reads it.
  std::string& block = output.AddressBlock;
  CElementList& elements = output.BlockEntries;
  // Both are emptied before the walk: Take tests block for leading empty lines, and the first
  // element must not get a separator.
  block.clear();
  elements.clear();
  CBlockLineWalk walk{prefs, parser, output, standardized, LastLineTerms::IsMilitary(lastLine)};
  int line = 0;
  const int count = parser.GetLineCount();
  if (prefs.inputLinesOption) {
    // A line holding the data's keys is never replaced by the last line
    // here: that test does not apply while the input's lines are kept.
    for (; line < count; ++line) {
      // The break leaves line on this entry, so the second loop resumes with it and not after it.
      // Take then decides whether the standardized part stands for it.
      if (standardized && lastLine.HasNameEntryWithValue(line)) break;
      walk.Take(line, block, elements);
    }
  }
  if (standardized) {
    AppendLastLineElements(prefs, output, block, elements);
  } else if (!prefs.inputLinesOption) {
    AppendInputParts(prefs, lastLine, input, output, block, elements);
  }
  if (prefs.inputLinesOption) {
    for (; line < count; ++line) walk.Take(line, block, elements);
  }
  FormatElementList(elements, output.AddressBlockElements);
}

}  // namespace AddressMatching::MatchingLogic
