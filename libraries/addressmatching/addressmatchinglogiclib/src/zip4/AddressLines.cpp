/*
 * Turns the fields of a resolved answer into its firm text and two address lines, each line with a
 * matching list of elements. The texts are gathered in one composition record, where PMB, firm and
 * force rules move them between slots. One of two layouts then writes the lines, with the unit
 * beside the primary line or on a line of its own. The order is fixed: the firm rule looks at
 * where the PMB went, and the force rule looks at what the firm rule left. An overlong result can
 * be composed a second time with the unit apart.
 */
#include <string>

#include "matchinglogic/ElementList.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "platform/text.h"
#include "zip4/OutputFieldIds.h"

namespace AddressMatching::MatchingLogic {

namespace {

namespace LineIds = OutputFieldIds;

// A non-empty text goes after one blank (none at the start of the line).
void AppendLinePiece(const std::string& piece, std::string& line) {
  if (piece.empty()) return;
  if (!line.empty()) line += ' ';
  line += piece;
}

// Removes blanks as well as case, so that "Apt 4" and "APT4" compare as the same text.
std::string SquashedUpper(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ') out += platform::ToUpperAscii(c);
  }
  return out;
}

// True only for a whole last word: "OLD MILL" ends with "MILL", but "WINDMILL" and "MILL" alone do
// not. The strict size test also keeps the index of the blank from running below zero. The
// comparison is case-sensitive.
bool EndsWithBlankAnd(const std::string& text, const std::string& tail) {
  return text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0 &&
         text[text.size() - tail.size() - 1] == ' ';
}

bool IsBoxPmbResultType(std::int32_t type) { return type == 4 || type == 5; }

// The texts one composition works on, taken from the output.
struct CLineComposition {
  std::string firm;           // A, the firm field at the end
  std::string second;         // B
  std::string secondary;      // the secondary block
  CElementList secondaryElements;
  std::string dual;
  CElementList dualElements;
  std::string extra;
  std::string pmbLine1;
  std::string pmbLine2;
  std::string extraneous;     // D, once it is known to be used
  // When set, the unit goes in the delivery line even if UNIT_OUTPUT asks for another layout.
  bool force = false;
};

// Puts the PMB text in at most one slot. Result types 4 and 5 override PMB_OUTPUT. The secondary
// block must already be filled, because mode 0 appends to it.
void PlacePmb(const CMatchingPrefs& prefs, const CMatchingOutput& output, CLineComposition& c) {
  const std::string& pmb = output.PMBInfo;
  if (IsBoxPmbResultType(output.MatchType)) {
    c.pmbLine1 = pmb;
  } else if (prefs.PMB_OUTPUT == 1) {
    (output.PMBInLine != 0 ? c.pmbLine2 : c.pmbLine1) = pmb;
  } else if (prefs.PMB_OUTPUT == 2) {
    c.pmbLine2 = pmb;
  } else if (prefs.PMB_OUTPUT == 0 && !pmb.empty()) {
    // Text and elements grow together here, so the PMB keeps an element of its own inside the
    // secondary block.
    AppendTrimmedElementWithChildren(LineIds::PmbNumber, pmb, output.PMBInfoEntries, c.secondary,
                                     c.secondaryElements);
  }
}

// The firm line of a firm answer: a field of its own, or joined to the
// second alternate line (which may force the composition of UnitOutput 0).
void PlaceFirm(const CMatchingPrefs& prefs, const CMatchingOutput& output, CLineComposition& c) {
  const std::string& firmLine = output.FirmLine;
  if (firmLine.empty()) return;
  if (prefs.inputLinesOption || output.FirmLineFlag == 0) {
    c.firm = firmLine;
    return;
  }
  // With FIRM_OUTPUT 1 the firm gets its own field only if that field is free or already holds the
  // same text. Otherwise it moves on to the second alternate line.
  const bool separate =
      prefs.FIRM_OUTPUT == 2 || (prefs.FIRM_OUTPUT == 1 && (c.firm.empty() || c.firm == firmLine));
  if (separate) {
    c.firm = firmLine;
    return;
  }
  if (prefs.UNIT_OUTPUT != 2) {
    if (!c.second.empty() || !c.dual.empty() || !c.pmbLine1.empty()) c.force = true;
    std::string joined = firmLine;
    AppendLinePiece(c.second, joined);
    c.second = joined;
  } else {
    // The firm stands alone here instead of being joined, which lets ApplyForceRules recognize it
    // by plain equality.
    c.second = firmLine;
  }
}

void ApplyForceRules(const CMatchingPrefs& prefs, CMatchingOutput& output, CLineComposition& c) {
  if (prefs.UNIT_OUTPUT == 2 && !output.FirmLine.empty() && c.second == output.FirmLine) c.force = true;
  if (prefs.UNIT_OUTPUT == 1 && (!c.second.empty() || !c.dual.empty())) c.force = true;
  // With input lines in use, the dual text moves to ExtraBlockLine and the force is taken back.
  // The dual elements are cleared with the text, since they would describe a line that is no
  // longer there.
  if (c.force && prefs.inputLinesOption && !c.dual.empty()) {
    c.force = false;
    output.ExtraBlockLine = c.dual;
    c.dual.clear();
    c.dualElements.clear();
  }
}

// The unit within the delivery line: line 1 the dual line with what goes
// beside it, line 2 the primary line and the secondary block.
void ComposeUnitInLine(const CMatchingOutput& output, const CLineComposition& c, std::string& line1,
                       CElementList& elements1, std::string& line2, CElementList& elements2) {
  line1 = c.dual;
  AppendLinePiece(c.pmbLine1, line1);
  AppendLinePiece(c.extraneous, line1);
  AppendLinePiece(output.RemainderLine, line1);
  if (!c.second.empty() && SquashedUpper(line1).find(SquashedUpper(c.second)) == std::string::npos) {
    AppendLinePiece(c.second, line1);
  }
  if (!line1.empty()) {
    const int id = c.dual.empty() ? LineIds::AddressBlock : LineIds::DualAddressLine;
    // Added after the last piece, because the single element spans the whole line and needs its
    // final length.
    elements1.push_back({id, 0, static_cast<int>(line1.size())});
  }
  AppendTrimmedElementWithChildren(LineIds::PrimaryAddressLine, output.PrimaryAddressLine,
                                   output.PrimaryLineEntries, line2, elements2);
  if (!c.secondary.empty()) AppendSeparatedTextWithElements(" ", c.secondary, c.secondaryElements, line2, elements2);
  AppendLinePiece(c.pmbLine2, line2);
  AppendLinePiece(c.extra, line2);
}

// The unit on a line of its own (line 1), the primary line on line 2.
void ComposeUnitApart(const CMatchingOutput& output, const CLineComposition& c, std::string& line1,
                      CElementList& elements1, std::string& line2, CElementList& elements2) {
  if (c.secondary.empty() && c.pmbLine1.empty()) {
    line1 = c.dual;
    elements1 = c.dualElements;
    AppendLinePiece(c.second, line1);
  }
  if (!c.secondary.empty()) AppendSeparatedTextWithElements(" ", c.secondary, c.secondaryElements, line1, elements1);
  AppendLinePiece(c.pmbLine1, line1);
  AppendLinePiece(c.extra, line1);
  AppendLinePiece(c.extraneous, line1);
  AppendLinePiece(output.RemainderLine, line1);
  AppendTrimmedElementWithChildren(LineIds::PrimaryAddressLine, output.PrimaryAddressLine,
                                   output.PrimaryLineEntries, line2, elements2);
  AppendLinePiece(c.pmbLine2, line2);
}

}  // namespace

