#include <string>

#include "datafiles/LastLineInfo.h"
#include "datafiles/Plus4Data.h"
#include "generalcode/StringUtilities.h"
#include "matchinglogic/AnswerCandidate.h"
#include "matchinglogic/DPVConfirmation.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/OutputCasing.h"
#include "matchinglogic/ParsedInputTerms.h"
#include "matchinglogic/RecordTypeCodes.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/MatchingPrefs.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TextUtilities.h"
#include "platform/comerror.h"
#include "platform/cstring.h"
#include "platform/text.h"
#include "zip4/MatcherWordIds.h"

namespace AddressMatching::MatchingLogic {

namespace {

// Element tags of the composed lines (record field ids).
namespace LineTags {
constexpr int PrimaryNumber = 3;
constexpr int Predirectional = 4;
constexpr int Postdirectional = 5;
constexpr int StreetName = 6;
constexpr int Suffix = 7;
constexpr int UnitNumber = 8;
constexpr int UnitDesignator = 9;
constexpr int ExtraInfo = 22;
}  // namespace LineTags

// Empty parts leave neither text nor element behind, so callers can pass the fields of an output
// without testing them first.
void AppendComposedPart(int tag, const std::string& part, std::string& text, CElementList& elements) {
  if (!part.empty()) AppendTrimmedElement(tag, part, text, elements);
}

// At least one character must stand before the ending: "5th" passes in either case, while a bare
// "TH" does not.
bool IsOrdinalEnding(const std::string& number) {
  if (number.size() <= 2) return false;
  const std::string ending = platform::ToUpperAscii(number.substr(number.size() - 2));
  return ending == "TH" || ending == "RD" || ending == "ND" || ending == "ST";
}

bool IsPoBoxResultType(std::int32_t type) { return type == 4 || type == 5; }

// At a CMRA without PMB the number of the last unit collected is the
// private mailbox.
void TakeCollectedNumberAsPmb(const std::string& collected, CMatchingOutput& output) {
  // An ordinal loses its two-letter ending, so "12th" is stored as 12. The comparison with the
  // unit number below uses this shortened form.
  std::string number = platform::ToUpperAscii(collected);
  if (Parsing::IsOrdinalNumber(platform::CString(number))) number.resize(number.size() - 2);
  output.SetPMB(number);
  // The answer's unit and the mailbox are the same number here, so the unit is cleared to keep the
  // number from standing in both places.
  if (number == output.UnitNumber) {
    output.UnitNumber.clear();
    output.UnitDesignator.clear();
    output.UnitDesignatorCode = -1;
  }
  output.AdjustCMRAPMBFootnote();
}

bool IsCmraWithoutPmb(const CMatchingOutput& output) { return output.DPVCMRA == 'Y' && output.PMBInfo.empty(); }

// The first reading after the first that is the second address of a dual
// address; false (nothing selected) when there is none.
bool SelectSecondAddressReading(const DataFiles::CLastLineInterface& lastLine, bool qualifierFlag,
                                CParsedAddressInterface& parser) {
  // Read before the selection moves, so this is the flag of the reading the caller had selected.
  const bool flagA = ParsedTerms::StreetFlagA(parser);
  if (!parser.SelectFirstAlternative() || !parser.IsSelectedLineComplete()) return false;
  // Judged on the first alternative, before the loop moves on. When it holds, a later reading may
  // differ from the caller's in flag A.
  const bool wide = !LastLineTerms::IsMilitary(lastLine) && !LastLineTerms::IsUniqueZip(lastLine) &&
                    ParsedTerms::IsSimpleCompleteLine(parser);
  while (parser.SelectNextAlternative()) {
    // The candidate's qualifier state must be the opposite of qualifierFlag. On success the parser
    // stays on this reading, and the caller takes its fields from there.
    if (ParsedTerms::StreetFlagB(parser) && (ParsedTerms::StreetFlagA(parser) == flagA || wide) &&
        ParsedTerms::LacksStreetQualifier(parser) != qualifierFlag) {
      return true;
    }
  }
  return false;
}

std::string WithoutBlanksUpper(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ') out += platform::ToUpperAscii(c);
  }
  return out;
}

}  // namespace

