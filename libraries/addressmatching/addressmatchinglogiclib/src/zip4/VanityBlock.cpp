/*
 * Builds an address block that keeps the order of the input's lines and puts finished texts in
 * place of the lines they stand for. BuildVanityAddressBlock collects the replacement texts in a
 * map keyed by field id, finds the lines that hold the last line, then walks the input from top to
 * bottom and joins what is not empty. Without inputLinesOption it copies the ordinary block
 * instead. The composed lines and the ordinary block are read from CMatchingOutput, so they must
 * be finished before the call.
 */
#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "datafiles/LastLineInfo.h"
#include "matchinglogic/ElementList.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/OutputCasing.h"
#include "matchinglogic/ParsedInputTerms.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "platform/text.h"
#include "zip4/OutputFieldIds.h"

namespace AddressMatching::MatchingLogic {

namespace {

namespace VanityIds = OutputFieldIds;

// One line of the vanity block.
struct CVanityLine {
  // Marks positions in text. When it is still empty as the line is added to the block, one entry
  // over the whole text is made from tag.
  CElementList elements;
  int tag = VanityIds::AddressBlock;
  std::string text;
};

// An empty piece adds neither text nor entry, so callers can pass optional values without testing
// them.
void AppendVanityPiece(int id, const std::string& text, const CElementList& children, std::string& line,
                       CElementList& elements) {
  if (text.empty()) return;
  AppendTrimmedElementWithChildren(id, text, children, line, elements);
}

// Works on its own copy of the text, so the caller's string keeps its casing.
std::string VanityCased(const CMatchingPrefs& prefs, bool military, int kind, std::string text) {
  ApplyOutputCasing(prefs, prefs.CASING, kind + (military ? CasingKinds::MilitaryWords : 0), text);
  return text;
}

std::string InputLineText(const CParsedAddressInterface& parser, int line) {
  std::string text;
  parser.GetLineText(text, line);
  return text;
}

// The standardized primary and secondary lines of the vanity block: the
// secondary and what goes with it joined to the primary line, or kept on a
// line of its own.
bool ComposeStandardizedLines(const CMatchingPrefs& prefs, const CParsedAddressInterface& parser,
                              const std::map<int, std::string>& values, const CMatchingOutput& output,
                              CVanityLine& primary, CVanityLine& secondary) {
  // The entry for the whole primary line goes before its parts. Their offsets need no shift, as
  // the text is copied from its start.
  primary.text = output.PrimaryAddressLine;
  primary.elements = {{VanityIds::PrimaryAddressLine, 0, static_cast<int>(primary.text.size())}};
  for (const CElementEntry& e : output.PrimaryLineEntries) primary.elements.push_back(e);
  const bool pmbOwnLine = parser.GetMailboxLine() != -1;
  // A mailbox with an input line of its own is handled when the block is walked, so adding it here
  // as well would show it twice. PMB_OUTPUT 2 keeps it out of these pieces too.
  const bool pmbWithLines = prefs.PMB_OUTPUT != 2 && !pmbOwnLine;
  const bool combine = prefs.CT_COMBINE_SECONDARY_AND_PRIMARY_LINES_WITHIN_VANITY_ADDRESS_BLOCK;
  // One sequence of appends serves both layouts: "APT 2" goes behind "151 MAIN ST" when combined,
  // or starts the secondary line when not.
  CVanityLine& target = combine ? primary : secondary;
  AppendVanityPiece(VanityIds::SecondaryAddressLine, output.SecondaryText, output.SecondaryEntries, target.text,
                    target.elements);
  // The map is const here, and at() throws for a missing key, so the caller must have filled the
  // map first.
  if (pmbWithLines) AppendVanityPiece(VanityIds::PmbNumber, values.at(VanityIds::PmbNumber), {}, target.text,
                                      target.elements);
  AppendVanityPiece(VanityIds::ExtraneousPmb, values.at(VanityIds::ExtraneousPmb), {}, target.text, target.elements);
  if (combine || prefs.KEEP_EXTRA_PRIMARY_DATA != 0) {
    AppendVanityPiece(VanityIds::ExtraInfo, values.at(VanityIds::ExtraInfo), {}, target.text, target.elements);
  }
  // The dual line is added only in the combined layout; with separate lines it is in neither text.
  if (combine) {
    AppendVanityPiece(VanityIds::DualAddressLine, values.at(VanityIds::DualAddressLine), output.DualLineEntries,
                      target.text, target.elements);
  }
  return pmbOwnLine;
}

}  // namespace

void CZip4CandidateMatcher::CollectAddressBlockLines(const CParsedAddressInterface& parser,
                                                     const CMatchingPrefs& prefs,
                                                     const DataFiles::CLastLineInterface& lastLine, bool military,
                                                     std::map<int, std::string>& values, const CMatchingOutput& output,
                                                     std::string& primary, CElementList& primaryElements,
                                                     std::string& secondary, CElementList& secondaryElements,
                                                     bool& pmbOwnLine) {
  // Replaces whatever the map held and creates every key read later, even where the value is
  // empty. The entries are copies, so the changes below do not reach the output.
  values = {{VanityIds::Business, output.Business},
            {VanityIds::City, output.City},
            {VanityIds::DualAddressLine, output.DualAddressLine},
            {VanityIds::ExtraInfo, output.ExtraInfo},
            {VanityIds::LastLine, output.LastLine},
            {VanityIds::PmbNumber, output.PMBInfo},
            {VanityIds::ExtraneousPmb, output.ExtraneousPMB},
            {VanityIds::PrimaryAddressLine, output.PrimaryAddressLine},
            {VanityIds::SecondaryAddressLine, output.SecondaryAddressLine},
            {VanityIds::State, output.State},
            {VanityIds::Urbanization, output.Urbanization},
            {VanityIds::FiveDigitZip, output.ZipCode},
            {VanityIds::AddOn, output.AddOnSuppressed != 0 ? std::string() : output.AddOn},
            {VanityIds::ZipCode, output.GetZipPlus4Text()}};
  std::string& extraneous = values[VanityIds::ExtraneousPmb];
  // An extraneous PMB that the secondary line already contains is blanked, so it is not appended a
  // second time.
  if (!extraneous.empty() && output.SecondaryAddressLine.find(extraneous) != std::string::npos) extraneous.clear();
  // Each half of the ZIP Code can come from the input or the output, so the full text is rebuilt
  // once either is taken from the input. Input "12345" with output add-on "6789" gives
  // "12345-6789".
  if (!prefs.CT_UPDATE_VANITY_5DIGIT_ZIP || !prefs.CT_UPDATE_VANITY_PLUS4_ZIP) {
    if (!prefs.CT_UPDATE_VANITY_5DIGIT_ZIP) values[VanityIds::FiveDigitZip] = lastLine.GetZipText();
    if (!prefs.CT_UPDATE_VANITY_PLUS4_ZIP) values[VanityIds::AddOn] = lastLine.GetAddOnText();
    std::string zip = values[VanityIds::FiveDigitZip];
    // The hyphen is added only with an add-on, so "12345" alone stays "12345".
    if (!values[VanityIds::AddOn].empty()) zip += "-" + values[VanityIds::AddOn];
    values[VanityIds::ZipCode] = zip;
  }
  if (!prefs.CT_STANDARDIZE_CITY_STATE_WITHIN_VANITY_ADDRESS_BLOCK) {
    values[VanityIds::City] = VanityCased(prefs, military, CasingKinds::Plain, lastLine.GetCityText());
    std::string state = lastLine.GetStateText();
    // A two-letter state is put in capitals directly, "tx" to "TX", unless casing is off or CASING
    // is 3. Longer forms such as "Texas" go through the normal casing.
    state = state.size() == 2 && !prefs.casingOff && prefs.CASING != 3 ? platform::ToUpperAscii(state)
                                                                        : VanityCased(prefs, military, CasingKinds::Plain, state);
    values[VanityIds::State] = state;
  }
  CElementList lastLineElements;
  // Must follow the ZIP, city and state changes, as it composes the last line from them. The
  // target is a different map entry from the three sources, so clearing it does not harm them; the
  // element list is not used further.
  BuildLastLineText(values[VanityIds::City], values[VanityIds::State], values[VanityIds::ZipCode],
                    values[VanityIds::LastLine], lastLineElements);

  CVanityLine primaryLine;
  CVanityLine secondaryLine;
  // Stays false when the input's own address lines are kept.
  pmbOwnLine = false;
  if (prefs.CT_STANDARDIZE_ADDRESS_LINES_WITHIN_VANITY_ADDRESS_BLOCK) {
    pmbOwnLine = ComposeStandardizedLines(prefs, parser, values, output, primaryLine, secondaryLine);
  } else {
    const int kind = CasingKinds::Street;
    primaryLine.text = VanityCased(prefs, military, kind, InputLineText(parser, parser.GetSelectedLine()));
    // When the unit is on the delivery line itself, the secondary stays empty; otherwise the same
    // line would appear twice.
    secondaryLine.text = parser.GetUnitLine() == parser.GetSelectedLine()
                             ? std::string()
                             : VanityCased(prefs, military, kind, InputLineText(parser, parser.GetUnitLine()));
    if (prefs.CT_COMBINE_SECONDARY_AND_PRIMARY_LINES_WITHIN_VANITY_ADDRESS_BLOCK && !secondaryLine.text.empty()) {
      // For example "151 MAIN ST" and "APT 2" on separate lines become "151 MAIN ST & APT 2".
      primaryLine.text += " & " + secondaryLine.text;
      secondaryLine.text.clear();
    }
    // The entries are made after the joining, so the size covers the combined text. An empty line
    // gets none.
    if (!primaryLine.text.empty()) {
      primaryLine.elements = {{VanityIds::PrimaryAddressLine, 0, static_cast<int>(primaryLine.text.size())}};
    }
    if (!secondaryLine.text.empty()) {
      secondaryLine.elements = {{VanityIds::SecondaryAddressLine, 0, static_cast<int>(secondaryLine.text.size())}};
    }
  }
  // The map takes its copies before the strings are moved to the caller; in the other order it
  // could receive emptied texts.
  values[VanityIds::PrimaryAddressLine] = primaryLine.text;
  values[VanityIds::SecondaryAddressLine] = secondaryLine.text;
  primary = std::move(primaryLine.text);
  primaryElements = std::move(primaryLine.elements);
  secondary = std::move(secondaryLine.text);
  secondaryElements = std::move(secondaryLine.elements);
}

// Gives the input lines of city, state and ZIP Code as indexes, all -1 when none is known. A line
// labelled as the whole last line wins over everything else.
void CZip4CandidateMatcher::FindLastLineRoles(const CParsedAddressInterface& parser, const CMatchingPrefs& /*prefs*/,
                                              const DataFiles::CLastLineInterface& lastLine, int& first, int& second,
                                              int& third) {
  const int whole = parser.GetLineOfKind(VanityIds::LastLine);
  if (whole != -1) {
    first = second = third = whole;
    return;
  }
  const std::array<int, 3> parts = {parser.GetLineOfKind(VanityIds::City), parser.GetLineOfKind(VanityIds::State),
                                    parser.GetLineOfKind(VanityIds::ZipCode)};
  const bool allAbsent = std::all_of(parts.begin(), parts.end(), [](int l) { return l == -1; });
  // True only when each of the three labels is present and the last line also claims that input
  // line.
  const bool allInLastLine =
      std::all_of(parts.begin(), parts.end(), [&](int l) { return l != -1 && lastLine.HasNameEntryWithValue(l); });
  if (!allAbsent && !allInLastLine) {
    // Labels that are incomplete or not all claimed by the last line make all three roles fall on
    // the highest labelled line: 2, -1 and 3 give 3, 3 and 3.
    first = second = third = *std::max_element(parts.begin(), parts.end());
    return;
  }
  std::vector<int> used;
  // Reached with no labels at all or with all of them confirmed; the lines the last line claims
  // then decide, gathered in rising order.
  for (int line = 0; line < parser.GetLineCount(); ++line) {
    if (lastLine.HasNameEntryWithValue(line)) used.push_back(line);
  }
  if (used.empty()) {
    first = second = third = -1;
    return;
  }
  first = used.front();
  third = used.back();
  second = used.size() > 2 ? used[1] : third;
}

void CZip4CandidateMatcher::BuildVanityAddressBlock(const CParsedAddressInterface& parser, bool matched,
                                                    const CMatchingPrefs& prefs,
                                                    const DataFiles::CLastLineInterface& lastLine,
                                                    const CMatchingInput& /*input*/, CMatchingOutput& output) {
  // Without the option, the vanity fields of the output are left as they are.
  if (!prefs.addressBlockOption) return;
  if (!prefs.inputLinesOption) {
    output.VanityAddressBlock = output.AddressBlock;
    output.VanityBlockEntries = output.BlockEntries;
    FormatElementList(output.VanityBlockEntries, output.VanityAddressBlockElements);
    return;
  }
  // An answer that did not match keeps the input's texts unless the preference asks for
  // standardizing; military casing applies only to standardized output.
  const bool standardized = matched || prefs.INTERNAL_STANDARDIZE_UNCERTIFIED_ADDRESS;
  const bool military = standardized && LastLineTerms::IsMilitary(lastLine);
  std::map<int, std::string> values;
  CVanityLine primary;
  CVanityLine secondary;
  bool pmbOwnLine = false;
  CollectAddressBlockLines(parser, prefs, lastLine, military, values, output, primary.text, primary.elements,
                           secondary.text, secondary.elements, pmbOwnLine);
  int first = -1;
  int second = -1;
  int third = -1;
  FindLastLineRoles(parser, prefs, lastLine, first, second, third);
  // Combined, the first line of the range carries the whole last line.
  const bool combined = prefs.CT_COMBINE_LASTLINE_INFORMATION_WITHIN_VANITY_ADDRESS_BLOCK || first == third;

  std::vector<CVanityLine> lines;
  for (int line = 0; line < parser.GetLineCount(); ++line) {
    CVanityLine entry;
    const int kind = parser.GetKindOfLine(line);
    entry.tag = kind == -1 ? VanityIds::AddressBlock : kind;
    entry.text = VanityCased(prefs, military, CasingKinds::Street, InputLineText(parser, line));
    // Being inside the range is not enough: a line between first and third that the last line does
    // not claim is handled as an ordinary line. This test comes first, so a last-line role wins
    // over the delivery or unit role.
    if (first != -1 && line >= first && line <= third && lastLine.HasNameEntryWithValue(line)) {
      if (!standardized) {
        // Not standardized, the line keeps its input text and at most its tag changes.
        entry.tag = combined ? VanityIds::LastLine : entry.tag;
      } else if (combined) {
        entry.tag = VanityIds::LastLine;
        // The first line gets the whole text and the other claimed lines become empty, so they
        // drop out below.
        entry.text = line == first ? values[VanityIds::LastLine] : std::string();
      } else {
        entry.tag = line == first ? VanityIds::City : line == third ? VanityIds::ZipCode : VanityIds::State;
        entry.text = values[entry.tag];
      }
    } else if (standardized && line == parser.GetSelectedLine()) {
      entry = primary;
      // The copied line still has the default tag, so the tag is set after the assignment.
      entry.tag = VanityIds::PrimaryAddressLine;
    } else if (standardized && line == parser.GetUnitLine()) {
      entry = secondary;
      entry.tag = VanityIds::SecondaryAddressLine;
    } else if (line == parser.GetMailboxLine()) {
      entry.tag = VanityIds::PmbNumber;
      // The mailbox line shows its input text only under PMB_OUTPUT 1; otherwise it is emptied and
      // dropped.
      if (prefs.PMB_OUTPUT != 1) entry.text.clear();
    }
    // Empty lines are left out altogether, so the block has no gaps and can be shorter than the
    // input.
    if (entry.text.empty()) continue;
    // Composed lines bring their own entries; for the others the tag becomes the id of one entry
    // over the whole line.
    if (entry.elements.empty()) entry.elements = {{entry.tag, 0, static_cast<int>(entry.text.size())}};
    if (lines.size() >= lines.max_size()) throw std::length_error("list<T> too long");
    lines.push_back(std::move(entry));
  }

  std::string block;
  CElementList elements;
  for (const CVanityLine& line : lines) {
    // Each line's entries count from the start of its own text, so text and entries are handed
    // over together to be joined to the block.
    AppendTextWithElements(output.LineSeparator, line.text, line.elements, block, elements);
  }
  output.VanityAddressBlock = std::move(block);
  // The formatted form is made before the list is moved away in the next step.
  FormatElementList(elements, output.VanityAddressBlockElements);
  output.VanityBlockEntries = std::move(elements);
}

}  // namespace AddressMatching::MatchingLogic