void CZip4CandidateMatcher::ComposeAddressLines(const CMatchingPrefs& prefs, CMatchingOutput& output) {
  CLineComposition c;
  c.firm = output.AlternateInputLine1;
  c.second = output.AlternateInputLine2;
  // Dropped when the street name already ends with this text, which would otherwise be printed
  // twice.
  if (!c.second.empty() && EndsWithBlankAnd(output.StreetName, c.second)) c.second.clear();
  if (!output.SecondaryText.empty()) {
    AppendTrimmedElementWithChildren(LineIds::SecondaryAddressLine, output.SecondaryText, output.SecondaryEntries,
                                     c.secondary, c.secondaryElements);
  }
  if (prefs.dualLineOption) {
    c.dual = output.DualAddressLine;
    c.dualElements = output.DualLineEntries;
  }
  if (prefs.KEEP_EXTRA_PRIMARY_DATA != 0) c.extra = output.ExtraInfo;
  PlacePmb(prefs, output, c);
  PlaceFirm(prefs, output, c);
  ApplyForceRules(prefs, output, c);
  // Tested after PlacePmb, since that step may have added the PMB to the secondary block.
  if (!output.ExtraneousPMB.empty() && c.secondary.find(output.ExtraneousPMB) == std::string::npos) {
    c.extraneous = output.ExtraneousPMB;
  }

  std::string line1;
  std::string line2;
  CElementList elements1;
  CElementList elements2;
  if (prefs.UNIT_OUTPUT == 0 || c.force) {
    ComposeUnitInLine(output, c, line1, elements1, line2, elements2);
  } else {
    ComposeUnitApart(output, c, line1, elements1, line2, elements2);
  }

  if (prefs.lineOrderOption) {
    line1.swap(line2);
    elements1.swap(elements2);
  } else if (prefs.PRIMARY_ADDRESS_OUTPUT == 0 && line1.empty()) {
    line1 = std::move(line2);
    elements1 = std::move(elements2);
    // A moved-from string or list has no guaranteed content, so both are emptied explicitly.
    line2.clear();
    elements2.clear();
  }
  output.Business = c.firm;
  output.AddressLine1 = std::move(line1);
  output.AddressLine2 = std::move(line2);
  output.Line1Entries = std::move(elements1);
  output.Line2Entries = std::move(elements2);
}

// Composes once, then again with the unit apart if the primary line is too long. With a limit of
// 24, "123 NORTHWESTERN AVE APT 1204" has 29 characters, so "APT 1204" gets its own line and 20
// characters remain. The second pass can start afresh because composing leaves its source fields
// unchanged.
void CZip4CandidateMatcher::BuildAddressLines(const CMatchingPrefs& prefs, CMatchingOutput& output) {
  ComposeAddressLines(prefs, output);
  if (!prefs.shortLineOption || prefs.UNIT_OUTPUT == 2) return;
  const std::string& measured = prefs.lineOrderOption || output.AddressLine2.empty() ? output.AddressLine1
                                                                                      : output.AddressLine2;
  if (static_cast<int>(measured.size()) <= prefs.shortLineLimit) return;
  CMatchingPrefs unitApart = prefs;
  unitApart.SetUnitOutput(2);
  ComposeAddressLines(unitApart, output);
}

}  // namespace AddressMatching::MatchingLogic