// Writes one unit as designator then number, except that an ordinal number under the ordinal
// designator id goes first, as in 5TH followed by its designator.
void CZip4CandidateMatcher::AppendUnitElements(std::int32_t designatorId, const std::string& designator,
                                               const std::string& number, std::string& text,
                                               CElementList& elements) {
  // An incomplete unit adds nothing, and CollectLineSecondary relies on the text staying empty to
  // skip it.
  if (IsUnitDesignatorWithoutNumber(designatorId, designator, number)) return;
  if (designatorId == MatcherWords::kOrdinalDesignatorId && !designator.empty() && IsOrdinalEnding(number)) {
    AppendComposedPart(LineTags::UnitNumber, number, text, elements);
    AppendComposedPart(LineTags::UnitDesignator, designator, text, elements);
    return;
  }
  AppendComposedPart(LineTags::UnitDesignator, designator, text, elements);
  AppendComposedPart(LineTags::UnitNumber, number, text, elements);
}

// Walks the parser's units from the first, appending those on the given line that the answer has
// not used. With flag false, units whose designator id is -1 are left out. The walk moves the
// parser's unit cursor and does not restore it.
void CZip4CandidateMatcher::CollectLineSecondary(const CMatchingPrefs& prefs, int line, const CAnswerCandidate& answer,
                                                 CParsedAddressInterface& parser, std::string& text,
                                                 CElementList& elements, bool flag, CMatchingOutput& output) {
  std::string collectedNumber;
  for (bool more = parser.SelectFirstUnit(); more; more = parser.SelectNextUnit()) {
    const auto position = parser.GetUnitCursor();
    if (position.first != line || answer.UsesUnitPosition(position)) continue;
    if (ParsedTerms::IsUnitLineRepeated(parser, position.first)) continue;
    const std::int32_t id = parser.GetUnitDesignatorId();
    if (!flag && id == -1) continue;
    std::string designator;
    std::string number;
    FormatCurrentUnit(prefs, parser, true, designator, number);
    // This number is already shown as the private mailbox, so listing it as a unit too would
    // repeat it.
    if (output.DPVCMRA == 'Y' && output.PMBNumber == number) continue;
    std::string unit;
    CElementList unitElements;
    AppendUnitElements(id, designator, number, unit, unitElements);
    if (unit.empty()) continue;
    // A unit already in the text is dropped, including one that an earlier call put there for
    // another line. The search is by whole words, so "APT 1" is still added after "APT 12".
    if (GeneralCode::FindWholeWord(platform::CString(text), platform::CString(unit), 0) >= 0) continue;
    AppendSeparatedTextWithElements(" ", unit, unitElements, text, elements);
    collectedNumber = number;
  }
  // Waits until the walk is over because the last number kept is the one that counts: after units
  // 4 and 9, the mailbox is 9. The units themselves stay in the collected text.
  if (IsCmraWithoutPmb(output) && !collectedNumber.empty()) TakeCollectedNumberAsPmb(collectedNumber, output);
}

void CZip4CandidateMatcher::CollectLeftoverSecondary(const CMatchingPrefs& prefs, const CAnswerCandidate& answer,
                                                     CParsedAddressInterface& parser, std::string& text,
                                                     CElementList& elements, bool flag, CMatchingOutput& output) {
  const int deliveryLine = parser.GetSelectedLine();
  const int unitLine = parser.GetUnitLine();
  // When both roles fall on the same line, one pass covers it.
  const bool hasUnitLine = unitLine != -1 && unitLine != deliveryLine;
  // The order decides which line may supply the missing mailbox, since CollectLineSecondary tests
  // for it at the end of its pass. Here the unit line gets the first chance, and its units also
  // come first in the text. In the other cases the delivery line leads.
  if (hasUnitLine && IsCmraWithoutPmb(output)) {
    CollectLineSecondary(prefs, unitLine, answer, parser, text, elements, flag, output);
    CollectLineSecondary(prefs, deliveryLine, answer, parser, text, elements, flag, output);
    return;
  }
  CollectLineSecondary(prefs, deliveryLine, answer, parser, text, elements, flag, output);
  if (hasUnitLine) CollectLineSecondary(prefs, unitLine, answer, parser, text, elements, flag, output);
}

void CZip4CandidateMatcher::ConfirmDPV(const CMatchingInput& input, const CMatchingPrefs& prefs,
                                       const CAnswerCandidate& answer, Parsing::CAddressBlockParser& parser,
                                       const DataFiles::CLastLineInterface& lastLine, const CMatchingOutput& plain,
                                       CMatchingOutput& output, bool secondaryLineFlag, const CDPVLookups& lookups) {
  std::string leftover;
  CElementList elements;
  // Only the text is passed on; the elements are dropped. The call is more than a read, though: it
  // may turn a leftover number into the output's PMB before the confirmation sees the output.
  CollectLeftoverSecondary(prefs, answer, parser, leftover, elements, true, output);
  ConfirmDPVWithSecondary(input, prefs, answer, parser, lastLine, plain, output, secondaryLineFlag, lookups,
                          leftover);
}

void CZip4CandidateMatcher::ComposePrimaryLine(const CMatchingPrefs& prefs, CMatchingOutput& output) {
  // Written over the output's own line, which no part below reads.
  std::string& text = output.PrimaryAddressLine;
  CElementList& elements = output.PrimaryLineEntries;
  text.clear();
  elements.clear();
  const std::int32_t boxType = IsBoxOrRouteResultType(output.MatchType)        ? output.MatchType
                               : IsBoxOrRouteResultType(output.SavedMatchType) ? output.SavedMatchType
                                                                               : -1;
  if (boxType != -1) {
    AppendComposedPart(LineTags::StreetName, output.StreetName, text, elements);
    if (!IsPoBoxResultType(boxType)) {
      const std::string word = BoxWord(prefs, prefs.CASING);
      if (output.StreetName.find(word) == std::string::npos) text += text.empty() ? word : " " + word;
    }
    AppendComposedPart(LineTags::PrimaryNumber, output.PrimaryNumber, text, elements);
  } else {
    AppendComposedPart(LineTags::PrimaryNumber, output.PrimaryNumber, text, elements);
    AppendComposedPart(LineTags::Predirectional, output.PreDirectional, text, elements);
    AppendComposedPart(LineTags::StreetName, output.StreetName, text, elements);
    AppendComposedPart(LineTags::Suffix, output.Suffix, text, elements);
    AppendComposedPart(LineTags::Postdirectional, output.PostDirectional, text, elements);
  }
}

// Selects a second reading of the input, composes it like a primary line, then adds its units and
// extra text. Without such a reading the output is untouched, but the parser's selection may still
// have moved.
void CZip4CandidateMatcher::BuildDualAddressLine(const CMatchingPrefs& prefs,
                                                 const DataFiles::CLastLineInterface& lastLine, bool qualifierFlag,
                                                 CParsedAddressInterface& parser, bool military,
                                                 CMatchingOutput& output) {
  if (!SelectSecondAddressReading(lastLine, qualifierFlag, parser)) return;
  // Computed after the selection, so it describes the second reading, unlike the test of the same
  // form inside SelectSecondAddressReading.
  const bool wide = !LastLineTerms::IsMilitary(lastLine) && !LastLineTerms::IsUniqueZip(lastLine) &&
                    ParsedTerms::IsSimpleCompleteLine(parser);

  // The second reading is filled into a scratch output, because filling the real one would
  // overwrite the fields of the first address. Just the composed line and, further down, the PMB
  // fields are carried over.
  CMatchingOutput taken;
  FillFromRecord(prefs, lastLine, parser, military, CAnswerCandidate(), taken);
  ComposePrimaryLine(prefs, taken);
  std::string dual = taken.PrimaryAddressLine;
  CElementList elements = taken.PrimaryLineEntries;

  std::string secondary;
  CElementList secondaryElements;
  // The real output is passed here, not the scratch one, so its PMB decides which numbers are
  // skipped and it receives a mailbox found among these units.
  CollectLineSecondary(prefs, parser.GetCursor().first, CAnswerCandidate(), parser, secondary, secondaryElements,
                       true, output);
  if (!secondary.empty()) AppendSeparatedTextWithElements(" ", secondary, secondaryElements, dual, elements);

  std::string extra = ParsedTerms::GetExtraText(parser);
  ApplyOutputCasing(prefs, prefs.CASING,
                    CasingKinds::Street + (military ? CasingKinds::MilitaryWords : 0), extra);
  if (!extra.empty()) AppendTrimmedElement(LineTags::ExtraInfo, extra, dual, elements);

  // A PMB found in this parse replaces what the output held, including its elements.
  if (ParsedTerms::HasPmbInParse(parser)) {
    output.PMBDesignator = taken.PMBDesignator;
    output.PMBNumber = taken.PMBNumber;
    output.PMBInfo = taken.PMBInfo;
    output.PMBInfoEntries = taken.PMBInfoEntries;
    output.PMBInLine = 1;
  }
  // A line consisting of nothing but the word PMB is not worth showing as an address; the PMB
  // fields copied above remain set.
  if (output.PMBInLine != 0 && platform::EqualsNoCaseAscii(dual, "PMB")) return;
  output.DualAddressLine = dual;
  // Extra information that the dual line already shows is removed. Blanks and case are ignored, so
  // "Lot 5" is found in "12 OAK ST LOT5".
  if (wide && !dual.empty() && !output.ExtraInfo.empty() &&
      WithoutBlanksUpper(dual).find(WithoutBlanksUpper(output.ExtraInfo)) != std::string::npos) {
    output.ExtraInfo.clear();
  }
  output.DualLineEntries = std::move(elements);
}

// Compares the whole text, ignoring case, with five lines of the output; a part of a line is no
// match, and empty text is rejected first because it would equal an empty line.
bool CZip4CandidateMatcher::IsOutputLine(const std::string& text, const CMatchingOutput& output) {
  if (text.empty()) return false;
  for (const std::string* line : {&output.AddressLine1, &output.AddressLine2, &output.UrbanizationLine,
                                  &output.Business, &output.ExtraBlockLine}) {
    if (platform::EqualsNoCaseAscii(text, *line)) return true;
  }
  return false;
}

bool CZip4CandidateMatcher::IsInputLineUsed(const CParsedAddressInterface& parser, int line) {
  // A line was free when it became the alternate line, so being the
  // alternate line is its only role, unless it is the firm line a firm
  // answer shows (any other answer makes the parser forget its firm line).
  if (!parser.IsLineTaken(line)) return false;
  return line != parser.GetAlternateLine() || parser.IsFirmLine(line);
}

bool CZip4CandidateMatcher::TextHoldsBothKeys(const CMatchingPrefs& prefs, const std::string& text,
                                              const DataFiles::CPlus4Data& record) {
  // Tested before the string table is fetched, so these cases return false even when there is no
  // table.
  if (prefs.inputLinesOption || text.empty()) return false;
  const Parsing::CSemanticStringTable* table = Parsing::GetSemanticStringTable();
  // A missing table is raised as an error, since returning false would look like an ordinary
  // mismatch.
  if (table == nullptr) throw platform::ComError(platform::E_FAIL);
  const std::string first = platform::ToUpperAscii(table->GetKeyListText(record.firstKeyKeys));
  const std::string second = platform::ToUpperAscii(table->GetKeyListText(record.secondKeyKeys));
  if (first.empty() || second.empty()) return false;
  const std::string upper = platform::ToUpperAscii(text);
  const std::size_t at = upper.find(second);
  // The second key must not open the text. With keys OAK and ELM, "OAK AND ELM" has ELM at 8 and
  // passes, while "ELM AND OAK" has it at 0 and fails.
  return upper.find(first) != std::string::npos && at != std::string::npos && at > 0;
}

}  // namespace AddressMatching::MatchingLogic
